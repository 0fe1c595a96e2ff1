/*
 * Keeps a location's search-item list laid out for one of two modes and advances it frame by
 * frame. LayOut and SetListMode place the entries, either in a fixed caption grid for names or in
 * a row of pictures from the panel corner. In the picture row, entries with flying pieces move to
 * the front and those past the render count are set waiting. Update runs each entry's own update.
 * In images mode it then slides the first found entry out and, once that entry is gone, erases it
 * and brings in the first waiting one through the script handler; in names mode it counts down
 * found captions. The rest mark skips all of this while the panel is already at rest.
 */
#include "screens/location/search_panel.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "hge.h"
#include "hgesprite.h"
#include "items/piece.h"
#include "items/search_item.h"
#include "screens/location/location_items.h"

// Starts at -1 so the first names-mode request hands out slot 0.
int SearchPanel::s_namesSlotCounter = -1;

namespace {

float SpriteWidth(const Entity& entity) {
  hgeSprite* sprite = entity.GetSprite();
  // Entries without a sprite take up no width in the layout or the slide.
  return sprite ? sprite->GetWidth() : 0.0f;
}

hgeVector SearchPanelCorner(const SearchItem::CommonData& data) {
  const hgeRect& panel = data.onScreenPosition;
  return hgeVector(panel.x1, panel.y1);
}


}  // namespace

SearchPanel::SearchPanel(LocationItems& items, std::string screenId, HGE* engine)
    : m_items(items), m_screenId(std::move(screenId)), m_engine(engine) {}

const SearchItemCommonData& SearchPanel::Settings() const {
  return *m_items.Common().searchItems;
}

void SearchPanel::Read(lua_State* L) {
  m_onSearchAddedOnPanel.LoadFromLua(L, "on_search_added_on_panel", false,
                                     "location " + m_screenId);
}

// Entries arrive laid out as pictures, so the stored mode is set to images first. A names request
// is then applied, while an images request counts as already in place and is left untouched.
void SearchPanel::LayOut(int mode) {
  m_listMode = kImagesMode;
  SetListMode(mode);
}

void SearchPanel::SetListMode(int mode) {
  // Unknown modes and the current mode are ignored. Otherwise the rest mark is cleared so the next
  // Update does its work again.
  if ((mode != kImagesMode && mode != kNamesMode) || mode == m_listMode) return;
  m_listMode = mode;
  m_rest.Clear();
  ApplyListMode(mode);
}

void SearchPanel::ResetNamesSlotCounter() { s_namesSlotCounter = -1; }

bool SearchPanel::TryGetSearchItemIndex(const std::string& id, int* index) {
  if (m_listMode == kNamesMode) {
    // Captions take the slots in turn, whatever the item.
    const int count = Settings().renderCount;
    // The id plays no part here and the counter cycles: with renderCount 4 it gives 0, 1, 2, 3, 0,
    // and so on. A count of zero or less gives 0 every time.
    s_namesSlotCounter = count > 0 ? (s_namesSlotCounter + 1) % count : 0;
    *index = s_namesSlotCounter;
    return true;
  }
  // Gives the first match's position in the list and leaves index untouched when nothing matches.
  const auto& list = m_items.SearchItems();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]->GetId() == id) {
      *index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

// Skipped entirely while the rest mark holds. When the location is found to have been left, the
// frame stops without recording rest.
void SearchPanel::Update(float dt, bool finishing, const AScreen::LeaveCheck* here) {
  if (m_rest.Holds()) return;
  const LocationItems::Walk walk(m_items);
  const auto left = [here] { return here && here->Left(); };
  bool busy = UpdateBusyBackwards(m_items.SearchItems(), dt, left);
  if (left()) return;
  if (m_listMode == kImagesMode && Slide(dt, finishing)) busy = true;
  if (m_listMode == kNamesMode && CountDownFoundNames(dt, left)) busy = true;
  if (left()) return;
  // At rest while no entry had work and none slides out of the panel.
  m_rest.Record(!busy);
}

// Only found entries without a live strike-out burst count down.
bool SearchPanel::CountDownFoundNames(float dt, const std::function<bool()>& left) {
  bool counting = false;
  // An entry's end may reach a script that changes the list, or leaves the
  // location.
  WalkForwards(m_items.SearchItems(), [&](const std::shared_ptr<SearchItem>& item) {
    // A strike-out burst ends its entry itself.
    if (item->GetItemState() != SearchItem::kComplete ||
        item->GetStrikeParticles().IsInitialized())
      return false;
    // The timer step may move the entry out of kComplete, and only an entry still complete
    // afterwards keeps the panel busy.
    item->UpdateShiftTimer(-dt);
    if (item->GetItemState() == SearchItem::kComplete) counting = true;
    // Returning true stops the walk once the location has been left.
    return left();
  });
  return counting;
}

// Handles only the first complete entry each frame and then breaks. Its visible width shrinks with
// the shift timer: width 80, timeToShift 0.5 and 0.25 s left give w 40, and a gone entry gives 0.
bool SearchPanel::Slide(float dt, bool finishing) {
  const auto& list = m_items.SearchItems();
  bool sliding = false;
  bool itemLeft = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    SearchItem& item = *list[i];
    if (item.GetItemState() != SearchItem::kComplete) continue;
    sliding = true;
    const float itemWidth = SpriteWidth(item);
    const float timeLeft = item.UpdateShiftTimer(-dt);
    float w = itemWidth;
    if (item.GetItemState() == SearchItem::kGone) {
      itemLeft = true;
      w = 0.0f;
    } else {
      const float timeToShift = Settings().timeToShift;
      w = timeToShift > 0.0f ? w * (timeLeft / timeToShift) : 0.0f;
    }
    if (i + 1 < list.size()) {
      const SearchItem& next = *list[i + 1];
      const float nextWidth = SpriteWidth(next);
      const hgeVector at = item.GetPosition();
      const hgeVector nextAt = next.GetPosition();
      // Positions are taken as centres, so dx is how far the next entry stands right of the
      // current left edge plus w plus half the next width. Only a positive dx moves every later
      // entry left by dx and onto the current entry's y.
      const float dx = nextAt.x - (at.x - itemWidth / 2.0f + w + nextWidth / 2.0f);
      const float dy = nextAt.y - at.y;
      if (dx >= 0.00001f) {
        for (std::size_t k = i + 1; k < list.size(); ++k) {
          const hgeVector p = list[k]->GetPosition();
          list[k]->SetPosition(p.x - dx, p.y - dy);
        }
      }
    }
    break;
  }
  if (!itemLeft) return sliding;

  // Once an entry is gone it is erased. If the list is then shorter than renderCount, no new entry
  // comes in. Otherwise the first waiting entry gets fresh pieces, and the script receives the
  // screen id, the entry's id and finishing.
  m_items.EraseGoneSearchItems();
  const int renderCount = Settings().renderCount;
  if (static_cast<int>(list.size()) < renderCount) return true;
  for (const std::shared_ptr<SearchItem>& item : list) {
    if (item->GetItemState() != SearchItem::kWaiting) continue;
    item->ResetPieces();
    m_onSearchAddedOnPanel.Call("ssb", m_screenId, item->GetId(), finishing);
    break;
  }
  return true;
}

void SearchPanel::ApplyListMode(int mode) {
  const auto& list = m_items.SearchItems();
  for (const auto& item : list)
    item->SetDisplayMode(mode != kImagesMode ? SearchItem::kCaptionMode : SearchItem::kImageMode);
  const SearchItem::CommonData& data = Settings();
  const hgeVector corner = SearchPanelCorner(data);

  if (mode != kImagesMode) {
    // A caption grid: columns of three, twelve captions at most.
    const std::size_t captions = 12;
    for (std::size_t k = 0; k < list.size() && k < captions; ++k) {
      SearchItem& item = *list[k];
      // Waiting entries get their pieces reset as they come into the grid.
      if (item.GetItemState() == SearchItem::kWaiting) item.ResetPieces();
      item.SetPosition(corner.x + data.textOffset.x + static_cast<float>(k / 3) * data.horizontalStep,
                       corner.y + data.textOffset.y + static_cast<float>(k % 3) * data.verticalStep);
    }
    return;
  }

  m_items.RemoveFoundSearchItems(m_screenId, true);
  if (list.empty()) return;
  RebuildImagePanelWithFlyingPieces();
  hgeVector p = corner;
  for (std::size_t k = 0; k < list.size(); ++k) {
    SearchItem& item = *list[k];
    // Only entries after the first add freeSpace, and p moves by each width alone, so the gap does
    // not build up. With freeSpace (10, 0) and widths of 50, entries stand at x 0, 60, 110 and so
    // on from the corner.
    const hgeVector place = k == 0 ? p : p + data.freeSpace;
    item.SetPosition(place.x, place.y);
    p.x += SpriteWidth(item);
    // Entries at or past renderCount are set waiting, while the first renderCount keep their
    // state.
    if (static_cast<int>(k) >= data.renderCount) item.SetState(SearchItem::kWaiting);
  }
}

void SearchPanel::RebuildImagePanelWithFlyingPieces() {
  const auto& list = m_items.SearchItems();
  std::vector<std::shared_ptr<SearchItem>> flying;
  for (const std::shared_ptr<SearchItem>& item : list) {
    for (const std::shared_ptr<Piece>& piece : item->GetPieces()) {
      const int state = piece->GetItemState();
      if (state == Piece::kFlying || state == Piece::kArrived) {
        flying.push_back(item);
        break;
      }
    }
  }
  if (flying.empty()) return;
  const std::size_t renderCount =
      static_cast<std::size_t>(std::max(0, Settings().renderCount));
  // When more entries have flying pieces than there are slots, the count is logged and the order
  // is left alone.
  if (flying.size() > renderCount) {
    if (m_engine)
      m_engine->System_Log("%s", ("items flying: " + std::to_string(flying.size()) +
                                  " items to render (image mode): " + std::to_string(renderCount))
                                     .c_str());
    return;
  }
  // Other entries are added in list order until renderCount slots are filled. The chosen entries
  // are then sorted by x, and the stable sort keeps this order for equal x.
  for (const std::shared_ptr<SearchItem>& item : list) {
    if (flying.size() >= renderCount) break;
    if (std::find(flying.begin(), flying.end(), item) == flying.end()) flying.push_back(item);
  }
  std::stable_sort(flying.begin(), flying.end(),
                   [](const std::shared_ptr<SearchItem>& a, const std::shared_ptr<SearchItem>& b) {
                     return a->GetPosition().x < b->GetPosition().x;
                   });
  // Each chosen entry is swapped into place i from later in the list. Entries after the chosen
  // ones keep whatever order the swaps leave.
  for (std::size_t i = 0; i < flying.size(); ++i) {
    if (list[i] == flying[i]) continue;
    for (std::size_t j = i + 1; j < list.size(); ++j) {
      if (list[j] != flying[i]) continue;
      m_items.SwapSearchItems(static_cast<unsigned>(i), static_cast<unsigned>(j));
      break;
    }
  }
}
