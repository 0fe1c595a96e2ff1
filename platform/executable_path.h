// Where the running program's file lives (the Linux form of the folder part of
// GetModuleFileNameW).
#pragma once

#include <string>

// The folder of the executable, ending with '/'; "" when it cannot be found.
std::string ExecutableDirectory();
