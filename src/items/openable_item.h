// What door items and usable items share: a picture on a location that
// highlights under the mouse, blinks now and then, may need an inventory item
// carried on the cursor (or an empty hand), refuses a wrong one, waits for
// the items it depends on, plays its opening animation and announces the end.
// The two kinds differ in their states, cursor rules and what follows the
// opening (DoorItem, UsableItem).
#pragma once

#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "hge_engine_ref.h"
#include "hgeanim.h"
#include "hgesprite.h"
#include "hgevector.h"
#include "kept_quad.h"
#include "items/item.h"
#include "lua/lua_function.h"
#include "particles/magic/magic_particles.h"

class OpenableItem : public ItemEntity {
 public:
  // Class-wide settings of one kind.
  struct CommonData {
    std::string particles;
    float timeBeforeNextBlink = 5.0f;
    float timeForBlink = 1.0f;
    float blinkFactor = 2.0f;
    // The class's own copy of its location's, behind the "hand" cursor.
    std::shared_ptr<hgeAnimation> gears;
    std::string clickedEvent;
    // Doors only.
    std::shared_ptr<LuaHandler> isLocationComplete;
    std::shared_ptr<LuaHandler> fadeToLocation;
  };

  ~OpenableItem() override;

  // Fills the item from the table on top of the stack (kept).
  void LoadFromLuaTable(lua_State* L, const std::string& screenId);

  // The state change with its side effects.
  virtual void SetState(int state) = 0;
  // Opens an item that waits for the script.
  virtual void Open() = 0;
  // True while an item named in prev_click_on_items is not open yet.
  virtual bool HasPendingPrevClicks() = 0;
  // Announces the end of the opening animation and calls the item's script
  // function.
  void OnAnimationFinished();
  // The panel item named by interact_on_id is used up; the hand is emptied.
  void ConsumeLinkedItem();

  // Only the flag: a blink whose time has run out ends at the next update.
  void SetBlink(bool blinking) { m_blinking = blinking; }
  bool IsBlinking() const { return m_blinking; }
  float GetBlinkDelay() const { return m_blinkDelay; }
  void SetBlinkDelay(float seconds) { m_blinkDelay = seconds; }
  float GetBlinkTime() const { return m_blinkTime; }
  float GetBlinkFactor() const { return m_blinkFactor; }
  void SetBlinkFactor(float factor) { m_blinkFactor = factor; }
  // The highlight's alpha at this point of the running blink.
  float GetBlinkAlpha() const;
  float GetTimeForBlink() const { return Common().timeForBlink; }
  // The kind's class-wide settings the item was built with. Read every
  // frame: no call.
  const CommonData& Common() const { return *m_common; }

  const std::string& GetLinkedId() const override { return m_interactOnId; }
  const hgeVector& GetHintOffset() const { return m_hintOffset; }
  hgeSprite* GetHighlight() const { return m_highlight.get(); }
  const hgeVector& GetHighlightPos() const { return m_highlightPos; }
  Entity* GetBackEntity() const { return m_backEntity.get(); }
  const std::shared_ptr<Entity>& GetBackEntityPtr() const { return m_backEntity; }
  const std::vector<std::string>& GetPrevClickOnItems() const { return m_prevClickOnItems; }
  const std::string& GetIgnoreDialog() const { return m_ignoreDialog; }
  bool IsHovered() const { return m_hovered; }
  const MagicParticles& GetOpenParticles() const { return m_openParticles; }
  const MagicParticles& GetHoverParticles() const { return m_hoverParticles; }
  const MagicParticles& GetAmbientParticles() const { return m_particles; }
  // The size of the front picture (an extended animation: of its current
  // sequence); (0, 0) without one.
  hgeVector GetPictureSize() const;

  bool HitTest(float x, float y) override;
  bool OnClick(float x, float y, int key) override;

 protected:
  // The blink starts from the kind's class-wide values.
  explicit OpenableItem(std::shared_ptr<const CommonData> data);

  // Reads the keys both kinds have over `start`, the kind's program start
  // values: a key the table leaves out takes its start value.
  static CommonData ReadCommonData(lua_State* L, bool door, CommonData start);
  // "Door Item" or "Usable Item", as the load errors name the kind.
  virtual const char* KindName() const = 0;
  // The item as the origin of a name its table gave names it: "door item
  // <id> on screen <location id>".
  std::string TableOwner() const;
  // The source file the kind's errors name, and the loader that names itself
  // in the errors of its string lists.
  virtual const char* SourceFile() const = 0;
  virtual const char* LoaderName() const = 0;
  // The event that announces the end of the opening.
  virtual const char* FinishEvent() const = 0;
  // The state an item waits in for the script after the right click.
  virtual int WaitingState() const = 0;
  // Door or usable specific keys: those read before the front picture, and
  // those read after the particles.
  virtual void LoadStateKeys(lua_State* L) = 0;
  virtual void LoadFrontPicture(lua_State* L, const std::string& screenId);
  virtual void LoadOwnKeys(lua_State* L, const std::string& screenId) = 0;
  virtual const char* OpeningSound() const { return m_soundEffect.c_str(); }
  // The item-specific part of a click before the common rules; true with
  // `result` set when it decided.
  virtual bool PreClick(float x, float y, bool* result) = 0;
  // The usable item's hidden search items; doors have none.
  virtual bool AreHiddenItemsListed() { return true; }
  virtual bool EmptyHandClickIgnored() { return false; }

  // The entity's copy of the front animation, or null.
  hgeAnimation* Front() const;
  // The front picture plays from its start.
  void PlayFront();
  // The front picture stays on its first frame (closed) or its last (open).
  void ShowFrontFrame(bool last);
  // Brings the entity's picture in line with the state read at load.
  virtual void ShowStatePicture() = 0;
  // Mouse on the opaque pixels of that sprite at the position + offset,
  // unscaled and unturned.
  bool IsOnSprite(float x, float y, hgeSprite* sprite, const hgeVector& offset) const;
  // The same for the mouse, drawn every frame: the pixel test runs again only
  // when the mouse, the item or the sprite changed since the last one.
  // Inline: every closed item asks every frame, and mostly nothing changed.
  bool IsMouseOnSprite(const hgeVector& mouse, hgeSprite* sprite, const hgeVector& offset) {
    if (!sprite) return false;
    const hgeVector at = GetPosition() + offset;
    const HoverProbe& probe = m_hoverProbe;
    if (probe.valid && probe.sprite == sprite && probe.texture == sprite->GetTexture() &&
        probe.mouse == mouse && probe.at == at)
      return probe.hit;
    return ProbeMouse(mouse, sprite, at);
  }
  // Inline: every closed item reads it every frame.
  hgeVector MousePosition() const {
    hgeVector mouse(0.0f, 0.0f);
    if (m_engine)
      m_engine->Input_GetMousePos(&mouse.x, &mouse.y);
    else
      LateMousePosition(&mouse);
    return mouse;
  }
  bool IsDialogShown(const std::string& ignored) const;
  // Counts the blink down or runs it; at its end the sprites go opaque again.
  void UpdateBlink(float dt, hgeSprite* second);
  // Draws that sprite again with the blink's alpha.
  void RenderBlink(hgeSprite* sprite, const hgeVector& offset) {
    // Inline: most items are not blinking.
    if (m_blinking && sprite) DrawBlink(*sprite, offset);
  }
  // hovered/was hovered from `over`; when hovered the sprite and the hover
  // particles are drawn.
  void RenderHover(bool over, hgeSprite* sprite, const hgeVector& offset) {
    m_wasHovered = m_hovered;
    m_hovered = over;
    if (over && sprite) DrawHover(*sprite, offset);
  }
  // "hand" on entering with an empty hand, "default" on leaving (always, or
  // only with an empty hand).
  void UpdateCursor(bool defaultOnlyWhenEmpty) {
    // Only a change of the hover state selects a cursor.
    if (m_hovered != m_wasHovered) ChangeCursor(defaultOnlyWhenEmpty);
  }
  // State 0 of both kinds: blink, hover particles, ambient particles, gears.
  // Inline: every closed item runs it every frame, mostly only to count the
  // blink down.
  void UpdateClosed(float dt, hgeSprite* second) {
    if (m_blinking || m_blinkDelay - dt <= 0.0f)
      UpdateBlink(dt, second);
    else
      m_blinkDelay -= dt;
    if (m_hoverParticles.IsInitialized() || m_particles.IsInitialized() || Common().gears)
      UpdateEffects(dt);
  }
  bool IsFrontPlaying() const;
  // The opening's burst stops emitting and dies out; true once it is gone
  // (or when there is none).
  bool IsOpenBurstOver();
  // State 1 of both kinds: the entity, the burst and the back entity run;
  // true once the opening is over and the item open (state 2, announced).
  bool UpdateOpening(float dt);
  void PlayBadClick();
  void SelectCursor(const char* name);

  // What every frame reads comes first, next to the state.
  bool m_blinking = false;
  bool m_hovered = false;
  bool m_wasHovered = false;
  // Set by kinds whose items hide search items (usable items).
  bool m_hidesItems = false;
  float m_blinkDelay;
  float m_blinkTime;
  float m_blinkFactor;
  hgeVector m_highlightPos{0.0f, 0.0f};
  std::shared_ptr<hgeSprite> m_highlight;
  std::vector<std::string> m_prevClickOnItems;

 private:
  // The last pixel test of the mouse (IsMouseOnSprite).
  struct HoverProbe {
    bool valid = false;
    bool hit = false;
    hgeSprite* sprite = nullptr;
    HTEXTURE texture = 0;
    hgeVector mouse{0.0f, 0.0f};
    hgeVector at{0.0f, 0.0f};
  };
  std::shared_ptr<const CommonData> m_common;
  hgeEngineRef m_engine;
  HoverProbe m_hoverProbe;

 protected:
  MagicParticles m_particles;
  MagicParticles m_hoverParticles;
  std::string m_interactOnId;
  MagicParticles m_openParticles;
  std::string m_soundEffect;
  std::shared_ptr<Entity> m_backEntity;
  std::string m_luaCallBackHandler;
  std::string m_hoverParticlesName;
  LuaHandler m_onClickHandler;
  std::string m_ignoreDialog;
  hgeVector m_hintOffset{0.0f, 0.0f};
  std::string m_screenId;

 private:
  // The pixel test behind IsMouseOnSprite, kept for the next frame.
  bool ProbeMouse(const hgeVector& mouse, hgeSprite* sprite, const hgeVector& at);
  void DrawBlink(hgeSprite& sprite, const hgeVector& offset);
  void DrawHover(hgeSprite& sprite, const hgeVector& offset);
  void ChangeCursor(bool defaultOnlyWhenEmpty);
  // Built before the engine was there: a reference taken now.
  static void LateMousePosition(hgeVector* mouse);
  // UpdateClosed's hover and ambient particles and gears.
  void UpdateEffects(float dt);
  MagicParticles CreateAtPicture(const std::string& name, const hgeVector& offset, bool loop);

  KeptQuad m_keptHover;
  KeptQuad m_keptBlink;
};

// The location's loader staggers its items' blinks: the n-th (from 1) waits
// n x time_for_blink longer.
template <class T>
void StaggerBlinkDelays(const std::vector<std::shared_ptr<T>>& items) {
  for (std::size_t n = 1; n <= items.size(); ++n) {
    T& item = *items[n - 1];
    item.SetBlinkDelay(item.GetBlinkDelay() + static_cast<float>(n) * item.GetTimeForBlink());
  }
}
