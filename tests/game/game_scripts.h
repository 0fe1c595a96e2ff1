// Lua the whole-game tests append to the demo's scripts: records of what the
// game did, written to files in the user folder, and clicks made through the
// screens' own hooks; and the scripted input that goes with it.
#pragma once

#include <string>

// Appended to a first script: each screen change adds "from -> to" to the
// user folder's file "screens".
inline constexpr char kScreenLog[] = R"(
function OnChangeScreenCallback(from_id, to_id)
  local file = io.open(hge.get_path_to_user_data() .. "screens", "ab")
  file:write(from_id, " -> ", to_id, "\n")
  file:close()
end
)";

// Appended to a first script: kScreenLog's record, in the file at `path`, for
// runs whose user folder takes no file.
inline std::string ScreenLogAt(const std::string& path) {
  return R"(
function OnChangeScreenCallback(from_id, to_id)
  local file = io.open([[)" + path + R"(]], "ab")
  file:write(from_id, " -> ", to_id, "\n")
  file:close()
end
)";
}

// Appended to a first script: Test_Note(text) adds the line to the user
// folder's file "notes".
inline constexpr char kTestNote[] = R"(
function Test_Note(text)
  local file = io.open(hge.get_path_to_user_data() .. "notes", "ab")
  file:write(text, "\n")
  file:close()
end
)";

// Appended to a first script: each screen that comes in leaves an empty file
// "screen_<id>" in the user folder.
inline constexpr char kScreenMarkers[] = R"(
function OnChangeScreenCallback(from_id, to_id)
  io.open(hge.get_path_to_user_data() .. "screen_" .. to_id, "wb"):close()
end
)";

// Appended to a first script: F9 holds the game in the middle of a frame
// (Test_HoldUntilGo), after noting "holding" in the user folder, until the
// test has sent its signal and written "go" there (GameRun::EndHeld); the
// game saves nothing of its own for it.
inline constexpr char kHoldOnF9[] = R"(
function Test_HoldUntilGo()
  local folder = hge.get_path_to_user_data()
  io.open(folder .. "holding", "wb"):close()
  local deadline = os.time() + 120
  while os.time() < deadline do
    local go = io.open(folder .. "go", "rb")
    if go then go:close() return end
  end
end
function f9_button_push() Test_HoldUntilGo() end
)";

// Appended to screen_main.lua: the first time the main menu comes in, the
// script function `name` is called a moment later.
inline std::string CallOnTheMenu(const std::string& name) {
  return R"(
local test_menu_fade_in = MainScreen_OnFadeIn
local test_menu_called = false
function MainScreen_OnFadeIn()
  test_menu_fade_in()
  if test_menu_called then return end
  test_menu_called = true
  hge.schedule(300, ")" + name + R"(")
end
)";
}

// Appended to screen_main.lua: the first time the main menu comes in, the
// save data get the field `pad` (a Lua expression) a moment later and are
// saved.
inline std::string SaveOnTheMenu(const std::string& pad) {
  return CallOnTheMenu("Test_SaveOnTheMenu") + R"(
function Test_SaveOnTheMenu()
  g_user_data.pad = )" + pad + R"(
  SaveUserData()
end
)";
}

// Appended to screen_main.lua: the first time the main menu comes in, its
// button `id` is clicked (pressed, then released) a moment later, from the
// function Test_Click, which a test may wrap to go on from there.
inline std::string ClickOnTheMenu(const std::string& id) {
  return CallOnTheMenu("Test_Click") + R"(
function Test_Click()
  MainScreen_OnButton(")" + id + R"(", true)
  MainScreen_OnButton(")" + id + R"(", false)
end
)";
}

// Appended to screen_selector.lua: the selector opens the mini-game a moment
// after it first comes in.
inline constexpr char kSelectorOpensTheMiniGame[] = R"(
g_selector_screen.on_fade_in = "Test_SelectorIn"
function Test_SelectorIn()
  SelectorScreen_OnFadeIn()
  if not test_visited then
    test_visited = true
    hge.schedule(300, "Test_MiniGame")
  end
end
function Test_MiniGame() SelectorScreen_OnMiniGame("selector_minigame", false) end
)";

// Appended to loc_demo.lua (after a function `note(text)` of the test's own):
// the location's field, inventory and all-found handlers note each call
// ("field FOUND X Y KIND", "inventory CLICKED", "all found KIND") and go on.
inline constexpr char kLocationHandlerNotes[] = R"(
local field, inventory, all_found = Loc_OnFieldClick, Loc_OnInvClick, Loc_OnAllFound
function Loc_OnFieldClick(screen_id, found, x, y, kind)
  note("field " .. tostring(found) .. " " .. x .. " " .. y .. " " .. kind)
  field(screen_id, found, x, y, kind)
end
function Loc_OnInvClick(screen_id, clicked, x, y, kind)
  note("inventory " .. tostring(clicked))
  inventory(screen_id, clicked, x, y, kind)
end
function Loc_OnAllFound(kind)
  note("all found " .. kind)
  all_found(kind)
end
)";

// Appended to screen_minigame.lua: the shooting gallery made predictable, one
// bandit at (200, 200), 64 x 96, always alone, out 0.5 s after the last one
// for 3 s.
inline constexpr char kPredictableGallery[] = R"(
for _, part in ipairs(g_minigame_screen.sub_games) do
  if part.game_type == "fire" then
    part.bandits = { { id = "b1", sprite = "spr_bandit", position = {200, 200},
                       highlight = "spr_bandit" } }
  end
end
local fire = g_minigame_screen.fire_common_data
fire.probability = 1
fire.wait_time_min, fire.wait_time_max = {500, 500}, {500, 500}
fire.visible_time_min, fire.visible_time_max = {3000, 3000}, {3000, 3000}
)";

// Input from the start of a returning player's run: the main menu's Play at
// frame 90 (the selector is in by 100), then the selector's Location at 120.
inline constexpr char kToTheLocation[] = "90 click left 512 440\n120 click left 512 400\n";

// Input steps that click the predictable gallery's bandit every half second
// from frame `from` to `to`.
inline std::string ShootingTheGalleryBandit(int from, int to) {
  std::string steps;
  for (int frame = from; frame <= to; frame += 5)
    steps += std::to_string(frame) + " click left 232 248\n";
  return steps;
}
