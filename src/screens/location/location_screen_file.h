// The source file the location screen's errors name.
#pragma once

inline constexpr const char* kLocationScreenFile = "src\\screens\\location_screen";
