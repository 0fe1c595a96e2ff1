/*
 * Implements what door items and usable items share. ReadCommonData reads the class-wide settings
 * of a kind. LoadFromLuaTable then reads each item's table and calls the kind's hooks
 * LoadStateKeys, LoadFrontPicture and LoadOwnKeys in that order. A closed item (state 0) can be
 * hit and clicked. A click carrying the item named by interact_on_id consumes that item, asks the
 * Lua click handler and enters the kind's waiting state. While opening, UpdateOpening waits for
 * the front animation and the burst, then sets state 2 and calls OnAnimationFinished.
 */
#include "items/openable_item.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <utility>

#include "core/debug.h"
#include "core/pixel_hit_test.h"
#include "core/program_services.h"
#include "core/script_callback.h"
#include "core/string_helpers.h"
#include "entities/animation_ex.h"
#include "framework/iscreen.h"
#include "hge_engine_ref.h"
#include "items/evidence_item.h"
#include "items/held_item.h"
#include "items/interactive_item.h"
#include "items/item_records.h"
#include "items/item_signals.h"
#include "items/location_services.h"
#include "items/white_at_alpha.h"
#include "lua/lua_resource_lookup.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"
#include "managers/cursor_manager.h"

namespace {
const char* const kEmptyHandEvent = "LOC_EMPTY_USABLEITEM_CLICK";
const std::uint32_t kOpaqueWhite = 0xFFFFFFFFu;
const float kTwoPi = 6.28318530717958f;
}  // namespace

// Members initialize in declaration order. The three blink fields are declared before m_common, so
// they read data before it is moved from.
OpenableItem::OpenableItem(std::shared_ptr<const CommonData> data)
    : m_blinkDelay(data->timeBeforeNextBlink),
      m_blinkTime(data->timeForBlink),
      m_blinkFactor(data->blinkFactor),
      m_common(std::move(data)) {}

OpenableItem::~OpenableItem() = default;

// Starts from `start`, and each key the table gives replaces its value. When particles or
// time_before_next_blink are absent they fall back to "" and 5 instead of start's values. When
// time_for_blink or blink_factor are absent they keep start's values.
OpenableItem::CommonData OpenableItem::ReadCommonData(lua_State* L, bool door, CommonData start) {
  const LuaStackTopGuard guard(L);
  CommonData data = std::move(start);
  data.particles = lua_get_string(L, "particles", "");
  data.timeBeforeNextBlink = lua_get_number_field(L, "time_before_next_blink", 5.0f);
  data.timeForBlink = lua_get_number_field(L, "time_for_blink", data.timeForBlink);
  data.blinkFactor = lua_get_number_field(L, "blink_factor", data.blinkFactor);
  // The resource set's animation goes with its location; the class keeps a
  // copy, and the "hand" cursor a share of it, which outlives this location.
  if (const std::shared_ptr<hgeAnimation> gears = lua_get_anim(L, "gears_for_cursor_anim"))
    data.gears = std::make_shared<hgeAnimation>(*gears);
  // With no gears, no "hand" cursor is registered and ChangeCursor returns at once, so hovering
  // never switches cursors.
  if (data.gears) {
    if (CursorManager* cursors = GetProgramServices().cursors)
      cursors->Add(std::make_shared<Helpers::Cursor>("hand", data.gears, -1.0f));
    data.gears->Play();
  }
  data.clickedEvent =
      lua_get_string(L, door ? "door_item_clicked_event_name" : "usable_item_clicked_event_name", "");
  // Only doors get the two script handlers. For usable items both stay as they were in start.
  if (door) {
    data.isLocationComplete = std::make_shared<LuaHandler>();
    data.isLocationComplete->LoadFromLua(L, "is_location_complete", false, "door_items_common_data");
    data.fadeToLocation = std::make_shared<LuaHandler>();
    data.fadeToLocation->LoadFromLua(L, "fade_to_location", false, "door_items_common_data");
  }
  return data;
}

// For example, KindName "Door Item" with id "d1" on screen "hall" gives "door item d1 on screen
// hall".
std::string OpenableItem::TableOwner() const {
  std::string kind = KindName();
  StringToLower(kind);
  return kind + " " + GetId() + " on screen " + m_screenId;
}

// Order matters here. The screen id and the id are set first because TableOwner, used by the
// handler load, names them. State keys are read before the front picture. ShowStatePicture runs
// after every key, so it sees both the loaded state and the picture.
void OpenableItem::LoadFromLuaTable(lua_State* L, const std::string& screenId) {
  const LuaStackTopGuard guard(L);
  m_screenId = screenId;
  SetId(lua_get_string(L, "id", "no id"));
  const hgeVector position = lua_get_vector(L, "position", hgeVector(0.0f, 0.0f));
  SetPosition(position.x, position.y);
  const int layer = lua_get_int_field(L, "layer", 0);
  SetLayer(layer);

  m_interactOnId = lua_get_string(L, "interact_on_id", "");
  m_onClickHandler.LoadFromLua(L, "on_click_handler", false, TableOwner());
  LoadStateKeys(L);
  LoadFrontPicture(L, screenId);

  // Without back_anim there is no back entity. With one, it sits at the item's position, on layer
  // + 1 unless back_layer says otherwise.
  if (const std::shared_ptr<hgeAnimation> back = lua_get_anim(L, "back_anim")) {
    m_backEntity = std::make_shared<Entity>();
    m_backEntity->SetAnimation(back.get());
    m_backEntity->SetPosition(position.x, position.y);
    m_backEntity->SetLayer(lua_get_int_field(L, "back_layer", layer + 1));
  }
  m_hintOffset = lua_get_vector(L, "hint_offset", hgeVector(0.0f, 0.0f));

  std::unique_ptr<hgeSprite> highlight = lua_copy_sprite(L, "highlight");
  // A missing highlight is fatal, because OnClick and HitTest test clicks against it.
  if (!highlight)
    throw crush_exception(SourceFile(), __LINE__,
                          lua_resource_missing_text(std::string("Can't load highlight for ") +
                                                    KindName() + " with id '" + GetId() +
                                                    "' on location :" + screenId + "."));
  m_highlight = std::move(highlight);
  m_keptHover.Forget();
  m_keptBlink.Forget();
  m_highlightPos = lua_get_vector(L, "highlight_pos", hgeVector(0.0f, 0.0f));

  m_soundEffect = lua_get_string(L, "sound_effect", "");
  m_luaCallBackHandler = lua_get_string(L, "lua_call_back_handler", "");
  m_hoverParticlesName = lua_get_string(L, "hover_particles", "");
  const hgeVector hoverOffset = lua_get_vector(L, "hover_particles_offset", hgeVector(0.0f, 0.0f));
  // Created after the front picture is set, so CreateAtPicture can centre on its size. These
  // particles loop but are started only on hover, in UpdateEffects.
  if (!m_hoverParticlesName.empty())
    m_hoverParticles = CreateAtPicture(m_hoverParticlesName, hoverOffset, true);
  const std::string particles = lua_get_string(L, "particles", "");
  const hgeVector particlesOffset = lua_get_vector(L, "particles_offset", hgeVector(0.0f, 0.0f));
  if (!particles.empty()) m_particles = CreateAtPicture(particles, particlesOffset, true);
  LoadOwnKeys(L, screenId);
  // The current list is passed as the default, so it stays as it is when the key is absent.
  m_prevClickOnItems =
      lua_get_vec_of_strings(L, "prev_click_on_items", m_prevClickOnItems, LoaderName());
  ShowStatePicture();
  LoadPropertiesFromLuaTable(L);
}

void OpenableItem::LoadFrontPicture(lua_State* L, const std::string& screenId) {
  const std::shared_ptr<hgeAnimation> front = lua_get_anim(L, "front_anim");
  if (!front)
    throw crush_exception(SourceFile(), __LINE__,
                          lua_resource_missing_text("Can't load front_anim for item with id '" +
                                                    GetId() + "' on location :" + screenId +
                                                    "."));
  SetAnimation(front.get());
}

MagicParticles OpenableItem::CreateAtPicture(const std::string& name, const hgeVector& offset,
                                             bool loop) {
  // For example, an item at (100, 50) with a 40 x 20 picture and offset (0, -10) places the effect
  // at (120, 50).
  const hgeVector at = GetPosition() + GetPictureSize() * 0.5f + offset;
  return CreateItemEffect(name, at.x, at.y, loop);
}

hgeVector OpenableItem::GetPictureSize() const {
  hgeSprite* picture = Front();
  // An extended animation wins over the entity's animation, and its current sequence gives the
  // size.
  if (AnimationEx* ex = GetAnimationEx()) picture = ex->GetCurrentAnimation();
  if (!picture) return hgeVector(0.0f, 0.0f);
  return hgeVector(picture->GetWidth(), picture->GetHeight());
}

hgeAnimation* OpenableItem::Front() const { return GetAnimation(); }

void OpenableItem::PlayFront() {
  if (AnimationEx* ex = GetAnimationEx())
    ex->Play();
  else if (hgeAnimation* front = Front())
    front->Play();
}

void OpenableItem::ShowFrontFrame(bool last) {
  hgeAnimation* front = Front();
  if (!front) return;
  // Stopped, so that a looping animation stays where it is put.
  front->Stop();
  // The last frame is GetFrames() - 1, so an 8-frame animation stops on frame 7.
  front->SetFrame(last ? front->GetFrames() - 1 : 0);
}

void OpenableItem::LateMousePosition(hgeVector* mouse) {
  hgeEngineRef engine;
  // A fresh engine reference is taken on each call. It is used only when the item's own reference
  // is empty (MousePosition).
  engine->Input_GetMousePos(&mouse->x, &mouse->y);
}

bool OpenableItem::IsDialogShown(const std::string& ignored) const {
  const std::shared_ptr<IScreen> screen = CurrentItemScreen();
  return screen && screen->IsAnyDialogOnScreen(ignored);
}

bool OpenableItem::IsOnSprite(float x, float y, hgeSprite* sprite, const hgeVector& offset) const {
  if (!sprite) return false;
  const hgeVector at = GetPosition() + offset;
  return TestPointOnSprite(x, y, sprite, &at, 1.0f, 0.0f);
}

// Stores sprite, texture, mouse and position with the result, so IsMouseOnSprite can reuse the hit
// until one of them changes. Storing the texture means a sprite whose texture was swapped gets
// tested again.
bool OpenableItem::ProbeMouse(const hgeVector& mouse, hgeSprite* sprite, const hgeVector& at) {
  HoverProbe& probe = m_hoverProbe;
  probe.valid = true;
  probe.sprite = sprite;
  probe.texture = sprite->GetTexture();
  probe.mouse = mouse;
  probe.at = at;
  probe.hit = TestPointOnSprite(mouse.x, mouse.y, sprite, &at, 1.0f, 0.0f);
  return probe.hit;
}

float OpenableItem::GetBlinkAlpha() const {
  const float period = Common().timeForBlink;
  // A zero, negative or NaN period fails the comparison, which gives alpha 0.
  if (!(period > 0.0f)) return 0.0f;
  // A raised cosine between 0 and 1. With blinkFactor 2, period 1 and m_blinkTime counting down
  // from 1, the alpha runs 0 at 1, 1 at 0.75, 0 at 0.5, 1 at 0.25 and 0 at 0. That makes two
  // pulses per blink.
  return 0.5f - 0.5f * std::cos(kTwoPi * m_blinkFactor * m_blinkTime / period);
}

// Two phases. While not blinking, the delay counts down; at zero a blink of timeForBlink starts
// and the delay is rearmed. While blinking, the blink time counts down.
void OpenableItem::UpdateBlink(float dt, hgeSprite* second) {
  if (!m_blinking) {
    m_blinkDelay -= dt;
    if (m_blinkDelay <= 0.0f) {
      const CommonData& data = Common();
      m_blinkTime = data.timeForBlink;
      m_blinkDelay = data.timeBeforeNextBlink;
      m_blinking = true;
    }
    // The update that starts a blink does not subtract from its time, so the blink runs its full
    // length from the next update.
    return;
  }
  m_blinkTime -= dt;
  if (m_blinkTime <= 0.0f) {
    m_blinkTime = 0.0f;
    m_blinkDelay = Common().timeBeforeNextBlink;
    m_blinking = false;
    // DrawBlink leaves a fractional alpha on the sprites, so they are set to opaque white when the
    // blink ends.
    if (m_highlight) m_highlight->SetColor(kOpaqueWhite);
    if (second) second->SetColor(kOpaqueWhite);
  }
}

void OpenableItem::DrawBlink(hgeSprite& sprite, const hgeVector& offset) {
  // The colour stays set on the sprite until UpdateBlink restores it at the end of the blink.
  sprite.SetColor(WhiteAtAlpha(GetBlinkAlpha()));
  const hgeVector at = GetPosition() + offset;
  m_keptBlink.Render(sprite, at.x, at.y);
}

void OpenableItem::DrawHover(hgeSprite& sprite, const hgeVector& offset) {
  const hgeVector at = GetPosition() + offset;
  m_keptHover.Render(sprite, at.x, at.y);
  if (m_hoverParticles.IsInitialized()) m_hoverParticles.Render();
}

void OpenableItem::SelectCursor(const char* name) {
  if (CursorManager* cursors = GetProgramServices().cursors) cursors->Select(name);
}

void OpenableItem::ChangeCursor(bool defaultOnlyWhenEmpty) {
  if (!Common().gears) return;
  // Entering selects "hand" only when nothing is held. When defaultOnlyWhenEmpty is set, leaving
  // selects "default" only when nothing is held either.
  if (m_hovered && !m_wasHovered && HeldItem::Id().empty()) SelectCursor("hand");
  if (!m_hovered && m_wasHovered && (!defaultOnlyWhenEmpty || HeldItem::Id().empty()))
    SelectCursor("default");
}

void OpenableItem::UpdateEffects(float dt) {
  if (m_hoverParticles.IsInitialized()) {
    // Hover particles follow the hover edges: they start on entering and stop on leaving.
    if (m_hovered && !m_wasHovered) m_hoverParticles.Start(true);
    if (!m_hovered && m_wasHovered) m_hoverParticles.Stop();
    m_hoverParticles.Update(dt);
  }
  if (m_particles.IsInitialized()) m_particles.Update(dt);
  if (hgeAnimation* gears = Common().gears.get()) gears->Update(dt);
}

bool OpenableItem::IsFrontPlaying() const {
  if (AnimationEx* ex = GetAnimationEx()) return ex->IsPlaying();
  return Front() && Front()->IsPlaying();
}

bool OpenableItem::IsOpenBurstOver() {
  if (!m_openParticles.IsInitialized()) return true;
  // Emission is stopped on every call, so the burst dies out. A state of 0 counts as over.
  m_openParticles.StopEmission();
  return m_openParticles.GetState() == 0;
}

bool OpenableItem::UpdateOpening(float dt) {
  Entity::Update(dt);
  if (m_openParticles.IsInitialized()) m_openParticles.Update(dt);
  if (m_backEntity) m_backEntity->Update(dt);
  // The opening is over only once the front animation has stopped and the burst is gone. Until
  // then this returns false and the state stays unchanged.
  if (IsFrontPlaying() || !IsOpenBurstOver()) return false;
  // State 2 is set before OnAnimationFinished, so the event and the script see the item already
  // open.
  m_state = 2;
  OnAnimationFinished();
  return true;
}

bool OpenableItem::HitTest(float x, float y) {
  // Only a closed item (state 0) can be hit. The highlight is tried first, then, under the
  // animation strategy, the front animation with the entity's scale and rotation.
  if (m_state != 0) return false;
  if (IsOnSprite(x, y, m_highlight.get(), m_highlightPos)) return true;
  if (GetStrategyType() != kAnimation) return false;
  const hgeVector at = GetPosition();
  return TestPointOnAnimation(x, y, Front(), &at, GetScaleX(), GetRotation());
}

void OpenableItem::PlayBadClick() {
  PlayItemSound(InteractiveItem::GetCommonData()->badClickEffect);
}

void OpenableItem::ConsumeLinkedItem() {
  // Interactive items are searched before evidence items. If neither has that id, nothing is
  // recorded, but the hand is still emptied.
  if (!m_interactOnId.empty()) {
    // Recorded with the use: a game that ends before this item is recorded
    // open brings back open this item, not another that takes the same entry.
    if (const std::shared_ptr<InteractiveItem> item = InteractiveItem::FindById(m_interactOnId)) {
      SaveKeyUse(m_interactOnId, m_screenId, GetId());
      item->PlayGoodClickEffect();
      item->SetState(InteractiveItem::kDeleted);
    } else if (const std::shared_ptr<EvidenceItem> evidence =
                   EvidenceItem::FindById(m_interactOnId)) {
      SaveKeyUse(m_interactOnId, m_screenId, GetId());
      evidence->SetState(EvidenceItem::kDeleted);
    }
  }
  HeldItem::Clear();
}

// Decides in this order: the kind's PreClick, then the closed state and a highlight hit, then
// hidden items being listed, and finally the held item. Only the right held item returns true.
bool OpenableItem::OnClick(float x, float y, int) {
  bool decided = false;
  if (PreClick(x, y, &decided)) return decided;
  if (m_state != 0 || !IsOnSprite(x, y, m_highlight.get(), m_highlightPos)) return false;
  if (!AreHiddenItemsListed()) return false;

  const std::string held = HeldItem::Id();
  if (held == m_interactOnId) {
    // Even the right item is refused while an item named in prev_click_on_items is still closed.
    if (HasPendingPrevClicks()) {
      PlayBadClick();
      return false;
    }
    PlayItemSound(OpeningSound());
    if (!Common().particles.empty())
      m_openParticles = CreateAtPicture(Common().particles, hgeVector(0.0f, 0.0f), false);
    ConsumeLinkedItem();
    int result = -1;
    bool called = false;
    {
      const LuaStackTopGuard guard(GetProgramServices().lua);
      // The handler receives the item id and the current screen id and may return an integer in
      // result.
      called = m_onClickHandler.Call("ss>i", GetId(), CurrentItemScreenId(), &result);
    }
    m_state = WaitingState();
    SelectCursor("default");
    // A called handler that returns 1 leaves the item waiting for the script to call Open. Any
    // other result, or no handler, opens the item now.
    if (!called || result != 1) Open();
    return true;
  }
  // A wrong item is refused with the bad click. With a prerequisite pending the cursor goes back
  // to default; otherwise the item counts as hovered and shows "hand".
  if (!held.empty()) {
    if (HasPendingPrevClicks()) {
      SelectCursor("default");
    } else {
      m_hovered = true;
      SelectCursor("hand");
    }
    PlayBadClick();
    return false;
  }
  // An empty-hand click fires the empty-hand event with the item id, unless the kind ignores such
  // clicks.
  if (EmptyHandClickIgnored()) return false;
  FireItemEvent(kEmptyHandEvent, GetId());
  PlayBadClick();
  return false;
}

void OpenableItem::OnAnimationFinished() {
  // The item's own pointer rides along as the event's param.
  FireItemEvent(FinishEvent(), "", this);
  if (m_luaCallBackHandler.empty()) return;
  lua_State* L = GetProgramServices().lua;
  const LuaStackTopGuard guard(L);
  lua_getglobal(L, m_luaCallBackHandler.c_str());
  // A missing function is an error that names the table field the name came from.
  if (!lua_isfunction(L, -1))
    throw crush_exception(SourceFile(), __LINE__,
                          "can't find global function by name:" + m_luaCallBackHandler +
                              GivenNote(TableFieldOrigin("lua_call_back_handler", TableOwner())));
  lua_pushstring(L, GetId().c_str());
  // Protected: a script error must come back as our own exception, not
  // unwind through Lua's frames.
  if (lua_pcall(L, 1, 0, 0) != 0) {
    // After a failed lua_pcall the error message is on top of the stack. A non-string message is
    // reported as "unknown".
    const char* cause = lua_tostring(L, -1);
    throw crush_exception(SourceFile(), __LINE__,
                          "error in call lua function: " + m_luaCallBackHandler +
                              " cause: " + (cause ? cause : "unknown"));
  }
}
