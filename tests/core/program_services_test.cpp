// The installed program services: one set, the screens' part included, and the
// scope a test installs them in.
#include "core/program_services.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

class SilentSound : public IScreenSound {
 public:
  void UpdateMusic(float) override {}
  void UpdateAmbient(float) override {}
  void UpdateLongEffects() override {}
  void FadeOutMusic() override {}
  void FadeOutReplic(float) override {}
  void FadeOutAllLongEffects(float) override {}
};

// A test that ends early (a failed ASSERT, an exception) leaves nothing of
// what it installed behind, in either part of the set.
TEST(ProgramServices, AScopePutsTheWholeSetBackHoweverItEnds) {
  const ScopedProgramServices outerScope;
  SilentSound outer, inner;
  ProgramServices& services = GetProgramServices();
  services.screens.sound = &outer;
  lua_State* const before = services.lua;
  int lua = 0;
  try {
    const ScopedProgramServices installed;
    services.lua = reinterpret_cast<lua_State*>(&lua);
    services.screens.sound = &inner;
    services.screens.loadControls = [](lua_State*, hgeGUI*, const std::string&, AScreen*) {};
    throw std::runtime_error("the test ends here");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(services.lua, before);
  EXPECT_EQ(services.screens.sound, &outer);
  EXPECT_FALSE(services.screens.loadControls);
}

}  // namespace
