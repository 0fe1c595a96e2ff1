// The checker over the shipped particle files: every demo ".ptc" parses and
// every picture it names exists.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "particles/magic/runtime/ptc_parser.h"

namespace fs = std::filesystem;

// Each ".ptc" file is read as raw bytes and parsed under the "assets/particles/" name the game
// loads it by. A parse failure stops the test and prints the parser's error text; files with any
// other extension are skipped.
TEST(DemoParticles, EveryFileParsesAndItsPicturesExist) {
  const fs::path root = HARROWMERE_SOURCE_DIR;
  const fs::path folder = root / "demo/assets/particles";
  int emitters = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".ptc") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string relative = "assets/particles/" + entry.path().filename().string();
    magic_runtime::PtcFile file;
    std::string error;
    ASSERT_TRUE(magic_runtime::ParsePtc(text.str(), relative, &file, &error)) << error;
    for (const auto& e : file.emitters) {
      ++emitters;
      for (const auto& sub : e->subs) {
        for (const auto& type : sub.types) {
          for (const auto& frame : type.frames) {
            // Picture paths are resolved against the demo folder, the same folder the render tests
            // switch into before loading.
            EXPECT_TRUE(fs::exists(root / "demo" / frame.picture)) << frame.picture;
          }
        }
      }
    }
  }
  // This totals the emitters over all files, so an empty or unreadable folder fails here instead
  // of passing with nothing checked.
  EXPECT_GE(emitters, 3);
}
