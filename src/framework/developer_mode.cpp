#include "framework/developer_mode.h"

namespace {
bool g_developerMode = false;
}

void SetDeveloperMode(bool on) { g_developerMode = on; }
bool IsDeveloperMode() { return g_developerMode; }
