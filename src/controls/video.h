// Video (kind "video"): plays the Theora stream of an Ogg file stretched over
// its rect. An optional engine sound starts with the first picture and is
// then the clock; without one the update's time is. At the end of the file
// the video closes itself and calls its on_finish script function with
// (id, "finish").
#pragma once

#include <hge.h>

#include <memory>
#include <string>

#include "controls/acontrol.h"
#include "controls/video/ogg_theora_reader.h"
#include "controls/video/video_frame_clock.h"
#include "hge_engine_ref.h"

class hgeSprite;

class Video : public AControl {
 public:
  // The rectangle is (x, y, width, height).
  Video(const std::string& id, int guiId, float x, float y, float w, float h);
  ~Video() override;

  void Render() override;
  void Update(float dt) override;
  // flip_x, flip_y, on_finish.
  void LoadFromLuaTableSpecial(lua_State* L, const std::string& screenId) override;
  void DumpSpecial(std::string& out) const override;

  // Closes what is open, then opens the file (errors throw crush_exception).
  // A sound name (may be null) is loaded and started paused at volume.
  void Play(const std::string& file, const char* sound, int volume);
  // Frees the decoder, the picture texture and sprite and the sound.
  void Close();
  bool IsOpen() const { return m_open; }

  // Taken when the picture sprite is made.
  void SetFlipX(bool flip) { m_flipX = flip; }
  void SetFlipY(bool flip) { m_flipY = flip; }
  bool GetFlipX() const { return m_flipX; }
  bool GetFlipY() const { return m_flipY; }

  // Tests: the picture's texture (0 before the first picture).
  HTEXTURE GetTexture() const { return m_texture; }
  HCHANNEL GetChannel() const { return m_channel; }

 private:
  void ShowPicture();

  hgeEngineRef m_hge;
  std::string m_fileName;
  bool m_open = false;
  HTEXTURE m_texture = 0;
  bool m_flipX = false;
  bool m_flipY = false;
  std::unique_ptr<hgeSprite> m_sprite;
  ScriptCallback m_onFinish;
  OggTheoraReader m_reader;
  VideoFrameClock m_clock;
  HEFFECT m_sound = 0;
  float m_lastSoundPos = 0.0f;
  HCHANNEL m_channel = 0;
  bool m_firstPicturePending = false;
  // A picture that cannot reach its texture is logged once per file.
  bool m_textureFailureLogged = false;
};
