// Content that runs as the game ends: the finalizers of Lua objects. Those
// of garbage run while every service stands; those of objects still reached
// run as the Lua state closes, when every function they call refuses.
#include <gtest/gtest.h>

#include <string>

#include "game_scripts.h"
#include "gone_screens.h"

namespace {

// Appended to the first script: two objects whose finalizers make `call`,
// once in a pcall (noting "<which>: <ok> <error>" in the user folder's file
// "closing") and once as content would, uncaught: one kept to the end (its
// finalizer runs in the state's close), one made garbage as the window
// closes (its finalizer runs in the game's last collection).
std::string FinalizersCalling(const std::string& call) {
  return R"(
local test_closing_notes = hge.get_path_to_user_data() .. "closing"
local function test_closing_note(text)
  local file = io.open(test_closing_notes, "ab")
  file:write(text, "\n")
  file:close()
end
local function test_finalizer(which)
  local proxy = newproxy(true)
  getmetatable(proxy).__gc = function()
    local ok, err = pcall(function() )" + call + R"( end)
    test_closing_note(which .. ": " .. tostring(ok) .. " " .. tostring(err))
    )" + call + R"(
  end
  return proxy
end
test_kept_proxy = test_finalizer("kept")
local test_window_close = CommonInterface_OnGameWindowClose
function CommonInterface_OnGameWindowClose()
  test_finalizer("garbage")
  test_window_close()
end
)";
}

}  // namespace

// Each kind of function a finalizer may call at the close (a change, the
// window, the episode's screens, the panels, screens set and deleted, the
// schedule, the screen's animations), the window closed on the menu: the
// garbage's finalizer runs it, the kept one is refused with the function's
// name, and the game ends with status 0.
TEST(GameContentAtClose, AFinalizerOfEveryKindRunsBeforeTheCloseAndIsRefusedInIt) {
  const struct {
    const char* name;
    const char* call;
  } cases[] = {
      {"fade", "hge.fade('g_selector_screen')"},
      {"set_fullscreen", "hge.set_fullscreen(true)"},
      {"switch_to_next_episode_screens", "hge.switch_to_next_episode_screens('nowhere')"},
      {"load_interactive_items", "hge.load_interactive_items({})"},
      {"set_screen_by_id", "hge.set_screen_by_id('g_main_screen')"},
      {"delete_screen_by_id", "hge.delete_screen_by_id('g_main_screen')"},
      {"schedule", "hge.schedule(0, 'SaveUserData')"},
      {"screen_complex_anim_play", "hge.screen_complex_anim_play()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameRun game;
    AppendFile(game.FirstScript(), FinalizersCalling(c.call));
    const PlayedRun played = PlayToSnapshot(game, 200, "80 window close\n");
    EXPECT_EQ(played.status, 0) << played.stderrText;
    EXPECT_EQ(LoggedError(played.log), "");
    const std::string refusal = std::string("the script interface is closed: hge.") + c.name;
    EXPECT_EQ(ReadFile(game.UserFolder() + "closing"),
              "garbage: true nil\nkept: false " + refusal + "\n");
    // The pcall's refusal and the uncaught one's.
    EXPECT_EQ(Count(played.log, refusal + "\n"), 2u);
  }
}
