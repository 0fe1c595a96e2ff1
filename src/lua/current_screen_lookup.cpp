/*
 * Each query asks the replacement's function first, then the framework's, and when neither is set
 * gives a fixed answer: an empty id, a null control, an empty screen, true for registered and true
 * for incoming. Each install copies a whole struct, but the fallback works field by field.
 */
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

std::shared_ptr<const void> CurrentScreenObject() {
  if (g_replacement.screen) return g_replacement.screen();
  return g_framework.screen ? g_framework.screen() : nullptr;
}

bool IsScreenRegistered(const void* screen) {
  if (g_replacement.registered) return g_replacement.registered(screen);
  return g_framework.registered ? g_framework.registered(screen) : true;
}

bool IncomingScreen(std::string* id, std::shared_ptr<const void>* screen) {
  // Both outputs are cleared first, so an answer that does not set them leaves them empty.
  id->clear();
  screen->reset();
  if (g_replacement.incoming) return g_replacement.incoming(id, screen);
  return g_framework.incoming ? g_framework.incoming(id, screen) : true;
}
