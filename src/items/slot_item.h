// Collectables that fly from the click point to a fixed slot of a panel and
// show there as found: coins and marks. The two kinds differ in their texts,
// keys and save categories (SlotItemKind) and in a few rules of their own.
#pragma once

#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/script_callback.h"
#include "hgeanim.h"
#include "hgesprite.h"
#include "hgevector.h"
#include "kept_quad.h"
#include "items/item.h"
#include "particles/magic/magic_particles.h"

class ILocationServices;

// Class-wide settings of a kind, read from its table in the location's table.
struct SlotItemCommonData {
  std::string particleSystem;
  std::string clickEffect;
  std::string finishMovingEffect;
  // Slot points on the panel; the item at list position n takes n mod size.
  std::vector<hgeVector> destinations;
  std::shared_ptr<hgeSprite> foundSprite;
  std::shared_ptr<hgeSprite> notFoundSprite;
  hgeVector fieldOffset{0.0f, 0.0f};
  std::shared_ptr<hgeAnimation> flyAnimation;
  float movingSpeed = 400.0f;
  std::string finishMoveEvent;
  std::string clickedEvent;
};

struct SlotItemKind {
  const char* sourceFile;
  const char* notInitialized;
  // The word the screen is told on landing ("coin").
  const char* word;
  const char* foundCategory;
  const char* allFoundCategory;
  const char* counter;
  const char* flyAnimationKey;
  const char* finishMoveEventKey;
  const char* clickedEventKey;
  const char* particleError;
  const char* destinationError;
  const char* animationError;
  bool panelSpritesRequired;
};

class SlotItem : public ItemEntity {
 public:
  // States: 0 untouched, 1 flying, 2 landed (burst fading), 3 done.
  enum : int { kUntouched = 0, kFlying = 1, kLanded = 2, kDone = 3 };

  void SetPrice(int price) { m_price = price; }
  int GetPrice() const { return m_price; }
  // The 1-based position in the location's list.
  void SetIndex(int index) {
    m_index = index;
    // The panel's place follows it.
    NoteChange();
  }
  int GetIndex() const { return m_index; }
  void SetClickHandler(const ScriptCallback& handler) { m_clickHandler = handler; }
  const std::string& GetClickHandler() const { return m_clickHandler.name; }

  // The class-wide settings the item was built with.
  const SlotItemCommonData& Common() const { return *m_data; }
  hgeVector GetDestination() const;
  const MagicParticles& GetFlightParticles() const { return m_particles; }
  // Drops the trailing burst (a location finishing its animations).
  void ResetParticles() { m_particles.Reset(); }

  // Update would do nothing: lying untouched or done. The walks pass such
  // items by.
  bool IsIdle() const { return IsStill() && (m_state == kUntouched || m_state == kDone); }
  bool Update(float dt) override;
  void Render() override;
  bool KeepDrawing(const HGE* engine, std::vector<hgeQuad>* quads) override;
  bool OnClick(float x, float y, int key) override;
  void SaveFound();
  // Done (3) also stops drawing the item and its burst: a found item restored.
  void SetState(int state);

 protected:
  // Throws the kind's "not initialized" text when the settings lack what
  // every item needs.
  SlotItem(const SlotItemKind& kind, std::shared_ptr<const SlotItemCommonData> data);

  // Reads the kind's table on top of the stack (kept).
  static SlotItemCommonData ReadCommonData(lua_State* L, const SlotItemKind& kind);

  // A clicked item adds to the kind's counter only when this holds.
  virtual bool CountsClicks() const = 0;
  virtual bool AreAllFound(ILocationServices& location) const = 0;

  // Shows the fly animation at the start point on the flight layer.
  void TakeOff(const hgeVector& start);

  const SlotItemKind& m_kind;
  std::shared_ptr<const SlotItemCommonData> m_data;
  int m_price = 0;
  int m_index = 0;
  float m_flightTime = 0.0f;
  float m_elapsed = 0.0f;
  // Asked every frame: near the state.
  MagicParticles m_particles;
  ScriptCallback m_clickHandler;
  hgeVector m_start{0.0f, 0.0f};
  KeptQuad m_keptPanel;

 private:
  void Land();
  void Finish();
  // The slot's picture on the panel for the state; may be null.
  const std::shared_ptr<hgeSprite>& Panel() const;
  void RenderPanel(const std::shared_ptr<hgeSprite>& panel);
};
