#include "controls/control_factory.h"

#include <map>

#include "controls/acontrol.h"
#include "controls/control_kinds.h"
#include "core/debug.h"
#include "framework/ascreen.h"
#include "core/program_services.h"
#include "hgegui.h"
#include "lua/lua_stack_guard.h"
#include "lua/lua_table_readers.h"

namespace {

const char kControlFactoryFile[] = "src\\controls\\control_factory.cpp";

using KindTable = std::map<std::string, ControlFactoryEntry>;

// Controls hold controls; each level takes C++ and Lua stack, so a list
// nested without end (a slip, or a hostile script) is refused at this depth,
// naming the control whose list goes too deep.
constexpr int kMaxNesting = 32;
// Lists being loaded, one inside the other.
int g_nesting = 0;

class NestingScope {
 public:
  NestingScope() { ++g_nesting; }
  ~NestingScope() { --g_nesting; }
  NestingScope(const NestingScope&) = delete;
  NestingScope& operator=(const NestingScope&) = delete;
};

// Said once, by the outermost list: the lists between would each wrap it.
class NestingError : public crush_exception {
 public:
  using crush_exception::crush_exception;
};

KindTable& Kinds() {
  static KindTable kinds;
  static bool builtIn = false;
  if (!builtIn) {
    builtIn = true;
    RegisterBuiltInControlKinds();
  }
  return kinds;
}

// Builds, loads, attaches and registers one control from the table on top.
void LoadOne(lua_State* L, hgeGUI* gui, AControl* parent, const std::string& screenId,
             AScreen* screen, const std::string& kind) {
  const KindTable& kinds = Kinds();
  const auto it = kinds.find(kind);
  if (it == kinds.end()) {
    throw crush_exception(kControlFactoryFile, __LINE__,
                          "unknown kind of control - '" + kind + "' on screen: " + screenId + ".");
  }
  // A copy: a kind's own loading may register kinds.
  const ControlFactoryEntry entry = it->second;
  AControl* control = entry.create(*gui);
  gui->AddCtrl(control);
  control->LoadFromLuaTable(L, screenId, screen);
  if (entry.afterLoad) entry.afterLoad(*control);
  if (parent) {
    if (entry.attachAsHint)
      parent->SetHint(control);
    else
      parent->AddChild(control);
  }
  if (screen) screen->RegisterControlId(control->GetId(), control->id);
  if (entry.afterRegister) entry.afterRegister(*control, screen);
}

}  // namespace

void RegisterControlKind(const std::string& kind, const ControlFactoryEntry& entry) {
  Kinds()[kind] = entry;
}

void LoadControlsFromLuaTable(lua_State* L, hgeGUI* gui, AControl* parent,
                              const std::string& screenId, AScreen* screen) {
  LuaStackTopGuard guard(L);
  if (!gui) throw crush_exception(kControlFactoryFile, __LINE__, "no GUI for the controls of screen: " + screenId);
  const NestingScope nesting;
  if (g_nesting > kMaxNesting)
    throw NestingError(kControlFactoryFile, __LINE__,
                       "controls nested deeper than " + std::to_string(kMaxNesting) +
                           " levels, in control \"" + (parent ? parent->GetId() : std::string()) +
                           "\" on screen: " + screenId + ".");
  // Each level holds its element and the element's own list on the stack.
  if (!lua_checkstack(L, 2 + LUA_MINSTACK))
    throw crush_exception(kControlFactoryFile, __LINE__, "stack overflow, in the controls of screen: " + screenId);
  const int count = lua_istable(L, -1) ? static_cast<int>(lua_objlen(L, -1)) : 0;
  std::string previousKind;
  std::string previousId;
  for (int i = 1; i <= count; ++i) {
    lua_rawgeti(L, -1, i);
    if (!lua_istable(L, -1))
      throw crush_exception(kControlFactoryFile, __LINE__,
                            "control not table. Index of control: " + std::to_string(i) +
                                " on screen with id:" + screenId +
                                " previous control kind: " + previousKind +
                                " id = " + previousId);
    const std::string kind = lua_get_string(L, "kind", "");
    const std::string id = lua_get_string(L, "id", "");
    previousKind = kind;
    previousId = id;
    try {
      LoadOne(L, gui, parent, screenId, screen, kind);
    } catch (const crush_exception& e) {
      if (g_nesting > 1 && dynamic_cast<const NestingError*>(&e)) throw;
      throw crush_exception(kControlFactoryFile, __LINE__,
                            "problem loading control \"" + id + "\" kind \"" + kind +
                                "\" course: " + e.what());
    }
    lua_pop(L, 1);
  }
}

void InstallControlFactory() {
  GetProgramServices().screens.loadControls = [](lua_State* L, hgeGUI* gui,
                                                 const std::string& screenId, AScreen* screen) {
    LoadControlsFromLuaTable(L, gui, nullptr, screenId, screen);
  };
}
