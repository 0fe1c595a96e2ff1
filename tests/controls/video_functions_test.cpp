// The video control built from a screen table and driven by video_play and
// video_stop.
#include <gmock/gmock.h>

#include "controls/control_fixture.h"
#include "controls/video.h"
#include "support/scratch_folder.h"
#include "support/theora_test_video.h"

using ::testing::HasSubstr;

namespace {

// Builds a flipped video control with an on_finish handler and a plain image, then writes a
// two-frame Theora file into a scratch folder; path holds where the file was written.
class VideoFunctionsTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    Build(R"({ { id = "intro", kind = "video", rect = {10, 20, 320, 240}, flip_y = true,
                 on_finish = "on_intro_end" },
               { id = "still", kind = "image", rect = {0, 0, 10, 10} } })");
    TheoraTestVideo video;
    video.frames = 2;
    const std::vector<std::uint8_t> bytes = EncodeTheoraTestVideo(video);
    path = folder.Write("intro.ogg", std::string(bytes.begin(), bytes.end()));
  }
  std::string LuaError(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "<none>";
    const std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }

  ScratchFolder folder;
  std::string path;
};

}  // namespace

TEST_F(VideoFunctionsTest, PlayRunsToTheEndAndStopCloses) {
  Video* video = Find<Video>("intro");
  ASSERT_NE(video, nullptr);
  EXPECT_TRUE(video->GetFlipY());
  Run("ended = 0 function on_intro_end(id, what) ended = ended + 1; who = id .. ' ' .. what end");
  Run("hge.video_play('intro', '" + path + "')");
  ASSERT_TRUE(video->IsOpen());
  EXPECT_EQ(engine.SoundCallsOf("Effect_Load").size(), 0u);  // no sound of its own
  // Five 0.1 s updates are enough to play out the two frames, and the loop stops as soon as the
  // video closes.
  for (int i = 0; i < 5 && video->IsOpen(); ++i) video->Update(0.1f);
  EXPECT_FALSE(video->IsOpen());
  EXPECT_EQ(Global("ended"), "1");
  // The finish handler gets the control id and the word "finish".
  EXPECT_EQ(Global("who"), "intro finish");

  Run("hge.video_play('intro', '" + path + "')");
  // After one zero-length update the video has a texture, and stopping releases it.
  video->Update(0.0f);
  EXPECT_NE(video->GetTexture(), 0u);
  Run("hge.video_stop('intro')");
  EXPECT_FALSE(video->IsOpen());
  EXPECT_EQ(video->GetTexture(), 0u);
  EXPECT_EQ(Global("ended"), "1");  // stopping is no end of the file
}

TEST_F(VideoFunctionsTest, ErrorsOfTheLookupAndTheFile) {
  // Lookup errors name the unknown or wrong-kind id, a missing path reports a nil value, and a
  // file that cannot be opened leaves the control closed.
  EXPECT_THAT(LuaError("hge.video_play('nope', 'x.ogg')"), HasSubstr("nope"));
  EXPECT_THAT(LuaError("hge.video_stop('still')"), HasSubstr("still"));
  EXPECT_THAT(LuaError("hge.video_play('intro')"), HasSubstr("Nil value occure"));
  EXPECT_THAT(LuaError("hge.video_play('intro', 'missing.ogg')"),
              HasSubstr("cannot open ogg-file"));
  EXPECT_FALSE(Find<Video>("intro")->IsOpen());
}
