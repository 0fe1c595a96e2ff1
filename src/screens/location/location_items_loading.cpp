// The location's item readers: one per kind, in a fixed order, each reading
// its kind's class-wide table and then its array from the location table.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "core/debug.h"
#include "core/common.h"
#include "core/script_callback.h"
#include "core/string_helpers.h"
#include "hge.h"
#include "hgesprite.h"
#include "items/bandit.h"
#include "items/bonus_item.h"
#include "items/casual_item.h"
#include "items/coin_item.h"
#include "items/door_item.h"
#include "items/evidence_item_on_location.h"
#include "items/interactive_item_on_location.h"
#include "items/mark_item.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "items/usable_item.h"
#include "lua/lua_resource_lookup.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_support.h"
#include "lua/user_data_lua_table_wrapper.h"
#include "screens/location/location_items.h"
#include "screens/location/location_screen_file.h"

namespace {

// Pushes the location table and its field `key`; false when either is not a
// table. The caller's stack guard drops both.
bool PushKindTable(lua_State* L, const char* screenId, const char* key) {
  lua_getglobal(L, screenId);
  if (!lua_istable(L, -1)) return false;
  lua_getfield(L, -1, key);
  return lua_istable(L, -1);
}

// Pushes field `key` of the table at `table`; false (still pushed) when it is
// not a table.
bool PushArray(lua_State* L, int table, const char* key) {
  lua_getfield(L, table, key);
  return lua_istable(L, -1);
}

// Pushes the location table, the kind's class-wide table (read by Kind) and
// the kind's array; false when one is no table. The caller's guard drops them.
template <class Kind>
bool PushKind(lua_State* L, const char* screenId, const char* commonKey, const char* arrayKey) {
  if (!PushKindTable(L, screenId, commonKey)) return false;
  // The kind's table is on top, so the location table sits one below. Its absolute index stays
  // correct whatever LoadCommonData leaves pushed above it.
  const int table = lua_gettop(L) - 1;
  Kind::LoadCommonData(L);
  return PushArray(L, table, arrayKey);
}

int ArrayLength(lua_State* L) { return static_cast<int>(lua_objlen(L, -1)); }

// Whole numbers of "sequences"; elements that are no whole number in the int
// range can never match an index and are left out.
std::vector<int> ReadSequences(lua_State* L) {
  std::vector<int> values;
  lua_getfield(L, -1, "sequences");
  if (lua_istable(L, -1)) {
    const int n = ArrayLength(L);
    for (int k = 1; k <= n; ++k) {
      lua_rawgeti(L, -1, k);
      // Fractions are truncated toward zero: 3.7 gives 3 and -1.5 gives -1. Values like 1e10 or
      // infinity fall outside the int range and are dropped.
      const double value = std::trunc(lua_tonumber(L, -1));
      lua_pop(L, 1);
      if (std::isfinite(value) && value >= -2147483648.0 && value <= 2147483647.0)
        values.push_back(static_cast<int>(value));
    }
  }
  lua_pop(L, 1);
  return values;
}

// Coins and search items: a non-empty "sequences" list enables the entry for
// the save data's current sequence index only; otherwise "enable" decides.
bool ReadEnabled(lua_State* L) {
  lua_getfield(L, -1, "sequences");
  // An empty "sequences" table counts as absent, so "enable" decides.
  const bool listed = lua_istable(L, -1) && lua_objlen(L, -1) > 0;
  lua_pop(L, 1);
  if (listed) {
    const std::vector<int> sequences = ReadSequences(L);
    // With sequences {1, 3}, index 3 enables the entry and index 2 disables it, whatever "enable"
    // says.
    const int index = UserDataLuaTableWrapper::GetInt("search_item_sequence_index");
    for (int value : sequences)
      if (value == index) return true;
    return false;
  }
  // When neither "sequences" nor "enable" is given, the entry is disabled.
  return lua_get_bool_field(L, "enable", false);
}

void Shift(Entity& entity, const hgeVector& offset) {
  const hgeVector at = entity.GetPosition() + offset;
  entity.SetPosition(at.x, at.y);
}

hgeVector PanelCorner() {
  // The panel's top-left corner, where the first search entry is placed.
  const hgeRect panel = SearchItem::GetCommonData()->onScreenPosition;
  return hgeVector(panel.x1, panel.y1);
}

std::string Cause(const std::exception& e) { return e.what(); }

// Pushes entry i of a kind's array on top; one that is no table is refused
// with a text that names the array, the index and the location.
void PushEntry(lua_State* L, int i, const char* list, const char* screenId) {
  // The error text names this helper's line for every kind; the array name and the index tell the
  // entries apart.
  lua_push_table_element(L, i, kLocationScreenFile, __LINE__, list,
                         std::string(" on screen with id: ") + screenId);
}

// The piece table on top of the stack, for its search item.
std::shared_ptr<Piece> ReadPiece(lua_State* L, const std::shared_ptr<SearchItem>& item,
                                 const hgeVector& markOffset, const char* screenId) {
  const std::string pieceId = lua_get_string(L, "id", "");
  const std::shared_ptr<hgeSprite> full = lua_get_sprite(L, "full_sprite");
  // Only the full sprite is required; the cut and stroke sprites may be missing.
  if (!full) throw crush_exception(kLocationScreenFile, __LINE__, "no full_sprite in piece.");
  const std::shared_ptr<hgeSprite> cut = lua_get_sprite(L, "cut_sprite");
  const std::shared_ptr<hgeSprite> stroke = lua_get_sprite(L, "stroke_sprite");
  // Piece positions take the marks' field offset, so LoadMarks must run before the search items
  // are read.
  const hgeVector at = lua_get_vector(L, "position", hgeVector(0.0f, 0.0f)) + markOffset;
  // The table gives degrees; the piece takes radians.
  const float rotation = lua_get_number_field(L, "rotation", 0.0f) * kDegToRad;
  const float scale = lua_get_number_field(L, "scale", 1.0f);
  const int layer = lua_get_int_field(L, "layer", 0);
  const std::string usableId = lua_get_string(L, "usable_item_id", "");
  const std::string handler = lua_get_string(L, "handler", "");
  const std::string onClick = lua_get_string(L, "on_click", "");
  const std::string onSegment = lua_get_string(L, "on_route_segment_finish", "");
  const hgeVector hintOffset = lua_get_vector(L, "hint_offset", hgeVector(0.0f, 0.0f));

  auto piece =
      std::make_shared<Piece>(pieceId, item, full.get(), cut.get(), at.x, at.y, rotation, scale, layer);
  piece->SetUsableItemId(usableId);
  // The route and the properties come from the same piece table, which is still on top of the
  // stack.
  piece->LoadRoute(L);
  piece->LoadPropertiesFromLuaTable(L);
  // Names the piece in the origin of each handler, so messages about a handler can point to it.
  const std::string owner =
      "piece " + pieceId + " of search item " + item->GetId() + " on screen " + screenId;
  piece->SetHandler({handler, TableFieldOrigin("handler", owner)});
  piece->SetClickHandler({onClick, TableFieldOrigin("on_click", owner)});
  piece->SetRouteSegmentHandler({onSegment, TableFieldOrigin("on_route_segment_finish", owner)});
  piece->SetStrokeSprite(stroke.get());
  piece->SetHintOffset(hintOffset);
  return piece;
}

// The search item table on top of the stack, but its pieces; `sprite` gets
// the picture its panel entry shows.
std::shared_ptr<SearchItem> ReadSearchItem(lua_State* L, const char* screenId,
                                           std::shared_ptr<hgeSprite>* sprite) {
  const int price = lua_get_int_field(L, "price", 0);
  const std::string id = lua_get_string(L, "id", "");
  const std::string interactiveId = lua_get_string(L, "interactive_item_on_location_id", "");
  const std::string evidenceId = lua_get_string(L, "evidence_item_on_location_id", "");
  *sprite = lua_get_sprite(L, "sprite");
  // A missing panel picture aborts the whole location load.
  if (!*sprite)
    throw crush_exception(
        kLocationScreenFile, __LINE__,
        lua_resource_missing_text("no sprite in searchItem. id of search item: " + id +
                                  " on screen with id: " + screenId));
  const bool enabled = ReadEnabled(L);
  std::shared_ptr<hgeFont> font = lua_get_font(L, "custom_font", false);
  const std::string name = lua_get_string(L, "name", "");
  const hgeVector nameOffset = lua_get_vector(L, "name_offset", hgeVector(0.0f, 0.0f));

  // The item gets the raw sprite; the caller keeps the shared pointer and uses its width for the
  // layout.
  auto item = std::make_shared<SearchItem>(id, sprite->get());
  item->SetPrice(price);
  item->SetInteractiveLink(interactiveId);
  item->SetEvidenceLink(evidenceId);
  item->SetEnabled(enabled);
  item->SetName(name);
  item->SetCustomFont(std::move(font));
  item->SetNameOffset(nameOffset);
  return item;
}

// The "pieces" of the search item table on top of the stack, for `item`.
void ReadPieces(lua_State* L, const std::shared_ptr<SearchItem>& item, const hgeVector& markOffset,
                const char* screenId) {
  lua_getfield(L, -1, "pieces");
  // A missing "pieces" table is an error; an empty one gives an item with no pieces.
  if (!lua_istable(L, -1)) throw crush_exception(kLocationScreenFile, __LINE__, "no pieces in searchItem.");
  const int pieces = ArrayLength(L);
  for (int k = 1; k <= pieces; ++k) {
    lua_push_table_element(
        L, k, kLocationScreenFile, __LINE__, "pieces",
        " of search item with id: " + item->GetId() + " on screen with id: " + screenId);
    item->AddPiece(ReadPiece(L, item, markOffset, screenId));
    lua_pop(L, 1);
  }
  // Pops the "pieces" table, leaving the search item table on top as on entry.
  lua_pop(L, 1);
}

// The enabled items and every piece go to the draw list; disabled items
// leave the list, and their pieces stay on the scene as scenery.
void DrawAndDropDisabled(LocationItems::List<SearchItem>* items,
                         LocationItems::DrawList* drawList) {
  for (const auto& item : *items) {
    if (item->IsEnabled()) drawList->push_back(item);
    for (const auto& piece : item->GetPieces()) drawList->push_back(piece);
  }
  // Moving out of *items leaves null pointers only in the vector the swap throws away; the dropped
  // disabled items stay owned by m_loadedSearchItems.
  std::vector<std::shared_ptr<SearchItem>> enabled;
  for (auto& item : *items)
    if (item->IsEnabled()) enabled.push_back(std::move(item));
  items->swap(enabled);
}

// The entries the panel shows start with their pieces as loaded.
void ResetShownPieces(const LocationItems::List<SearchItem>& items) {
  // A negative render count resets none; a count of 4 with six entries resets the first four.
  const std::size_t shown =
      static_cast<std::size_t>(std::max(0, SearchItem::GetCommonData()->renderCount));
  for (std::size_t k = 0; k < items.size() && k < shown; ++k) items[k]->ResetPieces();
}

}  // namespace

// Marks and coins are read alike; only coins have "enable" and "sequences".
void LocationItems::Load(lua_State* L, const std::string& screenId, HGE* engine) {
  const char* id = screenId.c_str();
  // A kind this table leaves out (and the marks' offset that pieces and twins
  // take) is the program's start value, whatever location was loaded before.
  ItemCommonData::PutStartValuesInForce();
  // Marks come first because the pieces and both twin kinds read the marks' field offset.
  LoadMarks(L, id);
  LoadCoins(L, id);
  LoadSearchItems(L, id, engine);
  LoadInteractiveItems(L, id);
  LoadEvidenceItems(L, id);
  LoadUsableItems(L, id);
  LoadDoorItems(L, id);
  LoadBonusItems(L, id);
  LoadBandits(L, id);
  LoadCasualItems(L, id);
  // Taken after every reader, so Common() reflects this location's tables.
  m_common = ItemCommonData::InForce();
}

void LocationItems::SetReleaseMark(const std::shared_ptr<const ReleaseMark>& mark) {
  // Every item is drawn but the bandits.
  for (const std::shared_ptr<Entity>& entity : m_drawList) entity->SetReleaseMark(mark);
  for (const std::shared_ptr<Bandit>& bandit : m_bandits) bandit->SetReleaseMark(mark);
}

template <class Slot>
static void LoadSlotItems(lua_State* L, const char* screenId, const char* commonKey,
                          const char* arrayKey, const char* kindName, bool readsEnabled,
                          std::vector<std::shared_ptr<Slot>>* list,
                          LocationItems::DrawList* drawList) {
  // The guard restores the stack top on every return and throw, including those that skip the pops
  // below.
  LuaStackTopGuard guard(L);
  try {
    // A missing location table, common table or array loads nothing and raises no error.
    if (!PushKind<Slot>(L, screenId, commonKey, arrayKey)) return;
    const hgeVector offset = Slot::GetCommonData()->fieldOffset;
    const int n = ArrayLength(L);
    for (int i = 1; i <= n; ++i) {
      try {
        PushEntry(L, i, arrayKey, screenId);
        // Price and on_click are read even for a disabled coin, which is then skipped; its index
        // is not reused, so loaded coins can have gaps in their indices.
        const int price = lua_get_int_field(L, "price", 0);
        const std::string onClick = lua_get_string(L, "on_click", "");
        if (!readsEnabled || ReadEnabled(L)) {
          auto item = std::make_shared<Slot>();
          item->SetIndex(i);
          item->LoadFromLuaTable(L, screenId);
          item->SetPrice(price);
          // For kind "Coin", id c1 and screen s the owner reads "coin c1 on screen s".
          std::string owner = kindName;
          StringToLower(owner);
          owner += " " + item->GetId() + " on screen " + screenId;
          item->SetClickHandler({onClick, TableFieldOrigin("on_click", owner)});
          Shift(*item, offset);
          list->push_back(item);
        }
      } catch (const std::exception& e) {
        // The outer catch wraps this again, so the final text names the location first, then the
        // index, then the cause.
        throw crush_exception(kLocationScreenFile, __LINE__,
                              std::string("can't load ") + kindName + " with index:" +
                                  IntToString(i) + " couse:" + Cause(e));
      }
      lua_pop(L, 1);
    }
    // Items reach the draw list only after every entry has been read, so a failed load adds
    // nothing to it.
    for (const auto& item : *list) drawList->push_back(item);
  } catch (const std::exception& e) {
    throw crush_exception(kLocationScreenFile, __LINE__,
                          std::string("can't load ") + kindName + "s on location: " + screenId +
                              " couse: " + Cause(e));
  }
}

void LocationItems::LoadMarks(lua_State* L, const char* screenId) {
  // Marks pass false, so every mark entry is built.
  LoadSlotItems(L, screenId, "mark_common_data", "marks", "Mark", false, &m_marks, &m_drawList);
}

void LocationItems::LoadCoins(lua_State* L, const char* screenId) {
  LoadSlotItems(L, screenId, "coin_common_data", "coins", "Coin", true, &m_coins, &m_drawList);
}

void LocationItems::LoadSearchItems(lua_State* L, const char* screenId, HGE* engine) {
  LuaStackTopGuard guard(L);
  if (!PushKind<SearchItem>(L, screenId, "search_items_common_data", "search_items")) return;
  const hgeVector markOffset = MarkItem::GetCommonData()->fieldOffset;
  const hgeVector freeSpace = SearchItem::GetCommonData()->freeSpace;
  hgeVector p = PanelCorner();

  const int n = ArrayLength(L);
  for (int i = 1; i <= n; ++i) {
    PushEntry(L, i, "search_items", screenId);
    std::shared_ptr<hgeSprite> sprite;
    const std::shared_ptr<SearchItem> item = ReadSearchItem(L, screenId, &sprite);
    // Owned from here on: pieces hold their item only weakly.
    m_loadedSearchItems.push_back(item);
    ReadPieces(L, item, markOffset, screenId);

    if (item->IsEnabled()) {
      // Entry 1 sits at the corner; every later enabled entry sits at the cursor plus freeSpace,
      // where freeSpace is added once and not accumulated. With corner (100, 500), freeSpace (10,
      // 0) and widths 60 and 50, entries 1, 2 and 3 go to x = 100, 170 and 220. If entry 1 is
      // disabled, entry 2 starts at corner plus freeSpace.
      const hgeVector place = i == 1 ? p : p + freeSpace;
      item->SetPosition(place.x, place.y);
      // Only enabled entries advance the cursor.
      p.x += sprite->GetWidth();
    }
    // Disabled entries join the list for now; DrawAndDropDisabled removes them below.
    m_searchItems.push_back(item);
    lua_pop(L, 1);
  }

  DrawAndDropDisabled(&m_searchItems, &m_drawList);
  // The shuffle runs after the layout and swaps positions along with the slots; the pieces are
  // then reset for the entries the panel shows in their shuffled order.
  ShuffleSearchItems(engine);
  ResetShownPieces(m_searchItems);
}

template <class Twin>
static void LoadTwins(lua_State* L, const char* screenId, const char* commonKey,
                      const char* arrayKey, std::vector<std::shared_ptr<Twin>>* list,
                      LocationItems::DrawList* drawList) {
  LuaStackTopGuard guard(L);
  if (!PushKind<Twin>(L, screenId, commonKey, arrayKey)) return;
  // Twins take the marks' field offset, not one of their own.
  const hgeVector offset = MarkItem::GetCommonData()->fieldOffset;
  const int n = ArrayLength(L);
  for (int i = 1; i <= n; ++i) {
    PushEntry(L, i, arrayKey, screenId);
    const std::string id = lua_get_string(L, "id", "");
    const std::string linkedId = lua_get_string(L, "id_for_episode", "");
    std::shared_ptr<hgeSprite> full = lua_get_sprite(L, "full_sprite");
    const std::shared_ptr<hgeSprite> cut = lua_get_sprite(L, "cut_sprite");
    const hgeVector at = lua_get_vector(L, "position", hgeVector(0.0f, 0.0f)) + offset;
    const float startScale = lua_get_number_field(L, "start_scale", 1.0f);
    const float endScale = lua_get_number_field(L, "end_scale", 1.0f);
    const float rotation = lua_get_number_field(L, "rotation", 0.0f) * kDegToRad;
    const int layer = lua_get_int_field(L, "layer", 0);
    const std::string usableId = lua_get_string(L, "usable_item_id", "");
    // The full sprite's shared pointer moves into the twin; the cut sprite is passed as a raw
    // pointer.
    auto twin = std::make_shared<Twin>(id, linkedId, at, std::move(full), cut.get(), startScale, endScale,
                                       rotation, layer);
    twin->SetUsableItemId(usableId);
    list->push_back(twin);
    drawList->push_back(twin);
    // Properties are read after the twin is already in both lists, from the entry still on top.
    twin->LoadPropertiesFromLuaTable(L);
    lua_pop(L, 1);
  }
}

void LocationItems::LoadInteractiveItems(lua_State* L, const char* screenId) {
  LoadTwins(L, screenId, "interactive_items_comon_data", "interactive_items",
            &m_interactiveItems, &m_drawList);
}

void LocationItems::LoadEvidenceItems(lua_State* L, const char* screenId) {
  LoadTwins(L, screenId, "evidence_items_common_data", "evidence_items", &m_evidenceItems,
            &m_drawList);
}

template <class Openable>
static void LoadOpenables(lua_State* L, const char* screenId, const char* commonKey,
                          const char* arrayKey, std::vector<std::shared_ptr<Openable>>* list,
                          LocationItems::DrawList* drawList) {
  LuaStackTopGuard guard(L);
  if (!PushKind<Openable>(L, screenId, commonKey, arrayKey)) return;
  const int n = ArrayLength(L);
  for (int i = 1; i <= n; ++i) {
    PushEntry(L, i, arrayKey, screenId);
    auto item = std::make_shared<Openable>();
    item->LoadFromLuaTable(L, screenId);
    // Staggered, so that the items of a location do not blink all at once.
    item->SetBlinkDelay(item->GetBlinkDelay() + static_cast<float>(i) * item->GetTimeForBlink());
    list->push_back(item);
    // The back entity goes in ahead of its item, and the stable layer sort keeps it ahead when the
    // layers are equal.
    if (item->GetBackEntityPtr()) drawList->push_back(item->GetBackEntityPtr());
    drawList->push_back(item);
    lua_pop(L, 1);
  }
}

void LocationItems::LoadUsableItems(lua_State* L, const char* screenId) {
  LoadOpenables(L, screenId, "usable_items_common_data", "usable_items", &m_usableItems,
                &m_drawList);
}

void LocationItems::LoadDoorItems(lua_State* L, const char* screenId) {
  LoadOpenables(L, screenId, "door_items_common_data", "door_items", &m_doorItems, &m_drawList);
}

void LocationItems::LoadBonusItems(lua_State* L, const char* screenId) {
  LuaStackTopGuard guard(L);
  lua_getglobal(L, screenId);
  if (!lua_istable(L, -1)) return;
  // Bonus items have no class-wide table; the array is read straight from the location table.
  if (!PushArray(L, lua_gettop(L), "bonus_items")) return;
  const int n = ArrayLength(L);
  for (int i = 1; i <= n; ++i) {
    PushEntry(L, i, "bonus_items", screenId);
    // Unlike coins, a bonus item that gives no "enable" is loaded.
    if (lua_get_bool_field(L, "enable", true)) {
      auto bonus = std::make_shared<BonusItem>();
      bonus->LoadFromLuaTable(L, screenId);
      m_bonusItems.push_back(bonus);
      m_drawList.push_back(bonus);
    }
    lua_pop(L, 1);
  }
}

void LocationItems::LoadBandits(lua_State* L, const char* screenId) {
  LuaStackTopGuard guard(L);
  if (!PushKind<Bandit>(L, screenId, "bandit_common_data", "bandits")) return;
  const hgeVector offset = Bandit::GetCommonData()->fieldOffset;
  const int n = ArrayLength(L);
  for (int i = 1; i <= n; ++i) {
    PushEntry(L, i, "bandits", screenId);
    auto bandit = std::make_shared<Bandit>(true, true);
    bandit->LoadFromLuaTable(L, screenId);
    // Bandits take their own kind's offset and, unlike the other kinds, are not added to the draw
    // list.
    Shift(*bandit, offset);
    m_bandits.push_back(bandit);
    lua_pop(L, 1);
  }
}

void LocationItems::LoadCasualItems(lua_State* L, const char* screenId) {
  LuaStackTopGuard guard(L);
  if (!PushKind<CasualItem>(L, screenId, "casual_common_data", "casual_items")) return;
  const int n = ArrayLength(L);
  for (int i = 1; i <= n; ++i) {
    PushEntry(L, i, "casual_items", screenId);
    auto casual = std::make_shared<CasualItem>();
    casual->LoadFromLuaTable(L, screenId);
    m_casualItems.push_back(casual);
    lua_pop(L, 1);
  }
  // Casual items reach the draw list only after all of them have been read.
  for (const auto& casual : m_casualItems) m_drawList.push_back(casual);
}

void LocationItems::ShuffleSearchItems(HGE* engine) {
  if (m_searchItems.size() < 2) return;
  // Outside marathon mode the loaded order stays as it is.
  if (UserDataLuaTableWrapper::GetString("game_mode") != "marathon") return;
  for (unsigned i = static_cast<unsigned>(m_searchItems.size()) - 1; i >= 1; --i) {
    // j is always below i, so every entry leaves its slot: with three entries, i = 2 draws j from
    // 0 to 1, then i = 1 takes j = 0. The loop stops once i reaches 0.
    const int j = engine->Random_Int(0, static_cast<int>(i) - 1);
    SwapSearchItems(i, static_cast<unsigned>(j));
  }
}
