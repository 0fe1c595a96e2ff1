#include "controls/video.h"

#include "hgesprite.h"
#include "lua/lua_call.h"
#include "lua/lua_table_readers.h"

Video::Video(const std::string& id, int guiId, float x, float y, float w, float h)
    : AControl(id, guiId, x, y, w, h, "video") {}

Video::~Video() { Close(); }

void Video::LoadFromLuaTableSpecial(lua_State* L, const std::string&) {
  m_flipX = lua_get_bool_field(L, "flip_x", false);
  m_flipY = lua_get_bool_field(L, "flip_y", false);
  m_onFinish = {lua_get_string(L, "on_finish", ""), FieldOrigin("on_finish")};
}

void Video::DumpSpecial(std::string& out) const {
  out += "flip_x = ";
  out += m_flipX ? "1" : "0";
  out += "\nflip_y = ";
  out += m_flipY ? "1" : "0";
  out += "\non_finish = " + m_onFinish.name;
}

void Video::Play(const std::string& file, const char* sound, int volume) {
  Close();
  m_fileName = file;
  m_reader.Open(file);
  m_open = true;
  m_clock.Start(m_reader.GetFramesPerSecond());
  m_textureFailureLogged = false;
  if (sound) {
    m_sound = m_hge->Effect_Load(sound);
    if (m_sound) {
      m_channel = m_hge->Effect_PlayEx(m_sound, volume, 0, 1.0f, false);
      if (m_channel) {
        m_hge->Channel_SetPos(m_channel, 0.0f);
        m_hge->Channel_Pause(m_channel);
      }
    }
  }
  m_lastSoundPos = 0.0f;
  m_firstPicturePending = true;
}

void Video::Close() {
  if (m_open) {
    m_reader.Close();
    m_sprite.reset();
    if (m_texture) m_hge->Texture_Free(m_texture);
    m_texture = 0;
    m_open = false;
  }
  if (m_channel) m_hge->Channel_Stop(m_channel);
  m_channel = 0;
  // A sound that loaded but never got a channel is freed as well.
  if (m_sound) m_hge->Effect_Free(m_sound);
  m_sound = 0;
  m_firstPicturePending = false;
}

void Video::Render() {
  if (m_open && m_sprite) m_sprite->RenderStretch(rect.x1, rect.y1, rect.x2, rect.y2);
}

void Video::Update(float dt) {
  if (!m_open) return;
  bool soundClock = false;
  // A sound that has ended (shorter than the video) stands still or has no
  // position: the frame time takes over so the video still reaches its end.
  if (m_channel && (m_firstPicturePending || m_hge->Channel_IsPlaying(m_channel))) {
    const float position = m_hge->Channel_GetPos(m_channel);
    if (position >= 0.0f) {
      dt = position - m_lastSoundPos;
      m_lastSoundPos = position;
      soundClock = true;
    }
  }
  const unsigned pictures = m_clock.PicturesDue(dt, soundClock);
  if (pictures == 0) return;
  for (unsigned i = 0; i < pictures; ++i) {
    if (!m_reader.DecodePicture()) {
      Close();
      // The script may delete this control: nothing touches it afterwards.
      if (!m_onFinish.empty()) {
        const ScriptCallback function = m_onFinish;
        const std::string id = GetId();
        call_callback(function, "ss", id.c_str(), "finish");
      }
      return;
    }
  }
  ShowPicture();
  if (m_firstPicturePending && m_channel) {
    m_hge->Channel_Resume(m_channel);
    m_firstPicturePending = false;
  }
}

void Video::ShowPicture() {
  const YuvPlanes planes = m_reader.GetPicture();
  const int width = m_reader.GetPictureWidth();
  const int height = m_reader.GetPictureHeight();
  if (!m_texture && !m_sprite) {
    // Every picture is written whole before it is drawn.
    m_texture = m_hge->Texture_CreateUncleared(width, height);
    if (m_texture) {
      m_sprite = std::make_unique<hgeSprite>(m_texture, 0.0f, 0.0f, static_cast<float>(width),
                                             static_cast<float>(height));
      m_sprite->SetFlip(m_flipX, m_flipY, false);
    }
  }
  std::uint32_t* texels =
      m_texture ? m_hge->Texture_Lock(m_texture, false, 0, 0, width, height) : nullptr;
  if (!texels) {
    // Decoding and the clock go on, so the end still comes and on_finish
    // still fires; only the picture is missing.
    if (!m_textureFailureLogged)
      m_hge->System_Log("video: no texture for the pictures of %s", m_fileName.c_str());
    m_textureFailureLogged = true;
    return;
  }
  YuvToArgb(planes, m_reader.GetPictureLeft(), m_reader.GetPictureTop(), width, height, texels,
            m_hge->Texture_GetWidth(m_texture));
  m_hge->Texture_Unlock(m_texture);
}
