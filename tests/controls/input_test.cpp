// The text input: characters as UTF-16 units, the hook after every record,
// the focus through the GUI, the mask and the caret.
#include <gtest/gtest.h>

#include <algorithm>

#include "controls/input.h"
#include "controls/widget_input_fixture.h"
#include "framework/developer_mode.h"

namespace {

class InputTest : public WidgetInputTest {
 protected:
  void SetUp() override {
    WidgetInputTest::SetUp();
    Run(R"(
      key_log = {}
      function OnKey(id, value, chr)
        key_log[#key_log + 1] = id .. "|" .. value .. "|" .. chr
        if key_result then return key_result end
        return value
      end)");
  }
  Input* Make(const std::string& extra) {
    Build(R"({ { id = "name", kind = "input", rect = {100, 100, 200, 20}, font = "f",
                 on_key_click = "OnKey", on_key_click_snd = "click", )" +
          extra + " } }");
    return Find<Input>("name");
  }
  std::string KeyLog() {
    Run("key_text = table.concat(key_log, ';') key_log = {}");
    return Global("key_text");
  }
  int KeySounds() const {
    return static_cast<int>(std::count_if(engine.log.begin(), engine.log.end(), [](const std::string& l) {
      return l.find("not found sound(PlayEffect)") != std::string::npos &&
             l.find("click") != std::string::npos;
    }));
  }
};

TEST_F(InputTest, CharacterTable) {
  struct Case {
    const char* value;
    int sizeMax;
    int chr;
    bool ctrl;
    const char* expected;
    const char* hook;  // what the hook saw; "" when it was not called
    int sounds;
  };
  const Case cases[] = {
      {"ab", 64, 'c', false, "abc", "name|abc|99", 1},
      {"abc", 3, 'd', false, "abc", "name|abc|100", 0},       // full field
      {"", 64, 8, false, "", "name||8", 0},                   // Backspace on empty
      {"ab", 64, 8, false, "a", "name|a|8", 1},
      // No glyph: not taken, and the hook hears of it (the page tells).
      {"ab", 64, '~', false, "ab", "name|ab|126", 0},
      {"ab", 64, 0xD83D, false, "ab", "name|ab|55357", 0},    // half a pair has no glyph
      {"abc", 3, '~', false, "abc", "name|abc|126", 0},
      {"ab", 64, 'v', true, "ab", "name|ab|118", 0},          // Ctrl held
      {"ab", 64, 13, false, "ab", "name|ab|13", 0},           // Enter
      {"ab", 64, 27, false, "ab", "name|ab|27", 0},           // Escape
      {"ab", 64, 9, false, "ab", "name|ab|9", 0},             // Tab
      {"ab", 64, 10, false, "ab", "", 0},                     // a line feed is no Enter: no typing
      {"ab", 64, 0x7F, false, "ab", "", 0},                   // nor is Delete's character
      {"\xD0\x90", 2, 0x411, false, "\xD0\x90\xD0\x91", "name|\xD0\x90\xD0\x91|1041", 1},
      {"\xD0\x90\xD0\x91", 2, 'a', false, "\xD0\x90\xD0\x91", "name|\xD0\x90\xD0\x91|97", 0},
      {"a\xF0\x9F\x98\x80", 64, 8, false, "a", "name|a|8", 1},  // a whole pair goes
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value + std::string(" ") + std::to_string(c.chr));
    AGameWindow::ClearScreenState();
    screen = std::make_shared<ControlScreen>(&engine, "screen_a");
    AGameWindow::AddScreen(screen);
    AGameWindow::SetScreenById("screen_a");
    Input* input = Make("size_max = " + std::to_string(c.sizeMax));
    input->SetValue(c.value);
    if (c.ctrl) engine.PressKey(HGEK_CTRL);
    engine.ClearRecords();
    input->CharInput(c.chr);
    if (c.ctrl) engine.ReleaseKey(HGEK_CTRL);
    EXPECT_EQ(input->GetValue(), c.expected);
    EXPECT_EQ(KeyLog(), c.hook);
    EXPECT_EQ(KeySounds(), c.sounds);
  }
}

TEST_F(InputTest, HookResultReplacesTheValueAndDeveloperModeIgnoresTyping) {
  Input* input = Make("value = 'ab'");
  Run("key_result = ''");
  input->CharInput('c');
  EXPECT_EQ(input->GetValue(), "");
  EXPECT_EQ(KeyLog(), "name|abc|99");
  Run("key_result = 'x\\ny'");
  input->CharInput('d');
  EXPECT_EQ(input->GetValue(), "x");  // one line
  EXPECT_EQ(KeyLog(), "name|d|100");
  Run("key_result = nil");

  SetDeveloperMode(true);
  input->CharInput('e');
  SetDeveloperMode(false);
  EXPECT_EQ(input->GetValue(), "x");
  EXPECT_EQ(KeyLog(), "");
}

TEST_F(InputTest, PasswordShowsAStarPerByteAndTheCaretBlinksWhileFocused) {
  Input* input = Make("value = '\xD0\x90\xD0\x91', is_password = true");
  EXPECT_EQ(input->GetShownText(), "****");
  input->Focus(true);
  EXPECT_EQ(input->GetShownText(), "****|");
  input->Update(0.6f);
  EXPECT_EQ(input->GetShownText(), "****");
  input->Update(0.4f);  // wraps to 0
  EXPECT_EQ(input->GetShownText(), "****|");
  input->Focus(false);
  EXPECT_EQ(input->GetShownText(), "****");
  EXPECT_NE(input->Dump().find("is_password = 1\nsize_max = 64"), std::string::npos);
}

TEST_F(InputTest, CharactersReachTheInputOnlyAfterAClickGaveItTheFocus) {
  Input* input = Make("value = 'a'");
  hgeGUI* gui = screen->GetGui();
  auto type = [&](int unit) {
    engine.QueueChar(unit);
    engine.PressKey(HGEK_B);
    gui->Update(0.016f);
    engine.ReleaseKey(HGEK_B);
    engine.AdvanceFrame(0.016f);
  };
  type('b');
  EXPECT_EQ(input->GetValue(), "a");
  EXPECT_FALSE(input->IsFocused());

  engine.SetMousePos(150.0f, 110.0f);
  engine.PressKey(HGEK_LBUTTON);
  gui->Update(0.016f);
  engine.AdvanceFrame(0.016f);
  engine.ReleaseKey(HGEK_LBUTTON);
  gui->Update(0.016f);
  engine.AdvanceFrame(0.016f);
  EXPECT_TRUE(input->IsFocused());

  type('b');
  type(0x410);
  EXPECT_EQ(input->GetValue(), "ab\xD0\x90");
  EXPECT_EQ(KeyLog(), "name|ab|98;name|ab\xD0\x90|1040");
}

// Accented and Cyrillic letters come as text without keys of their own (an
// input method, a composed letter), several in one slow frame: all of them
// reach the focused field, in order.
TEST_F(InputTest, EveryCharacterOfAFrameReachesTheFocusedFieldWithoutItsKey) {
  Input* input = Make("value = ''");
  hgeGUI* gui = screen->GetGui();
  gui->SetFocus(input->id);
  // "Zoë Ünal Женя" as UTF-16 units.
  const int units[] = {'Z', 'o', 0xEB, ' ', 0xDC, 'n', 'a', 'l', ' ', 0x416, 0x435, 0x43D, 0x44F};
  for (int unit : units) engine.QueueChar(unit);
  gui->Update(0.016f);
  engine.AdvanceFrame(0.016f);
  EXPECT_EQ(input->GetValue(), "Zo\xC3\xAB \xC3\x9Cnal \xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F");
  EXPECT_EQ(KeyLog(),
            "name|Z|90;name|Zo|111;name|Zo\xC3\xAB|235;name|Zo\xC3\xAB |32;"
            "name|Zo\xC3\xAB \xC3\x9C|220;name|Zo\xC3\xAB \xC3\x9Cn|110;"
            "name|Zo\xC3\xAB \xC3\x9Cna|97;name|Zo\xC3\xAB \xC3\x9Cnal|108;"
            "name|Zo\xC3\xAB \xC3\x9Cnal |32;name|Zo\xC3\xAB \xC3\x9Cnal \xD0\x96|1046;"
            "name|Zo\xC3\xAB \xC3\x9Cnal \xD0\x96\xD0\xB5|1077;"
            "name|Zo\xC3\xAB \xC3\x9Cnal \xD0\x96\xD0\xB5\xD0\xBD|1085;"
            "name|Zo\xC3\xAB \xC3\x9Cnal \xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F|1103");
}

TEST_F(InputTest, DrawsBackOrFocusPictureAndLeftAlignedText) {
  Input* input = Make("back_sprite = 'pic', focus_sprite = 'pic2', value = 'ab'");
  engine.ClearRecords();
  input->Render();
  ASSERT_GE(engine.quads.size(), 3u);  // the back and two glyphs
  EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, 100.0f);
  EXPECT_FLOAT_EQ(engine.quads[0].v[2].x, 300.0f);
  EXPECT_FLOAT_EQ(engine.quads[0].v[0].tx, 0.0f);
  EXPECT_EQ(engine.quads.size(), 3u);
  EXPECT_FLOAT_EQ(engine.quads[1].v[0].x, 100.0f);
  EXPECT_FLOAT_EQ(engine.quads[1].v[0].y, 100.0f);

  input->Focus(true);
  engine.ClearRecords();
  input->Render();
  ASSERT_EQ(engine.quads.size(), 4u);  // the focus picture, "ab" and the caret
  EXPECT_FLOAT_EQ(engine.quads[0].v[0].tx, 0.5f);
}

}  // namespace
