// Function names content hands over for a later call, by an hge function or a
// control's table: taken as they are, as the function may be defined later;
// where none has the name as the call comes, the error says which call or
// which field of which table gave it.
#include <gtest/gtest.h>

#include <functional>

#include "controls/control_fixture.h"
#include "controls/video.h"
#include "core/player.h"
#include "entities/animation_ex.h"
#include "entities/entity.h"
#include "magic_particles/magic_fixture.h"
#include "particles/magic/magic_particle_manager.h"
#include "support/crush_text.h"
#include "support/scratch_folder.h"
#include "support/theora_test_video.h"

namespace {

// Checks that a function name handed over for a later call, whether by an hge function called from
// a script or by a field of a control's table, is taken even though no such function exists, and
// that the later call's error names where the name came from. SetUp puts program services, a
// particle effects file and its texture, a particle manager, controls naming missing functions and
// a two-frame video in place before any case runs. Each case of the test may first give a name
// from a script line, then fires the later call and compares the stripped error text. The cases
// share one fixture, so each must leave the Lua stack empty.
class NamesGivenForLaterTest : public ControlTest {
 protected:
  void SetUp() override {
    // Made before the base SetUp so the services exist while it runs; TearDown resets them only
    // after the base TearDown.
    installed = std::make_unique<ScopedProgramServices>();
    // The effects file and its texture go into the engine before the manager below is made, since
    // it is pointed at the same assets/particles/ folder.
    engine.AddFile("assets/particles/effects.ptc", std::string(kEffectsFile));
    engine.AddTexture("assets/particles/img/dot.png", 4, 4, 0xFF00FF00);
    ControlTest::SetUp();
    magic = std::make_unique<MagicParticlesManager>(&engine, "assets/particles/");
    // Registered in the program services so code that looks the manager up there finds this one.
    GetProgramServices().magicParticles = magic.get();
    // Every function named here (Missing_Anim, Missing_Step, Missing_End, Missing_Knock,
    // Missing_Video) is left undefined, while "plain" names none, so a script can give it one.
    Build(R"({
      { id = "shown", kind = "image", sprite = "anim", on_finish_anim = "Missing_Anim" },
      { id = "plain", kind = "image", sprite = "anim" },
      { id = "line", kind = "label", rect = {0, 0, 100, 20} },
      { id = "mover", kind = "image", rect = {0, 0, 10, 10}, on_transform = "Missing_Step" },
      { id = "glow", kind = "image", graphics_entities = { { id = "m", magic_particles = "glow_loop" } } },
      { id = "walker", kind = "image",
        graphics_entities = { { id = "w", animation_ex = { name = "walk_ex",
          on_finish_sequence = "Missing_End",
          on_event = { event_names = { "KNOCK" }, handler = "Missing_Knock" },
          sequences = { { name = "walk", hge_anim = "anim" } } } } } },
      { id = "intro", kind = "video", rect = {0, 0, 32, 32}, on_finish = "Missing_Video" } })");
    // Two frames keep the video short, so a few updates reach its end and fire on_finish; the path
    // is kept for the video case's Play.
    TheoraTestVideo video;
    video.frames = 2;
    const std::vector<std::uint8_t> bytes = EncodeTheoraTestVideo(video);
    videoPath = folder.Write("intro.ogg", std::string(bytes.begin(), bytes.end()));
  }
  void TearDown() override {
    ControlTest::TearDown();
    installed.reset();
  }

  // Runs `call` on line 3 of a script file's function, as content calls.
  void CallFromScript(const std::string& call) {
    const std::string chunk = "\nfunction Test_Give()\n  " + call + "\nend\nTest_Give()\n";
    // A chunk name starting with "@" makes Lua report it as a file name, so errors read
    // "assets/data/scripts/test_names.lua:3".
    ASSERT_EQ(luaL_loadbuffer(L, chunk.data(), chunk.size(), "@assets/data/scripts/test_names.lua"), 0);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), 0) << lua_tostring(L, -1);
  }
  // Each update advances the control by 0.1 seconds; cases pick enough frames for the pending call
  // to come due.
  void UpdateControl(const char* id, int frames) {
    for (int i = 0; i < frames; ++i) Find(id)->Update(0.1f);
  }

  std::unique_ptr<ScopedProgramServices> installed;
  std::unique_ptr<MagicParticlesManager> magic;
  ScratchFolder folder;
  std::string videoPath;
};

}  // namespace

TEST_F(NamesGivenForLaterTest, AMissingFunctionIsToldWithHowItsNameWasGiven) {
  // "(N)" stands where WithoutLineNumbers strips the source line number from each message.
  const std::string callText = "src\\lua_support.cpp(N):Can't find Lua function:'Missing'. (given to hge.";
  const std::string where = " at assets/data/scripts/test_names.lua:3)\n";
  const struct {
    const char* what;
    std::string call;  // from a script's line 3; may be empty
    std::function<void()> fire;
    std::string text;
  } cases[] = {
      {"image_set_on_finish_anim", R"(hge.image_set_on_finish_anim("plain", "Missing") hge.image_play("plain"))",
       [&] { UpdateControl("plain", 8); }, callText + "image_set_on_finish_anim" + where},
      {"label_start_typing", R"(hge.label_start_typing("line", "ab", 0, 100, "Missing"))",
       [&] { UpdateControl("line", 3); }, callText + "label_start_typing" + where},
      {"control_attach_magic_particles",
       R"(hge.control_attach_magic_particles("mover", "spark", 0, 0, "Missing"))",
       [&] { UpdateControl("mover", 10); }, callText + "control_attach_magic_particles" + where},
      {"fire_particles_magic", R"(hge.fire_particles_magic("spark", 0, 0, "Missing"))",
       [&] { for (int i = 0; i < 10; ++i) magic->UpdateEffects(0.1f); },
       callText + "fire_particles_magic" + where},
      {"control_ge_restart", R"(hge.control_ge_restart("glow", "m", "Missing"))",
       [&] { UpdateControl("glow", 10); }, callText + "control_ge_restart" + where},
      {"add_event_listener", R"(hge.add_event_listener("LATER", "Missing"))",
       [&] { DispatchProgramEvent("LATER"); }, callText + "add_event_listener" + where},
      // Through pcall, a C function with no line: the script's line that called it.
      {"add_event_listener through pcall", R"(pcall(hge.add_event_listener, "LATER_TOO", "Missing"))",
       [&] { DispatchProgramEvent("LATER_TOO"); }, callText + "add_event_listener" + where},
      {"on_finish_anim of an image", "", [&] { UpdateControl("shown", 8); },
       "src\\lua_support.cpp(N):Can't find Lua function:'Missing_Anim'. (given as on_finish_anim of "
       "image shown on screen screen_a)\n"},
      {"on_finish of a video", "",
       [&] {
         Find<Video>("intro")->Play(videoPath, nullptr, -1);
         UpdateControl("intro", 5);
       },
       "src\\lua_support.cpp(N):Can't find Lua function:'Missing_Video'. (given as on_finish of "
       "video intro on screen screen_a)\n"},
      {"on_transform of a control (a handler)",
       R"(hge.control_move_to{ control_id = "mover", points = {{0, 0}, {10, 0}}, speed = 10 })",
       [&] { UpdateControl("mover", 1); },
       "src\\lua_support.cpp(N):error in call lua function: Lua function (func)=Missing_Step cause: "
       "src\\lua_support.cpp(N):can't find global function by name:Missing_Step (given as "
       "on_transform of image mover on screen screen_a)\n\n"},
      {"on_finish_sequence of an entity's animation_ex", "",
       [&] {
         // The entity's animation_ex must be started by hand for its sequence to finish and call
         // on_finish_sequence.
         Find("walker")->GetEntityById("w")->GetAnimationEx()->Play();
         UpdateControl("walker", 8);
       },
       "src\\effects\\animation_ex.cpp(N):can't find global function by name: Missing_End (given "
       "as on_finish_sequence of animation_ex walk_ex on screen screen_a)\n"},
      {"the handler of an entity's animation_ex", "", [&] { DispatchProgramEvent("KNOCK"); },
       "src\\effects\\animation_ex.cpp(N):can't find global function by name: Missing_Knock (given "
       "as handler of on_event of animation_ex walk_ex on screen screen_a)\n"},
  };
  // All cases run in order on one fixture, so names given by earlier cases stay given.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.call.empty()) CallFromScript(c.call);
    // The text gathered while fire runs must name both the missing function and the call or table
    // field that gave it.
    EXPECT_EQ(WithoutLineNumbers(CrushWholeText(c.fire)), c.text);
    // A failed lookup must leave nothing behind on the Lua stack, or later cases would see a
    // shifted stack.
    EXPECT_EQ(lua_gettop(L), 0);
  }
}
