/*
 * Drives the Video control end to end against a fake engine that records texture locks, drawn
 * quads, sound calls and log lines, with a Lua runtime whose on_video_end hook appends "id:what"
 * to a global `finished` list. Each test encodes a small Theora file into the scratch folder and
 * plays it. It then steps Update with chosen frame times or, when there is sound, with chosen
 * channel positions. Every frame is painted a different flat grey, so one texel's green channel
 * tells which picture is on show. The script runtime is opened in SetUp before any control loads
 * from Lua, and closed in TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/video.h"
#include "lua/lua_support.h"
#include "script/script_runtime.h"
#include "support/crush_text.h"
#include "support/fake_engine.h"
#include "support/lua_list.h"
#include "support/scratch_folder.h"
#include "support/theora_test_video.h"

namespace {

// Frame n is a flat grey of luma 16 + 8 n, so a texel tells which picture
// is on show.
TheoraTestVideo NumberedFrames(int frames) {
  // Each frame has one luma everywhere and neutral chroma 128, so the converted colour is a pure
  // grey; frame 3, for example, has luma 40.
  TheoraTestVideo video;
  video.frames = frames;
  video.paint = [](int n, const TheoraTestVideo::Planes& p) {
    // Whole planes are filled, stride padding included, and the chroma planes hold half as many
    // rows as luma, as 4:2:0 sampling has it.
    std::fill(p.y, p.y + p.yStride * p.frameHeight, static_cast<std::uint8_t>(16 + 8 * n));
    std::fill(p.u, p.u + p.uvStride * p.frameHeight / 2, std::uint8_t{128});
    std::fill(p.v, p.v + p.uvStride * p.frameHeight / 2, std::uint8_t{128});
  };
  return video;
}

// Counts each Texture_Lock call, failed ones included; with failLocks set every lock returns null,
// so no picture can reach the texture.
class LockCountingEngine : public FakeEngine {
 public:
  int locks = 0;
  bool failLocks = false;
  std::uint32_t* Texture_Lock(HTEXTURE tex, bool readOnly, int left, int top, int width,
                              int height) override {
    ++locks;
    return failLocks ? nullptr : FakeEngine::Texture_Lock(tex, readOnly, left, top, width, height);
  }
};

class VideoControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetIni("lua", "path_to_first_lua_file",
                  std::string(HARROWMERE_TEST_DATA_DIR) + "/lua/first.lua");
    script.Open();
    // The stack is emptied after the chunk so no test starts with a leftover value on it.
    luaL_dostring(script.L(),
                  "finished = {} function on_video_end(id, what) "
                  "finished[#finished + 1] = id .. ':' .. what end");
    lua_settop(script.L(), 0);
  }
  void TearDown() override { script.Close(); }

  std::string Write(const TheoraTestVideo& video, const std::string& name = "v.ogg") {
    const std::vector<std::uint8_t> bytes = EncodeTheoraTestVideo(video);
    return folder.Write(name, std::string(bytes.begin(), bytes.end()));
  }
  // The frame number on show, from the picture's luma.
  int FrameOnShow(const Video& video) {
    const std::uint32_t texel = engine.Texel(video.GetTexture(), 10, 10);
    // Frame 12 has luma 112 and converts to green 111; 111 / 9.312 + 0.5 = 12.4 truncates to 12,
    // the 0.5 absorbing the converter's rounding down.
    const int green = static_cast<int>((texel >> 8) & 0xFF);
    // Grey g = 74.496 (y - 16) / 64, y = 16 + 8 n.
    return static_cast<int>(green / (74.496 * 8 / 64) + 0.5);
  }
  std::vector<std::string> Finished() { return LuaStrings(script.L(), "finished"); }

  // The engine is declared before the scope built from it, because members are constructed in
  // declaration order.
  LockCountingEngine engine;
  FakeEngine::Scope scope{engine};
  ScratchFolder folder;
  ScriptRuntime script;
};

}  // namespace

TEST_F(VideoControlTest, WithoutSoundOnePicturePerUpdateThenCloseAndOnFinishOnce) {
  Video video("intro", -1, 100, 50, 320, 240);
  luaL_dostring(script.L(),
                "return { id = 'intro', kind = 'video', rect = {100, 50, 320, 240}, "
                "on_finish = 'on_video_end' }");
  video.LoadFromLuaTable(script.L(), "screen", nullptr);
  lua_settop(script.L(), 0);
  video.Play(Write(NumberedFrames(5)), nullptr, -1);
  ASSERT_TRUE(video.IsOpen());

  video.Update(0.0f);
  ASSERT_NE(video.GetTexture(), 0u);
  // The rect is 320 x 240, but the texture follows the encoded picture, which is 64 texels wide.
  EXPECT_EQ(engine.Texture_GetWidth(video.GetTexture(), true), 64);
  EXPECT_EQ(FrameOnShow(video), 0);
  for (int n = 1; n < 5; ++n) {
    video.Update(10.0f);  // however long the frame took: one picture
    EXPECT_EQ(FrameOnShow(video), n);
  }
  // One lock per shown picture: the first Update plus four more.
  EXPECT_EQ(engine.locks, 5);

  engine.ClearRecords();
  video.Render();
  ASSERT_EQ(engine.quads.size(), 1u);
  // The quad is stretched over the rect: left edge at x 100, bottom at 50 + 240 = 290.
  EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, 100.0f);
  EXPECT_FLOAT_EQ(engine.quads[0].v[2].y, 290.0f);

  EXPECT_TRUE(Finished().empty());
  // The sixth Update finds no picture left, closes the video and calls on_finish; Updates on the
  // closed video call nothing more.
  video.Update(10.0f);
  EXPECT_FALSE(video.IsOpen());
  EXPECT_EQ(Finished(), std::vector<std::string>{"intro:finish"});
  video.Update(10.0f);
  EXPECT_EQ(Finished().size(), 1u);

  engine.ClearRecords();
  video.Render();
  EXPECT_TRUE(engine.quads.empty());
}

TEST_F(VideoControlTest, TheSoundIsTheClockAndALateUpdateCatchesUp) {
  Video video("v", -1, 0, 0, 64, 48);
  // With a sound, the effect plays at the given volume but its channel starts paused and only
  // resumes on the first Update.
  video.Play(Write(NumberedFrames(30)), "voice.ogg", 80);
  const HCHANNEL channel = video.GetChannel();
  ASSERT_NE(channel, 0u);
  const auto played = engine.SoundCallsOf("Effect_PlayEx");
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].volume, 80);
  EXPECT_EQ(engine.SoundCallsOf("Channel_Pause").size(), 1u);
  EXPECT_TRUE(engine.SoundCallsOf("Channel_Resume").empty());

  engine.SetChannelPos(channel, 0.0f);
  video.Update(5.0f);  // the frame time means nothing while there is sound
  EXPECT_EQ(FrameOnShow(video), 0);
  EXPECT_EQ(engine.SoundCallsOf("Channel_Resume").size(), 1u);

  // 0.02 s is half of the 0.04 s a picture lasts at 25 per second, so frame 0 stays.
  engine.SetChannelPos(channel, 0.02f);
  video.Update(5.0f);
  EXPECT_EQ(FrameOnShow(video), 0);

  // A one second stall at 25 pictures per second: 12 decoded, one shown.
  const int locksBefore = engine.locks;
  // 1.04 s puts the sound 26 pictures ahead, but one Update decodes no more than the frame limit
  // of 12 and uploads only the last of them.
  engine.SetChannelPos(channel, 1.04f);
  video.Update(0.0f);
  EXPECT_EQ(FrameOnShow(video), 12);
  EXPECT_EQ(engine.locks, locksBefore + 1);

  video.Close();
  EXPECT_EQ(engine.SoundCallsOf("Channel_Stop").size(), 1u);
  EXPECT_EQ(engine.SoundCallsOf("Effect_Free").size(), 1u);
  EXPECT_EQ(video.GetTexture(), 0u);
}

TEST_F(VideoControlTest, AnEndedChannelHandsTheClockToTheFrameTime) {
  Video video("v", -1, 0, 0, 64, 48);
  video.Play(Write(NumberedFrames(3)), "short.ogg", 100);
  video.Update(0.0f);
  // Stopping the channel ends the sound early; from then on each Update's frame time paces the
  // pictures, so three pictures close the video within the five updates.
  engine.Channel_Stop(video.GetChannel());  // the sound is shorter than the video
  for (int i = 0; i < 5 && video.IsOpen(); ++i) video.Update(1.0f);
  EXPECT_FALSE(video.IsOpen());
}

TEST_F(VideoControlTest, PicturesThatCannotReachTheTextureAreSkippedAndTheEndStillComes) {
  // Every lock fails, yet the video still advances a picture per Update, reaches its end and calls
  // on_finish once; the failure is logged a single time, not once per picture.
  engine.failLocks = true;
  Video video("v", -1, 0, 0, 64, 48);
  luaL_dostring(script.L(), "return { id = 'v', kind = 'video', on_finish = 'on_video_end' }");
  video.LoadFromLuaTable(script.L(), "screen", nullptr);
  lua_settop(script.L(), 0);
  video.Play(Write(NumberedFrames(3)), nullptr, -1);
  for (int i = 0; i < 10 && video.IsOpen(); ++i) video.Update(1.0f);
  EXPECT_FALSE(video.IsOpen());
  EXPECT_EQ(Finished().size(), 1u);
  int logged = 0;
  for (const std::string& line : engine.log) logged += line.find("no texture") != std::string::npos;
  EXPECT_EQ(logged, 1);
}

TEST_F(VideoControlTest, FlipsLoadingDumpAndReplay) {
  Video video("v", -1, 0, 0, 64, 48);
  luaL_dostring(script.L(), "return { id = 'v', kind = 'video', flip_x = true }");
  video.LoadFromLuaTable(script.L(), "screen", nullptr);
  lua_settop(script.L(), 0);
  EXPECT_TRUE(video.GetFlipX());
  EXPECT_FALSE(video.GetFlipY());
  // Flags as 0 and 1, as every other dump writes them.
  const std::string dump = video.Dump();
  ASSERT_NE(dump.find("\nparam = "), std::string::npos) << dump;
  // The text after "param = " must match exactly, so a reordered or extra key fails too.
  EXPECT_EQ(dump.substr(dump.find("\nparam = ")), "\nparam = \nflip_x = 1\nflip_y = 0\non_finish = ")
      << dump;

  const std::string path = Write(NumberedFrames(4));
  video.Play(path, nullptr, -1);
  video.Update(0.0f);
  video.Update(1.0f);
  EXPECT_EQ(FrameOnShow(video), 1);
  // Playing again starts from the beginning with a new texture.
  video.Play(path, nullptr, -1);
  EXPECT_EQ(video.GetTexture(), 0u);
  video.Update(0.0f);
  EXPECT_EQ(FrameOnShow(video), 0);
  engine.ClearRecords();
  video.Render();
  ASSERT_EQ(engine.quads.size(), 1u);
  // Mirrored: the left edge takes the texture's right side.
  EXPECT_GT(engine.quads[0].v[0].tx, engine.quads[0].v[1].tx);

  // A missing file ends in a crash message with the path and the system's error text, and the
  // video stays closed.
  EXPECT_EQ(CrushText([&] { video.Play(folder.Path("none.ogg"), nullptr, -1); }),
            "cannot open ogg-file " + folder.Path("none.ogg") + ": No such file or directory");
  EXPECT_FALSE(video.IsOpen());
}

// The picture's texture is made without clearing: the first picture is
// written over all of it, so no texel of what the memory held shows, also
// where the video's size is padded for the device.
TEST_F(VideoControlTest, TheFirstPictureCoversTheWholeUnclearedTexture) {
  // One engine serves both passes, so unclearedTextures accumulates: 1 after the unpadded video, 2
  // after the padded one.
  for (const bool pad : {false, true}) {
    engine.SetPadTextures(pad);
    Video video("intro", -1, 0, 0, 320, 240);
    video.Play(Write(NumberedFrames(2)), nullptr, -1);
    video.Update(0.0f);
    const HTEXTURE texture = video.GetTexture();
    ASSERT_NE(texture, 0u);
    EXPECT_EQ(engine.unclearedTextures, pad ? 2 : 1);
    const int width = engine.Texture_GetWidth(texture, false);
    const int height = engine.Texture_GetHeight(texture, false);
    const int pictureTexels =
        engine.Texture_GetWidth(texture, true) * engine.Texture_GetHeight(texture, true);
    // With false Texture_GetWidth gives the whole texture, with true the picture inside it, so
    // only padding makes the first product larger.
    EXPECT_EQ(width * height > pictureTexels, pad);
    int stale = 0, transparent = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const std::uint32_t texel = engine.Texel(texture, x, y);
        if (texel == FakeEngine::kUnclearedTexel) ++stale;
        // Picture texels are opaque and never 0, so every zero must be padding.
        if (texel == 0) ++transparent;
      }
    EXPECT_EQ(stale, 0) << "padded: " << pad;
    // Only the padding is transparent; the picture is opaque grey.
    EXPECT_EQ(transparent, width * height - pictureTexels) << "padded: " << pad;
  }
}
