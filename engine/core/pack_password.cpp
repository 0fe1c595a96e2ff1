/*
 * Gives the assets pack password: the environment variable when it is set, else the value the
 * build configuration compiled in.
 */
#include <hge_pack_password.h>

#include <cstdlib>

#ifndef HARROWMERE_ASSETS_PASSWORD
#error "HARROWMERE_ASSETS_PASSWORD comes from the build configuration"
#endif

std::string hgeAssetsPackPassword() {
  if (const char* fromEnvironment = std::getenv("HARROWMERE_ASSETS_PASSWORD"))
    return fromEnvironment;
  return HARROWMERE_ASSETS_PASSWORD;
}
