// The script functions of the family "music and sound".
#include <gtest/gtest.h>

#include "core/program_services.h"
#include "lua/lua_support.h"
#include "script/script_runtime.h"
#include "sound_fixture.h"

using Call = FakeEngine::SoundCall;

namespace {

class LuaSoundTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    engine.SetIni("lua", "path_to_first_lua_file",
                  std::string(HARROWMERE_TEST_DATA_DIR) + "/lua/first.lua");
    script.Open();
    L = script.L();
    lua_settop(L, 0);
    audio = MakeManager();
    GetProgramServices().audio = audio.get();
  }
  void TearDown() override {
    script.Close();
    SoundTest::TearDown();
  }
  // Runs Lua code; returns "" or the error text.
  std::string Run(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "";
    std::string error = lua_tostring(L, -1);
    lua_pop(L, 1);
    return error;
  }
  double Number(const std::string& expression) {
    EXPECT_EQ(Run("result = " + expression), "");
    lua_getglobal(L, "result");
    const double v = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
  }

  std::unique_ptr<AudioManager> audio;
  ScopedProgramServices installed;
  lua_State* L = nullptr;
  ScriptRuntime script;
};

}  // namespace

TEST_F(LuaSoundTest, MusicPlayReadsVolumeAndLoopOnlyWithEnoughArguments) {
  struct Case {
    const char* code;
    int volume;
    bool loop;
  };
  const Case cases[] = {
      {"hge.music_play('theme')", 80, true},
      {"hge.music_play('theme', 60)", 80, true},
      {"hge.music_play('theme', 60.9, 2.0)", 60, true},
      {"hge.music_play('theme', 60, 2.0, false)", 60, false},
  };
  for (const Case& c : cases) {
    engine.ClearRecords();
    ASSERT_EQ(Run(c.code), "") << c.code;
    const Call play = engine.SoundCallsOf("Stream_Play").back();
    EXPECT_EQ(play.volume, c.volume) << c.code;
    EXPECT_EQ(play.loop, c.loop) << c.code;
  }
  EXPECT_EQ(Run("name = hge.music_get_name()"), "");
  lua_getglobal(L, "name");
  EXPECT_STREQ(lua_tostring(L, -1), "theme");
  lua_pop(L, 1);
  EXPECT_NE(Run("hge.music_play(nil)").find("music_play"), std::string::npos);
  EXPECT_EQ(Run("hge.music_fade_out() hge.music_stop()"), "");
  EXPECT_EQ(audio->GetMusicChannel(), 0u);
}

TEST_F(LuaSoundTest, EffectPlayLoopsOnlyWithExactlyTwoArgumentsAndChannelsComeBack) {
  const double looped = Number("hge.effect_play('plain', true)");
  EXPECT_TRUE(engine.SoundCallsOf("Effect_PlayEx").back().loop);
  EXPECT_EQ(static_cast<HCHANNEL>(looped), engine.LastChannel());
  Number("hge.effect_play('plain', true, 1)");
  EXPECT_FALSE(engine.SoundCallsOf("Effect_PlayEx").back().loop);

  ASSERT_EQ(Run("hge.effect_stop(result)"), "");
  EXPECT_EQ(engine.SoundCallsOf("Channel_Stop").back().channel, engine.LastChannel());
  // Numbers that are no channel stop nothing and fail nothing.
  EXPECT_EQ(Run("hge.effect_stop(12345) hge.effect_stop(-1) hge.effect_stop(1e300)"), "");
  EXPECT_EQ(engine.SoundCallsOf("Channel_Stop").back().channel, 0u);

  const double longEffect = Number("hge.long_effect_play('door')");
  ASSERT_EQ(Run("hge.long_effect_fadeout(result, 1.5)"), "");
  EXPECT_EQ(engine.SoundCallsOf("Channel_SlideTo").back().channel,
            static_cast<HCHANNEL>(longEffect));
  EXPECT_FLOAT_EQ(engine.SoundCallsOf("Channel_SlideTo").back().time, 1.5f);
}

TEST_F(LuaSoundTest, PlayDataDefaultsAndANonTableIsRefused) {
  audio->PlayMusic("theme", -1, 5.0f, true);
  ASSERT_EQ(Run("hge.music_set_play_data({play_time = 1})"), "");
  engine.ClearRecords();
  audio->UpdateMusic(1.0f);
  ASSERT_EQ(engine.SoundCallsOf("Channel_SlideTo").size(), 1u);
  EXPECT_FLOAT_EQ(engine.SoundCallsOf("Channel_SlideTo")[0].time, 0.5f);  // fadeout_time

  ASSERT_EQ(Run("hge.music_set_play_data({})"), "");
  engine.ClearRecords();
  audio->UpdateMusic(0.5f);  // the fade still runs; -1 armed nothing new
  EXPECT_EQ(engine.SoundCallsOf("Channel_Pause").size(), 1u);

  EXPECT_NE(Run("hge.music_set_play_data(5)").find("param not table. music_set_play_data."),
            std::string::npos);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaSoundTest, VoiceLinesFallBackToTheScriptForTheirLength) {
  ASSERT_EQ(Run("function GetReplicLength(name) return #name + 0.5 end"), "");
  EXPECT_DOUBLE_EQ(Number("hge.effect_play_replic('unknown')"), 7.5);
  EXPECT_EQ(lua_gettop(L), 0);
  engine.ClearRecords();
  // The fake knows no length (-1): the script is asked for this line too.
  EXPECT_DOUBLE_EQ(Number("hge.effect_play_replic('line1')"), 5.5);
  ASSERT_EQ(Run("hge.effect_fadeout_replic()"), "");
  EXPECT_FLOAT_EQ(engine.SoundCallsOf("Channel_SlideTo").back().time, 0.4f);

  ASSERT_EQ(Run("GetReplicLength = nil"), "");
  EXPECT_NE(Run("hge.effect_play_replic('unknown')")
                .find("Can't find Lua function:'GetReplicLength'."),
            std::string::npos);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaSoundTest, AmbientLoadTakesTheFolderOnlyWithExactlyTwoArguments) {
  folder.Write("env/yard.ini", "[hen]\n");
  ASSERT_EQ(Run("hge.ambient_load('yard', '" + folder.Path("a/") + "', 1)"), "");
  EXPECT_EQ(engine.SoundCallsOf("Effect_Load").back().name, folder.Path("ambient/hen.ogg"));
  ASSERT_EQ(Run("hge.ambient_load('yard', '" + folder.Path("a/") + "')"), "");
  EXPECT_EQ(engine.SoundCallsOf("Effect_Load").back().name, folder.Path("a/hen.ogg"));
  ASSERT_EQ(Run("hge.ambient_play()"), "");
  EXPECT_FALSE(audio->IsAmbientStopped());
  ASSERT_EQ(Run("hge.ambient_unload()"), "");
  EXPECT_TRUE(audio->GetAmbientSounds().empty());
}
