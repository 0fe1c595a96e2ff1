#include "screens/location/location_screen.h"

#include <utility>

#include "controls/error_click.h"
#include "core/debug.h"
#include "core/player.h"
#include "hgeparticle.h"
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
#include "lua/lua_stack_guard.h"
#include "lua/lua_support.h"
#include "lua/user_data_lua_table_wrapper.h"
#include "particles/magic/magic_particle_manager.h"
#include "particles/particle_managers.h"
#include "screens/location/location_post_effect.h"

namespace {

const char* const kBonusEvent = "UPDATE_BONUS_ITEMS_EVENT";

// The middle of the item's picture (at its horizontal scale) plus its own
// offset, from the item's position.
hgeVector HintPoint(hgeSprite* sprite, const Entity& item, const hgeVector& offset) {
  hgeVector half(0.0f, 0.0f);
  if (sprite) half = hgeVector(sprite->GetWidth(), sprite->GetHeight()) * 0.5f * item.GetScaleX();
  return item.GetPosition() + half + offset;
}

void StartMagicHint(const std::string& name, const hgeVector& at) {
  if (g_magic_particles_manager) g_magic_particles_manager->StartEffect(name, at.x, at.y, "");
}

}  // namespace

LocationScreen::LocationScreen(HGE* engine, const std::string& scriptFile,
                               const std::string& id)
    : AScreen(engine, scriptFile, id) {
  // Typed from the start: a marathon location that was never entered must
  // still go with its episode's screens.
  SetType("location");
  if (UserDataLuaTableWrapper::GetString("game_mode") == "marathon") return;
  try {
    LoadCommonSettings();
  } catch (...) {
    if (Player* player = Player::Get()) player->RemoveListener(kBonusEvent, this);
    throw;
  }
}

LocationScreen::~LocationScreen() {
  if (Player* player = Player::Get()) player->RemoveListener(kBonusEvent, this);
}

void LocationScreen::LoadCommonSettings() {
  RetireAll();
  ForgetDrawing();
  m_drawList.clear();
  m_bonusItems.clear();
  m_errorClicks.clear();
  m_marks.clear();
  m_coins.clear();
  m_bandits.clear();
  m_searchItems.clear();
  m_loadedSearchItems.clear();
  m_usableItems.clear();
  m_doorItems.clear();
  m_interactiveItems.clear();
  m_evidenceItems.clear();
  m_casualItems.clear();

  lua_State* L = g_lua_state;
  const std::string& id = GetId();
  int mode = kImagesMode;
  {
    LuaStackTopGuard guard(L);
    lua_getglobal(L, id.c_str());
    if (lua_istable(L, -1)) {
      lua_getfield(L, -1, "hint_particles");
      if (lua_istable(L, -1)) {
        if (hgeParticleSystem* particles = lua_get_particle(L, "particles", nullptr)) {
          m_hintParticles = std::make_shared<hgeParticleSystem>(&particles->info);
          m_hintEmission = particles->info.nEmission;
        }
        m_hintParticlesMagic = lua_get_string(L, "particles_magic", "");
        m_timeEmission = lua_get_number_field(L, "time_emission", 2.0f);
        m_eventSearchItemRest = lua_get_string(L, "event_search_item_rest", "SEARCH_ITEM_REST");
        m_eventUsableItemRest = lua_get_string(L, "event_usable_item_rest", "USABLE_ITEM_REST");
        m_eventSublocationRest =
            lua_get_string(L, "event_sublocation_rest", "SUBLOCATION_REST");
        m_eventNoItemRest = lua_get_string(L, "event_no_item_rest", "NO_ITEM_REST");
      }
      lua_pop(L, 1);
      m_onAllFound = lua_get_string(L, "on_all_found", "FoundAllItemsOnCurrentLocation");
      m_onFieldClick = lua_get_string(L, "on_field_click", "");
      m_onInteractiveItemClick = lua_get_string(L, "on_interactive_item_click", "");
      m_usingInteractiveItems = lua_get_bool_field(L, "using_interactive_items", false);
      m_onSearchAddedOnPanel.LoadFromLua(L, "on_search_added_on_panel", false);

      const std::string listMode = lua_get_string(L, "location_mode", "");
      if (listMode != "images" && !listMode.empty()) {
        mode = kNamesMode;
        bool imageMode = false;
        call_va("IsImageMode", "s>b", id, &imageMode);
        lua_pop(L, 1);
        if (imageMode) mode = kImagesMode;
      }
      m_locationPlace = lua_get_string(L, "location_place", id);
    }
  }

  LoadMarks(L, id.c_str());
  LoadCoins(L, id.c_str());
  LoadSearchItems(L, id.c_str());
  LoadInteractiveItems(L, id.c_str());
  LoadEvidenceItems(L, id.c_str());
  LoadUsableItems(L, id.c_str());
  LoadDoorItems(L, id.c_str());
  LoadBonusItems(L, id.c_str());
  LoadBandits(L, id.c_str());
  LoadCasualItems(L, id.c_str());

  SetType("location");
  // The readers laid the fresh items out as images: a names location read
  // again must lay them out as captions once more.
  m_listMode = kImagesMode;
  SetListMode(mode);
  SortDrawListByLayer(m_drawList);

  // Once per name however often the table is read: every registration would
  // hand each bonus event to the bonus items once more.
  if (Player* player = Player::Get()) {
    player->RemoveListener(kBonusEvent, this);
    player->AddListener(kBonusEvent, this);
  }
  DispatchProgramEvent(kBonusEvent, "", 0);
}

void LocationScreen::SortDrawListByLayer(DrawList& list) {
  if (list.size() < 2) return;
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (std::size_t i = 0; i + 1 < list.size(); ++i) {
      if (list[i]->GetLayer() > list[i + 1]->GetLayer()) {
        std::swap(list[i], list[i + 1]);
        swapped = true;
      }
    }
  }
}

bool LocationScreen::FireHintParticles(const hgeVector& point) {
  if (!m_hintParticles) return false;
  m_hintParticles->FireAt(point.x, point.y);
  m_hintEmissionTimeLeft = m_timeEmission;
  return true;
}

bool LocationScreen::ShowHintOnPiece(Piece* piece) {
  if (!piece) return false;
  const hgeVector at = HintPoint(piece->GetSprite(), *piece, piece->GetHintOffset());
  if (m_hintParticles) m_hintParticles->info.nEmission = m_hintEmission;
  if (FireHintParticles(at)) return true;
  if (m_hintParticlesMagic.empty()) return false;
  call_va("FireParticlesForPiece", "sdd", m_hintParticlesMagic, static_cast<double>(at.x),
          static_cast<double>(at.y));
  return true;
}

bool LocationScreen::ShowHintOnUsableItem(UsableItem* item) {
  if (!item) return false;
  const hgeVector at = HintPoint(item->GetHighlight(), *item, item->GetHintOffset());
  if (m_hintParticles) m_hintParticles->info.nEmission = m_hintEmission;
  if (FireHintParticles(at)) return true;
  if (m_hintParticlesMagic.empty()) return false;
  StartMagicHint(m_hintParticlesMagic, at);
  return true;
}

bool LocationScreen::ShowHintOnDoorItem(DoorItem* item) {
  if (!item) return false;
  const hgeVector at = HintPoint(item->GetHighlight(), *item, item->GetHintOffset());
  if (m_hintParticles) m_hintParticles->info.nEmission = m_hintEmission;
  if (FireHintParticles(at)) return true;
  if (m_hintParticlesMagic.empty()) return false;
  if (item->GetItemState() == DoorItem::kClosed && !item->GetLinkedId().empty())
    StartMagicHint(m_hintParticlesMagic, at);
  return true;
}

std::vector<std::shared_ptr<ItemEntity>> LocationScreen::GetUsableItems() {
  return {m_usableItems.begin(), m_usableItems.end()};
}

std::vector<std::shared_ptr<ItemEntity>> LocationScreen::GetDoorItems() {
  return {m_doorItems.begin(), m_doorItems.end()};
}

void LocationScreen::ForgetDrawing() {
  m_sceneDrawing.Forget();
  m_panelDrawing.Forget();
}

void LocationScreen::RetireAll() {
  if (m_walks == 0) return;
  const auto retire = [this](auto& list) {
    for (auto& item : list) Retire(std::move(item));
  };
  // The draw list holds nearly every item (pieces through their search
  // items); the rest are bandits and the search items kept for their pieces.
  retire(m_drawList);
  retire(m_loadedSearchItems);
  retire(m_searchItems);
  retire(m_bandits);
  retire(m_errorClicks);
  retire(m_usableItems);
  retire(m_doorItems);
  retire(m_interactiveItems);
  retire(m_evidenceItems);
  retire(m_marks);
  retire(m_coins);
  retire(m_bonusItems);
  retire(m_casualItems);
}

void LocationScreen::RemoveFromDrawList(const Entity* entity) {
  for (auto it = m_drawList.begin(); it != m_drawList.end(); ++it) {
    if (it->get() == entity) {
      Retire(std::move(*it));
      m_drawList.erase(it);
      ForgetDrawing();
      return;
    }
  }
}

void LocationScreen::ResetProgramWideCounters() {
  s_lastBanditIndex = -1;
  s_namesSlotCounter = -1;
}
