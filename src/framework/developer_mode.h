// The developer-mode flag (script `set_developer_mode`): screens then outline
// the control under the mouse and describe it.
#pragma once

void SetDeveloperMode(bool on);
bool IsDeveloperMode();
