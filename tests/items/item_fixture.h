// Items on a stub location: the entity fixture's fake engine, pictures and
// Magic Particles (plus a "+10" price effect), save-data functions in Lua that
// log every record, a Player whose bus the test listens to, and a location
// screen that serves its lists and logs what items tell it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/debug.h"
#include "core/player.h"
#include "core/program_services.h"
#include "entities/entity_fixture.h"
#include "framework/agame_window.h"
#include "items/coin_item.h"
#include "items/item.h"
#include "items/location_services.h"
#include "items/mark_item.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "support/lua_list.h"
#include "support/null_screen.h"

// The constructor hands this effect text to the fake engine as assets/particles/items.ptc.
inline const char* kItemEffectsFile = R"(magic-ptc 1
[emitter +10]
duration = 100
[type t]
frames = img/dot.png
frame_size = 8, 8
burst = 2
life = 100
)";

// A usable item as the pieces see one: an id and a state.
class StubUsable : public ItemEntity {
 public:
  // Sets the state field directly, so a test can start the item in any numbered state.
  StubUsable(const std::string& id, int state) {
    SetId(id);
    m_state = state;
  }
};

// Stands as the current screen with id "loc_a", which save records carry as their screen part. It
// answers the items' location queries from its public lists.
class StubLocation : public NullScreen, public ILocationServices {
 public:
  StubLocation() : NullScreen("loc_a") {}

  bool IsAnyDialogOnScreen(const std::string&) override { return dialog; }
  // Logs each call as the sender id (or "-"), then the kind, then the command only when it is
  // non-empty. Sender "key_loc" with an empty kind and command "c" gives "key_loc  c", with two
  // spaces.
  void CanUserClickAnyItem(IObject* sender, const std::string& kind,
                           const std::string& command) override {
    notices.push_back((sender ? sender->GetId() : std::string("-")) + " " + kind +
                      (command.empty() ? "" : " " + command));
  }

  std::vector<std::shared_ptr<ItemEntity>> GetUsableItems() override { return usables; }
  std::vector<std::shared_ptr<ItemEntity>> GetDoorItems() override { return doors; }
  // Throws for an unknown id. TryGetSearchItemIndex reports the same miss by returning false and
  // leaves *index untouched.
  int GetSearchItemIndex(const std::string& id) override {
    int index = -1;
    if (!TryGetSearchItemIndex(id, &index))
      throw crush_exception("stub", 0, "can't find search item by id: " + id);
    return index;
  }
  bool TryGetSearchItemIndex(const std::string& id, int* index) override {
    const auto it = searchIndex.find(id);
    if (it == searchIndex.end()) return false;
    *index = it->second;
    return true;
  }
  // The count comes from SearchItem's common data, so LoadSearchCommonData must have run first.
  int GetSearchItemsShown() override { return SearchItem::GetCommonData()->renderCount; }
  bool AreAllCoinsFound() override { return AllTouched(coins); }
  bool AreAllMarksFound() override { return AllTouched(marks); }

  std::vector<std::shared_ptr<ItemEntity>> usables;
  std::vector<std::shared_ptr<ItemEntity>> doors;
  // Search item id -> list index.
  std::map<std::string, int> searchIndex;
  std::vector<std::shared_ptr<CoinItem>> coins;
  std::vector<std::shared_ptr<MarkItem>> marks;
  std::vector<std::string> notices;
  bool dialog = false;

 private:
  // An empty list counts as all touched. Any item still in state 0, the untouched number for coins
  // and marks, makes the result false.
  template <class T>
  static bool AllTouched(const std::vector<std::shared_ptr<T>>& items) {
    for (const auto& item : items)
      if (item->GetItemState() == 0) return false;
    return true;
  }
};

// Keeps each event as "name sender", for example "COIN_CLICKED coin_a".
class EventLog : public IEventListener {
 public:
  void OnEvent(const Event& event) override {
    events.push_back(event.GetName() + " " + event.GetSender());
  }
  std::vector<std::string> events;
};

class ItemTest : public EntityTest {
 protected:
  ItemTest() {
    engine.AddFile("assets/particles/items.ptc", std::string(kItemEffectsFile));
    // Made again: the entity fixture's manager read the files without this one.
    magic = std::make_unique<MagicParticlesManager>(&engine, "assets/particles/");
    GetProgramServices().magicParticles = magic.get();
    // Sets up the Lua side: the selection keys in g_user_data, a log table that every save record
    // and found callback appends to, and a presence lookup that knows only the id "kept".
    Run(R"(
      g_user_data = { mouse_selection_type = "", mouse_selection_id = "",
                      coins_founded = 0, marks_founded = 0 }
      log = {}
      function note(text) log[#log + 1] = text end
      function SaveDataToUserData(screen, category, id, value)
        note(screen .. "|" .. category .. "|" .. id .. "|" .. value)
      end
      function IsObjectIdPrecentInUserData(screen, category, id)
        if id == "kept" then return 1, "founded" end
        return 0, ""
      end
      function on_found(id, x, y, price) note("found|" .. id .. "|" .. x .. "|" .. y .. "|" .. price) end
    )");
    player = std::make_unique<Player>(&engine, 1, "Davor", "1", 0);
    // Only these event names reach the log, so tests never see other traffic on the bus.
    for (const char* name : {"PIECE_CLICKED", "COIN_CLICKED", "COIN_LANDED", "MARK_CLICKED",
                             "MARK_LANDED", "CHANGE_USER_PROPERTY"})
      player->AddListener(name, &events);
    location = std::make_shared<StubLocation>();
    // Items find their location through the current screen, so it must be set before any item
    // asks.
    AGameWindow::SetCurrentScreen(location);
  }
  // Clears the current screen and resets each kind's static common data, so no test inherits
  // another test's settings.
  ~ItemTest() override {
    AGameWindow::SetCurrentScreen(nullptr);
    player.reset();
    SearchItem::ResetCommonData();
    CoinItem::ResetCommonData();
    MarkItem::ResetCommonData();
  }

  // The save records and script notes, in order.
  std::vector<std::string> Log() { return LuaStrings(L, "log"); }

  // The extra text is pasted just before the closing brace, so it must begin with a comma, as ",
  // search_item_on_screen_position_caption_mode_strike_particles = 'spark'" does.
  void LoadSearchCommonData(const std::string& extra = "") {
    PushTable(
        "{ peace_particles = 'spark', peace_effect_start = 'pick', "
        "peace_effect_finish = 'drop', peace_clicked_event_name = 'PIECE_CLICKED', "
        "search_item_particles = 'spark', "
        "search_item_on_found_callback = 'on_found'" +
        extra + " }");
    // LoadCommonData reads the table on top of the stack; the pop then leaves the stack as it was.
    SearchItem::LoadCommonData(L);
    lua_pop(L, 1);
  }

  // A search item at (500, 100) worth 10 with pieces at the given points.
  std::shared_ptr<SearchItem> MakeSearchItem(const std::string& id,
                                             const std::vector<hgeVector>& at) {
    auto item = std::make_shared<SearchItem>(id, sprite.get());
    item->SetPosition(500.0f, 100.0f);
    item->SetPrice(10);
    // The first piece takes the item's own id and later pieces add a suffix: "cup" with two points
    // gives "cup" and "cup_2".
    for (std::size_t i = 0; i < at.size(); ++i)
      item->AddPiece(std::make_shared<Piece>(i == 0 ? id : id + "_" + std::to_string(i + 1), item,
                                             sprite.get(), nullptr, at[i].x, at[i].y, 0.0f, 1.0f,
                                             3));
    item->ResetPieces();
    return item;
  }

  // Clicks a point inside the opaque half of an entity's picture.
  static bool Click(Entity& entity) {
    const hgeVector at = entity.GetPosition();
    return entity.OnClick(at.x + 10.0f, at.y + 10.0f, 1);
  }

  // Frames of 1/60 s: update, then draw (drawing counts the particles).
  template <class T>
  void Frames(T& item, int count, bool render = true) {
    for (int i = 0; i < count; ++i) {
      item.Update(1.0f / 60.0f);
      if (!render) continue;
      item.Render();
      // Only a SearchItem has pieces, and they draw separately from their entry.
      if constexpr (std::is_same<T, SearchItem>::value)
        for (const auto& piece : item.GetPieces()) piece->Render();
    }
  }

  // Writes the selection straight into g_user_data. The values are pasted inside single quotes, so
  // they must not contain one.
  void Hold(const std::string& type, const std::string& id) {
    Run("g_user_data.mouse_selection_type = '" + type + "' g_user_data.mouse_selection_id = '" +
        id + "'");
  }

  std::unique_ptr<Player> player;
  EventLog events;
  std::shared_ptr<StubLocation> location;
};
