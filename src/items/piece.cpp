/*
 * A collectable piece of a search item: a click starts a flight, along an optional route of points
 * read from Lua, to its owner item. The owner is told through OnPieceArrived once the piece and
 * its particle burst have come in. Update takes the piece from kClickable through kFlying, or
 * kHalted when a segment handler declines a route point, to kArrived and kDone; after the flight
 * the piece follows its owner's position. Names of particles and sounds come from the SearchItem
 * common data taken at construction, and InitCommonData hands a new set to SearchItem. Lua
 * callbacks can take over a click, receive the price effect or stop the flight at route points.
 */
#include "items/piece.h"

#include <lua.hpp>

#include <cmath>

#include "core/common.h"
#include "core/math_2d.h"
#include "core/program_services.h"
#include "hgecolor.h"
#include "items/flight.h"
#include "items/held_item.h"
#include "items/item_records.h"
#include "items/item_signals.h"
#include "items/location_services.h"
#include "items/search_item.h"
#include "lua/lua_call.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"

namespace {
// Closer than this the piece has reached its target.
const float kArrivalDistance = 2.0f;

// Calls a Lua function that answers with one int; the stack is kept.
template <class... Args>
int CallForInt(const ScriptCallback& function, const char* signature, Args&&... args) {
  // The guard restores the Lua stack top after the call. The result starts at 0.
  const LuaStackTopGuard guard(GetProgramServices().lua);
  int result = 0;
  call_callback(function, signature, std::forward<Args>(args)..., &result);
  return result;
}
}  // namespace

Piece::Piece(const std::string& id, const std::shared_ptr<SearchItem>& owner, hgeSprite* fullSprite,
             hgeSprite* cutSprite, float x, float y, float rotation, float scale, int layer)
    : m_common(SearchItem::GetCommonData()),
      m_owner(owner),
      m_rotation(rotation),
      m_scale(scale),
      m_scenePosition(x, y) {
  SetId(id);
  // The full sprite is copied, so the piece keeps its own flight picture. A null sprite leaves the
  // piece without one.
  if (fullSprite) m_fullSprite = std::make_shared<hgeSprite>(*fullSprite);
  if (cutSprite) {
    // A cut sprite is shown unrotated and unscaled while the piece waits; rotation and scale apply
    // only to the full sprite.
    SetSprite(cutSprite);
  } else {
    SetSprite(fullSprite);
    SetRotation(rotation);
    SetScale(scale);
  }
  SetPosition(x, y);
  SetLayer(layer);
}

Piece::~Piece() = default;

bool Piece::InitCommonData(const std::string& particles, const std::string& effectStart,
                           const std::string& effectFinish, const std::string& clickedEvent,
                           const hgeVector& priceOffset) {
  SearchItem::CommonData data;
  data.pieceParticles = particles;
  data.pieceEffectStart = effectStart;
  data.pieceEffectFinish = effectFinish;
  data.pieceClickedEvent = clickedEvent;
  data.priceParticlesOffset = priceOffset;
  SearchItem::PutPieceDataInForce(data);
  // The data is put in force even when a name is missing. The answer only tells whether the
  // particles and both effects were given.
  return !particles.empty() && !effectStart.empty() && !effectFinish.empty();
}

void Piece::StartBlink() {
  m_blinkTimer = kBlinkTime;
  m_blinking = true;
  NoteChange();
}

void Piece::LoadRoute(lua_State* L) {
  const LuaStackTopGuard guard(L);
  lua_getfield(L, -1, "route");
  if (!lua_istable(L, -1)) return;
  const int count = static_cast<int>(lua_objlen(L, -1));
  // Points are appended to any route already loaded. A missing route leaves the list unchanged,
  // and the guard pops the pushed field either way.
  for (int i = 1; i <= count; ++i)
    m_route.push_back(lua_get_vector_by_index(L, i, hgeVector(0.0f, 0.0f)));
}

void Piece::SetStrokeSprite(const hgeSprite* sprite) {
  m_strokeSprite = sprite ? std::make_unique<hgeSprite>(*sprite) : nullptr;
  // A new sprite may take the old one's address.
  m_keptStroke.Forget();
  // A clickable piece with a stroke is drawn anew every frame.
  NoteChange();
}

hgeVector Piece::GetTargetPoint() const {
  const std::shared_ptr<SearchItem> owner = GetOwner();
  if (!owner) return GetPosition();
  hgeVector target = owner->GetPosition();
  // Example: an owner at (100, 50) in caption mode, with a 200×40 caption and a 60×20 full sprite,
  // gives (170, 60), which centres the piece on the caption.
  if (owner->IsCaptionMode()) {
    target = target + owner->GetCaptionSize() * 0.5f;
    if (m_fullSprite)
      target = target - hgeVector(m_fullSprite->GetWidth(), m_fullSprite->GetHeight()) * 0.5f;
  }
  return target;
}

float Piece::GetPathLength() const {
  float length = 0.0f;
  hgeVector from = GetPosition();
  for (const hgeVector& point : m_route) {
    length += (point - from).Length();
    from = point;
  }
  // Sums the legs from the current position through each route point to the target. OnClick uses
  // this length to pick the flight speed.
  return length + (GetTargetPoint() - from).Length();
}

void Piece::PriceParticles(std::string* name, hgeVector* point, bool report) const {
  const std::shared_ptr<SearchItem> owner = GetOwner();
  // Without an owner, name and point are left untouched.
  if (!owner) return;
  const SearchItem::CommonData& data = *m_common;
  *name = "+" + IntToString(owner->GetPrice());
  hgeVector half(0.0f, 0.0f);
  if (hgeSprite* picture = owner->GetSprite())
    half = hgeVector(picture->GetWidth(), picture->GetHeight()) * 0.5f;
  *point = owner->GetPosition() + half + data.priceParticlesOffset;
  // With caption alignment 2, the point moves back left by half the picture width.
  if (owner->IsCaptionMode() && data.captionAlignment == 2) point->x -= half.x;
  // With report set, only the name and point are returned, for the click handler to use.
  if (!report) StartItemEffect(*name, point->x, point->y);
}

bool Piece::IsUsableItemInState(int state) const {
  ILocationServices* location = CurrentLocation();
  if (m_usableItemId.empty() || !location) return false;
  for (const std::shared_ptr<ItemEntity>& usable : location->GetUsableItems())
    if (usable && usable->GetId() == m_usableItemId && usable->GetItemState() == state) return true;
  return false;
}

bool Piece::IsUsableItemLocked() const {
  ILocationServices* location = CurrentLocation();
  if (m_usableItemId.empty() || !location) return false;
  // Any usable item with the matching id whose state is not kOpen keeps the piece shut.
  const int kOpen = 2;
  for (const std::shared_ptr<ItemEntity>& usable : location->GetUsableItems())
    if (usable && usable->GetId() == m_usableItemId && usable->GetItemState() != kOpen) return true;
  return false;
}

bool Piece::OnClick(float x, float y, int) {
  if (IsUsableItemLocked()) return false;
  if (m_state != kClickable || HeldItem::IsAnyHeld()) return false;
  // A click handler answering 1 takes the click over completely: no sound, flight or record
  // follows.
  if (!m_clickHandler.empty() &&
      CallForInt(m_clickHandler, "ssdd>i", CurrentItemScreenId(), GetId(), x, y) == 1)
    return true;

  const SearchItem::CommonData& data = *m_common;
  PlayItemSound(data.pieceEffectStart);
  const hgeVector at = GetPosition();
  m_particles = CreateItemEffect(data.pieceParticles, at.x, at.y, false);
  if (!m_route.empty()) m_routeIndex = 0;
  m_state = kFlying;
  FireItemEvent(data.pieceClickedEvent, GetId(), this);

  const std::shared_ptr<SearchItem> owner = GetOwner();
  // With a handler the price effect is not started here. The handler gets its name and point, the
  // piece's box centre and the owner's price, which is 0 without an owner.
  if (!m_handler.empty()) {
    std::string name;
    hgeVector point(0.0f, 0.0f);
    PriceParticles(&name, &point, true);
    const hgeRect box = GetBoundingBox();
    call_callback(m_handler, "ssddddi", GetId(), name, point.x, point.y,
                  (box.x1 + box.x2) * 0.5f, (box.y1 + box.y2) * 0.5f,
                  owner ? owner->GetPrice() : 0);
  } else {
    std::string name;
    hgeVector point(0.0f, 0.0f);
    PriceParticles(&name, &point, false);
  }

  // The flight starts from the piece's placed pose with the full sprite, even when a cut sprite
  // was shown.
  m_flightTimer = 0.0f;
  m_start = at;
  m_startRotation = m_rotation;
  m_startScale = m_scale;
  SetSprite(m_fullSprite.get());
  SetPosition(m_start.x, m_start.y);
  SetScale(m_startScale);
  SetRotation(m_startRotation);
  SetLayer(kFlightLayer);

  const float length = GetPathLength();
  // Example: a path of 250 px gives half kBaseSpeed, and a path of 80 px gives a quarter.
  if (length > 300.0f)
    m_speed = kBaseSpeed;
  else if (length > 200.0f)
    m_speed = kBaseSpeed / 2.0f;
  else if (length > 100.0f)
    m_speed = kBaseSpeed / 3.0f;
  else
    m_speed = kBaseSpeed / 4.0f;

  // The piece is found from the click on, whatever happens to its flight; the
  // entry is recorded once its last piece has come in.
  SaveItemRecord("founded_pieces", GetId());
  return true;
}

bool Piece::Update(float dt) {
  Entity::Update(dt);
  switch (m_state) {
    case kClickable:
      // The blink counts down. At its end the stroke goes back to opaque white, since RenderStroke
      // leaves its last alpha on the sprite.
      if (m_blinking) {
        m_blinkTimer -= dt;
        if (m_blinkTimer <= 0.0f) {
          m_blinkTimer = 0.0f;
          m_blinking = false;
          if (m_strokeSprite) m_strokeSprite->SetColor(0xFFFFFFFF);
        }
      }
      break;
    case kFlying:
      UpdateFlight(dt);
      break;
    case kArrived: {
      if (m_particles.IsInitialized()) m_particles.Update(dt);
      const std::shared_ptr<SearchItem> owner = GetOwner();
      // The arrived piece stays on its owner while the burst plays.
      if (owner) SetPosition(owner->GetPosition().x, owner->GetPosition().y);
      // A burst dropped by the location (finishing its animations) is over too.
      if (!m_particles.IsInitialized() || m_particles.GetState() == 0) {
        m_particles.Reset();
        // Setting kDone before the owner is told makes this branch run only once.
        m_state = kDone;
        if (owner) owner->OnPieceArrived(this);
      }
      break;
    }
    case kDone:
      if (const std::shared_ptr<SearchItem> owner = GetOwner())
        SetPosition(owner->GetPosition().x, owner->GetPosition().y);
      break;
    default:
      break;
  }
  return false;
}

void Piece::UpdateFlight(float dt) {
  m_flightTimer += dt;
  // Route points come first, in order. After them the target is the owner's point, read anew each
  // frame.
  const bool toRoutePoint = m_routeIndex < static_cast<int>(m_route.size());
  const hgeVector target =
      toRoutePoint ? m_route[static_cast<std::size_t>(m_routeIndex)] : GetTargetPoint();
  if ((target - GetPosition()).Length() > kArrivalDistance) {
    // Each leg runs from m_start. FlightFraction turns the distance flown so far into a fraction
    // of the leg's length.
    const float f = FlightFraction(m_speed * m_flightTimer, (target - m_start).Length());
    const hgeVector at = FlightPoint(m_start, target, f);
    SetPosition(at.x, at.y);
    const std::shared_ptr<SearchItem> owner = GetOwner();
    // On every leg, rotation and scale head from the values at the click toward the owner's
    // current pose.
    const float endRotation = owner ? owner->GetRotation() : m_startRotation;
    const float endScale = owner ? owner->GetScaleX() : m_startScale;
    const float rotation = m_startRotation + (endRotation - m_startRotation) * f;
    const float scale = m_startScale + (endScale - m_startScale) * f;
    SetRotation(rotation);
    SetScale(scale);
    if (m_particles.IsInitialized()) {
      hgeVector half(0.0f, 0.0f);
      if (m_fullSprite)
        half = hgeVector(m_fullSprite->GetWidth(), m_fullSprite->GetHeight()) * (0.5f * scale);
      // The particles follow the centre of the scaled, rotated picture.
      const hgeVector centre = at + RotatePointAround(hgeVector(0.0f, 0.0f), half, rotation);
      m_particles.SetPosition(centre.x, centre.y);
      m_particles.Update(dt);
    }
    return;
  }
  // Within kArrivalDistance of the final target the piece lands square and at scale 1. Emission
  // stops, and the burst finishes in kArrived.
  if (!toRoutePoint) {
    if (m_particles.IsInitialized()) m_particles.StopEmission();
    m_state = kArrived;
    SetScale(1.0f);
    SetRotation(0.0f);
    return;
  }
  ReachRoutePoint(target);
}

void Piece::ReachRoutePoint(const hgeVector& point) {
  // A segment handler answering anything but 1 halts the piece here. The route index still moves
  // on, and the next leg starts from this point.
  if (!m_segmentHandler.empty() &&
      CallForInt(m_segmentHandler, "ssi>i", CurrentItemScreenId(), GetId(), m_routeIndex) != 1)
    m_state = kHalted;
  m_start = point;
  m_flightTimer = 0.0f;
  ++m_routeIndex;
}

bool Piece::IsHovered() {
  // Hovering needs a current location and no dialog on this screen.
  if (IsDialogOnCurrentScreen() || !CurrentLocation()) return false;
  float x = 0.0f, y = 0.0f;
  m_engine->Input_GetMousePos(&x, &y);
  if (!HitTest(x, y)) return false;
  const int kUsableOpened = 1;
  // No hover stroke is drawn while the linked usable item is in state kUsableOpened.
  return !IsUsableItemInState(kUsableOpened);
}

void Piece::RenderStroke(float alpha) {
  const hgeVector at = GetPosition();
  // The alpha stays on the stroke sprite after drawing.
  m_strokeSprite->SetColor(hgeColorRGB(1.0f, 1.0f, 1.0f, alpha).GetHWColor());
  m_keptStroke.RenderEx(*m_strokeSprite, at.x, at.y, GetRotation(), GetScaleX(), GetScaleY());
}

bool Piece::KeepDrawing(const HGE* engine, std::vector<hgeQuad>* quads) {
  // The particles, a flight and the stroke under the mouse change every
  // frame; an idle piece draws its picture alone.
  if (!IsIdle() || m_particles.IsInitialized() || (m_state == kClickable && m_strokeSprite) ||
      !CanKeepOwnDrawing(engine))
    return false;
  // Only an idle piece with nothing moving reuses its own quads. Returning false means it did not
  // keep its drawing.
  ReportDrawingChanges();
  AppendOwnDrawing(quads);
  return true;
}

void Piece::Render() {
  if (m_particles.IsInitialized()) m_particles.Render();
  // The owner is only asked once the piece has left play.
  if (m_state <= kHalted) {
    Entity::Render();
  } else {
    const std::shared_ptr<SearchItem> owner = GetOwner();
    if (!owner || !owner->IsCaptionMode()) Entity::Render();
  }
  if (m_state != kClickable || !m_strokeSprite) return;
  if (m_blinking) {
    // The stroke alpha swings between 0 and 1, kBlinkPulses times over kBlinkTime, as the timer
    // counts down.
    RenderStroke(0.5f - 0.5f * std::cos(2.0f * kPi * kBlinkPulses * m_blinkTimer / kBlinkTime));
  } else if (IsHovered()) {
    RenderStroke(1.0f);
  }
}
