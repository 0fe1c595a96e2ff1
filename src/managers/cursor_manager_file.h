// The source file the cursor errors name.
#pragma once

inline constexpr const char* kCursorManagerFile = "src\\managers\\cursor_manager.cpp";
