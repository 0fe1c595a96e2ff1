/*
 * Builds and loads a location screen. The constructor types it and, outside marathon mode, reads
 * its tables at once. LoadCommonSettings empties the item lists and error clicks, reads the
 * location's Lua table into the settings, hints and panel, and loads every item table. It then
 * lays out the panel, sorts the draw list and registers once for the bonus event, which it
 * dispatches at once. The destructor and a failed constructor both remove that listener.
 */
#include "screens/location/location_screen.h"

#include <utility>

#include "core/player.h"
#include "core/program_services.h"
#include "items/door_item.h"
#include "items/usable_item.h"
#include "lua/lua_call.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_support.h"
#include "lua/user_data_lua_table_wrapper.h"
#include "screens/location/location_post_effect.h"

namespace {

const char* const kBonusEvent = "UPDATE_BONUS_ITEMS_EVENT";

}  // namespace

LocationScreen::LocationScreen(HGE* engine, const std::string& scriptFile,
                               const std::string& id)
    : AScreen(engine, scriptFile, id), m_panel(m_items, GetId(), engine), m_hints(engine) {
  // Typed from the start: a marathon location that was never entered must
  // still go with its episode's screens.
  SetType("location");
  // In marathon mode the lists stay empty here; Load reads them again on every entry.
  if (UserDataLuaTableWrapper::GetString("game_mode") == "marathon") return;
  try {
    LoadCommonSettings();
  } catch (...) {
    // The load may have registered the listener before it threw. Removing it keeps the player from
    // holding a screen that never finished constructing.
    if (Player* player = Player::Get()) player->RemoveListener(kBonusEvent, this);
    throw;
  }
}

LocationScreen::~LocationScreen() {
  if (Player* player = Player::Get()) player->RemoveListener(kBonusEvent, this);
}

void LocationScreen::LoadCommonSettings() {
  m_items.Clear();
  // Error clicks are handed to the items' Retire rather than simply dropped.
  for (auto& click : m_errorClicks) m_items.Retire(std::move(click));
  m_errorClicks.clear();

  lua_State* L = GetProgramServices().lua;
  const std::string& id = GetId();
  int mode = kImagesMode;
  {
    // The guard restores the Lua stack top when the block ends, whatever the reads below leave
    // pushed.
    LuaStackTopGuard guard(L);
    lua_getglobal(L, id.c_str());
    if (lua_istable(L, -1)) {
      lua_getfield(L, -1, "hint_particles");
      if (lua_istable(L, -1)) m_hints.Read(L);
      lua_pop(L, 1);
      m_settings.onAllFound = lua_get_string(L, "on_all_found", "FoundAllItemsOnCurrentLocation");
      const std::string owner = "location " + id;
      m_settings.onFieldClick = {lua_get_string(L, "on_field_click", ""),
                                 TableFieldOrigin("on_field_click", owner)};
      m_settings.onInteractiveItemClick = {lua_get_string(L, "on_interactive_item_click", ""),
                                           TableFieldOrigin("on_interactive_item_click", owner)};
      m_settings.usingInteractiveItems = lua_get_bool_field(L, "using_interactive_items", false);
      m_panel.Read(L);

      const std::string listMode = lua_get_string(L, "location_mode", "");
      // An empty value or "images" keeps picture mode. Any other value asks the script's
      // IsImageMode, and a true answer still selects pictures.
      if (listMode != "images" && !listMode.empty()) {
        mode = kNamesMode;
        bool imageMode = false;
        call_va("IsImageMode", "s>b", id, &imageMode);
        lua_pop(L, 1);
        if (imageMode) mode = kImagesMode;
      }
      // Without a location_place field, the place is the screen id.
      m_settings.place = lua_get_string(L, "location_place", id);
    }
  }

  m_items.Load(L, id, GetEngine());
  m_items.SetReleaseMark(GetReleaseMark());

  SetType("location");
  m_panel.LayOut(mode);
  m_items.SortDrawList();

  // Once per name however often the table is read: every registration would
  // hand each bonus event to the bonus items once more.
  if (Player* player = Player::Get()) {
    player->RemoveListener(kBonusEvent, this);
    player->AddListener(kBonusEvent, this);
  }
  DispatchProgramEvent(kBonusEvent, "", 0);
}

std::vector<std::shared_ptr<ItemEntity>> LocationScreen::GetUsableItems() {
  return {m_items.UsableItems().begin(), m_items.UsableItems().end()};
}

std::vector<std::shared_ptr<ItemEntity>> LocationScreen::GetDoorItems() {
  return {m_items.DoorItems().begin(), m_items.DoorItems().end()};
}

void LocationScreen::ResetProgramWideCounters() {
  s_lastBanditIndex = -1;
  SearchPanel::ResetNamesSlotCounter();
}
