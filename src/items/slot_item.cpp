/*
 * Runs a panel item that is clicked on the scene and flies to a slot point, with one shared
 * settings set for each kind. The kind supplies the Lua keys, error messages, event keys, record
 * categories and click counter, so one class serves several kinds of item. ReadCommonData builds
 * the settings and the constructor checks them. OnClick starts the flight through TakeOff, and
 * Update moves the item along FlightPoint until the flight time runs out. Land then stops emission
 * and fires the finish event, and once the landing burst fades, Finish marks the item done and
 * notifies the screen.
 */
#include "items/slot_item.h"

#include "core/debug.h"
#include "items/flight.h"
#include "items/held_item.h"
#include "items/item_records.h"
#include "items/item_signals.h"
#include "items/location_services.h"
#include "lua/lua_call.h"
#include "lua/lua_resource_lookup.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"
#include "lua/user_data_lua_table_wrapper.h"

namespace {
const float kDefaultSlotSpeed = 400.0f;
}

SlotItem::SlotItem(const SlotItemKind& kind, std::shared_ptr<const SlotItemCommonData> data)
    : m_kind(kind), m_data(std::move(data)) {
  const SlotItemCommonData* d = m_data.get();
  // Panel sprites are needed only when the kind requires them; every other field is checked for
  // every kind.
  const bool ready = d && !d->particleSystem.empty() && d->flyAnimation &&
                     !d->finishMoveEvent.empty() && !d->destinations.empty() &&
                     (!kind.panelSpritesRequired || (d->foundSprite && d->notFoundSprite));
  if (!ready) throw crush_exception(kind.sourceFile, __LINE__, kind.notInitialized);
}

SlotItemCommonData SlotItem::ReadCommonData(lua_State* L, const SlotItemKind& kind) {
  const LuaStackTopGuard guard(L);
  SlotItemCommonData data;
  data.particleSystem = lua_get_string(L, "particle_system", "");
  if (data.particleSystem.empty())
    throw crush_exception(kind.sourceFile, __LINE__, kind.particleError);
  data.clickEffect = lua_get_string(L, "click_effect", "");
  data.finishMovingEffect = lua_get_string(L, "finish_moving_effect", "");

  // The key is matched as written. The table's entries 1..n become the slot points, and a missing
  // table throws.
  lua_getfield(L, -1, "destenation_position");
  if (!lua_istable(L, -1)) throw crush_exception(kind.sourceFile, __LINE__, kind.destinationError);
  // An empty table gives no destinations, which the constructor rejects.
  const int count = static_cast<int>(lua_objlen(L, -1));
  for (int i = 1; i <= count; ++i)
    data.destinations.push_back(lua_get_vector_by_index(L, i, hgeVector(0.0f, 0.0f)));
  // Pops the table so that the lookups below read fields of the outer table again.
  lua_pop(L, 1);

  data.foundSprite = lua_copy_sprite(L, "on_panel_found_spr");
  data.notFoundSprite = lua_copy_sprite(L, "on_panel_not_found_spr");
  if (const std::shared_ptr<hgeAnimation> fly = lua_get_anim(L, kind.flyAnimationKey))
    data.flyAnimation = std::make_shared<hgeAnimation>(*fly);
  if (!data.flyAnimation ||
      (kind.panelSpritesRequired && (!data.foundSprite || !data.notFoundSprite)))
    throw crush_exception(kind.sourceFile, __LINE__,
                          lua_resource_missing_text(kind.animationError));

  data.fieldOffset = lua_get_vector(L, "field_offset", hgeVector(0.0f, 0.0f));
  data.movingSpeed = lua_get_number_field(L, "moving_speed", kDefaultSlotSpeed);
  // A speed of zero or less would never arrive.
  if (!(data.movingSpeed > 0.0f)) data.movingSpeed = kDefaultSlotSpeed;
  data.finishMoveEvent = lua_get_string(L, kind.finishMoveEventKey, "");
  data.clickedEvent = lua_get_string(L, kind.clickedEventKey, "");
  return data;
}

hgeVector SlotItem::GetDestination() const {
  const int size = static_cast<int>(m_data->destinations.size());
  if (size == 0) return hgeVector(0.0f, 0.0f);
  // The index wraps both ways over the slot points: with 3 points, -1 gives 2 and 4 gives 1.
  return m_data->destinations[static_cast<std::size_t>(((m_index % size) + size) % size)];
}

void SlotItem::TakeOff(const hgeVector& start) {
  m_start = start;
  m_elapsed = 0.0f;
  // Flight time is distance divided by speed: 200 px at 400 takes 0.5 s.
  m_flightTime = (GetDestination() - start).Length() / m_data->movingSpeed;
  SetAnimation(m_data->flyAnimation.get());
  SetPosition(start.x, start.y);
  SetLayer(kFlightLayer);
  m_state = kFlying;
}

bool SlotItem::OnClick(float x, float y, int) {
  // Only an untouched item takes a click, and only while no item is held and the point hits it.
  if (m_state != kUntouched || HeldItem::IsAnyHeld() || !HitTest(x, y)) return false;
  PlayItemSound(m_data->clickEffect);
  TakeOff(hgeVector(x, y));
  const hgeVector at = GetPosition();
  m_particles = CreateItemEffect(m_data->particleSystem, at.x, at.y, true);
  if (!m_data->clickedEvent.empty()) {
    // The kind's counter goes up only when a clicked event is named and CountsClicks allows it.
    if (CountsClicks())
      UserDataLuaTableWrapper::Set(m_kind.counter,
                                   UserDataLuaTableWrapper::GetInt(m_kind.counter) + 1, 1);
    FireItemEvent(m_data->clickedEvent, GetId(), this);
  }
  if (!m_clickHandler.empty()) call_callback(m_clickHandler, "sdd", GetId(), x, y);
  // The item is recorded as found on the click, before it lands.
  SaveFound();
  return true;
}

void SlotItem::SaveFound() {
  SaveItemRecord(m_kind.foundCategory, GetId());
  ILocationServices* location = CurrentLocation();
  // The all-found record is written with an empty id and the value "true".
  if (location && AreAllFound(*location)) SaveItemRecord(m_kind.allFoundCategory, "", "true");
}

bool SlotItem::Update(float dt) {
  Entity::Update(dt);
  if (m_state == kFlying) {
    m_elapsed += dt;
    // Once the elapsed time reaches the flight time, the item lands on that update.
    if (m_elapsed < m_flightTime) {
      const hgeVector at =
          FlightPoint(m_start, GetDestination(), FlightFraction(m_elapsed, m_flightTime));
      SetPosition(at.x, at.y);
      if (m_particles.IsInitialized()) {
        m_particles.Update(dt);
        m_particles.SetPosition(at.x, at.y);
      }
    } else {
      Land();
    }
  } else if (m_state == kLanded && FadeLandingBurst(&m_particles, dt)) {
    Finish();
  }
  return false;
}

void SlotItem::Land() {
  if (m_particles.IsInitialized()) m_particles.StopEmission();
  SetNoneStrategy();
  PlayItemSound(m_data->finishMovingEffect);
  FireItemEvent(m_data->finishMoveEvent, GetId());
  m_state = kLanded;
}

void SlotItem::Finish() {
  m_state = kDone;
  NotifyItemScreen(this, m_kind.word);
}

const std::shared_ptr<hgeSprite>& SlotItem::Panel() const {
  // The found sprite shows once the item has landed or is done; before that the not-found sprite
  // shows.
  return (m_state == kLanded || m_state == kDone) ? m_data->foundSprite : m_data->notFoundSprite;
}

void SlotItem::Render() {
  if (m_particles.IsInitialized()) m_particles.Render();
  const std::shared_ptr<hgeSprite>& panel = Panel();
  if (panel) RenderPanel(panel);
  Entity::Render();
}

bool SlotItem::KeepDrawing(const HGE* engine, std::vector<hgeQuad>* quads) {
  // Only an idle item with no particles keeps its drawing.
  if (!IsIdle() || m_particles.IsInitialized() || !CanKeepOwnDrawing(engine)) return false;
  const std::shared_ptr<hgeSprite>& panel = Panel();
  if (panel && !AppendSharedQuad(engine, *panel, m_keptPanel, quads)) return false;
  ReportDrawingChanges();
  AppendOwnDrawing(quads);
  return true;
}

// Out of line: the kept quad's layout would weigh on every item's draw.
__attribute__((noinline)) void SlotItem::RenderPanel(const std::shared_ptr<hgeSprite>& panel) {
  const hgeVector slot = GetDestination();
  // The panel is drawn at the slot point, not at the item's own position.
  m_keptPanel.Render(*panel, slot.x, slot.y);
}

void SlotItem::SetState(int state) {
  m_state = state;
  // Setting kDone directly hides the item and drops its particles without notifying the screen.
  if (state == kDone) {
    SetNoneStrategy();
    m_particles.Reset();
  }
}
