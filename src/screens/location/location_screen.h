// A location: one painted scene in which the player searches for things.
// Its Lua table (the global named by the screen id) lists the items of every
// kind; the screen owns them, draws them by layer, routes field clicks to
// them, restores what was found on earlier visits, tells the scripts when the
// location is complete or when nothing is left to do, and serves the hints,
// the post-effects and the error clicks that the scripts ask for.
#pragma once

#include <lua.hpp>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/item_panel_owner.h"
#include "core/event.h"
#include "entities/kept_entity_drawing.h"
#include "entities/rest_mark.h"
#include "framework/ascreen.h"
#include "hgevector.h"
#include "items/location_services.h"
#include "lua/lua_function.h"

class Bandit;
class BonusItem;
class CasualItem;
class CoinItem;
class DoorItem;
class Entity;
class ErrorClick;
class EvidenceItemOnLocation;
class ILocationPostEffect;
class InteractiveItemOnLocation;
class MarkItem;
class Piece;
class SearchItem;
class UsableItem;
class hgeParticleSystem;
class hgeSprite;

class LocationScreen : public AScreen,
                       public IEventListener,
                       public ILocationServices,
                       public IItemPanelOwner {
 public:
  // The draw list shares its entities: a piece whose search item left the
  // list (found, restored or disabled) is still drawn.
  using DrawList = std::vector<std::shared_ptr<Entity>>;

  // Reads the location table at once unless the save data's game mode is
  // "marathon" (then every entry reads it afresh).
  LocationScreen(HGE* engine, const std::string& scriptFile, const std::string& id);
  ~LocationScreen() override;

  // ---- Construction and loading (location_screen.cpp, location_loading.cpp)
  // Empties every list and reads the location table and all item tables.
  void LoadCommonSettings();
  // Stable by layer, ascending.
  static void SortDrawListByLayer(DrawList& list);
  const std::string& GetPlace() const { return m_locationPlace; }
  // Fire the hint effect at one item; true when something fired.
  bool ShowHintOnPiece(Piece* piece);
  bool ShowHintOnUsableItem(UsableItem* item);
  bool ShowHintOnDoorItem(DoorItem* item);
  // Only in marathon mode, with two items or more; every item moves.
  void ShuffleSearchItems();
  // The two items trade places in the list and positions on the panel.
  void SwapSearchItems(unsigned i, unsigned j);
  // 0 images, 1 names (a caption grid).
  void ApplyListMode(int mode);

  // ---- Update and render (location_update.cpp)
  bool Load(float dt) override;
  bool FreeResources(float dt) override;
  void OnFrame(float dt) override;
  void RenderLayer(const std::string& layer) override;
  // "UPDATE_BONUS_ITEMS_EVENT" goes to every bonus item.
  void OnEvent(const Event& event) override;
  void AddPostEffect(const std::shared_ptr<ILocationPostEffect>& effect);
  void AddErrorClick(const std::shared_ptr<ErrorClick>& click);
  // finishing: called while leaving (the added item's handler learns so).
  void UpdateSearchItems(float dt, bool finishing);
  void UpdateBandits(float dt);
  // Runs every flight to its end so that each item records itself.
  void FinishPendingAnimations(float dt);
  // Brings the search items with flying pieces to the first places.
  void RebuildImagePanelWithFlyingPieces();
  void SyncInventoryWithLocation();

  // ---- Clicks (location_clicks.cpp)
  // 10: the playing field, 11: the inventory panel.
  bool OnControlActivated(int id) override;
  void NotifyFieldClick(const hgeVector& mouse, bool found, const std::string& kind);
  void NotifyInteractiveItemClick(const hgeVector& mouse, bool clicked, const std::string& kind);
  void SortItemsByLayer();

  // ---- Hints, temperature, rest counts (location_hints.cpp)
  void ShowHint();
  float GetTemperature();
  int GetSearchItemRest();
  int GetUsableItemRest();

  // ---- Found-state restore (location_restore.cpp)
  void RestoreFoundState() override;
  // Drops from the search list the items recorded as found (their pieces
  // leave the draw list); with onlyStruck only items already struck out are
  // asked about.
  void RemoveFoundSearchItems(bool onlyStruck);
  // A found entry's inventory and evidence twins, still waiting without a
  // record of their own, fill their panel entries at once.
  void RestoreTwinsOf(const SearchItem& item);

  // ---- Notifications and script operations (location_notifications.cpp)
  void CanUserClickAnyItem(IObject* sender, const std::string& kind,
                           const std::string& command) override;
  // Dispatches a rest event when nothing can be done any more.
  void CanUserFindAnyItem();
  bool IsLocationComplete();
  void SetListMode(int mode);
  int GetSearchItemIndex(const std::string& id) override;
  bool TryGetSearchItemIndex(const std::string& id, int* index) override;
  bool AreAllCoinsFound() override;
  bool AreAllMarksFound() override;
  SearchItem* FindSearchItemById(const std::string& id);
  UsableItem* FindUsableItemById(const std::string& id);
  DoorItem* FindDoorItemById(const std::string& id);
  void EnableBandits(bool enable);
  void ShowBandit(const std::string& id);
  void FinishDraggingInteractiveItem(bool success);
  bool IsBonusEnabled(const std::string& text);
  bool IsOverSearchItem(const hgeVector& point);
  bool IsOverInteractiveItem(const hgeVector& point);
  bool IsOverUsableItem(const hgeVector& point);

  // ---- Services to the items and panels (location_screen.cpp)
  std::vector<std::shared_ptr<ItemEntity>> GetUsableItems() override;
  std::vector<std::shared_ptr<ItemEntity>> GetDoorItems() override;
  int GetListMode() override { return m_listMode; }
  std::vector<std::shared_ptr<SearchItem>> GetSearchItems() override { return m_searchItems; }

  // ---- Read access for the script interface and tests
  const std::vector<std::shared_ptr<UsableItem>>& UsableItems() const { return m_usableItems; }
  const std::vector<std::shared_ptr<DoorItem>>& DoorItems() const { return m_doorItems; }
  const std::vector<std::shared_ptr<InteractiveItemOnLocation>>& InteractiveItems() const {
    return m_interactiveItems;
  }
  const std::vector<std::shared_ptr<EvidenceItemOnLocation>>& EvidenceItems() const {
    return m_evidenceItems;
  }
  const std::vector<std::shared_ptr<SearchItem>>& SearchItems() const { return m_searchItems; }
  const std::vector<std::shared_ptr<MarkItem>>& Marks() const { return m_marks; }
  const std::vector<std::shared_ptr<CoinItem>>& Coins() const { return m_coins; }
  const std::vector<std::shared_ptr<BonusItem>>& BonusItems() const { return m_bonusItems; }
  const std::vector<std::shared_ptr<Bandit>>& Bandits() const { return m_bandits; }
  const std::vector<std::shared_ptr<CasualItem>>& CasualItems() const { return m_casualItems; }
  const DrawList& GetDrawList() const { return m_drawList; }
  const std::deque<std::shared_ptr<ILocationPostEffect>>& PostEffects() const {
    return m_postEffects;
  }
  const std::vector<std::shared_ptr<ErrorClick>>& ErrorClicks() const { return m_errorClicks; }
  hgeParticleSystem* GetHintParticles() const { return m_hintParticles.get(); }
  const std::string& GetHintParticlesMagic() const { return m_hintParticlesMagic; }
  float GetHintEmissionTimeLeft() const { return m_hintEmissionTimeLeft; }
  float GetTimeEmission() const { return m_timeEmission; }
  int GetHintEmission() const { return m_hintEmission; }
  const std::string& GetEventSearchItemRest() const { return m_eventSearchItemRest; }
  const std::string& GetEventUsableItemRest() const { return m_eventUsableItemRest; }
  const std::string& GetEventSublocationRest() const { return m_eventSublocationRest; }
  const std::string& GetEventNoItemRest() const { return m_eventNoItemRest; }
  const std::string& GetOnAllFound() const { return m_onAllFound; }
  const std::string& GetOnFieldClick() const { return m_onFieldClick; }
  const std::string& GetOnInteractiveItemClick() const { return m_onInteractiveItemClick; }
  bool IsAllFoundNotified() const { return m_allFoundNotified; }
  bool IsUsingInteractiveItems() const { return m_usingInteractiveItems; }
  bool AreBanditsEnabled() const { return m_banditsEnabled; }
  const LuaHandler& GetOnSearchAddedOnPanel() const { return m_onSearchAddedOnPanel; }

  // Program-wide counters that outlive screens, back to their start values.
  static void ResetProgramWideCounters();

 private:
  // The ten item readers, in this order (location_loading.cpp).
  void LoadMarks(lua_State* L, const char* screenId);
  void LoadCoins(lua_State* L, const char* screenId);
  void LoadSearchItems(lua_State* L, const char* screenId);
  void LoadInteractiveItems(lua_State* L, const char* screenId);
  void LoadEvidenceItems(lua_State* L, const char* screenId);
  void LoadUsableItems(lua_State* L, const char* screenId);
  void LoadDoorItems(lua_State* L, const char* screenId);
  void LoadBonusItems(lua_State* L, const char* screenId);
  void LoadBandits(lua_State* L, const char* screenId);
  void LoadCasualItems(lua_State* L, const char* screenId);

  // Clicks (location_clicks.cpp).
  void OnFieldClick();
  void OnInventoryClick();

  // Fires the hint particle system at the point; false without one
  // (location_screen.cpp).
  bool FireHintParticles(const hgeVector& point);
  // Removes the entity from the draw list when it is there.
  void RemoveFromDrawList(const Entity* entity);
  // The update walks visit items by reference, yet an item's update may reach
  // a script that drops items (a restore, a reload). While a walk runs what
  // the screen drops is kept here, and let go when the walk is over.
  void Retire(std::shared_ptr<void> dropped) {
    if (m_walks > 0) m_retired.push_back(std::move(dropped));
  }
  // Drops every list's items through Retire.
  void RetireAll();
  // The draw list or the search items changed: the next passes draw anew.
  void ForgetDrawing();
  // The images-mode panel: the first found entry slides out, and once gone
  // the next waiting one comes in. True while an entry slides.
  bool SlideImagePanel(float dt, bool finishing);
  // The names list: a found entry without a strike-out burst is done once its
  // shift time has run out. True while one counts down.
  bool CountDownFoundNames(float dt);
  class WalkScope;

  std::vector<std::shared_ptr<UsableItem>> m_usableItems;
  std::vector<std::shared_ptr<DoorItem>> m_doorItems;
  std::vector<std::shared_ptr<InteractiveItemOnLocation>> m_interactiveItems;
  std::vector<std::shared_ptr<EvidenceItemOnLocation>> m_evidenceItems;
  std::vector<std::shared_ptr<SearchItem>> m_searchItems;
  std::vector<std::shared_ptr<MarkItem>> m_marks;
  std::vector<std::shared_ptr<CoinItem>> m_coins;
  // Set while the update walks of the three lists above find them at rest.
  RestMark m_searchItemsRest;
  RestMark m_marksRest;
  RestMark m_coinsRest;
  // The draw list's and the search items panel's drawing, kept between
  // frames; forgotten whenever either list changes.
  KeptEntityDrawing m_sceneDrawing;
  KeptEntityDrawing m_panelDrawing;
  std::vector<std::shared_ptr<BonusItem>> m_bonusItems;
  std::vector<std::shared_ptr<Bandit>> m_bandits;
  std::vector<std::shared_ptr<CasualItem>> m_casualItems;
  DrawList m_drawList;
  // Pieces hold their search item weakly: every search item the last load
  // built (disabled, found and restored ones too) lives here until the next
  // load, so no drawn piece loses its owner.
  std::vector<std::shared_ptr<SearchItem>> m_loadedSearchItems;
  std::deque<std::shared_ptr<ILocationPostEffect>> m_postEffects;
  std::vector<std::shared_ptr<ErrorClick>> m_errorClicks;
  int m_walks = 0;
  std::vector<std::shared_ptr<void>> m_retired;
  std::shared_ptr<hgeParticleSystem> m_hintParticles;
  float m_hintEmissionTimeLeft = 0.0f;
  float m_timeEmission = 2.0f;
  int m_hintEmission = 0;
  std::string m_eventSearchItemRest;
  std::string m_eventUsableItemRest;
  std::string m_eventSublocationRest;
  std::string m_eventNoItemRest;
  std::string m_onAllFound;
  std::string m_onFieldClick;
  std::string m_onInteractiveItemClick;
  bool m_allFoundNotified = false;
  bool m_usingInteractiveItems = false;
  std::string m_hintParticlesMagic;
  int m_listMode = kImagesMode;
  std::string m_locationPlace;
  bool m_banditsEnabled = true;
  LuaHandler m_onSearchAddedOnPanel;

  // The bandit that went out last; -1 before the first.
  static int s_lastBanditIndex;
  // The names-mode slot handed out last; -1 before the first.
  static int s_namesSlotCounter;
};
