// An entry of the player's inventory panel. Entries start as a contour,
// become "founded" when the player collects their twin on a location, are
// picked up and carried with the mouse, fly back to their slot when let go
// and are "deleted" once used. The list of entries is class-wide and lives
// for the whole game; each state change that matters is kept in the save data.
#pragma once

#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "hgerect.h"
#include "items/panel_item.h"

// The source file its errors name, and its location twin's.
inline constexpr const char* kInteractiveItemFile = "src\\items\\interactive_item";

class InteractiveItem : public PanelItem {
 public:
  enum : int {
    kUnknown = 0,
    kContour = 1,
    kContourAlt = 2,
    kFounded = 3,
    kHeld = 4,
    kFlyingBack = 5,
    kDeleted = 6,
  };

  struct CommonData : PanelCommonData {
    std::string badClickEffect;
    std::string emptyClickEffect;
    // Zero area: the held entry may go anywhere.
    hgeRect visibilityRect{0.0f, 0.0f, 0.0f, 0.0f};
    bool showCursorOutOfVisibilityRect = false;
  };
  using List = std::vector<std::shared_ptr<InteractiveItem>>;

  // With the settings in force.
  InteractiveItem(const std::string& id, std::shared_ptr<hgeSprite> contour,
                  std::shared_ptr<hgeSprite> founded,
                  std::shared_ptr<hgeSprite> withMouse, const std::string& goodClickEffect,
                  const std::string& finishMovingEffect, bool useBackSprite);

  // Reads "g_interactive_items_common" on top of the stack (kept) and puts
  // it in force for the entries laid out from then on.
  static void InitStaticResources(lua_State* L);
  static std::shared_ptr<const CommonData> GetCommonData();
  // Rebuilds the list from the array at stack index 1, restoring each entry
  // from the save data.
  static void LoadItems(lua_State* L);
  // A copy: entries may be loaded, compacted or changed while it is walked.
  static List GetItems();
  // The list itself, for the one walk (core/list_walk.h), which copes with
  // what a visit changes.
  static const List& ListInPlace();
  static std::shared_ptr<InteractiveItem> FindById(const std::string& id);
  static void SetStateOfAll(int state);
  // The held entry (of either panel) goes back and the mouse selection is cleared.
  static void ReleaseFromMouse();
  static bool IsAnyAttachedToMouse();
  // The first entry in state 4, or null.
  static std::shared_ptr<InteractiveItem> GetAttachedToMouse();
  // Outlines (state 1) the first entry with that id; an unknown id does nothing.
  static void SetContourById(const std::string& id);
  // Ascending; equal layers keep their order, so the slots do not change.
  static void SortByLayer();
  // Program start: no entries, no settings.
  static void Reset();

  void SetState(int state);
  // The settings the entry was laid out with.
  const CommonData& Common() const { return *m_common; }
  const std::string& GetLocationId() const { return m_locationId; }
  void SetLocationId(const std::string& id) { m_locationId = id; }
  bool GetCheckLocation() const { return m_check; }
  void SetCheckLocation(bool check) { m_check = check; }
  bool GetUseBackSprite() const { return m_useBackSprite; }

  bool Update(float dt) override;
  void Render() override;
  bool OnClick(float x, float y, int key) override;

 private:
  // One pass moving live entries up their column; true when it saw a deleted one.
  static bool Compact(std::size_t columns);
  bool HasVisibilityRect() const;
  void Save(const char* word);

  std::shared_ptr<const CommonData> m_common;
  std::string m_locationId;
  bool m_check = false;
  bool m_insideVisibilityRect = false;
  bool m_useBackSprite;
};
