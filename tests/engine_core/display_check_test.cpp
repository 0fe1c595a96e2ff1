// Which starts have no display to show the window on: a driver named is the
// caller's choice; with none named, no display variable, or a fall-back to a
// driver that shows nothing, is told with the way to run headless on purpose.
#include <gtest/gtest.h>

#include <string>

#include "sdl/display_check.h"

namespace {

using engine::DisplayEnvironment;

const std::string kAdvice =
    " Start the game from a desktop; to run it without a window on purpose, set "
    "SDL_VIDEODRIVER=offscreen.";
const std::string kNoVariable =
    "No display to open the game's window on: neither DISPLAY nor WAYLAND_DISPLAY is set." +
    kAdvice;

TEST(DisplayCheck, BeforeSdlStartsOnlyAStartWithNothingNamedIsRefused) {
  struct Case {
    DisplayEnvironment env;
    std::string reason;
  };
  const Case cases[] = {
      {{nullptr, nullptr, nullptr}, kNoVariable},
      {{"", "", ""}, kNoVariable},  // empty is unset, to SDL too
      {{"offscreen", nullptr, nullptr}, ""},
      {{"x11", nullptr, nullptr}, ""},
      {{nullptr, ":0", nullptr}, ""},
      {{nullptr, nullptr, "wayland-0"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::MissingDisplayReason(c.env), c.reason);
}

TEST(DisplayCheck, AFallBackToADriverThatShowsNothingIsRefusedUnlessItWasAskedFor) {
  struct Case {
    DisplayEnvironment env;
    const char* chosen;
    std::string reason;
  };
  const std::string opened = "No display to open the game's window on: ";
  const Case cases[] = {
      {{nullptr, ":9", nullptr}, "offscreen", opened + "DISPLAY=:9 could not be opened." + kAdvice},
      {{nullptr, nullptr, "w-1"}, "dummy", opened + "WAYLAND_DISPLAY=w-1 could not be opened." + kAdvice},
      {{nullptr, ":9", "w-1"}, "offscreen",
       opened + "neither DISPLAY=:9 nor WAYLAND_DISPLAY=w-1 could be opened." + kAdvice},
      {{nullptr, nullptr, nullptr}, "offscreen", kNoVariable},
      {{"offscreen", nullptr, nullptr}, "offscreen", ""},
      {{"dummy", ":9", nullptr}, "dummy", ""},
      {{nullptr, ":9", nullptr}, "x11", ""},
      {{nullptr, nullptr, "w-1"}, "wayland", ""},
      {{nullptr, nullptr, nullptr}, "kmsdrm", ""},
      {{nullptr, ":9", nullptr}, nullptr, ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(engine::UnseenWindowReason(c.env, c.chosen), c.reason) << (c.chosen ? c.chosen : "");
}

}  // namespace
