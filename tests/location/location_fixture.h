// Locations built on the items' fake engine: the test sets the location's
// Lua table, then builds the screen as load_screen does. location{...} adds
// the class-wide tables every kind needs; three more pictures, 100, 80 and 60
// pixels wide, serve the panel layout.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "items/bandit.h"
#include "items/bonus_item.h"
#include "items/casual_item.h"
#include "items/door_item.h"
#include "items/evidence_item_on_location.h"
#include "items/interactive_item_on_location.h"
#include "items/item_fixture.h"
#include "items/usable_item.h"
#include "location/location_program_state.h"
#include "screens/location/location_screen.h"

// The Lua file that `Make` passes to every screen as its script.
inline std::string LocationScript() {
  return std::string(HARROWMERE_TEST_DATA_DIR) + "/location/location.lua";
}

// Adds to the item fixture a Lua `location{...}` helper and the `si` helper, plus the stub
// functions that search items call. It also records the bonus event and resets the location's
// program-wide state after each test.
class LocationTest : public ItemTest {
 protected:
  LocationTest() {
    // The sprites are 20 pixels high and registered as "w100", "w80" and "w60". `m_widths` owns
    // them, so they live as long as the fixture.
    for (int width : {100, 80, 60}) {
      m_widths.push_back(std::make_unique<hgeSprite>(texture, 0.0f, 0.0f,
                                                     static_cast<float>(width), 20.0f));
      lookup.sprites["w" + std::to_string(width)] = m_widths.back().get();
    }
    // `location` fills in each kind's common data only where the table lacks it, since `or` keeps
    // any value a test gave. `si` builds a search item with one piece named "p_<id>" at (0, 0),
    // and the fields of `extra` overwrite its own. `IsImageMode` returns the global `image_mode`,
    // which is nil unless a test sets it.
    Run(R"(
      g_user_data.game_mode = "normal"
      g_user_data.search_item_sequence_index = 3
      function location(t)
        t.mark_common_data = t.mark_common_data or { particle_system = 'spark',
          destenation_position = { {700, 10} }, mark_fly_animation = 'anim',
          on_panel_found_spr = 'pic', on_panel_not_found_spr = 'pic',
          fire_event_on_mark_finish_move = 'MARK_LANDED' }
        t.coin_common_data = t.coin_common_data or { particle_system = 'spark',
          destenation_position = { {600, 10} }, coin_fly_animation = 'anim',
          fire_event_on_coin_finish_move = 'COIN_LANDED' }
        t.search_items_common_data = t.search_items_common_data or {
          peace_particles = 'spark', peace_effect_start = 'pick', peace_effect_finish = 'drop',
          search_item_particles = 'spark', search_item_on_screen_position = {100, 600, 570, 70},
          search_item_free_space = {10, 0} }
        t.interactive_items_comon_data = t.interactive_items_comon_data or
          { particle_system = 'spark' }
        t.evidence_items_common_data = t.evidence_items_common_data or
          { particle_system = 'spark' }
        t.usable_items_common_data = t.usable_items_common_data or { time_for_blink = 0.5 }
        t.door_items_common_data = t.door_items_common_data or { fade_to_location = 'fade' }
        t.bandit_common_data = t.bandit_common_data or { gun_load_anim = 'anim',
          gun_shoot_anim = 'anim', particle_system = 'spark' }
        t.casual_common_data = t.casual_common_data or { on_over_effect = 'spark' }
        return t
      end
      -- A search item entry with one piece at (x, y).
      function si(id, extra)
        local t = { id = id, sprite = 'pic', enable = true,
                    pieces = { { id = 'p_' .. id, full_sprite = 'pic', position = {0, 0} } } }
        for k, v in pairs(extra or {}) do t[k] = v end
        return t
      end
      function IsImageMode(id) note('IsImageMode|' .. id) return image_mode end
      function FireParticlesForPiece(name, x, y) note('fire|' .. name .. '|' .. x .. '|' .. y) end
    )");
    // Events are recorded into `events`, which the tests inspect.
    player->AddListener("UPDATE_BONUS_ITEMS_EVENT", &events);
  }
  ~LocationTest() override { ResetLocationProgramState(); }

  // Builds the screen from the shared script and the id of a Lua table already set by the test.
  std::shared_ptr<LocationScreen> Make(const std::string& id) {
    return std::make_shared<LocationScreen>(&engine, LocationScript(), id);
  }
  // The text the construction throws; the Lua stack must be as it was.
  std::string MakeError(const std::string& id) {
    // The stack depth is taken before construction and checked afterwards, so a failed build must
    // not leave values behind.
    const int top = lua_gettop(L);
    const std::string text = CrushText([&] { Make(id); });
    EXPECT_EQ(lua_gettop(L), top) << id;
    return text;
  }

  // Overloads for the draw list and for a list of any item kind; both return ids in list order.
  static std::vector<std::string> Ids(const LocationItems::DrawList& list) {
    std::vector<std::string> ids;
    for (const auto& entity : list) ids.push_back(entity->GetId());
    return ids;
  }
  template <class T>
  static std::vector<std::string> Ids(const std::vector<std::shared_ptr<T>>& list) {
    std::vector<std::string> ids;
    for (const auto& item : list) ids.push_back(item->GetId());
    return ids;
  }

 private:
  std::vector<std::unique_ptr<hgeSprite>> m_widths;
};
