// The location's items: the ten lists its table names, the draw list that
// orders what the scene shows, the reading of the lists (loading.cpp), the
// restore of what earlier visits found (restore.cpp) and lookup by id or
// point. The screen drives them; the rules read them; the search panel moves
// the search items.
#pragma once

#include <lua.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/list_walk.h"
#include "core/release_mark.h"
#include "entities/kept_entity_drawing.h"
#include "hgevector.h"
#include "items/item_common_data.h"

class Bandit;
class BonusItem;
class CasualItem;
class CoinItem;
class DoorItem;
class Entity;
class ErrorClick;
class EvidenceItemOnLocation;
class InteractiveItemOnLocation;
class MarkItem;
class SearchItem;
class UsableItem;
class HGE;

class LocationItems {
 public:
  // The draw list shares its entities: a piece whose search item left the
  // list (found, restored or disabled) is still drawn.
  using DrawList = std::vector<std::shared_ptr<Entity>>;
  template <class T>
  using List = std::vector<std::shared_ptr<T>>;

  LocationItems();
  ~LocationItems();
  LocationItems(const LocationItems&) = delete;
  LocationItems& operator=(const LocationItems&) = delete;

  // ---- Reading (location_items_loading.cpp)
  // Empties every list (what a running walk visits lives until it ends).
  void Clear();
  // Runs the ten readers in their fixed order
  // (marks, coins, search items, inventory and evidence twins, usable items,
  // doors, bonus items, bandits, casual items), then keeps the class-wide
  // settings they read. The search items are laid out as pictures on the
  // panel; a marathon shuffles them with the engine's random numbers.
  void Load(lua_State* L, const std::string& screenId, HGE* engine);
  // The location's mark, for the extended animations of the items loaded:
  // they hear no event once it is set.
  void SetReleaseMark(const std::shared_ptr<const ReleaseMark>& mark);
  // The class-wide settings of the last load (before one: those in force
  // when the location was built).
  const ItemCommonData& Common() const { return m_common; }

  // ---- Restore (location_items_restore.cpp)
  // What earlier visits found leaves the lists or is put in its final state;
  // in images mode the entries the panel shows come into play.
  void RestoreFound(const std::string& screenId, bool imagesMode);
  // Drops from the search list the entries recorded as found (their pieces
  // leave the draw list); with onlyStruck only entries already struck out
  // are asked about.
  void RemoveFoundSearchItems(const std::string& screenId, bool onlyStruck);

  // ---- The lists
  const List<UsableItem>& UsableItems() const { return m_usableItems; }
  const List<DoorItem>& DoorItems() const { return m_doorItems; }
  const List<InteractiveItemOnLocation>& InteractiveItems() const { return m_interactiveItems; }
  const List<EvidenceItemOnLocation>& EvidenceItems() const { return m_evidenceItems; }
  const List<SearchItem>& SearchItems() const { return m_searchItems; }
  const List<MarkItem>& Marks() const { return m_marks; }
  const List<CoinItem>& Coins() const { return m_coins; }
  const List<BonusItem>& BonusItems() const { return m_bonusItems; }
  const List<Bandit>& Bandits() const { return m_bandits; }
  const List<CasualItem>& CasualItems() const { return m_casualItems; }
  const DrawList& GetDrawList() const { return m_drawList; }

  // ---- Lookup
  SearchItem* FindSearchItemById(const std::string& id) const;
  UsableItem* FindUsableItemById(const std::string& id) const;
  DoorItem* FindDoorItemById(const std::string& id) const;
  // Some bonus item whose id holds the text is out on the scene.
  bool IsBonusEnabled(const std::string& text) const;
  // A piece of an entry in play, or a closed usable item, under the point.
  bool IsOverSearchItem(const hgeVector& point) const;
  bool IsOverUsableItem(const hgeVector& point) const;

  // ---- The search list and the draw list
  // The two entries trade places in the list and positions on the panel.
  void SwapSearchItems(unsigned i, unsigned j);
  // Struck-out entries leave the list, and they and their pieces the draw
  // list; true when one did.
  bool EraseGoneSearchItems();
  // Stable by layer, ascending.
  static void SortDrawListByLayer(DrawList& list);
  void SortDrawList();

  // The draw list's and the panel's drawing, kept between frames and
  // forgotten whenever either list changes.
  KeptEntityDrawing& SceneDrawing() { return m_sceneDrawing; }
  KeptEntityDrawing& PanelDrawing() { return m_panelDrawing; }

  // An item's update may reach a script that drops items (a restore, a
  // reload) while code up the stack still holds them by reference. While a
  // walk runs what the lists drop is kept, and let go when the outermost walk
  // is over.
  class Walk {
   public:
    explicit Walk(LocationItems& items) : m_items(items) { ++m_items.m_walks; }
    Walk(const Walk&) = delete;
    Walk& operator=(const Walk&) = delete;
    ~Walk() {
      // clear() keeps the room for the next frame's walk.
      if (--m_items.m_walks == 0) m_items.m_retired.clear();
    }

   private:
    LocationItems& m_items;
  };
  // What is dropped while a walk runs lives until it ends.
  void Retire(std::shared_ptr<void> dropped) {
    if (m_walks > 0) m_retired.push_back(std::move(dropped));
  }

 private:
  // The ten readers (location_items_loading.cpp).
  void LoadMarks(lua_State* L, const char* screenId);
  void LoadCoins(lua_State* L, const char* screenId);
  void LoadSearchItems(lua_State* L, const char* screenId, HGE* engine);
  void LoadInteractiveItems(lua_State* L, const char* screenId);
  void LoadEvidenceItems(lua_State* L, const char* screenId);
  void LoadUsableItems(lua_State* L, const char* screenId);
  void LoadDoorItems(lua_State* L, const char* screenId);
  void LoadBonusItems(lua_State* L, const char* screenId);
  void LoadBandits(lua_State* L, const char* screenId);
  void LoadCasualItems(lua_State* L, const char* screenId);
  // Only in marathon mode, with two entries or more; every entry moves.
  void ShuffleSearchItems(HGE* engine);

  // A found entry's inventory and evidence twins, still waiting without a
  // record of their own, fill their panel entries at once.
  void RestoreTwinsOf(const std::string& screenId, const SearchItem& item);

  void RemoveFromDrawList(const Entity* entity);
  void ForgetDrawing();
  // Drops every list's items through Retire.
  void RetireAll();

  List<UsableItem> m_usableItems;
  List<DoorItem> m_doorItems;
  List<InteractiveItemOnLocation> m_interactiveItems;
  List<EvidenceItemOnLocation> m_evidenceItems;
  List<SearchItem> m_searchItems;
  List<MarkItem> m_marks;
  List<CoinItem> m_coins;
  List<BonusItem> m_bonusItems;
  List<Bandit> m_bandits;
  List<CasualItem> m_casualItems;
  ItemCommonData m_common;
  DrawList m_drawList;
  // Pieces hold their search item weakly: every search item the last load
  // built (disabled, found and restored ones too) lives here until the next
  // load, so no drawn piece loses its owner.
  List<SearchItem> m_loadedSearchItems;
  KeptEntityDrawing m_sceneDrawing;
  KeptEntityDrawing m_panelDrawing;
  int m_walks = 0;
  std::vector<std::shared_ptr<void>> m_retired;
};

// Updates the items that are not idle, last to first: an update may reach a
// script that changes the list, or leaves the location (the walk stops after
// the item whose update made `stop` true). True when there were any.
template <class List, class Stop>
bool UpdateBusyBackwards(const List& list, float dt, const Stop& stop) {
  bool busy = false;
  WalkBackwards(list, [&](const auto& item) {
    if (item->IsIdle()) return false;
    busy = true;
    item->Update(dt);
    return stop();
  });
  return busy;
}

