// What the entries of the two inventory panels (interactive and evidence
// items) share: the slot layout read from the script, and the pictures and
// moves of an entry: picked up and eased onto the mouse, swinging while held,
// flying back to its slot.
#pragma once

#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "hge_engine_ref.h"
#include "hgesprite.h"
#include "hgevector.h"
#include "items/item.h"

// Class-wide settings every panel has.
struct PanelCommonData {
  // Top slot of each column, in column order.
  std::vector<hgeVector> columns;
  float verticalStep = 64.0f;
  std::shared_ptr<hgeSprite> backSprite;
  std::shared_ptr<hgeSprite> hilightSprite;
  float speedMoveToPanel = 400.0f;
  std::string selectClickEffect;
};

// Texts and source of one panel kind's settings errors.
struct PanelKindTexts {
  const char* sourceFile;
  // "Can't init ...: find " + quoted table name + this + quoted example.
  const char* missingColumns;
};

// Reads the keys every panel has from the table on top of the stack (kept);
// throws when the columns are missing, empty or malformed, or when neither
// back nor highlight sprite is named.
PanelCommonData ReadPanelCommonData(lua_State* L, const PanelKindTexts& texts);

// Slot of the 1-based entry `index`: column (index - 1) mod P, row
// (index - 1) div P. P must not be 0.
hgeVector PanelSlot(const PanelCommonData& data, int index);

// The keys every panel entry's table has.
struct PanelEntrySource {
  std::string id;
  std::shared_ptr<hgeSprite> contour;
  std::shared_ptr<hgeSprite> founded;
  std::shared_ptr<hgeSprite> withMouse;
  std::string goodClickEffect;
  std::string finishMovingEffect;
};

// Reads them from the entry on top of the stack (kept); one that is no table
// throws "not table." from sourceFile.
PanelEntrySource ReadPanelEntrySource(lua_State* L, const char* sourceFile);

class PanelItem : public ItemEntity {
 public:
  // Time a picked-up entry takes to settle on the mouse.
  static constexpr float kSettleTime = 0.5f;
  // The held picture swings between these angles (8 degrees) at this speed.
  static constexpr float kWobbleLimit = 0.13962634f;
  static constexpr float kWobbleSpeed = 0.5f;

  const hgeVector& GetPanelPosition() const { return m_panelPosition; }
  void SetPanelPosition(const hgeVector& position) { m_panelPosition = position; }
  hgeSprite* GetContourSprite() const { return m_contourSprite.get(); }
  hgeSprite* GetFoundedSprite() const { return m_foundedSprite.get(); }
  hgeSprite* GetWithMouseSprite() const { return m_withMouseSprite.get(); }
  float GetWobbleAngle() const { return m_wobbleAngle; }
  const hgeVector& GetGrabOffset() const { return m_grabOffset; }
  float GetFlightTime() const { return m_flightTime; }

  // Plays good_click_eff when it is named.
  void PlayGoodClickEffect();

 protected:
  // The entry keeps its sprites. Throws the entry text when one is null.
  PanelItem(const char* sourceFile, const std::string& id, std::shared_ptr<hgeSprite> contour,
            std::shared_ptr<hgeSprite> founded, std::shared_ptr<hgeSprite> withMouse,
            const std::string& goodClickEffect,
            const std::string& finishMovingEffect);

  // Common part of a pick-up at (x, y), before the kind's SetState: an entry
  // already on the mouse goes back, and this one becomes the held entry.
  void Grab(const char* heldType, float x, float y);
  // Settling onto the mouse and the swing (the held state's update).
  void UpdateHeld(float dt);
  // Remembers the pose the flight back starts from; speed in px/s.
  void StartFlightBack(float speed);
  // One step of the flight back; true once it has arrived (nothing moved).
  bool UpdateFlightBack(float dt, float targetScale);
  // founded width / max(with-mouse width, height); 1 for an empty picture.
  float HeldScale() const;
  hgeVector MousePosition() const;
  // Nothing without a cursor manager.
  static void HideCursor(bool hidden, bool resync);
  // The entry's place and the slot it flies back to.
  void PlaceInSlot(const hgeVector& slot);

  std::shared_ptr<hgeSprite> m_contourSprite;
  std::shared_ptr<hgeSprite> m_foundedSprite;
  std::shared_ptr<hgeSprite> m_withMouseSprite;
  std::string m_goodClickEffect;
  std::string m_finishMovingEffect;
  float m_wobbleAngle = 0.0f;
  hgeVector m_panelPosition{0.0f, 0.0f};
  float m_wobbleSpeed = kWobbleSpeed;
  float m_flightTime = 0.0f;
  float m_elapsed = 0.0f;
  hgeVector m_startPosition{0.0f, 0.0f};
  hgeVector m_startHotSpot{0.0f, 0.0f};
  float m_startScale = 1.0f;
  float m_spin = 0.0f;
  hgeVector m_grabOffset{0.0f, 0.0f};
  hgeEngineRef m_engine;
};
