// The sanitizer build's leak check still sees what we leak through the
// system's libraries: only what the libraries themselves keep until exit is
// suppressed. Each case runs the engine as the program does, in a child
// process that ends normally, and reads LeakSanitizer's report of that child.
// A leak is expected to fail the child: that failure is what these tests ask.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "sdl/sdl_engine.h"
#include "support/sanitizer_build.h"

namespace {

#if defined(HARROWMERE_ADDRESS_SANITIZER)
constexpr bool kLeakCheck = true;
#else
constexpr bool kLeakCheck = false;
#endif

using ::testing::AllOf;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::ResultOf;
using ::testing::StartsWith;

std::string DemoFile(const std::string& name) {
  std::ifstream in(std::string(HARROWMERE_SOURCE_DIR) + "/demo/assets/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Noinline, so that no copy of the pointer stays in a live frame.
__attribute__((noinline)) void LeakSdlSurface() {
  SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
}

// Through a volatile sink, or the unused allocation is optimised away.
char* volatile g_sink = nullptr;
__attribute__((noinline)) void LeakOwnBlock() {
  g_sink = new char[40];
  g_sink = nullptr;
}

// Window, GL context, a PNG texture drawn, the OpenAL output with a sound
// played; the leak, if any; all closed again, then the normal exit.
void RunEngineAndExit(void (*leak)()) {
  setenv("HARROWMERE_VSYNC", "0", 1);
  const std::string png = DemoFile("particles/img/star.png");
  const std::string wav = DemoFile("audio/sound/click.wav");
  auto* engine = new engine::SdlEngine;
  engine->System_SetState(HGE_WINDOWED, true);
  engine->System_SetState(HGE_USESOUND, true);
  engine->System_SetState(HGE_SCREENWIDTH, 320);
  engine->System_SetState(HGE_SCREENHEIGHT, 240);
  if (!engine->System_Initiate()) std::exit(2);
  const HTEXTURE texture = engine->Texture_Load(png.data(), static_cast<std::uint32_t>(png.size()));
  const HEFFECT effect = engine->Effect_Load(wav.data(), static_cast<std::uint32_t>(wav.size()));
  if (!texture || !effect) std::exit(3);
  engine->Effect_Play(effect);
  engine->Gfx_BeginScene();
  engine->Gfx_Clear(0);
  hgeQuad quad{};
  const float xs[4] = {0, 64, 64, 0}, ys[4] = {0, 0, 64, 64};
  for (int i = 0; i < 4; ++i) quad.v[i] = hgeVertex{xs[i], ys[i], 0.5f, 0xFFFFFFFF, xs[i] / 64, ys[i] / 64};
  quad.tex = texture;
  quad.blend = BLEND_DEFAULT;
  engine->Gfx_RenderQuad(&quad);
  engine->Gfx_EndScene();
  if (leak) leak();
  engine->Effect_Free(effect);
  engine->Texture_Free(texture);
  engine->System_Shutdown();
  delete engine;
  std::exit(0);
}

// Each "Direct leak" paragraph of the report, from its size to its last frame.
std::vector<std::string> DirectLeaks(const std::string& report) {
  std::vector<std::string> leaks;
  const std::string head = "Direct leak of ";
  for (std::size_t at = report.find(head); at != std::string::npos;) {
    const std::size_t start = at + head.size();
    at = report.find(head, start);
    std::size_t end = report.find("\n\n", start);
    if (at != std::string::npos && (end == std::string::npos || end > at)) end = at;
    leaks.push_back(report.substr(start, end == std::string::npos ? end : end - start));
  }
  return leaks;
}

bool FailedExit(int status) { return !WIFEXITED(status) || WEXITSTATUS(status) != 0; }

class LeakReport : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!kLeakCheck) GTEST_SKIP() << "only the sanitizer build checks for leaks";
    // The child starts anew rather than as a fork of a process that may run threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Whatever the caller's options, the child checks for leaks (later options win).
    const char* options = getenv("ASAN_OPTIONS");
    setenv("ASAN_OPTIONS", (std::string(options ? options : "") + ":detect_leaks=1").c_str(), 1);
  }
};

TEST_F(LeakReport, TheLibrariesLeaveNothingToReport) {
  EXPECT_EXIT(RunEngineAndExit(nullptr), ::testing::ExitedWithCode(0), Not(HasSubstr("LeakSanitizer")));
}

// SDL is built without frame pointers, so the report's stack ends in SDL's
// allocator: what tells the leak is its size and the library.
TEST_F(LeakReport, OurLeakedSdlSurfaceIsReported) {
  EXPECT_EXIT(RunEngineAndExit(LeakSdlSurface), FailedExit,
              AllOf(HasSubstr("LeakSanitizer: detected memory leaks"),
                    ResultOf(DirectLeaks, ElementsAre(AllOf(StartsWith(std::to_string(sizeof(SDL_Surface)) +
                                                                       " byte(s) in 1 object(s) allocated from:"),
                                                            HasSubstr("libSDL2"))))));
}

TEST_F(LeakReport, OurOwnLeakIsReportedWithItsFunction) {
  EXPECT_EXIT(RunEngineAndExit(LeakOwnBlock), FailedExit,
              ResultOf(DirectLeaks, ElementsAre(AllOf(StartsWith("40 byte(s) in 1 object(s)"),
                                                      HasSubstr("LeakOwnBlock")))));
}

}  // namespace
