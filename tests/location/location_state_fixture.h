// Locations whose found state comes from a table of save records the test
// fills (records[category][id]: a value word, or true for "founded"), with
// the rest events and the inventory entries at hand, and the "hge" table
// registered for scripts.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/agame_window.h"
#include "items/evidence_item.h"
#include "items/interactive_item.h"
#include "location/location_fixture.h"
#include "script/lua_hge_table.h"

class LocationStateTest : public LocationTest {
 protected:
  LocationStateTest() {
    luaL_register(L, "hge", hge_registration_table());
    lua_pop(L, 1);
    Run(R"(
      records = {}
      function IsObjectIdPrecentInUserData(screen, category, id)
        local kept = records[category]
        if kept and kept[id] then
          return 1, type(kept[id]) == "string" and kept[id] or "founded"
        end
        return 0, ""
      end
      rest = { event_usable_item_rest = 'UI_REST', event_sublocation_rest = 'SUB_REST' }
      function FoundAllItemsOnCurrentLocation(kind) note('all|' .. kind) end
    )");
    player->AddListener("UI_REST", &events);
    player->AddListener("SUB_REST", &events);
  }
  ~LocationStateTest() override {
    AGameWindow::GetScreens().clear();
    InteractiveItem::Reset();
    EvidenceItem::Reset();
  }

  // Built, registered and made the current screen.
  std::shared_ptr<LocationScreen> Enter(const std::string& id) {
    auto screen = Make(id);
    AGameWindow::AddScreen(screen);
    AGameWindow::SetCurrentScreen(screen);
    return screen;
  }

  // Frames of 1/60 s, each updated and drawn, until the condition holds;
  // false when it never does.
  static bool PlayUntil(LocationScreen& screen, const std::function<bool()>& done) {
    for (int frame = 0; frame < 3000; ++frame) {
      if (done()) return true;
      screen.OnFrame(1.0f / 60.0f);
      screen.RenderLayer("scene");
      screen.RenderLayer("items");
    }
    return done();
  }

  // Inventory entries with these ids, each in the given state.
  void Inventory(const std::vector<std::pair<std::string, int>>& entries) {
    PushTable("{ position_columns_pairs = { {853, 220}, {928, 220} }, back_sprite = 'pic' }");
    InteractiveItem::InitStaticResources(L);
    lua_settop(L, 0);
    std::string table = "{ ";
    for (const auto& entry : entries)
      table += "{ id = '" + entry.first +
               "', contur_sprite = 'pic', founded_sprite = 'pic', with_mouse_sprite = 'pic' }, ";
    PushTable(table + "}");
    InteractiveItem::LoadItems(L);
    lua_settop(L, 0);
    for (const auto& entry : entries)
      InteractiveItem::FindById(entry.first)->SetItemState(entry.second);
  }
};
