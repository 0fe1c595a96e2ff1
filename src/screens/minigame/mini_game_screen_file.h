// The source file the mini-game's errors name; some of its messages write it with
// forward slashes.
#pragma once

inline constexpr const char* kMiniGameScreenFile = "src\\screens\\mini_game_screen";
inline constexpr const char* kMiniGameScreenFileSlashed = "src/screens/mini_game_screen";
