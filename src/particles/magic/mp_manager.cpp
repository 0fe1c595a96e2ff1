/*
 * Loads emitters from particle files by walking their folders, gives each emitter the modes set by
 * Initialization, and owns the emitters, frame lists and atlases. CreateAtlases builds one frame
 * list per particles type and renumbers that type's texture id to the list's index, so it must run
 * after OpenFile. Atlases are made lazily, per texture id, as frames are created. Emitters handed
 * out through Track are detached in the destructor before the owned tables are cleared.
 */
#include "particles/magic/mp_manager.h"

#include <cstring>

namespace {

// Atlas ids come from the runtime; this bound keeps a bad one from growing
// the table without end.
constexpr int kMaxAtlasId = 1 << 16;

MP_String WithSlash(const char* folder) {
  MP_String s(folder);
  // "fx" becomes "fx/", "fx\" stays as it is, and an empty folder stays empty.
  if (!s.empty() && s.back() != '/' && s.back() != '\\') s += "/";
  return s;
}

}  // namespace

MP_Manager::MP_Manager() = default;

MP_Manager::~MP_Manager() {
  // Detaching comes before the tables are cleared, so emitters that outlive the manager stop
  // drawing through it.
  for (MP_Emitter* e : m_live) e->DetachManager();
  m_live.clear();
  m_emitters.clear();
  m_frameLists.clear();
  m_atlases.clear();
}

void MP_Manager::Initialization(int interpolation, int loop, bool position_mode, const char* temp_folder) {
  m_interpolation = interpolation;
  m_loop = loop;
  m_positionMode = position_mode;
  // A null or empty folder keeps the previous value.
  if (temp_folder && *temp_folder) m_tempFolder = WithSlash(temp_folder);
}

int MP_Manager::OpenFile(const char* path) {
  HM_FILE file = 0;
  if (Magic_OpenFile(path, &file) != MAGIC_SUCCESS) return MAGIC_ERROR;
  LoadFolder(file, "/");
  return MAGIC_SUCCESS;
}

void MP_Manager::LoadFolder(HM_FILE file, const char* path) {
  Magic_SetCurrentFolder(file, path);
  MAGIC_FIND_DATA find;
  for (const char* name = Magic_FindFirst(file, &find, MAGIC_FOLDER | MAGIC_EMITTER); name;
       name = Magic_FindNext(file, &find)) {
    if (find.type == MAGIC_FOLDER) {
      // Recursion descends into each subfolder; the closing ".." returns the current folder to
      // this level for the caller.
      LoadFolder(file, name);
    } else {
      LoadEmitter(file, name);
    }
  }
  Magic_SetCurrentFolder(file, "..");
}

void MP_Manager::LoadEmitter(HM_FILE file, const char* name) {
  HM_EMITTER handle = 0;
  if (Magic_LoadEmitter(file, name, &handle) != MAGIC_SUCCESS) return;
  m_emitters.push_back(std::make_unique<MP_Emitter>(handle, this));
  // Zero keeps the runtime's own interpolation mode, 1 turns it on, and any other value turns it
  // off.
  if (m_interpolation != 0) Magic_SetInterpolationMode(handle, m_interpolation == 1);
  Magic_SetLoopMode(handle, m_loop);
  Magic_SetEmitterPositionMode(handle, m_positionMode);
  // One flag drives both the position mode and the direction mode.
  Magic_SetEmitterDirectionMode(handle, m_positionMode);
}

void MP_Manager::CloseFiles() { Magic_CloseAllFiles(); }

void MP_Manager::CreateAtlases(const char* folder, int width, int height, int step, float scale_step) {
  m_atlasFolder = WithSlash(folder);
  Magic_CreateAtlases(width, height, step, scale_step);
  // m_prepared persists, so a later call prepares only emitters loaded since the previous call.
  for (; m_prepared < m_emitters.size(); ++m_prepared) PrepareFrames(m_emitters[m_prepared].get());
}

void MP_Manager::PrepareFrames(MP_Emitter* emitter) {
  const HM_EMITTER handle = emitter->GetHandle();
  for (int i = 0; i < Magic_GetEmitterCount(handle); ++i) {
    const HM_EMITTER sub = Magic_GetEmitter(handle, i);
    for (int k = 0; k < Magic_GetParticlesTypeCount(sub); ++k) {
      Magic_LockParticlesType(sub, k);
      auto list = std::make_unique<MP_FrameList>(this);
      // The list keeps the type's former texture id; the type then takes the list's index, e.g.
      // the third list made gives id 2, which GetFrameList resolves.
      list->SetTextureId(Magic_GetTextureID());
      Magic_SetTextureID(static_cast<int>(m_frameLists.size()));
      MP_FrameList* raw = list.get();
      m_frameLists.push_back(std::move(list));
      for (int j = 0; j < Magic_GetTextureCount(); ++j) {
        const MAGIC_TEXTURE_INFO* info = Magic_GetTexture(j);
        auto frame = std::make_unique<MP_Frame_WRAP>(this);
        MP_Frame_WRAP* f = frame.get();
        // The frame is added even when its information is null, so frame j matches texture j; such
        // a frame has no sprite.
        raw->AddFrame(std::move(frame));
        if (info) f->Create(info);
      }
      // The lock must be released before the next particles type is locked.
      Magic_UnlockParticlesType();
    }
  }
}

MP_Emitter* MP_Manager::GetEmitter(int index) const {
  if (index < 0 || index >= static_cast<int>(m_emitters.size())) return nullptr;
  return m_emitters[static_cast<std::size_t>(index)].get();
}

MP_Emitter* MP_Manager::GetEmitterByName(const char* name) const {
  if (!name) return nullptr;
  for (const auto& e : m_emitters) {
    const char* own = Magic_GetEmitterName(e->GetHandle());
    if (own && std::strcmp(own, name) == 0) return e.get();
  }
  return nullptr;
}

MP_Emitter* MP_Manager::DuplicateEmitter(MP_Emitter* from) {
  // Starts with handle 0 for Duplicate to fill; it is not in m_emitters, so UpdateAll and StopAll
  // never reach it.
  auto* copy = new MP_Emitter(0, this);
  copy->Duplicate(from);
  return copy;
}

void MP_Manager::UpdateAll(double time) {
  for (const auto& e : m_emitters) {
    // Only the update and interrupt states advance; stopped and visible emitters hold still.
    if (e->GetState() == MAGIC_STATE_UPDATE || e->GetState() == MAGIC_STATE_INTERRUPT) e->Update(time);
  }
}

void MP_Manager::StopAll() {
  for (const auto& e : m_emitters) e->SetState(MAGIC_STATE_STOP);
}

MP_Atlas* MP_Manager::GetAtlas(int texture_id, const MAGIC_TEXTURE_INFO* info) {
  // A negative id, an id of 65536 or more, or null information is logged once and gives null.
  if (texture_id < 0 || texture_id >= kMaxAtlasId || !info) {
    LogOnce("particle frame without an atlas (texture id " + std::to_string(texture_id) + ")");
    return nullptr;
  }
  const auto slot = static_cast<std::size_t>(texture_id);
  // Holes stay null: id 5 on an empty table makes six slots with only slot 5 filled.
  if (m_atlases.size() <= slot) m_atlases.resize(slot + 1);
  // The first frame of an id sets the atlas size; later frames with that id reuse the atlas.
  if (!m_atlases[slot]) m_atlases[slot] = std::make_unique<MP_Atlas_WRAP>(info->atlas_width, info->atlas_height);
  // A picture loads only from inline data of positive length or a non-empty file name.
  if ((info->data && info->length > 0) || (info->file && *info->file)) {
    m_atlases[slot]->LoadFrame(info, m_atlasFolder);
  }
  return m_atlases[slot].get();
}

MP_FrameList* MP_Manager::GetFrameList(int index) const {
  if (index < 0 || index >= static_cast<int>(m_frameLists.size())) return nullptr;
  return m_frameLists[static_cast<std::size_t>(index)].get();
}

void MP_Manager::LogOnce(const std::string& message) {
  // insert reports true only for a new message; it is recorded even without an engine, so it is
  // never logged later.
  if (m_logged.insert(message).second && m_hge) m_hge->System_Log("%s", message.c_str());
}
