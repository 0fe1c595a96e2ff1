// A cupboard, box or mechanism on a location: opens like a door but stays
// where it is. It may hide search items (it cannot be used while they are
// not on the list yet), and the location's collectables may be tied to it.
#pragma once

#include <lua.hpp>
#include <string>
#include <vector>

#include "items/openable_item.h"

class UsableItem final : public OpenableItem {
 public:
  // 0 closed, 4 clicked and waiting for Open(), 1 opening, 2 open; 3 draws
  // nothing.
  enum : int { kClosed = 0, kOpening = 1, kOpen = 2, kGone = 3, kWaiting = 4 };

  UsableItem();
  ~UsableItem() override;

  // Reads "usable_items_common_data" on top of the stack (kept); the blink
  // time and factor keep their values when left out.
  static void LoadCommonData(lua_State* L);
  static std::shared_ptr<const CommonData> GetCommonData();
  // Puts the program start values in force (no gears animation).
  static void ResetCommonData();

  // 2 shows the open end; 1 empties the hand and saves.
  void SetState(int state) override;
  // Only from state 4: opens, uses the linked item up and saves.
  void Open() override;
  bool HasPendingPrevClicks() override;

  const std::string& GetHiddenItemId() const { return m_hiddenItemId; }
  const std::vector<std::string>& GetHiddenItemIdies() const { return m_hiddenItemIdies; }
  // Its hidden search items are on the visible part of the list (or it hides
  // none). One that has already left the list counts as listed.
  bool AreHiddenItemsListed() override;

  bool Update(float dt) override;
  void Render() override;

 protected:
  const char* KindName() const override { return "Usable Item"; }
  const char* SourceFile() const override { return "src\\items\\usable_item"; }
  const char* LoaderName() const override { return "UsableItem::LoadFromLuaTable"; }
  const char* FinishEvent() const override { return "USABLE_ITEM_ANIMATION_FINISH"; }
  int WaitingState() const override { return kWaiting; }
  void LoadStateKeys(lua_State* L) override;
  void LoadFrontPicture(lua_State* L, const std::string& screenId) override;
  void LoadOwnKeys(lua_State* L, const std::string& screenId) override;
  bool PreClick(float, float, bool*) override { return false; }
  bool EmptyHandClickIgnored() override { return HasPendingPrevClicks(); }
  void ShowStatePicture() override;

 private:
  // The opening state's update, with the announcements at its end.
  void UpdateOpeningState(float dt);
  void ShowOpenEnd();
  void SaveFound();

  std::string m_hiddenItemId;
  std::vector<std::string> m_hiddenItemIdies;
};
