// Window, GL context and the frame loop of the SDL engine.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <system_error>

#include "sdl/display_check.h"
#include "sdl/sdl_engine.h"
#include "sdl/window_size.h"
#include "sdl/x11_window_watch.h"

namespace engine {
namespace {

SDL_SystemCursor SdlCursorFromWindowsId(int id) {
  switch (id) {
    case 32513: return SDL_SYSTEM_CURSOR_IBEAM;
    case 32514: return SDL_SYSTEM_CURSOR_WAIT;
    case 32515: return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case 32640:
    case 32646: return SDL_SYSTEM_CURSOR_SIZEALL;
    case 32642: return SDL_SYSTEM_CURSOR_SIZENWSE;
    case 32643: return SDL_SYSTEM_CURSOR_SIZENESW;
    case 32644: return SDL_SYSTEM_CURSOR_SIZEWE;
    case 32645: return SDL_SYSTEM_CURSOR_SIZENS;
    case 32648: return SDL_SYSTEM_CURSOR_NO;
    case 32649: return SDL_SYSTEM_CURSOR_HAND;
    case 32650: return SDL_SYSTEM_CURSOR_WAITARROW;
    default: return SDL_SYSTEM_CURSOR_ARROW;
  }
}

}  // namespace

bool SdlEngine::System_Initiate() {
  if (m_initiated) return true;
  m_error.clear();
  if (!m_testOptions.inputError.empty()) {
    // A test that cannot play its input must not pass as if it had.
    m_error = m_testOptions.inputError;
    System_LogText(m_error);
    std::fprintf(stderr, "%s\n", m_error.c_str());
    return false;
  }
  // A start that would run unseen for ever ends here instead, saying why,
  // also on stderr: the player may not know where the log is.
  const DisplayEnvironment display = CurrentDisplayEnvironment();
  const auto unseen = [this](const std::string& reason) {
    m_error = reason;
    System_LogText(m_error);
    if (m_log.WritesToFile()) std::fprintf(stderr, "%s\n", m_error.c_str());
    return false;
  };
  if (const std::string reason = MissingDisplayReason(display); !reason.empty())
    return unseen(reason);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    m_error = std::string("Can't initialize SDL: ") + SDL_GetError();
    System_LogText(m_error);
    return false;
  }
  if (const std::string reason = UnseenWindowReason(display, SDL_GetCurrentVideoDriver());
      !reason.empty()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    return unseen(reason);
  }
  // The sound device opens on its own thread while the window is made.
  try {
    m_sound->Open(System_GetState(HGE_USESOUND), System_GetState(HGE_SAMPLERATE));
  } catch (const std::exception& e) {
    m_error = std::string("Can't start the sound: ") + e.what();
    System_LogText(m_error);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    return false;
  }
  if (!CreateWindowAndContext()) {
    System_LogText(m_error);
    m_sound->Open(false, 0);  // back to silent, as before the start
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    return false;
  }
  m_initiated = true;
  m_suspended = false;
  m_closeRequested = false;
  m_windowLost = false;
  System_LogText(std::string("OpenGL: ") + m_renderer.Version());

  SDL_StartTextInput();
  ApplyCursor();
  ApplySwapInterval();
  int mx = 0, my = 0;
  SDL_GetMouseState(&mx, &my);
  float gx = 0, gy = 0;
  m_view.GameFromWindow(static_cast<float>(mx), static_cast<float>(my), &gx, &gy);
  m_input.SetMousePos(gx, gy);
  m_input.SetMouseOver(SDL_GetMouseFocus() == m_window);

  m_timer.Start();
  Random_Seed(0);
  m_sound->SetFxVolume(System_GetState(HGE_FXVOLUME));
  m_sound->SetMusVolume(System_GetState(HGE_MUSVOLUME));
  m_sound->SetStreamVolume(System_GetState(HGE_STREAMVOLUME));
  return true;
}

bool SdlEngine::CreateWindowAndContext() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (!System_GetState(HGE_WINDOWED)) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  m_window = SDL_CreateWindow(m_strings[HGE_TITLE].c_str(), SDL_WINDOWPOS_CENTERED,
                              SDL_WINDOWPOS_CENTERED, System_GetState(HGE_SCREENWIDTH),
                              System_GetState(HGE_SCREENHEIGHT), flags);
  if (!m_window) {
    m_error = std::string("Can't create window: ") + SDL_GetError();
    return false;
  }
  m_context = SDL_GL_CreateContext(m_window);
  if (!m_context) {
    m_error = std::string("Can't create OpenGL 3.3 context: ") + SDL_GetError();
    DestroyWindowAndContext();
    return false;
  }
  SDL_GL_MakeCurrent(m_window, m_context);
  std::string error;
  if (!m_renderer.Init(&error)) {
    m_error = "Can't set up the renderer: " + error;
    DestroyWindowAndContext();
    return false;
  }
  m_renderer.SetFilter(System_GetState(HGE_TEXTUREFILTER));
  // Textures made before the window upload when first drawn.
  m_textures.ForgetGlNames();
  WatchWindowSize(m_window);
  WatchX11Window(m_window);
  UpdateView();
  return true;
}

void SdlEngine::DestroyWindowAndContext() {
  if (m_context) {
    m_textures.TakeBackTexels();
    m_renderer.Shutdown();
    m_textures.ForgetGlNames();
    SDL_GL_DeleteContext(m_context);
    m_context = nullptr;
  }
  if (m_window) SDL_DestroyWindow(m_window);
  m_window = nullptr;
  StopWatchingX11Window();
}

void SdlEngine::System_Shutdown() {
  // A run that ended before it named its log still shows what it logged.
  m_log.FlushWaiting();
  // Settings that another program's file (or nothing) stands in place of go
  // back whole, even when the run read and set nothing after it came.
  m_ini.WriteBackReplaced();
  if (!m_initiated) return;
  if (m_snapshotAsked)
    System_LogText("Snapshot not taken: no frame was drawn after it was asked for");
  m_snapshotAsked.reset();
  m_sound->Close();
  if (m_cursor) SDL_FreeCursor(m_cursor);
  m_cursor = nullptr;
  SDL_StopTextInput();
  DestroyWindowAndContext();
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
  m_initiated = false;
  m_inScene = false;
}

// Laid out for the size the window has, not the one asked for: a full
// screen that the desktop refused keeps the picture and the clicks together.
void SdlEngine::UpdateView() {
  if (!m_window) return;
  const WindowSize size = QueryWindowSize(m_window);
  m_view = ViewTransform::Fit(size.drawableWidth, size.drawableHeight, size.windowWidth,
                              System_GetState(HGE_SCREENWIDTH),
                              System_GetState(HGE_SCREENHEIGHT));
}

void SdlEngine::ApplyWindowed() {
  if (!m_window) return;
  const bool windowed = System_GetState(HGE_WINDOWED);
  SDL_SetWindowFullscreen(m_window, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (windowed) {
    SDL_SetWindowSize(m_window, System_GetState(HGE_SCREENWIDTH),
                      System_GetState(HGE_SCREENHEIGHT));
  }
  UpdateView();
  RunCallback(HGE_GFXRESTOREFUNC);
}

void SdlEngine::ApplyCursor() {
  if (!m_initiated && !m_window) return;
  SDL_ShowCursor(System_GetState(HGE_HIDEMOUSE) ? SDL_DISABLE : SDL_ENABLE);
  SDL_Cursor* cursor =
      SDL_CreateSystemCursor(SdlCursorFromWindowsId(System_GetState(HGE_SYSTEMCURSOR)));
  if (!cursor) return;
  SDL_SetCursor(cursor);
  if (m_cursor) SDL_FreeCursor(m_cursor);
  m_cursor = cursor;
}

void SdlEngine::ApplySwapInterval() {
  if (!m_context) return;
  // No frame cap: vsync keeps frames apart; HARROWMERE_VSYNC=0 turns it off.
  const char* env = std::getenv("HARROWMERE_VSYNC");
  const bool vsync = System_GetState(HGE_FPS) <= 0 && !(env && std::strcmp(env, "0") == 0);
  SDL_GL_SetSwapInterval(vsync ? 1 : 0);
}

bool SdlEngine::RunCallback(hgeFuncState state) {
  hgeCallback f = System_GetState(state);
  return f ? f() : false;
}

bool SdlEngine::HandleCloseRequest() {
  m_closeRequested = false;
  hgeCallback exitFunc = System_GetState(HGE_EXITFUNC);
  return !exitFunc || exitFunc();
}

void SdlEngine::System_HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT: m_closeRequested = true; return;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: m_closeRequested = true; break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          RunCallback(HGE_FOCUSLOSTFUNC);
          if (!System_GetState(HGE_DONTSUSPEND)) m_suspended = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          RunCallback(HGE_FOCUSGAINFUNC);
          if (m_suspended) {
            m_suspended = false;
            m_timer.Resume();
          }
          break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: UpdateView(); break;
        case SDL_WINDOWEVENT_EXPOSED:
          if (m_suspended && !m_windowLost) RunCallback(HGE_RENDERFUNC);
          break;
        default: break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
    case SDL_RENDER_DEVICE_RESET: RunCallback(HGE_GFXRESTOREFUNC); break;
    default:
      if (IsWindowSizeEvent(event, m_window)) UpdateView();
      NoteX11WindowEvent(event, m_window);
      break;
  }
  m_input.HandleEvent(event);
}

void SdlEngine::System_PumpMessages() {
  if (!m_initiated) return;
  SDL_Event event;
  while (SDL_PollEvent(&event)) System_HandleEvent(event);
}

void SdlEngine::PlayTestInput() {
  for (SDL_Event& event : m_scriptedInput.Frame(m_framesStarted++, m_gameTime))
    SDL_PushEvent(&event);
}

bool SdlEngine::RunInactiveFrame() {
  m_timer.Resume();  // the time spent inactive is no frame's
  m_timer.Tick();
  const bool end = RunCallback(HGE_FRAMEFUNC);
  m_gameTime += Timer_GetDelta();
  return end;
}

bool SdlEngine::System_Start() {
  if (!m_initiated) {
    m_error = "System_Start: System_Initiate was not called";
    System_LogText(m_error);
    return false;
  }
  if (!System_GetState(HGE_FRAMEFUNC)) {
    m_error = "System_Start: no frame function";
    System_LogText(m_error);
    return false;
  }
  m_timer.Resume();
  if (std::string error; !m_testOptions.frameStats.empty() &&
                         !m_frameStats.Open(m_testOptions.frameStats, &error))
    System_LogText(error);
  for (;;) {
    m_frameStats.BeginFrame();
    m_input.BeginFrame();
    PlayTestInput();
    System_PumpMessages();
    if (!m_windowLost && X11WindowLost()) {
      m_windowLost = true;
      m_closeRequested = true;
      System_LogText("The window was closed by another program: the game ends as on a close.");
    }
    if (m_closeRequested) {
      if (HandleCloseRequest()) break;
      // Declined: the program acts on its own answer in a frame (a script
      // that saves and asks to close). An inactive window runs no frames, so
      // that one runs now: a close from the taskbar or a logout must not
      // wait for the focus.
      if (m_suspended && RunInactiveFrame()) break;
    }
    if (m_suspended) {
      SDL_Delay(10);
      continue;
    }
    const Uint64 start = SDL_GetPerformanceCounter();
    m_timer.Tick();
    if (RunCallback(HGE_FRAMEFUNC)) break;
    m_gameTime += Timer_GetDelta();
    const bool lastFrame =
        m_testOptions.frames > 0 && ++m_framesRun >= m_testOptions.frames;
    m_snapshotPending = lastFrame && !m_testOptions.snapshot.empty();
    if (!m_windowLost) RunCallback(HGE_RENDERFUNC);
    m_snapshotPending = false;
    m_frameStats.EndFrame();
    if (lastFrame) break;
    const int fps = System_GetState(HGE_FPS);
    if (fps > 0) {
      const double spent =
          static_cast<double>(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
      const double wait = 1.0 / fps - spent;
      if (wait > 0.0) SDL_Delay(static_cast<Uint32>(wait * 1000.0));
    }
  }
  m_frameStats.Close();
  m_input.BeginFrame();
  return true;
}

bool SdlEngine::System_Launch(const char* url) {
  if (!url || !*url) return false;
  // The desktop's handler opens it; no command line is built.
  if (SDL_OpenURL(url) != 0) {
    System_LogText(std::string("Can't open ") + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

// Between frames the back buffer holds nothing that was shown, and during one
// it holds half a picture: the snapshot waits for the end of the frame.
void SdlEngine::System_Snapshot(const char* filename) {
  if (!m_window || !m_renderer.Ready()) return;
  m_snapshotAsked = filename ? filename : "";
  ++m_snapshotsAskedInFrame;
}

void SdlEngine::TakeSnapshot(std::string path) {
  if (path.empty()) {
    std::string folder = System_GetState(HGE_USERFOLDER);
    if (!folder.empty() && folder.back() != '/') folder += '/';
    std::error_code ec;
    for (int i = 0; i < 10000; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "shot%03d.png", i);
      if (!std::filesystem::exists(folder + name, ec)) {
        path = folder + name;
        break;
      }
    }
    if (path.empty()) return;
  }
  const int w = m_view.drawableWidth, h = m_view.drawableHeight;
  std::vector<std::uint32_t> pixels = Gfx_ReadPixels(0, 0, w, h);
  if (pixels.empty()) return;
  for (std::uint32_t& p : pixels) p |= 0xFF000000u;  // the screen is opaque
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4,
                                                            SDL_PIXELFORMAT_ARGB8888);
  if (!surface || IMG_SavePNG(surface, path.c_str()) != 0)
    System_LogText("Can't save snapshot " + path + ": " + SDL_GetError());
  if (surface) SDL_FreeSurface(surface);
}

std::vector<std::uint32_t> SdlEngine::Gfx_ReadPixels(int x, int y, int width, int height) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(std::max(width, 0)) *
                                    std::max(height, 0));
  if (pixels.empty() || !m_renderer.ReadPixels(x, y, width, height, pixels.data())) return {};
  return pixels;
}

}  // namespace engine
