/*
 * Drives the frame loop of the shared offscreen engine s_engine and checks what reaches the
 * program. The FrameLoop fixture installs s_engine and points its five callbacks at free functions
 * that record into the global Counters g, whose fields also steer them. Each test sets g, pushes
 * SDL events, runs System_Start and reads the counts back. The EngineMisc tests use their own
 * SdlEngine, or the factory, for logging, random ranges, a failing audio thread and release after
 * shutdown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <system_error>
#include <thread>

#include <SDL_image.h>

#include "support/offscreen_engine_test.h"
#include "sdl/sdl_engine_factory.h"
#include "temp_folder.h"

namespace {

using FrameLoopTest = OffscreenEngineTest;

// Shared by the callbacks and the tests because the callbacks take no argument to carry state;
// SetUp resets it before each test.
struct Counters {
  int frames = 0, renders = 0, exits = 0, focusLost = 0, focusGained = 0;
  // Zero never ends the loop, since frames is at least 1 when compared; closeAtFrame works the
  // same way.
  int quitAfter = 0;        // frame callback ends the loop at this frame
  int closeAtFrame = 0;     // frame that posts a close request
  bool agreeToExit = true;
  bool endOnceExitAsked = false;  // frame callback ends the loop after a declined close
  // keysDown and chars record the frame number and the character seen; queued holds the
  // pending-event count at frame 1, queuedNextFrame the counts of every later frame.
  std::vector<int> keysDown, chars, queued, queuedNextFrame;
} g;

bool Frame() {
  ++g.frames;
  if (g.closeAtFrame == g.frames) {
    // The posted close reaches the engine only at a later pump, so this frame itself carries on.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  // Taken each frame and released below, so the references stay balanced.
  HGE* hge = hgeCreate(HGE_VERSION);
  if (hge->Input_KeyDown(HGEK_A)) g.keysDown.push_back(g.frames);
  if (hge->Input_GetChar()) g.chars.push_back(hge->Input_GetChar());
  (g.frames == 1 ? g.queued : g.queuedNextFrame)
      .push_back(static_cast<int>(hge->Input_GetPendingEvents().size()));
  hge->Release();
  // True ends the loop: at the quitAfter frame, or, with endOnceExitAsked, at the first frame
  // after the exit callback was called.
  return g.quitAfter == g.frames || (g.endOnceExitAsked && g.exits > 0);
}
bool Render() {
  ++g.renders;
  return false;
}
bool Exit() {
  ++g.exits;
  // True lets a close request end the loop; false keeps the loop going.
  return g.agreeToExit;
}
bool FocusLost() {
  ++g.focusLost;
  return false;
}
bool FocusGained() {
  ++g.focusGained;
  return false;
}

class FrameLoop : public FrameLoopTest {
 protected:
  void SetUp() override {
    FrameLoopTest::SetUp();
    // Events left over from an earlier test would otherwise reach this test's loop.
    g = Counters{};
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    hgeInstall(s_engine);
    s_engine->System_SetState(HGE_FRAMEFUNC, &Frame);
    s_engine->System_SetState(HGE_RENDERFUNC, &Render);
    s_engine->System_SetState(HGE_EXITFUNC, &Exit);
    s_engine->System_SetState(HGE_FOCUSLOSTFUNC, &FocusLost);
    s_engine->System_SetState(HGE_FOCUSGAINFUNC, &FocusGained);
  }
  void TearDown() override { hgeInstall(nullptr); }
  static void Push(SDL_Event e) { SDL_PushEvent(&e); }
  static SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    // Carries the id of the engine's own window, as a real window event would.
    e.window.windowID = SDL_GetWindowID(static_cast<SDL_Window*>(s_engine->System_GetWindow()));
    return e;
  }
};

TEST_F(FrameLoop, FrameThenRenderUntilTheFrameCallbackSaysStop) {
  g.quitAfter = 3;
  EXPECT_TRUE(s_engine->System_Start());
  EXPECT_EQ(g.frames, 3);
  EXPECT_EQ(g.renders, 2);  // the last frame ends the loop before its render
  EXPECT_EQ(g.exits, 0);
}

TEST_F(FrameLoop, CloseRequestsAskTheExitCallback) {
  g.agreeToExit = false;
  g.closeAtFrame = 2;
  g.quitAfter = 5;
  EXPECT_TRUE(s_engine->System_Start());
  EXPECT_EQ(g.exits, 1);  // refused: the loop went on
  EXPECT_EQ(g.frames, 5);

  // Reset between the two runs while the SetUp callbacks stay in place. agreeToExit is back to
  // true, so the close posted in frame 2 ends the loop before frame 3.
  g = Counters{};
  g.closeAtFrame = 2;
  g.quitAfter = 100;
  EXPECT_TRUE(s_engine->System_Start());
  EXPECT_EQ(g.exits, 1);
  EXPECT_EQ(g.frames, 2);
}

TEST_F(FrameLoop, PumpingDuringALoadKeepsTheCloseRequest) {
  Push([] {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
  }());
  // A pump outside the loop must not call the exit callback; the close stays pending, so the next
  // System_Start asks Exit before any frame runs.
  s_engine->System_PumpMessages();
  EXPECT_EQ(g.exits, 0);
  g.quitAfter = 100;
  EXPECT_TRUE(s_engine->System_Start());
  EXPECT_EQ(g.exits, 1);
  EXPECT_EQ(g.frames, 0);
}

TEST_F(FrameLoop, InputOfAFrameIsSeenInItsCallbackOnly) {
  // A key down and its text are pushed before the loop starts: frame 1 sees both as 2 pending
  // events, and frame 2 sees none.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.scancode = SDL_SCANCODE_A;
  key.key.keysym.sym = SDLK_a;
  Push(key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  text.text.text[0] = 'a';
  Push(text);
  g.quitAfter = 2;
  EXPECT_TRUE(s_engine->System_Start());
  EXPECT_EQ(g.keysDown, std::vector<int>{1});
  EXPECT_EQ(g.chars, std::vector<int>{'a'});
  EXPECT_EQ(g.queued, std::vector<int>{2});
  EXPECT_EQ(g.queuedNextFrame, std::vector<int>{0});
  // The key stays held after the loop, so a key-up is handed straight to the engine to clear
  // s_engine's key state for later tests.
  EXPECT_TRUE(s_engine->Input_GetKeyState(HGEK_A));
  key.type = SDL_KEYUP;
  s_engine->System_HandleEvent(key);
}

TEST_F(FrameLoop, NoFramesWhileUnfocusedUnlessTold) {
  // Focus is lost and then a close arrives: no frame runs while unfocused, yet the close still
  // ends the loop.
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  Push([] {
    SDL_Event e{};
    e.type = SDL_QUIT;
    return e;
  }());
  g.quitAfter = 100;
  EXPECT_TRUE(s_engine->System_Start());
  EXPECT_EQ(g.focusLost, 1);
  EXPECT_EQ(g.frames, 0);

  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  g.quitAfter = 1;
  EXPECT_TRUE(s_engine->System_Start());
  EXPECT_EQ(g.focusGained, 1);
  EXPECT_EQ(g.frames, 1);
}

// The exit callback declines and the program closes in its next frame (a
// script that saves, then asks to close): while the window is inactive that
// frame runs at once, not once the focus is back.
TEST_F(FrameLoop, ACloseWhileInactiveRunsTheFrameThatActsOnIt) {
  g.agreeToExit = false;
  g.endOnceExitAsked = true;
  g.quitAfter = 100;
  // This close is a window close event, not SDL_QUIT; the declined exit plus endOnceExitAsked make
  // frame 1 the last, with no render.
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
  Push(WindowEvent(SDL_WINDOWEVENT_CLOSE));
  EXPECT_TRUE(s_engine->System_Start());
  EXPECT_EQ(g.exits, 1);
  EXPECT_EQ(g.frames, 1);
  EXPECT_EQ(g.renders, 0);


  // The focus back, for the tests that follow.
  g = Counters{};
  Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
  g.quitAfter = 1;
  EXPECT_TRUE(s_engine->System_Start());
  EXPECT_EQ(g.frames, 1);
}

TEST_F(FrameLoop, StatesReachTheirTargets) {
  s_engine->System_SetState(HGE_TITLE, "Harrowmere");
  EXPECT_STREQ(SDL_GetWindowTitle(static_cast<SDL_Window*>(s_engine->System_GetWindow())),
               "Harrowmere");
  EXPECT_EQ(s_engine->System_GetState(HGE_TITLE), "Harrowmere");
  s_engine->System_SetState(HGE_FXVOLUME, 140);
  // The volume is clamped, so 140 reads back as 100.
  EXPECT_EQ(s_engine->System_GetState(HGE_FXVOLUME), 100);
  s_engine->System_SetState(HGE_IGNORERIGHTBUTTON, true);
  EXPECT_TRUE(s_engine->System_GetState(HGE_IGNORERIGHTBUTTON));
  // Turned off again because s_engine is shared with the tests that follow.
  s_engine->System_SetState(HGE_IGNORERIGHTBUTTON, false);
  s_engine->System_SetState(HGE_CACHEHINT, 25);
  EXPECT_EQ(s_engine->System_GetState(HGE_CACHEHINT), 25);
  EXPECT_GE(s_engine->System_GetState(HGE_TIMEMS), 0);
  s_engine->System_SetState(HGE_SYSTEMCURSOR, 32649);
  s_engine->System_SetState(HGE_HIDEMOUSE, false);
  s_engine->System_SetState(HGE_HIDEMOUSE, true);
}

TEST_F(FrameLoop, SnapshotWritesThePicture) {
  TempFolder folder;
  s_engine->System_SetState(HGE_USERFOLDER, folder.Path().c_str());
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0xFF336699);
  // An existing shot000.png makes the unnamed snapshot take shot001.png.
  folder.Write("shot000.png", "taken");
  s_engine->System_Snapshot();  // the next free number
  s_engine->Gfx_EndScene();
  SDL_Surface* shot = IMG_Load(folder.Path("shot001.png").c_str());
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 1024);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
  // The first pixel holds the clear colour, so the picture was taken after the clear.
  EXPECT_EQ(static_cast<std::uint32_t*>(argb->pixels)[0], 0xFF336699u);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(shot);
}

// Asked between frames (as a script does during its update), the snapshot is
// of the next frame once it is drawn whole, never of the stale back buffer.
TEST_F(FrameLoop, SnapshotAskedBetweenFramesIsOfTheNextWholeFrame) {
  TempFolder folder;
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0xFFCC0000);
  s_engine->Gfx_EndScene();
  const std::string path = folder.Path("between.png");
  // Asked after EndScene: nothing is written until the next EndScene.
  s_engine->System_Snapshot(path.c_str());
  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0xFF00CC00);
  EXPECT_FALSE(std::ifstream(path).good());
  s_engine->Gfx_EndScene();
  SDL_Surface* shot = IMG_Load(path.c_str());
  ASSERT_NE(shot, nullptr);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_ARGB8888, 0);
  const auto* pixels = static_cast<const std::uint32_t*>(argb->pixels);
  EXPECT_EQ(pixels[0], 0xFF00CC00u);
  // The last pixel is checked too, which shows the frame was drawn whole before the write.
  EXPECT_EQ(pixels[argb->w * argb->h - 1], 0xFF00CC00u);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(shot);
}

// Each snapshot is a whole PNG written at the frame's end: thousands asked in
// one frame would hold it for minutes. One is taken a frame, the last asked
// (also when asked between frames), and the log says so once.
TEST_F(FrameLoop, OneSnapshotAFrameTheLastAsked) {
  TempFolder folder;
  const std::string log = folder.Path("game.log");
  s_engine->System_SetState(HGE_LOGFILE, log.c_str());
  const auto shot = [&](int frame, int i) {
    return folder.Path("f" + std::to_string(frame) + "_" + std::to_string(i) + ".png");
  };
  for (int frame = 0; frame < 3; ++frame) {
    // This ask comes before BeginScene, as a between-frames ask would. Frames 0 and 1 then ask 49
    // more and frame 2 one more, so 50, 50 and 2 asks leave f0_49, f1_49 and f2_1.
    s_engine->System_Snapshot(shot(frame, 0).c_str());
    ASSERT_TRUE(s_engine->Gfx_BeginScene());
    // Frame 2 clears to 0x40 * 3 = 0xC0 in the low byte, which the last shot's first pixel shows
    // as 0xFF0000C0.
    s_engine->Gfx_Clear(0xFF000000u | static_cast<std::uint32_t>(0x40 * (frame + 1)));
    const int asked = frame == 2 ? 2 : 50;
    for (int i = 1; i < asked; ++i) s_engine->System_Snapshot(shot(frame, i).c_str());
    s_engine->Gfx_EndScene();
  }
  std::vector<std::string> taken;
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path("")))
    if (entry.path().extension() == ".png") taken.push_back(entry.path().filename().string());
  std::sort(taken.begin(), taken.end());
  EXPECT_EQ(taken, (std::vector<std::string>{"f0_49.png", "f1_49.png", "f2_1.png"}));
  SDL_Surface* last = IMG_Load(shot(2, 1).c_str());
  ASSERT_NE(last, nullptr);
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(last, SDL_PIXELFORMAT_ARGB8888, 0);
  EXPECT_EQ(static_cast<std::uint32_t*>(argb->pixels)[0], 0xFF0000C0u);
  SDL_FreeSurface(argb);
  SDL_FreeSurface(last);
  s_engine->System_SetState(HGE_LOGFILE, "");
  // The one line on snapshots, among what the engine logged before.
  const std::string text = TempFolder::Read(log);
  const std::size_t line =
      text.find("\nSnapshots: 50 asked in one frame, only the last taken (logged once)\n");
  ASSERT_NE(line, std::string::npos) << text;
  // The first and the last "Snapshot" in the log are both that one line, so it was logged once
  // across the two frames of 50 asks.
  EXPECT_EQ(text.find("Snapshot"), line + 1) << text;
  EXPECT_EQ(text.rfind("Snapshot"), line + 1) << text;
}

TEST(EngineMisc, LogLinesGoToTheLogFileFromAnyThread) {
  TempFolder folder;
  engine::SdlEngine hge;
  const std::string path = folder.Path("game.log");
  folder.Write("game.log", "old content\n");
  hge.System_SetState(HGE_LOGFILE, path.c_str());
  EXPECT_EQ(TempFolder::Read(path), "");  // truncated
  hge.System_Log("exe version: %s", "1.0");
  std::vector<std::thread> threads;
  // Four threads of 50 lines each plus the version line make 201 lines; every later line must
  // start with "thread ", so no two writes share a line.
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&hge, t] {
      for (int i = 0; i < 50; ++i) hge.System_Log("thread %d line %d", t, i);
    });
  for (std::thread& t : threads) t.join();
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "exe version: 1.0");
  int lines = 1;
  while (std::getline(in, line)) {
    ++lines;
    EXPECT_EQ(line.rfind("thread ", 0), 0u) << line;
  }
  EXPECT_EQ(lines, 201);
}

TEST(EngineMisc, RandomIncludesBothEnds) {
  engine::SdlEngine hge;
  hge.Random_Seed(7);
  std::set<int> seen;
  // 400 draws from 0..3 are expected to hit all four values, both ends included.
  for (int i = 0; i < 400; ++i) {
    const int v = hge.Random_Int(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 3);
    seen.insert(v);
    const float f = hge.Random_Float(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
  }
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(hge.Random_Int(5, 5), 5);
  EXPECT_EQ(hge.Random_Float(2.5f, 2.5f), 2.5f);
}

// A shrinking size or fading colour passes its range high first: the values
// still spread between the bounds instead of sticking to the first one.
TEST(EngineMisc, RandomRangesGivenHighToLowSpreadBetweenTheBounds) {
  engine::SdlEngine hge;
  hge.Random_Seed(11);
  std::set<int> ints;
  float low = 10.0f, high = 0.0f;
  for (int i = 0; i < 400; ++i) {
    // The bounds are given high first: -1..3 holds five values, all expected to be seen, and the
    // floats must reach below 1.2 and above 1.8.
    const int v = hge.Random_Int(3, -1);
    ASSERT_GE(v, -1);
    ASSERT_LE(v, 3);
    ints.insert(v);
    const float f = hge.Random_Float(2.0f, 1.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
    low = std::min(low, f);
    high = std::max(high, f);
  }
  EXPECT_EQ(ints.size(), 5u);
  EXPECT_LT(low, 1.2f);
  EXPECT_GT(high, 1.8f);
}

// The engine is made inside hgeCreate, before the program can show an error:
// an audio thread that cannot start there is logged, and the engine's start
// fails naming it (the program's error box shows that reason).
TEST(EngineMisc, AnAudioThreadThatCannotStartFailsTheEngineStartNamingIt) {
  TempFolder folder;
  // The injected thread starter always throws EAGAIN, so the audio thread cannot start.
  engine::SdlEngine hge([](std::function<void()>) -> std::thread {
    throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
  });
  const std::string log = folder.Path("game.log");
  hge.System_SetState(HGE_LOGFILE, log.c_str());
  // Sound is switched off, yet System_Initiate is still expected to fail on the thread.
  hge.System_SetState(HGE_USESOUND, false);
  EXPECT_FALSE(hge.System_Initiate());
  const std::string why =
      "Can't start the sound: the audio thread could not start (Resource temporarily "
      "unavailable)";
  EXPECT_EQ(hge.System_GetErrorMessage(), why);
  EXPECT_EQ(TempFolder::Read(log),
            "Sound: the audio thread could not start (Resource temporarily unavailable); it is "
            "started again when the sound opens.\n" +
                why + "\n");
}

TEST(EngineMisc, HgeCreateWithTheFactoryAndReleaseAfterShutdown) {
  hgeSetFactory(&CreateSdlEngine);
  HGE* hge = hgeCreate(HGE_VERSION);
  ASSERT_NE(hge, nullptr);
  // The same engine comes back, which is why two Releases follow.
  EXPECT_EQ(hgeCreate(HGE_VERSION), hge);
  const HTEXTURE tex = hge->Texture_Create(2, 2);
  hge->System_Shutdown();
  hge->Texture_Free(tex);  // helpers destroyed after shutdown
  hge->Texture_Free(tex);
  hge->Release();
  hge->Release();
  hgeSetFactory(nullptr);
}

}  // namespace
