// The label's typing timeline, its sounds, its alignment words and its
// event hook.
#include "controls/label.h"
#include "controls/text_alignment.h"
#include "widget_fixture.h"

namespace {

// Each case applies the horizontal word to flags 2, then the vertical word to that result. The
// cases show left 0, right 1 and center 2, and top 0, bottom 4 and middle 8, in any letter case.
// The vertical bits replace the old ones, so right then middle gives 1 + 8 = 9. A word from
// neither set, such as top given as horizontal or up given as vertical, leaves the flags
// unchanged.
TEST(TextAlignment, LabelWords) {
  struct Case {
    const char* horizontal;
    const char* vertical;
    int flags;
  };
  const Case cases[] = {
      {"", "", 2},          {"left", "", 0},      {"CENTER", "", 2},    {"Right", "", 1},
      {"top", "", 2},       {"left", "bottom", 4}, {"right", "middle", 9}, {"center", "up", 2},
      {"", "MIDDLE", 10},   {"", "top", 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ApplyVerticalAlignmentWord(c.vertical, ApplyHorizontalAlignmentWord(c.horizontal, 2)),
              c.flags)
        << c.horizontal << " / " << c.vertical;
}

// The script form reads both words from one string and starts from 0, so "right bottom" gives 1 +
// 4 = 5.
TEST(TextAlignment, ScriptWords) {
  struct Case {
    const char* words;
    int flags;
  };
  for (const Case& c : {Case{"left top", 0}, Case{"right bottom", 5}, Case{"Right Bottom", 5},
                        Case{"center middle", 10}, Case{"CENTER", 2}, Case{"", 0}})
    EXPECT_EQ(AlignmentFromWords(c.words), c.flags) << c.words;
}

class LabelTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Run("function typed(id) note('typed', id) end\n"
        "function label_event(name, sender) return 'from ' .. sender end");
  }
  Label& LoadLabel(const std::string& extra = "") {
    // The extra fields are spliced into the single table of the label with id 'line'.
    Load("{ { id = 'line', kind = 'label', rect = {10, 10, 300, 40}, " + extra + " } }");
    return Get<Label>("line");
  }
};

TEST_F(LabelTest, TypingWaitsThePauseThenShowsSpeedCharactersASecond) {
  Label& line = LoadLabel();
  line.StartTyping("Hello world", 100, 10, "typed");
  EXPECT_EQ(line.GetState(), Label::kWaitPause);
  line.Update(0.05f);
  EXPECT_EQ(line.GetState(), Label::kWaitPause);
  // The frame that ends the pause shows nothing yet.
  line.Update(0.5f);
  EXPECT_EQ(line.GetState(), Label::kTyping);
  EXPECT_EQ(line.GetShownCount(), 0u);
  // At 10 characters a second, 0.55 s gives 5.5 characters, shown as 5. After 1.05 s in all, 10
  // are shown.
  line.Update(0.55f);
  EXPECT_EQ(line.GetShownCount(), 5u);
  line.Update(0.5f);
  EXPECT_EQ(line.GetShownCount(), 10u);
  EXPECT_TRUE(Calls().empty());
  // At 1.15 s, 11.5 covers all 11 characters of "Hello world". The state turns kFinishTyping, and
  // the shown count reads 0 from then on.
  line.Update(0.1f);
  EXPECT_EQ(line.GetState(), Label::kFinishTyping);
  EXPECT_EQ(line.GetShownCount(), 0u);
  line.Update(1.0f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"typed line"}));
}

TEST_F(LabelTest, PauseZeroAndEmptyTextFinishOnTheFirstTypingFrameOnce) {
  Label& line = LoadLabel();
  // With no text and no pause, the first frame only ends the pause. The second finds nothing to
  // type, and the handler has been noted by the third.
  line.StartTyping("", 0, 10, "typed");
  line.Update(0.01f);
  EXPECT_EQ(line.GetState(), Label::kTyping);
  EXPECT_TRUE(Calls().empty());
  line.Update(0.01f);
  EXPECT_EQ(line.GetState(), Label::kFinishTyping);
  line.Update(0.01f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"typed line"}));
}

TEST_F(LabelTest, SetTextWhileTypingEndsItWithoutTheFinishCall) {
  Label& line = LoadLabel();
  line.StartTyping("Hello", 0, 10, "typed");
  line.Update(0.01f);
  line.Update(0.2f);
  // SetText ends the typing with the new text, and the typing handler is never called after that.
  line.SetText("Bye");
  EXPECT_EQ(line.GetState(), Label::kFinishTyping);
  EXPECT_EQ(line.GetCharacterCount(), 3u);
  for (int i = 0; i < 10; ++i) line.Update(0.2f);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(LabelTest, CharacterCountIsInUtf16Units) {
  Label& line = LoadLabel();
  line.SetText("\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80");  // "été" and one emoji
  // é, t, é and the space count one unit each. The emoji lies beyond the Basic Multilingual Plane
  // and takes a surrogate pair, so 4 + 2 = 6.
  EXPECT_EQ(line.GetCharacterCount(), 6u);
}

TEST_F(LabelTest, TypingSoundWithNoDelayStartsEverySecondFrame) {
  Label& line = LoadLabel("typing_snd = {'key1', 'key2'}");
  line.StartTyping("A long line of text", 0, 1, "");
  line.Update(0.01f);
  // Each play takes the next queued value as an index into the names, so 1 picks key2 and then 0
  // picks key1. With no typing_delay, a play starts on every second frame.
  engine.QueueRandomInts({1, 0, 1});
  for (int i = 0; i < 6; ++i) line.Update(0.01f);
  const auto plays = engine.SoundCallsOf("Effect_PlayEx");
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_EQ(plays[0].name, "key2.wav");
  EXPECT_EQ(plays[1].name, "key1.wav");
  EXPECT_FALSE(plays[0].loop);
  line.EnableTypingSound(false);
  for (int i = 0; i < 6; ++i) line.Update(0.01f);
  EXPECT_EQ(engine.SoundCallsOf("Effect_PlayEx").size(), 3u);
}

TEST_F(LabelTest, TypingDelayIsReadInMillisecondsOnlyWhenBothEndsAreSet) {
  struct Case {
    const char* table;
    float min, max;
  };
  // When both ends are non-zero they are read as milliseconds and divided by 1000. When an end is
  // zero, the pair stays as written.
  for (const Case& c : {Case{"{100, 300}", 0.1f, 0.3f}, Case{"{0, 500}", 0.0f, 500.0f},
                        Case{"{0, 0}", 0.0f, 0.0f}}) {
    // A new GUI is made for each case, because Find returns the first control whose id matches.
    gui = std::make_unique<hgeGUI>();
    Label& line = LoadLabel(std::string("typing_delay = ") + c.table);
    EXPECT_FLOAT_EQ(line.GetTypingDelay().x, c.min) << c.table;
    EXPECT_FLOAT_EQ(line.GetTypingDelay().y, c.max) << c.table;
  }
}

TEST_F(LabelTest, LoadsAlignmentWordsAndRefusesANonStringTypingSound) {
  Label& line = LoadLabel("text = 'Hi', alignment = 'LEFT', alignment_vert = 'bottom'");
  EXPECT_EQ(line.GetText(), "Hi");
  EXPECT_EQ(line.GetAlignment(), 4);
  EXPECT_NE(line.Dump().find("alignment = 4"), std::string::npos);

  // Loaded by hand rather than through Load, which would turn the thrown error into a test
  // failure. Here the second sound name is a table.
  ASSERT_EQ(luaL_dostring(L, "bad = { { id = 'bad', kind = 'label', typing_snd = {'a', {}} } }"),
            0);
  lua_getglobal(L, "bad");
  const std::string error =
      CrushText([&] { LoadControlsFromLuaTable(L, gui.get(), nullptr, "widgets", nullptr); });
  lua_pop(L, 1);
  EXPECT_NE(error.find("Label::LoadLabelFromLua("), std::string::npos) << error;
  EXPECT_NE(error.find("Nil value occure"), std::string::npos) << error;
}

TEST_F(LabelTest, EventResultReplacesTheTextAndEndsTyping) {
  Label& line = LoadLabel("on_event = { event_names = {'SAY'}, handler = label_event }");
  line.StartTyping("Hello", 0, 1, "typed");
  line.Update(0.01f);
  // The handler's result, 13 characters long, replaces the text and stops the typing.
  line.OnEvent(Event("SAY", "narrator", 0));
  EXPECT_EQ(line.GetText(), "from narrator");
  EXPECT_EQ(line.GetState(), Label::kFinishTyping);
  EXPECT_EQ(line.GetCharacterCount(), 13u);
}

TEST_F(LabelTest, DrawsOnlyTheTypedCharacters) {
  AddFont("plain");
  Label& line = LoadLabel("font = 'plain', text = 'ABCDEF', alignment = 'left'");
  line.Render();
  EXPECT_EQ(engine.quads.size(), 6u);
  line.StartTyping("ABCDEF", 0, 10, "");
  engine.ClearRecords();
  line.Render();
  EXPECT_TRUE(engine.quads.empty());  // waiting
  line.Update(0.01f);
  // After the pause, 0.25 s at 10 characters a second types 2.5 characters, so two glyphs are
  // drawn.
  line.Update(0.25f);
  line.Render();
  EXPECT_EQ(engine.quads.size(), 2u);
}

}  // namespace
