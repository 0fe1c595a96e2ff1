/*
 * Keeps one copy of the installed lookup. Until its pointers are set, the queries answer an empty
 * id or null.
 */
#include "current_screen_lookup.h"

namespace {

CurrentScreenLookup g_lookup;

}  // namespace

void SetCurrentScreenLookup(const CurrentScreenLookup& lookup) { g_lookup = lookup; }

std::string CurrentScreenId() { return g_lookup.screenId ? g_lookup.screenId() : std::string(); }

hgeGUIObject* CurrentScreenControl(const std::string& id) {
  return g_lookup.control ? g_lookup.control(id) : nullptr;
}
