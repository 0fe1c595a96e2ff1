// The script functions of the family "music and sound".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/program_services.h"
#include "lua/lua_support.h"
#include "script/script_runtime.h"
#include "sound_fixture.h"

using Call = FakeEngine::SoundCall;

namespace {

// Runs the hge script functions against a manager installed in the program services.
class LuaSoundTest : public SoundTest {
 protected:
  // Resources come up first, and the first Lua file is set before Open so the runtime can load it.
  void SetUp() override {
    SoundTest::SetUp();
    engine.SetIni("lua", "path_to_first_lua_file",
                  std::string(HARROWMERE_TEST_DATA_DIR) + "/lua/first.lua");
    // The stack is emptied so later tests can check that each call leaves it at 0.
    script.Open();
    L = script.L();
    lua_settop(L, 0);
    audio = MakeManager();
    // The hge functions reach the manager through the program services.
    GetProgramServices().audio = audio.get();
  }
  void TearDown() override {
    // The script is closed before the base teardown shuts the resources down.
    script.Close();
    SoundTest::TearDown();
  }
  // Runs Lua code; returns "" or the error text.
  std::string Run(const std::string& code) {
    // luaL_dostring leaves the error message on the stack; it is popped so the stack stays
    // balanced.
    if (luaL_dostring(L, code.c_str()) == 0) return "";
    std::string error = lua_tostring(L, -1);
    lua_pop(L, 1);
    return error;
  }
  double Number(const std::string& expression) {
    // The expression is stored in the global result and read back; lua_tonumber gives 0 for a
    // value that is no number.
    EXPECT_EQ(Run("result = " + expression), "");
    lua_getglobal(L, "result");
    const double v = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return v;
  }

  std::string String(const std::string& expression) {
    EXPECT_EQ(Run("result = " + expression), "");
    lua_getglobal(L, "result");
    // lua_tostring gives null for a value that is neither string nor number, hence the
    // placeholder.
    const char* v = lua_tostring(L, -1);
    std::string text = v ? v : "<not a string>";
    lua_pop(L, 1);
    return text;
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
  // Volume is read only from the third argument on: with one or two arguments the stream volume 80
  // is used. 60.9 is truncated to 60, and only a fourth argument can turn looping off.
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
  // A nil name is raised as a Lua error naming music_play.
  EXPECT_NE(Run("hge.music_play(nil)").find("music_play"), std::string::npos);
  EXPECT_EQ(Run("hge.music_fade_out() hge.music_stop()"), "");
  EXPECT_EQ(audio->GetMusicChannel(), 0u);
}

// The music keeps its own share of its stream: what drops the set's share
// leaves it playing and named, so content that plays it unless it is playing
// neither stops it nor finds it silent.
TEST_F(LuaSoundTest, MusicPlaysOnWhenItsSetLetsGoOfItsStream) {
  // tune belongs to resource group 4; after.res is an unrelated set to switch to.
  engine.AddFile("music.res", "Stream tune { filename = tune.ogg resgroup = 4 }\n");
  engine.AddFile("after.res", "Sound knock { filename = door.wav }\n");
  engine.AddFile("tune.ogg", "OggS");
  engine.soundFilesMustExist = true;
  ASSERT_EQ(Run("function PlayTuneUnlessPlaying() "
                "  if hge.music_get_name() ~= 'tune' then hge.music_play('tune') end "
                "end"),
            "");
  // Three ways the resource set can let go of tune's stream: freeing its group, freeing group 0,
  // and switching resources.
  const char* const ways[] = {"hge.free_res_group(4)", "hge.free_res_group(0)",
                              "hge.switch_resources('after.res')"};
  for (const char* way : ways) {
    // Each way starts from fresh resources, so the set holds the stream again before the music
    // plays.
    ResourseManager::Shutdown();
    ResourseManager::Initialize("sounds.res", "music.res");
    engine.ClearRecords();
    ASSERT_EQ(Run("hge.music_play('tune')"), "") << way;
    const HCHANNEL tune = audio->GetMusicChannel();
    ASSERT_TRUE(engine.Channel_IsPlaying(tune)) << way;

    // After the set lets go, the music still plays under its name and the stream is not freed.
    ASSERT_EQ(Run(way), "") << way;
    EXPECT_TRUE(engine.Channel_IsPlaying(tune)) << way;
    EXPECT_EQ(String("hge.music_get_name()"), "tune") << way;
    EXPECT_TRUE(engine.SoundCallsOf("Stream_Free").empty()) << way;

    // The script finds the name unchanged and does not restart: one load and one play in total.
    ASSERT_EQ(Run("PlayTuneUnlessPlaying()"), "") << way;
    EXPECT_EQ(audio->GetMusicChannel(), tune) << way;
    EXPECT_TRUE(engine.Channel_IsPlaying(tune)) << way;
    EXPECT_EQ(engine.SoundCallsOf("Stream_Load").size(), 1u) << way;
    EXPECT_EQ(engine.SoundCallsOf("Stream_Play").size(), 1u) << way;

    // The set has let go: the stream goes with the music.
    ASSERT_EQ(Run("hge.music_stop()"), "") << way;
    // Once the music stops, the stream it kept is freed exactly once.
    const std::vector<Call> freed = engine.SoundCallsOf("Stream_Free");
    ASSERT_EQ(freed.size(), 1u) << way;
    EXPECT_EQ(freed[0].name, "tune.ogg") << way;
  }

  // Started again after a purge, the music takes its stream back from the set
  // and restarts on its channel; once the set holds it again, a stop frees
  // nothing.
  ResourseManager::Shutdown();
  ResourseManager::Initialize("sounds.res", "music.res");
  engine.ClearRecords();
  // Group 4 is freed while tune plays, so the set has let go before the second music_play.
  ASSERT_EQ(Run("hge.music_play('tune') hge.free_res_group(4)"), "");
  const HCHANNEL tune = audio->GetMusicChannel();
  // Replaying the same name with volume 50 keeps the channel, loads nothing new and only slides to
  // 50.
  ASSERT_EQ(Run("hge.music_play('tune', 50, 5)"), "");
  EXPECT_EQ(audio->GetMusicChannel(), tune);
  EXPECT_EQ(engine.SoundCallsOf("Stream_Load").size(), 1u);
  ASSERT_EQ(Slides().size(), 1u);
  EXPECT_EQ(Slides()[0].volume, 50);
  ASSERT_EQ(Run("hge.music_stop()"), "");
  EXPECT_TRUE(engine.SoundCallsOf("Stream_Free").empty());
}

TEST_F(LuaSoundTest, EffectPlayLoopsOnlyWithExactlyTwoArgumentsAndChannelsComeBack) {
  // With exactly two arguments the effect loops, and the channel comes back to Lua as a number.
  const double looped = Number("hge.effect_play('plain', true)");
  EXPECT_TRUE(engine.SoundCallsOf("Effect_PlayEx").back().loop);
  EXPECT_EQ(static_cast<HCHANNEL>(looped), engine.LastChannel());
  // A third argument turns looping off; this call's channel is left in result.
  Number("hge.effect_play('plain', true, 1)");
  EXPECT_FALSE(engine.SoundCallsOf("Effect_PlayEx").back().loop);

  // result holds the last effect's channel, which effect_stop passes to Channel_Stop.
  ASSERT_EQ(Run("hge.effect_stop(result)"), "");
  EXPECT_EQ(engine.SoundCallsOf("Channel_Stop").back().channel, engine.LastChannel());
  // Numbers that are no channel stop nothing and fail nothing.
  EXPECT_EQ(Run("hge.effect_stop(12345) hge.effect_stop(-1) hge.effect_stop(1e300)"), "");
  // Those numbers reach the engine as channel 0.
  EXPECT_EQ(engine.SoundCallsOf("Channel_Stop").back().channel, 0u);

  // long_effect_fadeout slides the channel that long_effect_play returned over the given 1.5 s.
  const double longEffect = Number("hge.long_effect_play('door')");
  ASSERT_EQ(Run("hge.long_effect_fadeout(result, 1.5)"), "");
  EXPECT_EQ(engine.SoundCallsOf("Channel_SlideTo").back().channel,
            static_cast<HCHANNEL>(longEffect));
  EXPECT_FLOAT_EQ(engine.SoundCallsOf("Channel_SlideTo").back().time, 1.5f);
}

TEST_F(LuaSoundTest, PlayDataDefaultsAndANonTableIsRefused) {
  audio->PlayMusic("theme", -1, 5.0f, true);
  // Only play_time is given, so the fade takes its default 0.5 s once the 1 s play time runs out.
  ASSERT_EQ(Run("hge.music_set_play_data({play_time = 1})"), "");
  engine.ClearRecords();
  audio->UpdateMusic(1.0f);
  ASSERT_EQ(engine.SoundCallsOf("Channel_SlideTo").size(), 1u);
  EXPECT_FLOAT_EQ(engine.SoundCallsOf("Channel_SlideTo")[0].time, 0.5f);  // fadeout_time

  // An empty table leaves every field at -1, which arms nothing new.
  ASSERT_EQ(Run("hge.music_set_play_data({})"), "");
  engine.ClearRecords();
  audio->UpdateMusic(0.5f);  // the fade still runs; -1 armed nothing new
  EXPECT_EQ(engine.SoundCallsOf("Channel_Pause").size(), 1u);

  // A non-table is a Lua error and leaves the stack empty.
  EXPECT_NE(Run("hge.music_set_play_data(5)").find("param not table. music_set_play_data."),
            std::string::npos);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaSoundTest, VoiceLinesFallBackToTheScriptForTheirLength) {
  // GetReplicLength gets the name: unknown has 7 letters, so 7 + 0.5 gives 7.5, and line1 gives
  // 5.5.
  ASSERT_EQ(Run("function GetReplicLength(name) return #name + 0.5 end"), "");
  EXPECT_DOUBLE_EQ(Number("hge.effect_play_replic('unknown')"), 7.5);
  EXPECT_EQ(lua_gettop(L), 0);
  engine.ClearRecords();
  // The fake knows no length (-1): the script is asked for this line too.
  EXPECT_DOUBLE_EQ(Number("hge.effect_play_replic('line1')"), 5.5);
  // effect_fadeout_replic with no argument fades over 0.4 s.
  ASSERT_EQ(Run("hge.effect_fadeout_replic()"), "");
  EXPECT_FLOAT_EQ(engine.SoundCallsOf("Channel_SlideTo").back().time, 0.4f);

  ASSERT_EQ(Run("GetReplicLength = nil"), "");
  // Without the script function the call fails with an error naming it, still leaving the stack
  // empty.
  EXPECT_NE(Run("hge.effect_play_replic('unknown')")
                .find("Can't find Lua function:'GetReplicLength'."),
            std::string::npos);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(LuaSoundTest, AmbientLoadTakesTheFolderOnlyWithExactlyTwoArguments) {
  // The ambient set yard is read from the env folder; each section such as [hen] names a sound
  // file.
  folder.Write("env/yard.ini", "[hen]\n");
  // With a third argument the folder is ignored and the constructor's ambient folder is used:
  // ambient/hen.ogg.
  ASSERT_EQ(Run("hge.ambient_load('yard', '" + folder.Path("a/") + "', 1)"), "");
  EXPECT_EQ(engine.SoundCallsOf("Effect_Load").back().name, folder.Path("ambient/hen.ogg"));
  // With exactly two arguments the given folder is used instead: a/hen.ogg.
  ASSERT_EQ(Run("hge.ambient_load('yard', '" + folder.Path("a/") + "')"), "");
  EXPECT_EQ(engine.SoundCallsOf("Effect_Load").back().name, folder.Path("a/hen.ogg"));
  ASSERT_EQ(Run("hge.ambient_play()"), "");
  EXPECT_FALSE(audio->IsAmbientStopped());
  ASSERT_EQ(Run("hge.ambient_unload()"), "");
  EXPECT_TRUE(audio->GetAmbientSounds().empty());
}
