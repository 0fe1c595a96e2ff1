/*
 * Keeps the list entry that collects pieces, together with its class-wide settings. One
 * ClassSettings object holds those settings, and the piece half and the item half are put in force
 * separately, so each load keeps the other half. Each entry copies the settings in force when it
 * is built, and OnPieceArrived counts the pieces that come in until the last one completes the
 * entry. Update steps busy pieces while the entry is waiting or in play, and in caption mode it
 * waits for the strike-out burst before the entry is gone. UpdateShiftTimer is the other way for
 * an entry to reach gone.
 */
#include "items/search_item.h"

#include <utility>

#include "core/common.h"
#include "core/debug.h"
#include "core/list_walk.h"
#include "items/class_settings.h"
#include "items/item_records.h"
#include "items/item_signals.h"
#include "items/piece.h"
#include "lua/lua_resource_lookup.h"
#include "lua/lua_table_readers.h"

namespace {
const char* const kSearchItemFile = "src\\items\\search_item";

// A function-local static: it is built on first use, and all entries and pieces share this one
// instance.
ClassSettings<SearchItem::CommonData>& SearchItemSettings() {
  static ClassSettings<SearchItem::CommonData> settings;
  return settings;
}

// The piece part of `from` over `to`.
void CopySearchPieceData(const SearchItem::CommonData& from, SearchItem::CommonData* to) {
  // Only these five piece fields are copied; every other field of `to` keeps its value.
  to->pieceParticles = from.pieceParticles;
  to->pieceEffectStart = from.pieceEffectStart;
  to->pieceEffectFinish = from.pieceEffectFinish;
  to->pieceClickedEvent = from.pieceClickedEvent;
  to->priceParticlesOffset = from.priceParticlesOffset;
}
}  // namespace

SearchItem::SearchItem(const std::string& id, hgeSprite* sprite)
    : m_common(GetCommonData()), m_shiftTimer(m_common->timeToShift) {
  SetId(id);
  SetSprite(sprite);
}

SearchItem::~SearchItem() = default;

std::shared_ptr<const SearchItem::CommonData> SearchItem::GetCommonData() {
  return SearchItemSettings().InForce();
}

void SearchItem::PutPieceDataInForce(const CommonData& pieces) {
  // Starts from the set in force and overwrites only its piece part, so the item part stays as it
  // was last loaded.
  CommonData data = *GetCommonData();
  CopySearchPieceData(pieces, &data);
  SearchItemSettings().PutInForce(std::move(data));
}

void SearchItem::ResetCommonData() { SearchItemSettings().Reset(); }

bool SearchItem::InitCommonData(const CommonData& items) {
  CommonData data = items;
  // The reverse of PutPieceDataInForce: the given item fields are kept and the piece part is taken
  // from the settings in force.
  CopySearchPieceData(*GetCommonData(), &data);
  // Only the item particles name is checked, and the data goes in force even when this returns
  // false.
  const bool complete = !data.particles.empty();
  SearchItemSettings().PutInForce(std::move(data));
  return complete;
}

void SearchItem::LoadCommonData(lua_State* L) {
  // Pieces go first because InitCommonData below copies the piece part in force; in the other
  // order the previous piece settings would be written back.
  if (!Piece::InitCommonData(
          lua_get_string(L, "peace_particles", ""), lua_get_string(L, "peace_effect_start", ""),
          lua_get_string(L, "peace_effect_finish", ""),
          lua_get_string(L, "peace_clicked_event_name", ""),
          lua_get_vector(L, "peace_price_particles_offset", hgeVector(0.0f, 20.0f))))
    throw crush_exception(kSearchItemFile, __LINE__, "can't init piece item common data.");

  // Keys missing from the table fall back to the program start values, not to the previous
  // location's values.
  const CommonData& start = SearchItemSettings().Start();
  const std::string prefix = "search_item_on_screen_position_caption_mode_";
  // For example, key("vertical_step") gives
  // "search_item_on_screen_position_caption_mode_vertical_step". The key strings must match the
  // script table exactly as they are written.
  auto key = [&prefix](const char* rest) { return prefix + rest; };
  auto sprite = [L](const char* name) {
    // The copy is wrapped in a shared_ptr so that entries, and a plate whose quad is kept, can
    // hold it past the next load.
    return std::shared_ptr<hgeSprite>(lua_copy_sprite(L, name));
  };
  CommonData items;
  items.particles = lua_get_string(L, "search_item_particles", "");
  items.backSprite = sprite("search_item_back_sprite");
  items.backSpriteInteractive = sprite("search_item_back_sprite_interactive");
  items.backSpriteEvidence = sprite("search_item_back_sprite_evidence");
  items.backSpriteStory = sprite("search_item_back_sprite_story_item");
  items.timeToShift = lua_get_number_field(L, "search_item_time_to_shift", 0.5f);
  items.onScreenPosition = lua_get_rect_xywh(L, "search_item_on_screen_position",
                                             hgeRect(225.0f, 655.0f, 570.0f, 95.0f));
  items.textOffset =
      lua_get_vector(L, "search_item_on_screen_position_text_offset", hgeVector(0.0f, 10.0f));
  items.imageModeTextOffset = lua_get_vector(
      L, "search_item_on_screen_position_image_mode_text_offset", hgeVector(0.0f, 0.0f));
  items.captionAlignment = lua_get_int_field(L, key("aligment").c_str(), 0);
  items.horizontalStep =
      lua_get_number_field(L, key("horizontal_step").c_str(), start.horizontalStep);
  items.verticalStep = lua_get_number_field(L, key("vertical_step").c_str(), start.verticalStep);
  items.freeSpace = lua_get_vector(L, "search_item_free_space", hgeVector(0.0f, 0.0f));
  items.renderCount = lua_get_int_field(L, "search_item_render_count", 6);
  items.captionFont = lua_get_font(L, "caption_font", true);
  items.captionFoundFont = lua_get_font(L, "caption_found_font", true);
  items.strikeParticles = lua_get_string(L, key("strike_particles").c_str(), "");
  items.strikeLineSprite = sprite(key("strike_sprite_line").c_str());
  items.strikeLineWidth =
      lua_get_number_field(L, key("strike_sprite_line_width").c_str(), start.strikeLineWidth);
  items.strikeLineMargin =
      lua_get_number_field(L, key("strike_sprite_line_margin").c_str(), start.strikeLineMargin);
  items.strikeParticleAlignment = lua_get_int_field(L, key("strike_particle_aligment").c_str(),
                                                    start.strikeParticleAlignment);
  // An absent callback must not leave the previous location's in place.
  items.onFoundCallback = std::make_shared<LuaHandler>();
  items.onFoundCallback->LoadFromLua(L, "search_item_on_found_callback", false,
                                     "search_items_common_data");
  if (!InitCommonData(items))
    throw crush_exception(kSearchItemFile, __LINE__, "can't init search item common data.");
}

hgeFont* SearchItem::CaptionFont() const {
  // A null caption font falls back to the debug font, both here and in FoundFont.
  return m_common->captionFont ? m_common->captionFont.get() : GetLuaDebugFont().get();
}

hgeFont* SearchItem::FoundFont() const {
  return m_common->captionFoundFont ? m_common->captionFoundFont.get() : GetLuaDebugFont().get();
}

void SearchItem::AddPiece(const std::shared_ptr<Piece>& piece) {
  // A null piece is ignored, so it does not count toward GetPieceCount or toward completion.
  if (!piece) return;
  m_pieces.push_back(piece);
  NoteChange();
}

std::shared_ptr<Piece> SearchItem::RemovePiece(const Piece* piece) {
  for (auto it = m_pieces.begin(); it != m_pieces.end(); ++it) {
    if (it->get() == piece) {
      // The piece is moved out before the erase, so the returned pointer keeps it alive after the
      // vector drops it.
      std::shared_ptr<Piece> removed = std::move(*it);
      m_pieces.erase(it);
      // The entry completes when the pieces it still has have all come in.
      if (removed->GetItemState() == Piece::kDone && m_arrivedCount > 0) --m_arrivedCount;
      NoteChange();
      return removed;
    }
  }
  return nullptr;
}

int SearchItem::GetPiecesInPlay() const {
  int count = 0;
  for (const std::shared_ptr<Piece>& piece : m_pieces) {
    const int state = piece->GetItemState();
    // Pieces that are waiting, halted, arrived or done do not count.
    if (state == Piece::kClickable || state == Piece::kFlying) ++count;
  }
  return count;
}

void SearchItem::ResetPieces() {
  for (const std::shared_ptr<Piece>& piece : m_pieces) piece->Reset();
  m_state = kInPlay;
}

void SearchItem::SetState(int state) {
  m_state = state;
  // Only kWaiting cascades to the pieces; any other state leaves them as they are.
  if (state == kWaiting)
    for (const std::shared_ptr<Piece>& piece : m_pieces) piece->SetItemState(Piece::kWaiting);
}

std::string SearchItem::GetCaption() const {
  // For example, name "Key" with three pieces in play gives "Key x3"; with one piece in play it
  // gives just "Key".
  std::string caption = m_name.empty() ? GetId() : m_name;
  const int inPlay = GetPiecesInPlay();
  if (inPlay > 1) caption += " x" + IntToString(inPlay);
  return caption;
}

hgeVector SearchItem::GetCaptionSize() const {
  hgeFont* font = CaptionFont();
  // With no caption font and no debug font, the size is zero.
  if (!font) return hgeVector(0.0f, 0.0f);
  const std::string caption = GetCaption();
  return hgeVector(font->GetStringWidth(caption.c_str()), font->GetStringHeight(caption.c_str()));
}

bool SearchItem::Update(float dt) {
  // Pieces are stepped only while the entry is waiting or in play; this branch never reports the
  // entry as finished.
  if (m_state == kWaiting || m_state == kInPlay) {
    // Backwards: a piece that lands may end the entry, and reach a script
    // that drops pieces.
    WalkBackwards(m_pieces, [dt](const std::shared_ptr<Piece>& piece) {
      // Idle pieces are skipped because their Update would do nothing.
      if (!piece->IsIdle()) piece->Update(dt);
    });
    return false;
  }
  // The burst exists only after StrikeOut(true), which OnPieceArrived calls in caption mode.
  if (m_state == kComplete && IsCaptionMode() && m_strikeParticles.IsInitialized()) {
    m_strikeParticles.Update(dt);
    // Once the burst's state reads 0, the entry is reset, becomes gone and notifies the screen,
    // and Update returns true on this one frame.
    if (m_strikeParticles.GetState() == 0) {
      m_strikeParticles.Reset();
      m_state = kGone;
      NotifyFound();
      return true;
    }
  }
  return false;
}

float SearchItem::UpdateShiftTimer(float negativeDt) {
  // Once the entry is gone nothing changes, so Gone and its notices fire only once. Example: 0.5
  // with steps of -0.2 gives 0.3, then 0.1, then -0.1, and the entry is gone on the third call.
  if (m_state != kGone) {
    if (m_shiftTimer > 0.0f) m_shiftTimer += negativeDt;
    if (m_shiftTimer <= 0.0f) Gone();
  }
  return m_shiftTimer;
}

void SearchItem::Gone() {
  // A running strike burst is stopped, because Update's burst check no longer runs once the entry
  // is gone.
  if (m_strikeParticles.IsInitialized()) m_strikeParticles.Stop();
  m_state = kGone;
  NotifyFound();
}

void SearchItem::NotifyFound() {
  NotifyItemScreen(this, "search_item");
  // The location runs its "is anything left" test on the command word.
  NotifyItemScreen(this, "", "check_if_user_can_click_any_item");
}

// The record is kept under the entry's id, in the category string exactly as written.
void SearchItem::SaveFound() { SaveItemRecord("founded_search_items", GetId()); }

void SearchItem::HidePieces() {
  // Applied to every piece, whatever its state.
  for (const std::shared_ptr<Piece>& piece : m_pieces) piece->SetNoneStrategy();
}

void SearchItem::OnPieceArrived(Piece* piece) {
  ++m_arrivedCount;
  // The kComplete check stops a second completion. Example with two pieces: the first arrival
  // gives a count of 1 and records that piece under "founded_pieces"; the second gives 2 == 2 and
  // completes the entry, with no record for that last piece.
  if (m_arrivedCount == GetPieceCount() && m_state != kComplete) {
    HidePieces();
    m_state = kComplete;
    // Only a whole entry counts as found on the next visit.
    SaveFound();
    // Caption mode with no strike particles named leaves the entry at kComplete with no burst, so
    // Update never moves it on; only UpdateShiftTimer can then make it gone.
    if (IsCaptionMode() && !m_common->strikeParticles.empty()) StrikeOut(true);
    if (!m_interactiveLink.empty()) NotifyItemScreen(this, m_interactiveLink);
    if (!m_evidenceLink.empty()) NotifyItemScreen(this, m_evidenceLink);
    // Held in a local so the handler stays alive through the call, even if the settings in force
    // are replaced during it.
    const std::shared_ptr<LuaHandler> callback = m_common->onFoundCallback;
    if (callback) {
      const hgeVector at = GetPosition();
      // Passes the id, the entry's x and y, and its price, in that order, matching "sddi".
      callback->Call("sddi", GetId(), at.x, at.y, m_price);
    }
  } else if (piece) {
    SaveItemRecord("founded_pieces", piece->GetId());
  }
}

void SearchItem::StrikeOut(bool withParticles) {
  const CommonData& data = *m_common;
  hgeFont* font = FoundFont();
  const std::string caption = GetCaption();
  const float margin = data.strikeLineMargin;
  // Text width plus both margins: 100 px of text with a margin of 5 gives 110.
  const float w = (font ? font->GetStringWidth(caption.c_str()) : 0.0f) + 2.0f * margin;
  const float h = font ? font->GetStringHeight(caption.c_str()) : 0.0f;
  const hgeVector at = GetPosition();
  if (withParticles) {
    float x = at.x;
    // Strike particle alignment: with w 110 at x 300, 0 gives 245, 2 gives 295, and any other
    // value keeps 300. Caption alignment below uses its own mapping: 2 centres and 0 offsets by
    // the margin.
    if (data.strikeParticleAlignment == 0)
      x = at.x - w / 2.0f;
    else if (data.strikeParticleAlignment == 2)
      x = at.x - margin;
    m_strikeParticles = CreateItemEffect(data.strikeParticles, x, at.y + h / 2.0f, false);
    NoteChange();
  }
  // Without a line sprite, only the burst (if one was started) marks the caption.
  if (!data.strikeLineSprite) return;
  float x = at.x;
  if (data.captionAlignment == 2)
    x = at.x - w / 2.0f;
  else if (data.captionAlignment == 0)
    x = at.x - margin;
  // Centres the line on the text: a height of 20 and a line width of 5 put it at y + 7.5.
  const float y = at.y + (h - data.strikeLineWidth) / 2.0f;
  hgeSprite* line = data.strikeLineSprite.get();
  m_strikeLine.SetSprite(line);
  m_strikeLine.SetPosition(x + m_nameOffset.x, y + m_nameOffset.y);
  // A zero-sized sprite would make the scale divide by zero, so 1 is used instead.
  const float lineW = line->GetWidth() > 0.0f ? line->GetWidth() : 1.0f;
  const float lineH = line->GetHeight() > 0.0f ? line->GetHeight() : 1.0f;
  // Stretches the sprite to w by strikeLineWidth: a 10 px wide sprite and w 110 give an x scale of
  // 11.
  m_strikeLine.SetScale(w / lineW, data.strikeLineWidth / lineH);
}

void SearchItem::SetPosition(float x, float y) {
  Entity::SetPosition(x, y);
  // The line has a sprite only after StrikeOut, so only struck entries are laid out again, and
  // moving one starts no new burst.
  if (m_strikeLine.GetSprite()) StrikeOut(false);
}

const std::shared_ptr<hgeSprite>& SearchItem::ChoosePlate() const {
  const CommonData& data = *m_common;
  // The class-wide plates first: most locations have none of the special ones.
  if (data.backSpriteInteractive && !m_interactiveLink.empty()) return data.backSpriteInteractive;
  if (data.backSpriteEvidence && !m_evidenceLink.empty()) return data.backSpriteEvidence;
  // The story plate is used when the first piece has the same id as the entry.
  if (data.backSpriteStory && !m_pieces.empty() && m_pieces.front()->GetId() == GetId())
    return data.backSpriteStory;
  return data.backSprite;
}

void SearchItem::Render() {
  if (IsCaptionMode()) {
    RenderCaptionMode();
    return;
  }
  // Every entry is drawn twice a frame: the image mode's draw takes no call
  // of its own.
  if (m_state != kInPlay) return;
  if (m_common->HasPlates()) RenderPlate(GetPosition());
  Entity::Render();
  // Most entries have a single piece: no count, no piece or font to look at.
  if (m_pieces.size() > 1) RenderPieceCount(GetPosition());
}

bool SearchItem::KeepDrawing(const HGE* engine, std::vector<hgeQuad>* quads) {
  // Caption mode is never kept; Render draws its text every frame.
  if (IsCaptionMode()) return false;
  // Out of play, an entry in image mode draws nothing.
  if (m_state != kInPlay) {
    // Returns true with no quads, so the entry counts as kept while it draws nothing.
    ReportDrawingChanges();
    return true;
  }
  // The piece count is text.
  if (m_pieces.size() > 1 || !CanKeepOwnDrawing(engine)) return false;
  if (m_common->HasPlates()) {
    const std::shared_ptr<hgeSprite>& plate = ChoosePlate();
    // If the plate's shared quad cannot be appended, the entry falls back to Render.
    if (plate && !AppendSharedQuad(engine, *plate, m_keptPlate, quads)) return false;
  }
  ReportDrawingChanges();
  AppendOwnDrawing(quads);
  return true;
}

// Out of line: the kept quad's layout would weigh on every entry's draw.
__attribute__((noinline)) void SearchItem::RenderPlate(const hgeVector& at) {
  const std::shared_ptr<hgeSprite>& plate = ChoosePlate();
  if (!plate) return;
  // Held while its quad is kept: the class-wide plates are replaced by every
  // load, and a new one must not take the kept one's address.
  if (m_plate != plate) m_plate = plate;
  m_keptPlate.Render(*plate, at.x, at.y);
}

void SearchItem::RenderPieceCount(const hgeVector& at) const {
  const int inPlay = GetPiecesInPlay();
  // Checked again because having more than one piece does not mean more than one is in play: three
  // pieces with one in play draw no count.
  if (inPlay <= 1) return;
  hgeFont* font = CaptionFont();
  if (!font) return;
  const hgeVector text = at + m_common->imageModeTextOffset;
  font->Render(text.x, text.y, HGETEXT_LEFT, ("x" + IntToString(inPlay)).c_str());
}

void SearchItem::RenderCaptionMode() {
  const bool found = m_state == kComplete || m_state == kGone;
  // Found entries use the found font; otherwise a custom font takes the place of the caption font.
  hgeFont* font = found ? FoundFont() : (m_customFont ? m_customFont.get() : CaptionFont());
  const std::string caption = GetCaption();
  const hgeVector at = GetPosition() + m_nameOffset;
  if (font) font->Render(at.x, at.y, m_common->captionAlignment, caption.c_str());
  if (!found) return;
  if (m_strikeLine.GetSprite()) {
    m_strikeLine.Render();
    // A caption with several lines gets the line drawn again one font line lower (height times
    // scale). The line is then put back so its stored position stays for the next frame.
    if (caption.find('\n') != std::string::npos && font) {
      const hgeVector line = m_strikeLine.GetPosition();
      m_strikeLine.SetPosition(line.x, line.y + font->GetHeight() * font->GetScale());
      m_strikeLine.Render();
      m_strikeLine.SetPosition(line.x, line.y);
    }
  }
  if (m_strikeParticles.IsInitialized()) m_strikeParticles.Render();
}
