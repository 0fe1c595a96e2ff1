/*
 * Implements the splash steps. Each constructor checks early that its file can be read, while the
 * heavy loading waits for Prepare, which each Update calls first. A picture fades in, waits and
 * fades out by changing the alpha of its colour. A video plays over the whole screen with an
 * optional audio stream. The loading step starts its music, initialises the resources, then
 * precaches in 16 steps while drawing a progress bar in proportion.
 */
#include "screens/splash_items.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "controls/video.h"
#include "core/program_services.h"
#include "framework/agame_window.h"
#include "core/debug.h"
#include "core/game_files.h"
#include "hgefont.h"
#include "hgesprite.h"
#include "lua/lua_support.h"
#include "managers/audio_manager.h"
#include "managers/resource_manager.h"
#include "screens/splash_screen_file.h"

namespace {

// This is the number of PrecacheStatic calls, and also the denominator of the progress bar.
const int kPrecacheSteps = 16;

// The alpha is clamped and rounded into the top byte of opaque white. For example, 0.5 gives 128,
// which is 0x80FFFFFF.
std::uint32_t SplashWhiteWithAlpha(float alpha) {
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  const auto a = static_cast<std::uint32_t>(std::lround(alpha * 255.0f));
  return (a << 24) | 0x00FFFFFFu;
}

// On disk, or else in a pack or under another spelling, as the engine finds
// files; false with why not when a file there cannot be read.
bool SplashFileReadable(HGE* engine, const std::string& path, std::string* failure) {
  // The game's own file opener is tried first, then the engine's resource loader. If the engine
  // gives no reason and the file was not missing, a "can't be read" message is built from the
  // opener's reason.
  std::string why;
  bool missing = false;
  if (std::FILE* file = OpenGameFile(path, &why, &missing)) {
    std::fclose(file);
    return true;
  }
  void* file = engine->Resource_Load(path.c_str(), nullptr);
  if (file) engine->Resource_Free(file);
  *failure = engine->Resource_GetLoadFailure();
  if (failure->empty() && !missing) *failure = path + ": can't be read: " + why;
  return file != nullptr;
}

}  // namespace

// ---- video ----

SplashItemVideo::SplashItemVideo(HGE* engine, const std::string& videoPath,
                                 const std::string& audioPath, bool invertX, bool invertY,
                                 bool skip, float skipAfter)
    : m_hge(engine),
      m_videoPath(videoPath),
      m_audioPath(audioPath),
      m_video(std::make_shared<Video>(
          videoPath, -1, 0.0f, 0.0f, static_cast<float>(engine->System_GetState(HGE_SCREENWIDTH)),
          static_cast<float>(engine->System_GetState(HGE_SCREENHEIGHT)))),
      m_skip(skip),
      m_skipAfter(skipAfter) {
  m_video->SetFlipX(invertX);
  m_video->SetFlipY(invertY);
  // A missing file still stops the start before anything shows; the rest of
  // the opening waits for the step.
  std::string failure;
  // Only an unreadable file reaches Play in the constructor; a readable one waits for Prepare.
  if (!SplashFileReadable(engine, videoPath, &failure)) m_video->Play(videoPath, nullptr, -1);
}

void SplashItemVideo::Prepare() {
  // The m_started guard means the video starts once, and Skip is ignored until then.
  if (m_started) return;
  m_started = true;
  m_video->Play(m_videoPath, nullptr, -1);
}

SplashItemVideo::~SplashItemVideo() {
  if (m_stream) m_hge->Stream_Free(m_stream);
}

// While the audio path is set and no stream is held, each update tries to load and play it.
bool SplashItemVideo::Update(float dt) {
  Prepare();
  if (!m_stream && !m_audioPath.empty()) {
    m_stream = m_hge->Stream_Load(m_audioPath.c_str());
    if (m_stream) m_hge->Stream_Play(m_stream, false, m_hge->System_GetState(HGE_STREAMVOLUME));
  }
  m_elapsed += dt;
  m_video->Update(dt);
  // The audio stream is freed together with the video's end, so sound does not outlast the
  // picture.
  const bool done = !m_video->IsOpen();
  if (done && m_stream) {
    m_hge->Stream_Free(m_stream);
    m_stream = 0;
  }
  return done;
}

void SplashItemVideo::Render() { m_video->Render(); }

void SplashItemVideo::Skip() {
  // A skip is obeyed only when it is allowed, the video has started and is still open, and enough
  // time has passed. For example, with skipAfter 2.0 a skip at 1.5 s is ignored.
  if (m_skip && m_started && m_video->IsOpen() && m_elapsed >= m_skipAfter) m_video->Close();
}

// ---- picture ----

SplashItemPicture::SplashItemPicture(HGE* engine, const std::string& back, float wait,
                                     float fadeIn, float fadeOut, bool skip)
    : m_hge(engine),
      m_back(back),
      m_wait(wait),
      m_fadeInLeft(fadeIn),
      m_fadeOutLeft(fadeOut),
      m_fadeIn(fadeIn),
      m_fadeOut(fadeOut),
      m_skip(skip) {
  // A missing file still stops the start before anything shows.
  std::string failure;
  if (!SplashFileReadable(engine, back, &failure))
    throw crush_exception(kSplashScreenFile, 48,
                          "can't load texture: " + back +
                              (failure.empty() ? std::string() : " (" + failure + ")"));
}

void SplashItemPicture::Prepare() {
  // The texture loads once, and Prepare throws if a file that passed the constructor's check is
  // not a picture.
  if (m_texture) return;
  m_texture = m_hge->Texture_Load(m_back.c_str());
  if (!m_texture) throw crush_exception(kSplashScreenFile, 48, "can't load texture: " + m_back);
  m_sprite = std::make_unique<hgeSprite>(
      m_texture, 0.0f, 0.0f, static_cast<float>(m_hge->Texture_GetWidth(m_texture, true)),
      static_cast<float>(m_hge->Texture_GetHeight(m_texture, true)));
}

void SplashItemPicture::LoadAhead() {
  if (!m_texture) m_hge->Texture_LoadAhead(m_back.c_str());
}

// The sprite is released before the texture it was cut from.
SplashItemPicture::~SplashItemPicture() {
  m_sprite.reset();
  if (m_texture) m_hge->Texture_Free(m_texture);
}

// The phases run in order. For example, with fadeIn 1.0 and dt 0.25, fadeInLeft becomes 0.75 and
// alpha 0.25, which gives 0x40FFFFFF. A zero fadeIn or fadeOut skips its branch, so there is no
// division by it. Update returns true only once all three phases are used up.
bool SplashItemPicture::Update(float dt) {
  Prepare();
  if (m_fadeInLeft > 0.0f) {
    m_fadeInLeft = std::max(0.0f, m_fadeInLeft - dt);
    m_color = SplashWhiteWithAlpha(1.0f - m_fadeInLeft / m_fadeIn);
  } else if (m_wait > 0.0f) {
    m_wait -= dt;
    m_color = 0xFFFFFFFFu;
  } else if (m_fadeOutLeft > 0.0f) {
    m_fadeOutLeft = std::max(0.0f, m_fadeOutLeft - dt);
    m_color = SplashWhiteWithAlpha(m_fadeOutLeft / m_fadeOut);
  } else {
    return true;
  }
  return false;
}

void SplashItemPicture::Render() {
  // Nothing is drawn before the first Update has prepared the sprite.
  if (!m_sprite) return;
  m_sprite->SetColor(m_color);
  m_sprite->RenderStretch(0.0f, 0.0f, static_cast<float>(m_hge->System_GetState(HGE_SCREENWIDTH)),
                          static_cast<float>(m_hge->System_GetState(HGE_SCREENHEIGHT)));
}

// Only the wait is cut: a running fade-in still finishes, and the fade-out still plays.
void SplashItemPicture::Skip() {
  if (m_skip) m_wait = 0.0f;
}

// ---- loading ----

SplashItemLoading::SplashItemLoading(HGE* engine, hgeSprite* picture, hgeSprite* progress,
                                     const SplashLoadingLayout& layout)
    : m_hge(engine), m_picture(picture), m_progress(progress), m_layout(layout) {}

// Prepare loads once, and no font is made when the path is empty.
void SplashItemLoading::Prepare() {
  if (m_font || m_layout.fontPath.empty()) return;
  m_font = std::make_unique<hgeFont>(m_layout.fontPath.c_str());
  m_font->SetScale(m_layout.fontScale);
  m_font->SetColor(m_layout.fontColor);
}

// The textures are freed here, and the sprites themselves are deleted afterwards by their
// unique_ptr members.
SplashItemLoading::~SplashItemLoading() {
  if (m_picture) m_hge->Texture_Free(m_picture->GetTexture());
  if (m_progress) m_hge->Texture_Free(m_progress->GetTexture());
}

// The Lua stack is reset to its starting top on both the normal path and the error path. Console
// controls load only when the table, the GUI and the loader are all present.
void SplashItemLoading::InitializeResources() {
  ResourseManager::Initialize("assets/data/res/static.res", "assets/data/res/dynamic.res");
  AudioManager* audio = GetProgramServices().audio;
  if (audio && ResourseManager::Instance())
    audio->LogUndeclaredEffects(*ResourseManager::Instance());
  lua_State* L = GetProgramServices().lua;
  if (!L) return;
  const int top = lua_gettop(L);
  lua_getglobal(L, "g_console_controls");
  hgeGUI* gui = AGameWindow::GetConsoleGui();
  ScreenServices& services = GetProgramServices().screens;
  if (lua_istable(L, -1) && gui && services.loadControls) {
    try {
      services.loadControls(L, gui, "g_console_controls", nullptr);
    } catch (const crush_exception& e) {
      lua_settop(L, top);
      throw crush_exception(kSplashScreenFile, 235, std::string("can't load console controls, error:") +
                                            e.what());
    }
  }
  lua_settop(L, top);
}

// The music is started once. The channel is handed to the audio manager when there is one.
void SplashItemLoading::StartMusic() {
  // Tried once: an unloadable file must not hold the splash up.
  m_musicTried = true;
  m_musicStream = m_hge->Stream_Load(m_layout.music.c_str());
  if (!m_musicStream) {
    m_hge->System_Log("can't load music for loading screen: %s", m_layout.music.c_str());
    return;
  }
  m_musicChannel =
      m_hge->Stream_Play(m_musicStream, true, m_hge->System_GetState(HGE_STREAMVOLUME));
  if (AudioManager* audio = GetProgramServices().audio)
    audio->SetMusicChannel(m_musicStream, m_musicChannel);
}

// Each call does one stage: music, if any, then resource initialisation, then 16 precache steps.
// With music, the 19th call is the first to return true.
bool SplashItemLoading::Update(float) {
  Prepare();
  if (!m_musicTried && !m_layout.music.empty()) {
    StartMusic();
    return false;
  }
  if (m_counter == 0) {
    InitializeResources();
    m_counter = 1;
    return false;
  }
  if (m_counter <= kPrecacheSteps) {
    if (ResourseManager* resources = ResourseManager::Instance())
      resources->PrecacheStatic(m_counter);
    // While the wait is expected: the menu's first frames then draw at once.
    m_hge->Gfx_UploadTextures();
    ++m_counter;
    return false;
  }
  return true;
}

void SplashItemLoading::Render() {
  if (m_picture) m_picture->Render(m_layout.imagePosition.x, m_layout.imagePosition.y);
  if (m_progress) {
    // The bar is cut from the texture and stretched across the same share of the rectangle. For
    // example, counter 8 gives k 0.5, so the left half of the texture fills the left half of
    // progressRect. Counter 0 draws nothing.
    const float k = static_cast<float>(std::min(m_counter, kPrecacheSteps)) / kPrecacheSteps;
    float x = 0, y = 0, w = 0, h = 0;
    m_progress->GetTextureRect(&x, &y, &w, &h);
    if (k > 0.0f) {
      hgeSprite part(m_progress->GetTexture(), x, y, w * k, h);
      const hgeRect& r = m_layout.progressRect;
      part.RenderStretch(r.x1, r.y1, r.x1 + k * (r.x2 - r.x1), r.y2);
    }
  }
  if (m_font)
    m_font->Render(m_layout.textPosition.x, m_layout.textPosition.y, m_layout.textMode,
                   m_layout.text.c_str());
}
