// A location: one painted scene in which the player searches for things.
// Its Lua table (the global named by the screen id) lists the items of every
// kind. The screen is made of four parts: its items (LocationItems), the
// search panel (SearchPanel), the hints (LocationHints), and the rules over
// the items (location_rules). It keeps the frame, the draw layers, the
// routing of clicks, the post-effects and error clicks the scripts add, and
// tells the scripts when the location is complete or when nothing is left to
// do.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "controls/item_panel_owner.h"
#include "core/event.h"
#include "core/script_callback.h"
#include "entities/rest_mark.h"
#include "framework/ascreen.h"
#include "hgevector.h"
#include "items/location_services.h"
#include "screens/location/location_hints.h"
#include "screens/location/location_items.h"
#include "screens/location/search_panel.h"

class ErrorClick;
class ILocationPostEffect;

class LocationScreen : public AScreen,
                       public IEventListener,
                       public ILocationServices,
                       public IItemPanelOwner {
 public:
  // What the location table names besides its items, hints and panel.
  struct Settings {
    std::string onAllFound;
    ScriptCallback onFieldClick;
    ScriptCallback onInteractiveItemClick;
    bool usingInteractiveItems = false;
    std::string place;
  };

  // Reads the location table at once unless the save data's game mode is
  // "marathon" (then every entry reads it afresh).
  LocationScreen(HGE* engine, const std::string& scriptFile, const std::string& id);
  ~LocationScreen() override;

  // Empties every list and reads the location table and all item tables.
  void LoadCommonSettings();

  // ---- The frame (location_update.cpp; leaving: location_leaving.cpp)
  bool Load(float dt) override;
  bool FreeResources(float dt) override;
  void OnFrame(float dt) override;
  void RenderLayer(const std::string& layer) override;
  // "UPDATE_BONUS_ITEMS_EVENT" goes to every bonus item.
  void OnEvent(const Event& event) override;
  bool IsListening() const override { return !IsReleased(); }
  // The walk over the bandits stops once one's update has left the location.
  void UpdateBandits(float dt, const LeaveCheck& here);
  void UpdateBandits(float dt) { UpdateBandits(dt, LeaveCheck(*this)); }
  // Runs every flight and effect to its end so that each item records itself.
  void FinishPendingAnimations(float dt);
  void AddPostEffect(const std::shared_ptr<ILocationPostEffect>& effect);
  void AddErrorClick(const std::shared_ptr<ErrorClick>& click);

  // ---- Clicks (location_clicks.cpp): 10 the playing field, 11 the
  // inventory panel.
  bool OnControlActivated(int id) override;

  // ---- Found state and the scripts (location_notifications.cpp)
  void RestoreFoundState() override;
  void CanUserClickAnyItem(IObject* sender, const std::string& kind,
                           const std::string& command) override;
  // Dispatches a rest event when nothing can be done any more.
  void CanUserFindAnyItem();
  bool IsLocationComplete();
  void EnableBandits(bool enable);
  void ShowBandit(const std::string& id);
  void FinishDraggingInteractiveItem(bool success);
  // An inventory entry of this location lies found under the point.
  bool IsOverInteractiveItem(const hgeVector& point);

  // ---- What items and panels ask of their location
  std::vector<std::shared_ptr<ItemEntity>> GetUsableItems() override;
  std::vector<std::shared_ptr<ItemEntity>> GetDoorItems() override;
  int GetSearchItemIndex(const std::string& id) override;
  bool TryGetSearchItemIndex(const std::string& id, int* index) override;
  int GetSearchItemsShown() override;
  bool AreAllCoinsFound() override;
  bool AreAllMarksFound() override;
  int GetListMode() override { return m_panel.GetListMode(); }
  std::vector<std::shared_ptr<SearchItem>> GetSearchItems() override {
    return m_items.SearchItems();
  }

  // ---- The parts and the state, for the script interface and tests
  LocationItems& Items() { return m_items; }
  const LocationItems& Items() const { return m_items; }
  SearchPanel& Panel() { return m_panel; }
  LocationHints& Hints() { return m_hints; }
  const Settings& GetSettings() const { return m_settings; }
  const std::deque<std::shared_ptr<ILocationPostEffect>>& PostEffects() const {
    return m_postEffects;
  }
  const std::vector<std::shared_ptr<ErrorClick>>& ErrorClicks() const { return m_errorClicks; }
  bool IsAllFoundNotified() const { return m_allFoundNotified; }
  bool AreBanditsEnabled() const { return m_banditsEnabled; }

  // Program-wide counters that outlive screens, back to their start values.
  static void ResetProgramWideCounters();

 private:
  void SyncInventoryWithLocation();
  void OnFieldClick();
  void OnInventoryClick();
  void NotifyFieldClick(const hgeVector& mouse, bool found, const std::string& kind);
  void NotifyInteractiveItemClick(const hgeVector& mouse, bool clicked, const std::string& kind);
  // The steps of FinishPendingAnimations, one per kind (location_leaving.cpp).
  void FinishInventoryEntries(float step);
  void FinishSearchItems(float step);
  void FinishPostEffects(float step);

  LocationItems m_items;
  SearchPanel m_panel;
  LocationHints m_hints;
  Settings m_settings;
  std::deque<std::shared_ptr<ILocationPostEffect>> m_postEffects;
  std::vector<std::shared_ptr<ErrorClick>> m_errorClicks;
  // Set while the frame's walks of these lists find them at rest.
  RestMark m_marksRest;
  RestMark m_coinsRest;
  bool m_allFoundNotified = false;
  bool m_banditsEnabled = true;

  // The bandit that went out last; -1 before the first.
  static int s_lastBanditIndex;
};
