/*
 * Holds the developer-mode flag in one file-local boolean, initially off.
 */
#include "framework/developer_mode.h"

namespace {

bool g_developer_mode = false;

}  // namespace

void SetDeveloperMode(bool on) { g_developer_mode = on; }
bool IsDeveloperMode() { return g_developer_mode; }
