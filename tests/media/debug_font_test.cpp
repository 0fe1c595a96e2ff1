/*
 * Tests how the debug system starts and stops its system font, running on a fake engine whose disk
 * root is the demo folder. InitDebug loads the font so that GetDebugFont returns it. A second
 * InitDebug throws a crush_exception with a fixed message and leaves the same font in place.
 * ShutdownDebug clears the font and frees its textures, and a repeated call is tolerated. The two
 * failure cases run inside EXPECT_EXIT and report success only through exit code 0 from
 * std::_Exit.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/debug.h"
#include "core/debug_font.h"
#include "hgefont.h"
#include "support/fake_engine.h"

namespace {

// The start-up counter is program-wide, so one test walks the whole life of
// the system font.
TEST(DebugFontTest, LoadsTheDemoSystemFontOnceAndShutsDown) {
  FakeEngine engine;
  FakeEngine::Scope scope(engine);
  engine.SetDiskRoot(HARROWMERE_SOURCE_DIR "/demo");
  EXPECT_EQ(GetDebugFont(), nullptr);

  InitDebug();
  hgeFont* font = GetDebugFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetColor(), 0xFF000000u);
  EXPECT_GT(font->GetHeight(), 0);
  // The code points span ASCII (space, 'A', '~'), Latin-1 (0xE9) and Cyrillic (0x416, 0x451), so
  // the demo font must cover more than one-byte characters.
  for (std::uint32_t code : {0x20u, 0x41u, 0x7Eu, 0xE9u, 0x416u, 0x451u}) EXPECT_TRUE(font->HasGlyph(code)) << code;
  // The text holds four code points: 'O', 'k', a space, and the two-byte UTF-8 sequence for
  // U+0416. So four quads are expected, and the space gets one too.
  font->Render(0, 0, HGETEXT_LEFT, "Ok \xD0\x96");
  ASSERT_EQ(engine.quads.size(), 4u);
  EXPECT_TRUE(engine.IsTextureLive(engine.quads[0].tex));
  EXPECT_EQ(engine.quads[0].v[0].col, 0xFF000000u);

  try {
    InitDebug();
    ADD_FAILURE() << "a second start-up must throw";
  } catch (const crush_exception& e) {
    EXPECT_STREQ(e.what(), "src\\debug.cpp(20):Second time init debug.\n");
  }
  EXPECT_EQ(GetDebugFont(), font);

  ShutdownDebug();
  EXPECT_EQ(GetDebugFont(), nullptr);
  // A second ShutdownDebug, with no font loaded, is expected to do nothing, and afterwards no
  // texture may still be live.
  ShutdownDebug();
  EXPECT_EQ(engine.LiveTextures(), 0);
}

TEST(DebugFontDeathTest, MissingSystemFontStopsStartUp) {
  EXPECT_EXIT(
      {
        FakeEngine engine;
        FakeEngine::Scope scope(engine);
        int code = 1;
        try {
          InitDebug();
        } catch (const crush_exception& e) {
          // Exit code 0 needs both the exact message and a null font; otherwise code stays 1 and
          // EXPECT_EXIT fails.
          if (std::string(e.what()) ==
                  "src\\debug.cpp(27):not found system font file: assets/system/font/font.fnt\n" &&
              !GetDebugFont()) {
            code = 0;
          }
        }
        std::_Exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}

// A system font file there that cannot be read: the Part's words, then why.
TEST(DebugFontDeathTest, ASystemFontThatCannotBeReadSaysWhy) {
  EXPECT_EXIT(
      {
        FakeEngine engine;
        FakeEngine::Scope scope(engine);
        engine.SetUnreadable("assets/system/font/font.fnt",
                             "assets/system/font/font.fnt: can't be read: not a regular file");
        int code = 1;
        try {
          InitDebug();
        } catch (const crush_exception& e) {
          // The reason given to SetUnreadable is appended in parentheses. A different message is
          // printed to stderr so the failure shows what was thrown.
          if (std::string(e.what()) ==
              "src\\debug.cpp(27):not found system font file: assets/system/font/font.fnt "
              "(assets/system/font/font.fnt: can't be read: not a regular file)\n")
            code = 0;
          else
            std::fprintf(stderr, "%s", e.what());
        }
        std::_Exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
