/*
 * Keeps the GUI settings in file-local globals that start at their defaults and are reset on each
 * load; only the dialog outside colour is read from the ini.
 */
#include "controls/gui_settings.h"

#include <hge.h>

#include <string>

#include "core/common.h"

namespace {

float g_hideOffset = 10000.0f;
int g_hideThreshold = 5000;
std::uint32_t g_dialogOutsideColor = 0x88000000;
int g_nextGuiId = 1024;

}  // namespace

void LoadGuiSettings(HGE* engine) {
  g_hideOffset = 10000.0f;
  g_hideThreshold = 5000;
  const std::string text =
      engine ? engine->Ini_GetString("settings", "dialog_outside_color", "0x88000000")
             : std::string("0x88000000");
  // The ini text, or the default text when there is no engine, is converted by StringToUInt.
  g_dialogOutsideColor = StringToUInt(text);
}

void ReleaseGuiSettings() {}

float GetGuiHideOffset() { return g_hideOffset; }
int GetGuiHideThreshold() { return g_hideThreshold; }
std::uint32_t GetDialogOutsideColor() { return g_dialogOutsideColor; }
// Post-increment: the first call returns 1024 and the next 1025; loading the settings never resets
// the counter.
int TakeNextGuiId() { return g_nextGuiId++; }
