// The password of the pack "assets.dat" is a setting, not a constant of the
// program: the environment variable HARROWMERE_ASSETS_PASSWORD wins; without
// it the value the build was configured with (CMake cache variable
// HARROWMERE_ASSETS_PASSWORD) applies.
#pragma once

#include <string>

std::string hgeAssetsPackPassword();
