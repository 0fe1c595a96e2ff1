// One piece of a search item lying on the scene: clicked, it flies (through
// the points of its route, where the script may halt it) to its search
// item's entry in the list and tells the entry when its burst has faded.
#pragma once

#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "core/script_callback.h"
#include "hge_engine_ref.h"
#include "hgesprite.h"
#include "hgevector.h"
#include "kept_quad.h"
#include "items/item.h"
#include "items/search_item_common_data.h"
#include "particles/magic/magic_particles.h"

class SearchItem;

class Piece final : public ItemEntity {
 public:
  enum : int {
    kWaiting = 0,
    kClickable = 1,
    kFlying = 2,
    kUnused = 3,
    kHalted = 4,
    kArrived = 5,
    kDone = 6,
  };
  static constexpr float kBaseSpeed = 400.0f;
  static constexpr float kBlinkTime = 2.0f;
  static constexpr int kBlinkPulses = 2;

  // A cut sprite is shown as it is; without one the full sprite is shown
  // with the rotation (radians) and scale. The owner is not kept alive by
  // its pieces. The piece takes the search items' settings in force.
  Piece(const std::string& id, const std::shared_ptr<SearchItem>& owner, hgeSprite* fullSprite,
        hgeSprite* cutSprite, float x, float y, float rotation, float scale, int layer);
  ~Piece() override;

  // Puts these piece settings in force with the search items' settings;
  // true when particles and both effects are named.
  static bool InitCommonData(const std::string& particles, const std::string& effectStart,
                             const std::string& effectFinish, const std::string& clickedEvent,
                             const hgeVector& priceOffset);

  void Reset() { m_state = kClickable; }
  void ResetParticles() { m_particles.Reset(); }
  void StartBlink();
  // Appends the points of the "route" array of the table on top of the stack.
  void LoadRoute(lua_State* L);

  void SetUsableItemId(const std::string& id) { m_usableItemId = id; }
  const std::string& GetUsableItemId() const { return m_usableItemId; }
  void SetHandler(const ScriptCallback& handler) { m_handler = handler; }
  void SetClickHandler(const ScriptCallback& handler) { m_clickHandler = handler; }
  void SetRouteSegmentHandler(const ScriptCallback& handler) { m_segmentHandler = handler; }
  // The piece keeps a copy; null removes it.
  void SetStrokeSprite(const hgeSprite* sprite);
  hgeSprite* GetStrokeSprite() const { return m_strokeSprite.get(); }
  void SetHintOffset(const hgeVector& offset) { m_hintOffset = offset; }
  const hgeVector& GetHintOffset() const { return m_hintOffset; }
  hgeSprite* GetFullSprite() const { return m_fullSprite.get(); }

  std::shared_ptr<SearchItem> GetOwner() const { return m_owner.lock(); }
  const std::vector<hgeVector>& GetRoute() const { return m_route; }
  int GetRouteIndex() const { return m_routeIndex; }
  float GetSpeed() const { return m_speed; }
  bool IsBlinking() const { return m_blinking; }
  const MagicParticles& GetParticles() const { return m_particles; }

  // Update would do nothing: at rest and not blinking. The walks pass such
  // pieces by; states without a step of their own count too.
  bool IsIdle() const {
    return IsStill() && (m_state == kWaiting || m_state == kUnused || m_state == kHalted ||
                         (m_state == kClickable && !m_blinking));
  }
  bool Update(float dt) override;
  void Render() override;
  bool KeepDrawing(const HGE* engine, std::vector<hgeQuad>* quads) override;
  bool OnClick(float x, float y, int key) override;

  // The owner's entry; in caption mode the piece centres on the caption.
  hgeVector GetTargetPoint() const;
  // From the piece through every route point to the target point.
  float GetPathLength() const;
  // The price effect "+<price>" and where it shows; with report false the
  // effect is also started. Nothing without an owner.
  void PriceParticles(std::string* name, hgeVector* point, bool report) const;

 private:
  void UpdateFlight(float dt);
  void ReachRoutePoint(const hgeVector& point);
  bool IsUsableItemLocked() const;
  bool IsUsableItemInState(int state) const;
  bool IsHovered();
  void RenderStroke(float alpha);

  // Read every frame, so first, next to the state.
  bool m_blinking = false;
  float m_blinkTimer = 0.0f;
  std::unique_ptr<hgeSprite> m_strokeSprite;
  MagicParticles m_particles;
  std::shared_ptr<const SearchItemCommonData> m_common;
  std::weak_ptr<SearchItem> m_owner;
  hgeVector m_start{0.0f, 0.0f};
  float m_startRotation = 0.0f;
  float m_startScale = 1.0f;
  float m_flightTimer = 0.0f;
  std::shared_ptr<hgeSprite> m_fullSprite;
  float m_rotation;
  float m_scale;
  std::string m_usableItemId;
  ScriptCallback m_handler;
  ScriptCallback m_clickHandler;
  float m_speed = kBaseSpeed;
  hgeVector m_scenePosition;
  std::vector<hgeVector> m_route;
  ScriptCallback m_segmentHandler;
  int m_routeIndex = 0;
  hgeVector m_hintOffset{0.0f, 0.0f};
  hgeEngineRef m_engine;
  KeptQuad m_keptStroke;
};
