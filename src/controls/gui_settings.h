// Program-wide settings of the GUI controls: how far a hidden control is
// shifted off screen, the dialogs' darkening colour, and the counter that
// numbers controls built without a numeric id.
#pragma once

#include <cstdint>

class HGE;

// Reads the dialog colour from the ini section "settings"; engine may be null
// (defaults only).
void LoadGuiSettings(HGE* engine);
void ReleaseGuiSettings();

float GetGuiHideOffset();
int GetGuiHideThreshold();
std::uint32_t GetDialogOutsideColor();
// The next numeric GUI id (1024 upward); each call takes one.
int TakeNextGuiId();
