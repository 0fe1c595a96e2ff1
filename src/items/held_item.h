// The panel entry the player carries on the cursor, kept in the save data as
// "mouse_selection_type" ("", "InteractiveItem" or "EvidenceItem") and
// "mouse_selection_id". The panel kinds register how an entry of theirs goes
// back to its slot, so that no caller looks an entry up by hand.
#pragma once

#include <functional>
#include <string>

extern const char* const MOUSE_SELECTION_TYPE;
extern const char* const MOUSE_SELECTION_ID;

class HeldItem {
 public:
  HeldItem() = delete;

  // Sends the entry of that id back to its panel; false when no entry has it.
  using PanelReturn = std::function<bool(const std::string& id)>;

  // "" when nothing is held.
  static std::string Type();
  static std::string Id();
  static bool IsAnyHeld() { return !Type().empty(); }
  static void Set(const std::string& type, const std::string& id);
  // Both keys become "".
  static void Clear();
  // The held entry goes back to its panel by its type's hook; then both keys
  // are cleared (also when nothing of that id or type is known).
  static void ReturnToPanel();

  // An empty hook removes the kind's.
  static void SetReturnHook(const std::string& type, PanelReturn hook);

  // Whether the kind's entry of that id is on the mouse now.
  using HeldTest = std::function<bool(const std::string& id)>;
  // An empty test removes the kind's.
  static void SetHeldTest(const std::string& type, HeldTest test);
  // Both keys become "" unless they name an entry that is really held: keys
  // kept in the save data outlive the entry that was on the mouse.
  static void ClearUnlessHeld();
};
