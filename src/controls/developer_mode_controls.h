// The controls' side of developer mode: while it is on, every registered
// control of the current screen reacts to the mouse and can take the focus.
#pragma once

// on: each control saves its enabled and static flags and becomes enabled and
// not static; off: the saved flags come back.
void ApplyDeveloperModeToControls(bool on);
