/*
 * Holds one function-local ScreenServices, built on the first call.
 */
#include "core/screen_services.h"

ScreenServices& GetScreenServices() {
  static ScreenServices services;
  return services;
}
