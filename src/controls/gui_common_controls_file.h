// The source file the errors of the list and the comics name.
#pragma once

inline constexpr const char* kGuiCommonControlsFile = "src\\gui_common_controls";
