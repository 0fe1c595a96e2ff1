// The real program on the demo's main menu: a script attaches a Magic
// Particles effect to the mouse, or makes it the parent of another entity.
// What the next frames could not place is refused at the call, as an error
// the script catches, and the game goes on.
#include <gtest/gtest.h>

#include <string>

#include "game_run.h"
#include "game_scripts.h"

namespace {

// Appended to screen_main.lua: a control holding the effect "m" and two
// button pictures "s" and "t". Test_Attach makes the calls, noting each
// outcome in the user folder's file "attach", sets the effect and "t" moving,
// and two seconds later notes that the game still runs.
const char kAttachCalls[] = R"lua(
table.insert(g_main_screen.controls, { id = "test_glow", kind = "image", rect = {600, 600, 80, 40},
  graphics_entities = { { id = "m", magic_particles = "glow_loop", position = {0, 0} },
                        { id = "s", sprite = "button_normal", position = {0, 0} },
                        { id = "t", sprite = "button_normal", position = {0, 0} } } })
local function note(name, text)
  local file = io.open(hge.get_path_to_user_data() .. name, "ab")
  file:write(text, "\n")
  file:close()
end
function Test_Attach()
  local calls = {
    function() hge.control_ge_attach_to_mouse("test_glow", "m") end,
    function() hge.control_ge_attach_to_mouse("test_glow", "m", "none") end,
    function() hge.control_ge_attach_ge("test_glow", "m", "test_glow", "s") end,
    function() hge.control_ge_attach_ge("test_glow", "m", "test_glow", "s", "none") end,
    function() hge.control_ge_attach_ge("test_glow", "t", "test_glow", "m", "center") end,
  }
  for _, call in ipairs(calls) do
    local ok, err = pcall(call)
    note("attach", ok and "ok" or (string.gsub(err, "%(%d+%)", "(N)")))
  end
  hge.control_ge_move_to{ control_id = "test_glow", entity_id = "m", points = {{0, 0}, {60, 0}},
                          speed = 30 }
  hge.control_ge_move_to{ control_id = "test_glow", entity_id = "t", points = {{0, 0}, {0, 30}},
                          speed = 30 }
  hge.schedule(2000, "Test_StillRuns")
end
function Test_StillRuns() note("alive", "yes") end
)lua";

}  // namespace

TEST(GameEntityAttach, WhatTheNextFramesCannotPlaceIsRefusedAndTheGameGoesOn) {
  GameRun game;
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua",
             kAttachCalls + CallOnTheMenu("Test_Attach"));
  ASSERT_EQ(game.Run(130), 0) << game.Stderr();
  const std::string noBox =
      "src\\entity.cpp(N):Unsupported action for Entity::MagicParticlesStrategy.";
  EXPECT_EQ(ReadFile(game.UserFolder() + "attach"),
            noBox + " (control_ge_attach_to_mouse)\n\n" +
            noBox + " (control_ge_attach_to_mouse)\n\n" +
            noBox + " (control_ge_attach_ge)\n\nok\nok\n");
  EXPECT_EQ(ReadFile(game.UserFolder() + "alive"), "yes\n");
}
