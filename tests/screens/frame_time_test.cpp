// The frame time the game sees is bounded: after a stall (a loaded machine, a
// stopped process) the next frame hands on at most a quarter of a second, so
// time lines and countdowns go on from where they were instead of leaping by
// the whole pause; a time that is none (negative, not a number) counts as 0.
#include <cmath>
#include <limits>

#include "screens/window_fixture.h"

namespace {

class TimedWindow : public AGameWindow {
 public:
  explicit TimedWindow(HGE* engine) : AGameWindow(engine, "GameWindow") {}
  bool PreInit() override { return true; }
  bool Init() override { return true; }
  bool Frame(float dt) override {
    seen.push_back(dt);
    return false;
  }
  bool Render() override { return false; }
  bool OnFocusLost() override { return false; }
  bool OnFocusGain() override { return false; }
  bool OnGfxRestore() override { return false; }
  bool OnExit() override { return true; }

  std::vector<float> seen;
};

using FrameTimeTest = WindowTest;

TEST_F(FrameTimeTest, TheGameSeesAtMostAQuarterOfASecondAFrame) {
  const float kInfinity = std::numeric_limits<float>::infinity();
  const float kNaN = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float engine;
    float seen;
  };
  const Case cases[] = {
      {0.016f, 0.016f}, {0.25f, 0.25f}, {0.2501f, 0.25f}, {2.2f, 0.25f},
      {3600.0f, 0.25f}, {kInfinity, 0.25f}, {0.0f, 0.0f}, {-1.0f, 0.0f}, {kNaN, 0.0f},
  };
  TimedWindow window(&engine);
  const std::size_t count = sizeof(cases) / sizeof(cases[0]);
  engine.startFrames = static_cast<int>(count);
  engine.beforeFrame = [&](int frame) { engine.SetDelta(cases[frame].engine); };
  window.Run("frame time");
  ASSERT_EQ(window.seen.size(), count);
  for (std::size_t i = 0; i < count; ++i)
    EXPECT_EQ(window.seen[i], cases[i].seen) << "engine frame time " << cases[i].engine;
  EXPECT_EQ(AGameWindow::kMaxFrameTime, 0.25f);
}

}  // namespace
