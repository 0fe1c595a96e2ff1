/*
 * Keeps the borrowed lookup and the font source as file-wide pointers that every call reads
 * afresh.
 */
#include "lua/lua_resource_lookup.h"

#include "core/debug_font.h"

namespace {

ILuaResourceLookup* g_lookup = nullptr;
DebugFontSource g_debug_font_source = nullptr;

}  // namespace

void SetLuaResourceLookup(ILuaResourceLookup* lookup) { g_lookup = lookup; }

ILuaResourceLookup* GetLuaResourceLookup() { return g_lookup; }

std::string lua_resource_missing_text(const std::string& text) {
  // Example: "no sprite x" with failure "f" gives "no sprite x (f)"; with no lookup or no failure,
  // the text stays alone.
  const std::string failure = g_lookup ? g_lookup->LoadFailure() : "";
  return failure.empty() ? text : text + " (" + failure + ")";
}

void SetLuaDebugFontSource(DebugFontSource source) { g_debug_font_source = source; }

std::shared_ptr<hgeFont> GetLuaDebugFont() {
  return g_debug_font_source ? g_debug_font_source() : ShareDebugFont();
}
