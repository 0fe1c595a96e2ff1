// The source file the splash screen's errors name.
#pragma once

inline constexpr const char* kSplashScreenFile = "src\\screens\\splash_screen";
