// The program's engine: pass CreateSdlEngine to hgeSetFactory before the
// first hgeCreate.
#pragma once

#include <hge.h>

#include <string>

HGE* CreateSdlEngine();

// Why the engine's scripted test input (HARROWMERE_INPUT) was refused, as
// "FILE:LINE: reason"; empty when it was read, or for another engine.
std::string SdlEngineRefusedInput(HGE* engine);
