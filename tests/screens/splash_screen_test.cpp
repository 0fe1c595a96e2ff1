// The splash sequence readies each step's picture in the frame before the
// step shows, not when the splash is built before the first frame; the
// first picture, and the one after each step that starts, are asked to
// decode ahead off the main thread meanwhile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen_fixture.h"
#include "screens/splash_screen.h"

namespace {

class SplashScreenTest : public ScreenTest {
 protected:
  // "1" for each step left whose picture is decoded, "0" for the others.
  static std::string Readied(const SplashScreen& splash) {
    std::string marks;
    for (std::size_t i = 0; i < splash.GetStepCount(); ++i) {
      const auto* picture = dynamic_cast<const SplashItemPicture*>(splash.GetStep(i));
      marks += picture && picture->Prepared() ? "1" : "0";
    }
    return marks;
  }
};

TEST_F(SplashScreenTest, EachPictureIsDecodedInTheFrameBeforeItsStepShows) {
  for (const char* name : {"splash/one.png", "splash/two.png", "splash/three.png"})
    engine.AddTexture(name, 16, 16);
  // Three pictures that each end on their first update.
  SplashScreen splash(&engine, ScreenData("decor_splash.lua"), "decor_splash", "plain");
  EXPECT_EQ(Readied(splash), "000");
  EXPECT_EQ(engine.LiveTextures(), 0);
  EXPECT_EQ(engine.texturesAhead, (std::vector<std::string>{"splash/one.png"}));

  // The first step shows and ends: the second is readied in the same frame.
  splash.Update(0.1f);
  EXPECT_EQ(Readied(splash), "110");
  EXPECT_EQ(engine.texturesAhead.size(), 1u);
  // The second starts: the third decodes ahead while it shows.
  splash.Update(0.1f);
  EXPECT_EQ(Readied(splash), "11");
  EXPECT_EQ(engine.texturesAhead,
            (std::vector<std::string>{"splash/one.png", "splash/three.png"}));
  splash.Update(0.1f);
  EXPECT_EQ(Readied(splash), "1");
  EXPECT_EQ(engine.LiveTextures(), 1);  // each step frees its own as it goes
}

// Pictures the splash shows later are no longer checked by decoding them
// before the first frame: a missing file still stops the build, in table
// order; one that is there but no picture stops the run when its step comes.
TEST_F(SplashScreenTest, PictureErrorsComeInTheOrderOfTheSteps) {
  engine.AddTexture("splash/one.png", 16, 16);
  engine.AddFile("splash/two.png", "not a picture");
  EXPECT_EQ(CrushText([&] {
              SplashScreen missing(&engine, ScreenData("decor_splash.lua"), "decor_splash",
                                   "plain");
            }),
            "can't load texture: splash/three.png");

  engine.AddTexture("splash/three.png", 16, 16);
  SplashScreen broken(&engine, ScreenData("decor_splash.lua"), "decor_splash", "plain");
  EXPECT_EQ(CrushText([&] { broken.Update(0.1f); }), "can't load texture: splash/two.png");
}

}  // namespace
