// Screen tests that run a window's start: it builds the user folder under the
// data home, here a scratch folder, from an initial config of a bare [game].
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "screens/screen_fixture.h"
#include "support/scratch_folder.h"

class WindowTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    const char* old = std::getenv("XDG_DATA_HOME");
    if (old) oldHome = old;
    hadHome = old != nullptr;
    setenv("XDG_DATA_HOME", home.Path("").c_str(), 1);
    engine.AddFile(AGameWindow::kInitialConfig, "[game]\n");
  }
  void TearDown() override {
    if (hadHome)
      setenv("XDG_DATA_HOME", oldHome.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    ScreenTest::TearDown();
  }

  ScratchFolder home;

 private:
  std::string oldHome;
  bool hadHome = false;
};
