// The program's engine: pass CreateSdlEngine to hgeSetFactory before the
// first hgeCreate.
#pragma once

#include <hge.h>

HGE* CreateSdlEngine();
