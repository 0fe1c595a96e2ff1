#include "support/fake_engine.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/png_picture.h"

namespace {

using FakeEngineBasics = FakeEngineTest;

TEST_F(FakeEngineBasics, InstalledWhileTheScopeLives) {
  HGE* hge = hgeCreate(HGE_VERSION);
  EXPECT_EQ(hge, &engine);
  // System_Log formats printf style, so %% becomes one percent sign in the log.
  hge->System_Log("%d%%", 5);
  hge->Release();
  EXPECT_EQ(engine.log, std::vector<std::string>{"5%"});
}

TEST(FakeEngineScope, UninstallsOnExit) {
  {
    FakeEngine engine;
    FakeEngine::Scope scope(engine);
  }
  EXPECT_EQ(hgeCreate(HGE_VERSION), nullptr);
}

TEST_F(FakeEngineBasics, FilesTakeBackslashesAndAnyLetterCase) {
  engine.AddFile("Assets/Data/a.lua", "x = 1");
  std::uint32_t size = 0;
  // Each loaded resource counts as open until Resource_Free.
  void* data = engine.Resource_Load("assets\\data\\A.LUA", &size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(static_cast<char*>(data), size), "x = 1");
  EXPECT_EQ(engine.OpenResources(), 1);
  engine.Resource_Free(data);
  EXPECT_EQ(engine.OpenResources(), 0);
  EXPECT_EQ(engine.Resource_Load("assets/data/b.lua", &size), nullptr);
}

TEST_F(FakeEngineBasics, EnumeratesFilesAndFoldersOfOneFolder) {
  engine.AddFile("save/b.tbl", "");
  engine.AddFile("save/a.tbl", "");
  engine.AddFile("save/notes.txt", "");
  engine.AddFile("save/deep/c.tbl", "");
  std::vector<std::string> files;
  // The first call takes a mask and later calls take null; the mask matches any case, and only the
  // folder's own files are listed, in name order.
  for (const char* n = engine.Resource_EnumFiles("save/*.TBL"); n; n = engine.Resource_EnumFiles(nullptr)) {
    files.push_back(n);
  }
  EXPECT_EQ(files, (std::vector<std::string>{"a.tbl", "b.tbl"}));
  EXPECT_STREQ(engine.Resource_EnumFolders("save/*"), "deep");
  EXPECT_EQ(engine.Resource_EnumFolders(nullptr), nullptr);
  EXPECT_STREQ(engine.Resource_EnumFiles("save\\notes.txt"), "notes.txt");
}

TEST_F(FakeEngineBasics, IniValuesBelongToTheCurrentIniFile) {
  engine.SetIniIn("initial.ini", "game", "version", "2");
  engine.System_SetState(HGE_INIFILE, "user.ini");
  // While user.ini is current the value written into initial.ini is not seen, so the default 7
  // comes back.
  EXPECT_EQ(engine.Ini_GetInt("game", "version", 7), 7);
  engine.Ini_SetString("Game", "Title", "Harrowmere");
  EXPECT_EQ(engine.Ini_GetString("GAME", "title", "none"), "Harrowmere");
  engine.SetIni("settings", "fade_time", "0.5x");
  // A float is read from its leading number, so 0.5x gives 0.5.
  EXPECT_FLOAT_EQ(engine.Ini_GetFloat("settings", "fade_time", 1.0f), 0.5f);
  engine.System_SetState(HGE_INIFILE, "initial.ini");
  EXPECT_EQ(engine.Ini_GetInt("game", "version", 7), 2);
}

TEST_F(FakeEngineBasics, PaddedTexturesKeepTheirImageSize) {
  engine.SetPadTextures(true);
  engine.AddTexture("a.png", 40, 20, 0xFF00FF00);
  const HTEXTURE tex = engine.Texture_Load("A.png", 0, false);
  ASSERT_NE(tex, 0u);
  // A 40 x 20 image gets a 64 x 32 texture, but asking for the image size still gives 40.
  EXPECT_EQ(engine.Texture_GetWidth(tex, false), 64);
  EXPECT_EQ(engine.Texture_GetWidth(tex, true), 40);
  EXPECT_EQ(engine.Texture_GetHeight(tex, false), 32);
  EXPECT_EQ(engine.Texel(tex, 39, 19), 0xFF00FF00u);
  EXPECT_EQ(engine.Texel(tex, 40, 0), 0u);  // padding is transparent

  std::uint32_t* p = engine.Texture_Lock(tex, false, 2, 3, 1, 1);
  ASSERT_NE(p, nullptr);
  *p = 0x80FFFFFF;
  // The lock returns a pointer to texel 2, 3, and one row down is 64 texels on, the padded width.
  p[64] = 0x11111111;  // the row below: pitch is the padded width
  engine.Texture_Unlock(tex);
  EXPECT_EQ(engine.Texel(tex, 2, 3), 0x80FFFFFFu);
  EXPECT_EQ(engine.Texel(tex, 2, 4), 0x11111111u);
  EXPECT_EQ(engine.Texture_Lock(tex, true, 60, 0, 10, 1), nullptr);
  // Locks reaching past the image are refused: 60 + 10 exceeds 40, and so does a width of INT_MAX.
  EXPECT_EQ(engine.Texture_Lock(tex, true, 1, 0, INT_MAX, 1), nullptr);

  engine.Texture_Free(tex);
  EXPECT_EQ(engine.Texture_GetWidth(tex, false), 0);
  EXPECT_EQ(engine.Texture_Lock(tex, true, 0, 0, 0, 0), nullptr);
}

TEST_F(FakeEngineBasics, TexturesLoadFromTheBytesOfTheirFile) {
  engine.AddTexture("pic.png", 8, 4);
  std::uint32_t size = 0;
  void* data = engine.Resource_Load("pic.png", &size);
  // With a nonzero size the first argument is taken as the file's bytes, not as a name.
  const HTEXTURE tex = engine.Texture_Load(static_cast<const char*>(data), size, false);
  engine.Resource_Free(data);
  EXPECT_EQ(engine.Texture_GetWidth(tex, true), 8);
  EXPECT_EQ(engine.Texture_Load("missing.png", 0, false), 0u);
}

TEST_F(FakeEngineBasics, RealImageFilesAreDecoded) {
  const std::uint32_t texels[6] = {0xFFFF0000, 0, 0, 0, 0, 0x8000FF00};
  const std::string png = PngOfTexels(texels, 3, 2);
  ASSERT_FALSE(png.empty());

  engine.AddFile("Pics\\Real.PNG", png);
  const HTEXTURE tex = engine.Texture_Load("pics/real.png", 0, false);
  ASSERT_NE(tex, 0u);
  EXPECT_EQ(engine.Texture_GetWidth(tex, true), 3);
  EXPECT_EQ(engine.Texel(tex, 0, 0), 0xFFFF0000u);
  EXPECT_EQ(engine.Texel(tex, 2, 1), 0x8000FF00u);
  EXPECT_EQ(engine.Texel(tex, 1, 1), 0u);
}

TEST_F(FakeEngineBasics, RandomNumbersFollowTheScriptThenStayInRange) {
  // Queued values come back first even outside the asked range; once the queue is used up, results
  // stay within the bounds.
  engine.QueueRandomInts({7, -3});
  EXPECT_EQ(engine.Random_Int(0, 1), 7);
  EXPECT_EQ(engine.Random_Int(0, 1), -3);
  for (int i = 0; i < 50; ++i) {
    const int v = engine.Random_Int(2, 4);
    EXPECT_TRUE(v >= 2 && v <= 4);
    // High first, as the real engine takes it too.
    const float f = engine.Random_Float(4.0f, 2.0f);
    EXPECT_TRUE(f >= 2.0f && f <= 4.0f);
  }
}

TEST_F(FakeEngineBasics, KeyEdgesLastOneFrame) {
  engine.PressKey(HGEK_ENTER);
  EXPECT_TRUE(engine.Input_KeyDown(HGEK_ENTER));
  EXPECT_EQ(engine.Input_GetKey(), HGEK_ENTER);
  engine.QueueChar('a');
  engine.AdvanceFrame(0.25f);
  // AdvanceFrame clears the press edge and pending input events, while the held state stays.
  EXPECT_FALSE(engine.Input_KeyDown(HGEK_ENTER));
  EXPECT_TRUE(engine.Input_GetKeyState(HGEK_ENTER));
  EXPECT_TRUE(engine.Input_GetPendingEvents().empty());
  engine.ReleaseKey(HGEK_ENTER);
  EXPECT_TRUE(engine.Input_KeyUp(HGEK_ENTER));
  EXPECT_FALSE(engine.Input_GetKeyState(HGEK_ENTER));
  // One 0.25 s frame shows as both the delta and the total time.
  EXPECT_FLOAT_EQ(engine.Timer_GetDelta(), 0.25f);
  EXPECT_FLOAT_EQ(engine.Timer_GetTime(), 0.25f);
}

TEST_F(FakeEngineBasics, ChannelsPlayUntilStoppedAndHandlesAreNeverReused) {
  const HEFFECT eff = engine.Effect_Load("click.wav", 0);
  const HCHANNEL a = engine.Effect_PlayEx(eff, 50, 0, 1.0f, false);
  const HCHANNEL b = engine.Effect_Play(eff);
  EXPECT_NE(a, b);
  EXPECT_TRUE(engine.Channel_IsPlaying(a));
  engine.Channel_Pause(a);
  EXPECT_FALSE(engine.Channel_IsPlaying(a));
  engine.Channel_Resume(a);
  engine.Channel_Stop(a);
  EXPECT_FALSE(engine.Channel_IsPlaying(a));
  engine.SetChannelPlaying(b, false);
  EXPECT_FALSE(engine.Channel_IsPlaying(b));
  EXPECT_FALSE(engine.Channel_IsPlaying(12345));
  // Both plays are recorded as Effect_PlayEx calls, with the effect's file name and volume.
  ASSERT_EQ(engine.SoundCallsOf("Effect_PlayEx").size(), 2u);
  EXPECT_EQ(engine.SoundCallsOf("Effect_PlayEx")[0].name, "click.wav");
  EXPECT_EQ(engine.SoundCallsOf("Effect_PlayEx")[0].volume, 50);

  const HSTREAM music = engine.Stream_Load("theme.ogg", 0);
  const HCHANNEL first = engine.Stream_Play(music, true, 80);
  engine.Channel_Stop(first);
  // Playing the same stream after its channel stopped gives back the first handle, playing again.
  EXPECT_EQ(engine.Stream_Play(music, true, 80), first);
  EXPECT_TRUE(engine.Channel_IsPlaying(first));
}

// Under a clipping rectangle the records hold what reaches the screen.
TEST_F(FakeEngineBasics, ClippedDrawingIsRecordedAsItShows) {
  const auto quad = [](float x1, float y1, float x2, float y2) {
    hgeQuad q{};
    const float xs[4] = {x1, x2, x2, x1}, ys[4] = {y1, y1, y2, y2};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) q.v[i] = hgeVertex{xs[i], ys[i], 0.5f, 0xFFFFFFFFu, us[i], vs[i]};
    return q;
  };
  engine.Gfx_SetClipping(10, 20, 100, 40);
  // This quad is cut to 10..50 by 20..60, and its texture coordinates are cut in proportion: 10 of
  // 50 wide gives tx 0.2, and 10 and 50 of 100 high give ty 0.1 and 0.5.
  hgeQuad cut = quad(0, 10, 50, 110);
  engine.Gfx_RenderQuad(&cut);
  hgeQuad outside = quad(200, 20, 210, 30);
  engine.Gfx_RenderQuad(&outside);
  hgeQuad turned = quad(0, 0, 20, 30);
  std::swap(turned.v[1].x, turned.v[3].x);  // not upright: whole, its bounds meet
  engine.Gfx_RenderQuad(&turned);
  // The clip spans x 10..110 and y 20..60, so this line is cut to 10..110 and the next one is
  // dropped.
  engine.Gfx_RenderLine(0, 30, 200, 30, 0xFF00FF00, 0.5f);
  engine.Gfx_RenderLine(0, 0, 5, 5, 0xFF00FF00, 0.5f);  // outside
  ASSERT_EQ(engine.quads.size(), 2u);
  const hgeVertex* v = engine.quads[0].v;
  EXPECT_FLOAT_EQ(v[0].x, 10.0f);
  EXPECT_FLOAT_EQ(v[0].y, 20.0f);
  EXPECT_FLOAT_EQ(v[2].x, 50.0f);
  EXPECT_FLOAT_EQ(v[2].y, 60.0f);
  EXPECT_FLOAT_EQ(v[0].tx, 0.2f);
  EXPECT_FLOAT_EQ(v[0].ty, 0.1f);
  EXPECT_FLOAT_EQ(v[2].tx, 1.0f);
  EXPECT_FLOAT_EQ(v[2].ty, 0.5f);
  EXPECT_FLOAT_EQ(engine.quads[1].v[1].x, turned.v[1].x);
  ASSERT_EQ(engine.lines.size(), 1u);
  EXPECT_FLOAT_EQ(engine.lines[0].x1, 10.0f);
  EXPECT_FLOAT_EQ(engine.lines[0].x2, 110.0f);
  // A line at x covers column x: along the left and upper edges it is
  // inside, along the right and lower edges (past the last column and row)
  // outside, as the engine draws it.
  engine.Gfx_RenderLine(10, 0, 10, 100, 0xFF00FF00, 0.5f);
  engine.Gfx_RenderLine(0, 20, 200, 20, 0xFF00FF00, 0.5f);
  engine.Gfx_RenderLine(110, 0, 110, 100, 0xFF00FF00, 0.5f);
  engine.Gfx_RenderLine(0, 60, 200, 60, 0xFF00FF00, 0.5f);
  // The lines on x 110 and y 60 are dropped, leaving the one at x 10 cut to y 20..60 and the one
  // at y 20.
  ASSERT_EQ(engine.lines.size(), 3u);
  EXPECT_FLOAT_EQ(engine.lines[1].x1, 10.0f);
  EXPECT_FLOAT_EQ(engine.lines[1].y1, 20.0f);
  EXPECT_FLOAT_EQ(engine.lines[1].y2, 60.0f);
  EXPECT_FLOAT_EQ(engine.lines[2].y1, 20.0f);
  engine.lines.resize(1);

  engine.Gfx_SetClipping();
  engine.Gfx_RenderQuad(&outside);
  engine.Gfx_SetClipping(0, 0, 1, 1);
  engine.Gfx_BeginScene(0);  // a scene starts unclipped
  engine.Gfx_RenderQuad(&outside);
  // Clipping with no arguments and the new scene both draw the outside quad whole, making four
  // quads in all.
  EXPECT_EQ(engine.quads.size(), 4u);
  ASSERT_EQ(engine.clippings.size(), 3u);
  EXPECT_EQ(engine.clippings[0].w, 100);
  EXPECT_EQ(engine.clippings[1].w, 0);
}

}  // namespace
