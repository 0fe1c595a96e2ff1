// An entry of the evidence panel, the second inventory: as an interactive
// entry, but a deleted entry leaves its slot empty instead of closing up, and
// entries are tied to an item-search sub-game by number.
#pragma once

#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "items/panel_item.h"

// The source file its errors name, and its location twin's.
inline constexpr const char* kEvidenceItemFile = "src\\items\\evidence_item";

class EvidenceItem : public PanelItem {
 public:
  // The script's numbers: after 3 they part from the inventory's (4 and 5 unused).
  enum : int {
    kUnknown = 0,
    kContour = 1,
    kContourAlt = 2,
    kFounded = 3,
    kAppearing = 4,
    kWaiting = 5,
    kHeld = 6,
    kFlyingBack = 7,
    kDeleted = 8,
  };

  using CommonData = PanelCommonData;
  using List = std::vector<std::shared_ptr<EvidenceItem>>;

  // With the settings in force.
  EvidenceItem(const std::string& id, std::shared_ptr<hgeSprite> contour,
                  std::shared_ptr<hgeSprite> founded,
               std::shared_ptr<hgeSprite> withMouse, const std::string& goodClickEffect,
               const std::string& finishMovingEffect);

  // Reads "g_evidence_items_common" on top of the stack (kept) and puts it
  // in force for the entries laid out from then on.
  static void InitStaticResources(lua_State* L);
  static std::shared_ptr<const CommonData> GetCommonData();
  // Rebuilds the list from the array at stack index 1; entries recorded as
  // deleted are left out.
  static void LoadItems(lua_State* L);
  // A copy, safe to walk while entries change.
  static List GetItems();
  // The list itself, for the one walk (core/list_walk.h), which copes with
  // what a visit changes.
  static const List& ListInPlace();
  static std::shared_ptr<EvidenceItem> FindById(const std::string& id);
  static void Reset();

  void SetState(int state);
  // The settings the entry was laid out with.
  const CommonData& Common() const { return *m_common; }
  // 0 belongs to every item-search sub-game.
  int GetSubGame() const { return m_subGame; }
  void SetSubGame(int subGame) { m_subGame = subGame; }

  bool Update(float dt) override;
  void Render() override;
  bool OnClick(float x, float y, int key) override;

 private:
  void Save(const char* word);

  std::shared_ptr<const CommonData> m_common;
  int m_subGame = 0;
};
