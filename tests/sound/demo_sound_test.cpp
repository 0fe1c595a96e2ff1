// The demo's effects table, ambient set, music stream and default cursor work
// together as the running game uses them.
#include <gtest/gtest.h>

#include <unistd.h>

#include "hgeanim.h"
#include "lua/lua_support.h"
#include "managers/audio_manager.h"
#include "managers/cursor_manager.h"
#include "managers/resource_manager.h"
#include "script/script_runtime.h"
#include "support/fake_engine.h"

namespace {

// Runs against the real demo data on disk, so the working directory must be the demo folder while
// each test runs.
class DemoSoundTest : public FakeEngineTest {
 protected:
  void SetUp() override {
    // getcwd with a null buffer returns a malloc'd string, so it is copied into m_oldDir and then
    // freed; TearDown returns there.
    char* cwd = getcwd(nullptr, 0);
    m_oldDir = cwd;
    free(cwd);
    ASSERT_EQ(chdir(HARROWMERE_SOURCE_DIR "/demo"), 0);
    engine.SetDiskRoot(HARROWMERE_SOURCE_DIR "/demo");
    engine.soundFilesMustExist = true;
    // Stream volume 70 gives the demo's music a level that effects can lower it from.
    engine.System_SetState(HGE_STREAMVOLUME, 70);
    ResourseManager::Initialize("assets/data/res/static.res", "assets/data/res/dynamic.res");
  }
  void TearDown() override {
    ResourseManager::Shutdown();
    EXPECT_EQ(chdir(m_oldDir.c_str()), 0);
  }
  std::string m_oldDir;
};

}  // namespace

TEST_F(DemoSoundTest, EffectsMusicAndAmbientPlayFromTheDemoData) {
  AudioManager audio("assets/audio/ambient/", "assets/audio/environmental/",
                     "assets/audio/sound/effects.ini");
  // The demo's effects.ini declares two effects.
  EXPECT_EQ(audio.GetEffectsTable().size(), 2u);
  audio.PlayMusic("theme", -1, 5.0f, true);
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_NE(audio.PlayEffect("chime", false), 0u);
  // chime's table entry lowers the music when it plays.
  EXPECT_TRUE(audio.IsMusicLowered());
  EXPECT_NE(audio.PlayEffect("click", false), 0u);

  audio.LoadAmbient("demo_breeze", "");
  ASSERT_EQ(audio.GetAmbientSounds().count("breeze"), 1u);
  audio.PlayAmbient();
  audio.UpdateAmbient(0.5f);
  EXPECT_NE(audio.GetAmbientSounds().at("breeze").channel, 0u);
  // gtest evaluates the streamed front() only when the check fails, that is when the log is not
  // empty.
  EXPECT_TRUE(engine.log.empty()) << engine.log.front();
  audio.UnloadAmbient();
}

TEST_F(DemoSoundTest, TheDefaultCursorComesFromSysCursorLua) {
  engine.SetIni("lua", "path_to_first_lua_file",
                HARROWMERE_SOURCE_DIR "/demo/assets/data/scripts/system/sys_cursor.lua");
  ScriptRuntime script;
  script.Open();  // moves to the program's folder
  lua_settop(script.L(), 0);
  // Open changed the working directory, so the test returns to the demo folder before loading
  // relative cursor assets.
  ASSERT_EQ(chdir(HARROWMERE_SOURCE_DIR "/demo"), 0);
  // The cursor described by sys_cursor.lua has 4 frames, a time of 1.5 and a 128-pixel-wide
  // texture.
  const auto cursor = LoadDefaultCursor(script.L());
  EXPECT_EQ(cursor->GetAnimation()->GetFrames(), 4);
  EXPECT_FLOAT_EQ(cursor->GetTime(), 1.5f);
  EXPECT_EQ(engine.Texture_GetWidth(cursor->GetAnimation()->GetTexture(), true), 128);
  script.Close();
}
