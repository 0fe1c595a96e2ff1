// A door or passage painted on a location. Once opened it leads to another
// location through the script's "fade_to_location"; an open door keeps its
// own highlight and blink, and is shown open and inert when the location
// behind it is complete.
#pragma once

#include <lua.hpp>
#include <memory>
#include <string>

#include "items/openable_item.h"

class DoorItem final : public OpenableItem {
 public:
  // 0 closed, 3 clicked and waiting for Open(), 1 opening, 2 open, 4 open and
  // the location behind it complete.
  enum : int { kClosed = 0, kOpening = 1, kOpen = 2, kWaiting = 3, kComplete = 4 };

  DoorItem();
  ~DoorItem() override;

  // Reads "door_items_common_data" on top of the stack (kept).
  static void LoadCommonData(lua_State* L);
  static std::shared_ptr<const CommonData> GetCommonData();
  // Puts the program start values in force (no gears animation).
  static void ResetCommonData();

  // 2 and 4 show the last frame; 1 uses up the linked item and saves.
  void SetState(int state) override;
  // From state 3 the opening starts; the door is saved in any state.
  void Open() override;
  bool HasPendingPrevClicks() override;
  // The door's "founded_door_items" record.
  void SaveFound();

  const std::string& GetLocation() const { return m_location; }
  hgeSprite* GetHighlightOpened() const { return m_highlightOpened.get(); }
  const hgeVector& GetHighlightOpenedPos() const { return m_highlightOpenedPos; }
  bool MayLeave() const { return m_mayLeave; }

  bool Update(float dt) override;
  void Render() override;
  bool HitTest(float x, float y) override;

 protected:
  const char* KindName() const override { return "Door Item"; }
  const char* SourceFile() const override { return "src\\items\\door_item"; }
  const char* LoaderName() const override { return "DoorItem::LoadFromLuaTable"; }
  const char* FinishEvent() const override { return "DOOR_ITEM_ANIMATION_FINISH"; }
  int WaitingState() const override { return kWaiting; }
  void LoadStateKeys(lua_State* L) override;
  void LoadOwnKeys(lua_State* L, const std::string& screenId) override;
  const char* OpeningSound() const override { return m_openSoundEffect.c_str(); }
  bool PreClick(float x, float y, bool* result) override;
  void ShowStatePicture() override;

 private:
  // Hands the door over to the script; once per opening.
  void Leave();
  void FadeToLocation();

  std::string m_openSoundEffect;
  std::string m_location;
  std::shared_ptr<hgeSprite> m_highlightOpened;
  hgeVector m_highlightOpenedPos{0.0f, 0.0f};
  bool m_mayLeave = true;
};
