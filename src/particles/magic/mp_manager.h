// Loads emitters from particle files, packs their pictures into atlases and
// owns what it loaded. The only caller of the particle runtime besides the
// emitters it hands out.
#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "hge_engine_ref.h"
#include "particles/magic/mp_atlas.h"
#include "particles/magic/mp_emitter.h"
#include "particles/magic/mp_frame.h"
#include "particles/magic/mp_string.h"

class MP_Manager {
 public:
  MP_Manager();
  virtual ~MP_Manager();
  MP_Manager(const MP_Manager&) = delete;
  MP_Manager& operator=(const MP_Manager&) = delete;

  // Modes given to every emitter loaded afterwards; a temporary folder gains a
  // trailing "/".
  void Initialization(int interpolation, int loop, bool position_mode, const char* temp_folder);
  // -1 on success, -2 when the runtime cannot open the file.
  int OpenFile(const char* path);
  void CloseFiles();
  void CreateAtlases(const char* folder, int width, int height, int step, float scale_step);

  int GetEmitterCount() const { return static_cast<int>(m_emitters.size()); }
  MP_Emitter* GetEmitter(int index) const;
  MP_Emitter* GetEmitterByName(const char* name) const;
  // A new emitter copied from `from`, owned by the caller.
  MP_Emitter* DuplicateEmitter(MP_Emitter* from);
  void UpdateAll(double time);
  void StopAll();

  // The atlas of a texture id, created on first use; loads the frame's picture.
  MP_Atlas* GetAtlas(int texture_id, const MAGIC_TEXTURE_INFO* info);
  MP_FrameList* GetFrameList(int index) const;
  const MP_String& GetTempFolder() const { return m_tempFolder; }

  // Emitters it handed out register here, so they can outlive the manager.
  void Track(MP_Emitter* emitter) { m_live.insert(emitter); }
  void Untrack(MP_Emitter* emitter) { m_live.erase(emitter); }
  // Writes a message to the engine log the first time it comes.
  void LogOnce(const std::string& message);

 private:
  void LoadFolder(HM_FILE file, const char* path);
  void LoadEmitter(HM_FILE file, const char* name);
  void PrepareFrames(MP_Emitter* emitter);

  std::vector<std::unique_ptr<MP_Emitter>> m_emitters;
  std::vector<std::unique_ptr<MP_FrameList>> m_frameLists;
  std::vector<std::unique_ptr<MP_Atlas>> m_atlases;  // by texture id, holes allowed
  int m_interpolation = 1;
  int m_loop = 1;
  bool m_positionMode = false;
  MP_String m_atlasFolder;
  MP_String m_tempFolder;
  std::size_t m_prepared = 0;  // emitters whose frames are prepared
  std::set<MP_Emitter*> m_live;
  std::set<std::string> m_logged;
  hgeEngineRef m_hge;
};
