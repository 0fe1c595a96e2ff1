// The engine's key codes are the Windows virtual-key values; SDL keys map
// onto them here.
#pragma once

#include <SDL.h>

namespace engine {

// 0 for keys the engine has no code for.
int VirtualKeyFromSdl(const SDL_Keysym& key);
// Engine code of an SDL mouse button, 0 for others.
int VirtualKeyFromMouseButton(Uint8 button);
// English name of a key code, or "?".
const char* KeyName(int key);

}  // namespace engine
