// The location's search panel: the list of what to find, shown as pictures
// (images mode) or as a grid of names (names mode). In images mode a found
// entry slides out and the next waiting one comes in; in names mode a found
// name without a strike-out burst is done once its shift time has run out.
#pragma once

#include <lua.hpp>

#include <functional>
#include <string>

#include "controls/item_panel_owner.h"
#include "entities/rest_mark.h"
#include "framework/ascreen.h"
#include "items/search_item_common_data.h"
#include "lua/lua_function.h"

class HGE;
class LocationItems;

class SearchPanel {
 public:
  enum : int { kImagesMode = IItemPanelOwner::kImagesMode, kNamesMode = IItemPanelOwner::kNamesMode };

  SearchPanel(LocationItems& items, std::string screenId, HGE* engine);

  // "on_search_added_on_panel" of the location table on top of the stack.
  void Read(lua_State* L);
  // The readers laid fresh entries out as pictures: lays them out for the
  // mode anew.
  void LayOut(int mode);

  int GetListMode() const { return m_listMode; }
  // kImagesMode or kNamesMode, when it is not the mode already.
  void SetListMode(int mode);

  // A frame of the search entries; finishing while the location is left
  // (the handler of an entry brought to the panel learns so). An entry's
  // update may leave the location: with `here`, the entries after it wait.
  void Update(float dt, bool finishing, const AScreen::LeaveCheck* here = nullptr);

  // Names mode: the next caption slot, in turn, whatever the id. Images
  // mode: the entry's place in the list, false when it has none.
  bool TryGetSearchItemIndex(const std::string& id, int* index);

  const LuaHandler& GetOnSearchAddedOnPanel() const { return m_onSearchAddedOnPanel; }

  // The names-mode slot counter outlives screens; back to its start.
  static void ResetNamesSlotCounter();

 private:
  // The search items' class-wide settings the location read.
  const SearchItemCommonData& Settings() const;
  void ApplyListMode(int mode);
  // Brings the entries with flying pieces to the first places.
  void RebuildImagePanelWithFlyingPieces();
  // The first found entry slides out, and once gone the next waiting one
  // comes in. True while an entry slides.
  bool Slide(float dt, bool finishing);
  // A found name without a strike-out burst is done once its shift time has
  // run out. True while one counts down.
  bool CountDownFoundNames(float dt, const std::function<bool()>& left);

  LocationItems& m_items;
  std::string m_screenId;
  HGE* m_engine;
  int m_listMode = kImagesMode;
  // Set while the update finds every entry at rest.
  RestMark m_rest;
  LuaHandler m_onSearchAddedOnPanel;

  // The names-mode slot handed out last; -1 before the first.
  static int s_namesSlotCounter;
};
