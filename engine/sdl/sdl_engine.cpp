// Construction, lifetime and the state table of the SDL engine.
#include "sdl/sdl_engine.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace engine {
namespace {

// 150 becomes 100 and -5 becomes 0.
int ClampVolume(int v) { return std::clamp(v, 0, 100); }

}  // namespace

// m_log is declared before the members whose log callbacks are built here, so their logging
// reaches a constructed log. The ini loader reads through m_files, so ini files also come from
// attached packs.
SdlEngine::SdlEngine(ThreadStarter start)
    : m_files([this](const std::string& line) { System_LogText(line); }),
      m_textures([this](const std::string& line) { System_LogText(line); }),
      m_ini(
          [this](const std::string& path, std::string* text) {
            std::vector<std::uint8_t> bytes;
            // A file that cannot be read is reported to the ini store as false, and the text stays
            // unset.
            if (!m_files.LoadBytes(path.c_str(), bytes)) return false;
            text->assign(bytes.begin(), bytes.end());
            return true;
          },
          [this](const std::string& line) { System_LogText(line); }),
      m_decodeAhead(DecodeImage, start, [this](const std::string& line) { System_LogText(line); }) {
  // A state missing from these tables reads back as false, 0 or an empty string.
  m_bools = {{HGE_WINDOWED, true},         {HGE_ZBUFFER, false},     {HGE_TEXTUREFILTER, true},
             {HGE_USESOUND, true},         {HGE_DONTSUSPEND, false}, {HGE_HIDEMOUSE, true},
             {HGE_SHOWSPLASH, false}};
  m_ints = {{HGE_SCREENWIDTH, 1024}, {HGE_SCREENHEIGHT, 768}, {HGE_SCREENBPP, 32},
            {HGE_SAMPLERATE, 44100}, {HGE_FXVOLUME, 100},     {HGE_MUSVOLUME, 100},
            {HGE_STREAMVOLUME, 100}, {HGE_FPS, 0},            {HGE_SYSTEMCURSOR, 32512},
            {HGE_CACHEHINT, 0}};
  m_strings = {{HGE_TITLE, "HGE"}};
  // Seed 0 is replaced by the clock, so each run draws differently.
  Random_Seed(0);
  m_view = ViewTransform::Fit(1024, 768, 1024, 1024, 768);
  // The mapper reads m_view each time it is called, so a later change of view applies at once.
  m_input.SetMouseMapper(
      [this](float wx, float wy, float* gx, float* gy) { m_view.GameFromWindow(wx, wy, gx, gy); });
  m_textures.SetGlReadBack([this](Texture& texture) { return m_renderer.ReadTexture(&texture); });
  m_textures.SetGlRelease([this](const Texture& texture) {
    m_renderer.ReleaseTexture(texture.glName, texture.width, texture.height);
  });
  // start is moved only here, after m_decodeAhead has received it in the initializer list.
  m_sound = std::make_unique<SoundSystem>(
      [this](const char* file, std::vector<std::uint8_t>& bytes) {
        return m_files.LoadBytes(file, bytes);
      },
      [this](const std::string& line) { System_LogText(line); }, std::move(start));
}

// Shutdown runs before any member is destroyed.
SdlEngine::~SdlEngine() { System_Shutdown(); }

void SdlEngine::Release() {
  // Deletes only once the last reference is released.
  if (hge_detail::ReleaseReference(this)) delete this;
}

void SdlEngine::System_LogText(const std::string& line) { m_log.Write(line); }

void SdlEngine::System_LogLoadedTextures(bool bySize, bool byUglySize) {
  m_textures.LogLoaded(bySize, byUglySize);
}

void SdlEngine::System_SetState(hgeBoolState state, bool value) {
  // The value is stored first, so the Apply helpers, which take no argument, can read it from the
  // table.
  m_bools[state] = value;
  switch (state) {
    case HGE_WINDOWED: ApplyWindowed(); break;
    case HGE_TEXTUREFILTER: m_renderer.SetFilter(value); break;
    case HGE_HIDEMOUSE: ApplyCursor(); break;
    // Input keeps its own copy of both ignore flags, and GetState answers them from there.
    case HGE_IGNOREMOUSEBUTTONS: m_input.SetIgnoreButtons(value); break;
    case HGE_IGNORERIGHTBUTTON: m_input.SetIgnoreRightButton(value); break;
    case HGE_DONTSUSPEND:
      // Turning it on while suspended resumes the timer at once; turning it off changes nothing
      // until the next suspension.
      if (value && m_suspended) {
        m_suspended = false;
        m_timer.Resume();
      }
      break;
    default: break;
  }
}

void SdlEngine::System_SetState(hgeFuncState state, hgeCallback value) { m_funcs[state] = value; }

void SdlEngine::System_SetState(hgeIntState state, int value) {
  switch (state) {
    case HGE_FXVOLUME:
      value = ClampVolume(value);
      m_sound->SetFxVolume(value);
      break;
    case HGE_MUSVOLUME:
      value = ClampVolume(value);
      m_sound->SetMusVolume(value);
      break;
    case HGE_STREAMVOLUME:
      value = ClampVolume(value);
      m_sound->SetStreamVolume(value);
      break;
    case HGE_PENDINGEVENTS:
    case HGE_TIMEMS:
      // Nothing is stored here, so GetState keeps computing these values live.
      return;  // read-only
    default: break;
  }
  // The clamped value is what gets stored: setting 120 reads back 100.
  m_ints[state] = value;
  if (state == HGE_SYSTEMCURSOR) ApplyCursor();
  if (state == HGE_FPS) ApplySwapInterval();
}

void SdlEngine::System_SetState(hgeStringState state, const char* value) {
  // A null string is stored as empty, which sets an empty title or log file.
  const std::string text = value ? value : "";
  m_strings[state] = text;
  switch (state) {
    case HGE_TITLE:
      if (m_window) SDL_SetWindowTitle(m_window, text.c_str());
      break;
    case HGE_LOGFILE: m_log.SetFile(text); break;
    case HGE_LOGTEXTURES:
      // Two flag bytes: sort by size, sort by the padded ("ugly") size.
      System_LogLoadedTextures(!text.empty() && text[0] == 1, text.size() > 1 && text[1] == 1);
      break;
    default: break;
  }
}

bool SdlEngine::System_GetState(hgeBoolState state) {
  if (state == HGE_IGNOREMOUSEBUTTONS) return m_input.IgnoreButtons();
  if (state == HGE_IGNORERIGHTBUTTON) return m_input.IgnoreRightButton();
  auto it = m_bools.find(state);
  return it != m_bools.end() && it->second;
}

hgeCallback SdlEngine::System_GetState(hgeFuncState state) {
  auto it = m_funcs.find(state);
  return it == m_funcs.end() ? nullptr : it->second;
}

int SdlEngine::System_GetState(hgeIntState state) {
  // 0x402 counts the records still queued; Input_GetPendingEvents gives them.
  if (state == HGE_PENDINGEVENTS) return static_cast<int>(m_input.Pending().size());
  if (state == HGE_TIMEMS) return m_timer.Milliseconds();
  auto it = m_ints.find(state);
  return it == m_ints.end() ? 0 : it->second;
}

std::string SdlEngine::System_GetState(hgeStringState state) {
  auto it = m_strings.find(state);
  return it == m_strings.end() ? std::string() : it->second;
}

void SdlEngine::Random_Seed(int seed) {
  if (seed == 0)
    seed = static_cast<int>(std::chrono::steady_clock::now().time_since_epoch().count());
  m_random.seed(static_cast<std::mt19937::result_type>(seed));
}

// Ranges may come high first (a size shrinking over a particle's life).
int SdlEngine::Random_Int(int min, int max) {
  if (max < min) std::swap(min, max);
  // Equal bounds return without a draw, so the generator does not advance.
  if (max == min) return min;
  return std::uniform_int_distribution<int>(min, max)(m_random);
}

float SdlEngine::Random_Float(float min, float max) {
  if (max < min) std::swap(min, max);
  // This also catches NaN bounds, which return min; (5, 2) is drawn from [2, 5).
  if (!(max > min)) return min;
  return std::uniform_real_distribution<float>(min, max)(m_random);
}

}  // namespace engine
