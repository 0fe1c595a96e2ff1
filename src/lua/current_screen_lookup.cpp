#include "lua/current_screen_lookup.h"

namespace {

CurrentScreenLookup g_framework;
CurrentScreenLookup g_replacement;

}  // namespace

void InstallScreenFrameworkLookup(const CurrentScreenLookup& lookup) { g_framework = lookup; }

void SetCurrentScreenLookup(const CurrentScreenLookup& lookup) { g_replacement = lookup; }

std::string CurrentScreenId() {
  if (g_replacement.screenId) return g_replacement.screenId();
  return g_framework.screenId ? g_framework.screenId() : std::string();
}

hgeGUIObject* CurrentScreenControl(const std::string& id) {
  if (g_replacement.control) return g_replacement.control(id);
  return g_framework.control ? g_framework.control(id) : nullptr;
}
