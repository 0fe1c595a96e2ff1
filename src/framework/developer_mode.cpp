#include "framework/developer_mode.h"

#include "script/script_interface_state.h"

// The flag belongs to the script interface, which resets it with Lua.
void SetDeveloperMode(bool on) { ScriptInterfaceState::Get().SetDeveloperMode(on); }
bool IsDeveloperMode() { return ScriptInterfaceState::Get().IsDeveloperMode(); }
