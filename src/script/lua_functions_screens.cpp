#include "script/lua_functions_screens.h"

#include <hge.h>

#include "framework/agame_window.h"
#include "framework/ascreen.h"
#include "framework/iback_ground.h"
#include "managers/resource_manager.h"
#include "screens/common_screen.h"
#include "screens/location/location_screen.h"
#include "screens/main_screen.h"
#include "screens/minigame/mini_game_screen.h"
#include "screens/splash_screen.h"
#include "script/script_conventions.h"
#include "script/script_services.h"

namespace {

IDialogQueue& CurrentDialogQueue(int line) {
  IDialogQueue* queue = CurrentScreen(line)->GetDialogQueue();
  if (!queue) Fail(line, "current screen has no dialog queue");
  return *queue;
}

}  // namespace

int lua_fade(lua_State* L) {
  const std::string target = ArgString(L, 1, script_errors::kFade, __LINE__);
  bool remember = false;
  std::string mode;
  if (ArgCount(L) >= 2) remember = ArgBool(L, 2);
  if (ArgCountIsExactly(L, 3)) mode = ArgString(L, 3, script_errors::kFade, __LINE__);
  AGameWindow::ChangeScreen(target, remember, mode);
  return 0;
}

int lua_pop_prev_screen_id(lua_State* L) { return PushResults(L, AGameWindow::PopPrevScreenId()); }

int lua_get_prev_screen_id(lua_State* L) { return PushResults(L, AGameWindow::GetPrevScreenId()); }

int lua_push_prev_screen_id(lua_State* L) {
  AGameWindow::PushPrevScreenId(ArgString(L, 1, "push_prev_screen_id", __LINE__));
  return 0;
}

int lua_get_current_screen_id(lua_State* L) { return PushResults(L, CurrentOrIncomingScreenId()); }

int lua_get_screen_data_by_id(lua_State* L) {
  const std::string id = ArgString(L, 1, "get_screen_data_by_id", __LINE__);
  const auto screen = std::dynamic_pointer_cast<AScreen>(ScreenById(id));
  if (!screen) return 0;  // no values, not nils
  return PushResults(L, screen->GetScriptFile(), screen->GetId(), screen->GetType());
}

int lua_delete_screen_by_id(lua_State* L) {
  AGameWindow::DeleteScreenById(ArgString(L, 1, "delete_screen_by_id", __LINE__));
  return 0;
}

int lua_set_screen_by_id(lua_State* L) {
  const std::string id = ArgString(L, 1, "set_screen_by_id", __LINE__);
  // Made current, no screen at all would be: the game would stand black.
  const std::shared_ptr<IScreen> screen = ScreenById(id);
  if (!screen) Fail(__LINE__, "can't find screen by id: " + id);
  AGameWindow::SetScreenById(id);
  // A screen left earlier (its resources freed, its controls gone out) or
  // never shown is loaded as a change would load it, with no fade: else it
  // showed without its script's set-up, and took no clicks.
  if (auto* base = dynamic_cast<AScreen*>(screen.get()); base && !base->IsLoaded()) base->Load(0.0f);
  return 0;
}

int lua_leave_current_screen(lua_State*) {
  CurrentScreen(__LINE__)->FreeResources(0.01f);
  return 0;
}

int lua_save_gui(lua_State*) {
  // No screen kind keeps anything when asked to save its GUI.
  CurrentScreen(__LINE__);
  return 0;
}

int lua_block_gui(lua_State* L) {
  const bool blocked = ArgBool(L, 1);
  if (hgeGUI* gui = CurrentScreen(__LINE__)->GetGui()) gui->SetBlocked(blocked);
  return 0;
}

int lua_screen_complex_anim_play(lua_State*) {
  CurrentScreen(__LINE__)->ResetComplexAnimations();
  return 0;
}

int lua_screenshot(lua_State* L) {
  if (ArgCountAtLeast(L, 1)) {
    const std::string name = ArgString(L, 1, "screenshot", __LINE__);
    ScriptEngine().System_Snapshot(name.c_str());
  } else {
    ScriptEngine().System_Snapshot(nullptr);
  }
  return 0;
}

int lua_set_screen_back(lua_State* L) {
  const std::string name = ArgString(L, 1, "set_screen_back", __LINE__);
  IBackGround* background = CurrentScreen(__LINE__)->GetBackground();
  if (!background) return 0;
  background->SetSprite(name.empty() ? nullptr : ScriptResources().GetSprite(name.c_str()));
  return 0;
}

int lua_set_screen_inter_index(lua_State* L) {
  const float index = ArgFloat(L, 1);
  if (IBackGround* background = CurrentScreen(__LINE__)->GetBackground())
    background->SetCurrentSpritesIndex(index);
  return 0;
}

int lua_screen_call_on_user_click(lua_State* L) {
  const int id = ArgNumberAsInt(L, 1);
  if (AScreen* screen = CurrentScreenIf<AScreen>()) screen->OnControlActivated(id);
  return 0;
}

int lua_load_screen(lua_State* L) {
  const std::string data = ArgString(L, 1, "load_screen", __LINE__);
  const std::string id = ArgString(L, 2, "load_screen", __LINE__);
  const std::string type = ArgString(L, 3, "load_screen", __LINE__);
  // The first script and the splash screen's run before anything a screen
  // is built of (its controls' builder, the resources, the player's events):
  // a screen built then would miss them without a word.
  // Nor while the splash screen shows its first steps, before its loading
  // step has made the resource sets the screen's pictures come from.
  const bool beforeSets = !ResourseManager::Instance() &&
                          std::dynamic_pointer_cast<SplashScreen>(AGameWindow::GetCurrentScreen());
  if (AGameWindow::IsStartingUp() || beforeSets)
    Fail(__LINE__, "can't load screen at start-up, before the splash screen runs: " + id);
  HGE* engine = &ScriptEngine();
  std::shared_ptr<IScreen> screen;
  if (type == "selector")
    screen = std::make_shared<SelectorScreen>(engine, data, id);
  else if (type == "main_screen")
    screen = std::make_shared<MainScreen>(engine, data, id);
  else if (type == "common_screen")
    screen = std::make_shared<CommonScreen>(engine, data, id);
  else if (type == "location")
    screen = std::make_shared<LocationScreen>(engine, data, id);
  else if (type == "minigame")
    screen = std::make_shared<MiniGameScreen>(engine, data, id);
  else if (type == "splash_episode_screen" || type == "user_screen")
    return 0;  // accepted, but nothing is built for them
  else
    Fail(__LINE__, "type is incorrect: '" + type + "'.");
  AGameWindow::AddScreen(screen);
  return 0;
}

int lua_is_loaded_screen(lua_State* L) {
  return PushResults(L, ScreenById(ArgString(L, 1, "is_loaded_screen", __LINE__)) != nullptr);
}

int lua_sync_screen(lua_State* L) {
  if (auto screen = ScreenById(ArgString(L, 1, "sync_screen", __LINE__)))
    screen->RestoreFoundState();
  return 0;
}

int lua_delete_current_episode_screens(lua_State*) {
  AGameWindow::DeleteCurrentEpisodeScreens();
  return 0;
}

int lua_switch_to_next_episode_screens(lua_State* L) {
  AGameWindow::SwitchToNextEpisodeScreens(
      ArgString(L, 1, "switch_to_next_episode_screens", __LINE__), "sync");
  return 0;
}

int lua_debug_print_visible_dialogs(lua_State* L) {
  const std::shared_ptr<IScreen> screen = CurrentScreenOrNone();
  return PushResults(L, screen ? screen->DumpVisibleDialogs() : std::string());
}

int lua_dialog_queue_add_filter(lua_State* L) {
  const std::string id = ArgString(L, 1, "dialog_queue_add_filter", __LINE__);
  CurrentDialogQueue(__LINE__).AddFilter(id);
  return 0;
}

int lua_dialog_queue_remove_filter(lua_State* L) {
  const std::string id = ArgString(L, 1, "dialog_queue_remove_filter", __LINE__);
  CurrentDialogQueue(__LINE__).RemoveFilter(id, true);
  return 0;
}
