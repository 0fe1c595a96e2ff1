// The script functions of buttons, labels, check boxes and sliders on the
// current screen's controls.
#include "controls/button.h"
#include "controls/check.h"
#include "controls/label.h"
#include "controls/slider.h"
#include "support/crush_text.h"
#include "widget_fixture.h"

namespace {

class WidgetFunctionsTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Run("function typed(id) note('typed', id) end");
    // Four controls of four kinds, with ids ok, line, full and volume, so each function can be
    // tried on a control of another kind.
    Load("{ { id = 'ok', kind = 'button', rect = {0, 0, 10, 10} },"
         "  { id = 'line', kind = 'label', rect = {0, 0, 100, 10}, text = 'Hi' },"
         "  { id = 'full', kind = 'check', rect = {0, 0, 10, 10} },"
         "  { id = 'volume', kind = 'slider', rect = {0, 0, 100, 10} } }");
  }
  // Evaluates the expression through tostring into the global result and reads that back. A Lua
  // error fails the expectation.
  std::string Value(const std::string& expression) {
    EXPECT_EQ(Run("result = tostring(" + expression + ")"), "");
    lua_getglobal(L, "result");
    std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
};

TEST_F(WidgetFunctionsTest, ButtonStateAndText) {
  // States 3 and 4 are accepted, and 4 also hides the button. State 5 raises the error below.
  EXPECT_EQ(Run("hge.button_set_state('ok', 3)"), "");
  EXPECT_EQ(Value("hge.button_get_state('ok')"), "3");
  EXPECT_EQ(Run("hge.button_set_state('ok', 4)"), "");
  EXPECT_FALSE(Get<Controls::Button>("ok").bVisible);
  const std::string error = Run("hge.button_set_state('ok', 5)");
  EXPECT_NE(error.find("Invalid buttons state from Lua function: "), std::string::npos) << error;
  EXPECT_EQ(Run("hge.button_set_text('ok', 'Play')"), "");
  EXPECT_EQ(Get<Controls::Button>("ok").GetText(), "Play");
}

TEST_F(WidgetFunctionsTest, LookupsFailByTheirKind) {
  // The typed lookup raises Lua's error naming the class asked for.
  std::string error = Run("hge.button_set_state('line', 1)");
  // The message opens with the id and the word "type". It also names the class asked for and the
  // screen from the lookup, 'widgets'.
  EXPECT_EQ(error.rfind("can't find control with id:'line and type: ", 0), 0u) << error;
  EXPECT_NE(error.find("Button"), std::string::npos) << error;
  EXPECT_NE(error.find("on screen: 'widgets'"), std::string::npos) << error;
  // The inline lookup throws its own message; the control error wins over
  // a missing text.
  error = Run("hge.button_set_text('nothing')");
  EXPECT_NE(error.find("can't find control with id:'nothing'."), std::string::npos) << error;
  // Once the id is found, the missing second argument raises an error that names the function and
  // the nil.
  error = Run("hge.button_set_text('ok')");
  EXPECT_NE(error.find("button_set_text("), std::string::npos) << error;
  EXPECT_NE(error.find("Nil value occure"), std::string::npos) << error;
  // A check asked for as a slider fails at the inline lookup.
  error = Run("hge.slider_get_value('full')");
  EXPECT_NE(error.find("can't find control with id:'full'."), std::string::npos) << error;
  // A boolean in place of the id raises an error that names label_set_string.
  error = Run("hge.label_set_string(true, 'x')");
  EXPECT_NE(error.find("label_set_string("), std::string::npos) << error;
}

TEST_F(WidgetFunctionsTest, LabelTextStateAndTyping) {
  EXPECT_EQ(Value("hge.label_get_string('line')"), "Hi");
  // With pause 0 and speed 100, the state reads wait_pause until a frame ends the pause.
  EXPECT_EQ(Run("hge.label_start_typing('line', 'Go', 0, 100, 'typed')"), "");
  EXPECT_EQ(Value("hge.label_get_state('line')"), "wait_pause");
  Label& line = Get<Label>("line");
  line.Update(0.01f);
  EXPECT_EQ(Value("hge.label_get_state('line')"), "typing");
  // 0.1 s at 100 characters a second covers both characters of 'Go', and the handler is noted with
  // the label's id.
  line.Update(0.1f);
  EXPECT_EQ(Calls(), (std::vector<std::string>{"typed line"}));
  // Starting to type without a handler is accepted. A number set as the string ends the typing and
  // is shown as text.
  EXPECT_EQ(Run("hge.label_start_typing('line', 'Go', 0, 100)"), "");
  EXPECT_EQ(Run("hge.label_set_string('line', 42)"), "");
  EXPECT_EQ(Value("hge.label_get_state('line')"), "finish_typing");
  EXPECT_EQ(Value("hge.label_get_string('line')"), "42");
}

// At no speed, or one that is no number, the label would stay "typing" for
// good, show nothing and never call its handler: refused, as a motion's speed
// is, and the label stays as it was.
TEST_F(WidgetFunctionsTest, TypingSpeedsThatAreNotPositiveNumbersAreRefused) {
  const struct {
    const char* speed;
    const char* shown;
  } cases[] = {{"0", "0.000000"}, {"-5", "-5.000000"}, {"0/0", "nan"},
               {"-(0/0)", "nan"}, {"1/0", "inf"},       {"1e39", "inf"}};
  for (const auto& c : cases) {
    // WithoutLineNumbers puts N in place of the line number, so the whole text can be compared.
    EXPECT_EQ(WithoutLineNumbers(Run(std::string("hge.label_start_typing('line', 'Go', 0, ") +
                                     c.speed + ", 'typed')")),
              std::string("src\\lua_support(N):typing speed must be a positive number: ") +
                  c.shown + "\n")
        << c.speed;
    // The label never starts typing in this test. After every refusal it still reads
    // finish_typing, and its text is still 'Hi'.
    EXPECT_EQ(Value("hge.label_get_state('line')"), "finish_typing") << c.speed;
    EXPECT_EQ(Value("hge.label_get_string('line')"), "Hi") << c.speed;
  }
  // Any positive speed, however small, is accepted.
  EXPECT_EQ(Run("hge.label_start_typing('line', 'Go', 0, 0.001)"), "");
  EXPECT_EQ(Value("hge.label_get_state('line')"), "wait_pause");
}

TEST_F(WidgetFunctionsTest, LabelAlignmentFontsAndSound) {
  // The two words combine as right 1 plus bottom 4.
  EXPECT_EQ(Run("hge.label_set_align('line', 'Right Bottom')"), "");
  EXPECT_EQ(Get<Label>("line").GetAlignment(), 5);
  EXPECT_EQ(Run("hge.label_set_align('line', 'left top')"), "");
  EXPECT_EQ(Get<Label>("line").GetAlignment(), 0);

  hgeFont* font = AddFont("title");
  EXPECT_EQ(Run("hge.label_set_font('line', 'title')"), "");
  EXPECT_EQ(Get<Label>("line").GetFont(), font);
  // An unknown font name raises an error and keeps the font that was set before. The shadow font
  // follows the same rule.
  std::string error = Run("hge.label_set_font('line', 'missing')");
  EXPECT_NE(error.find("Can't find font by name: missing"), std::string::npos) << error;
  EXPECT_EQ(Get<Label>("line").GetFont(), font);
  EXPECT_EQ(Run("hge.label_set_shadow_font('line', 'title')"), "");
  EXPECT_EQ(Get<Label>("line").GetShadowFont(), font);
  error = Run("hge.label_set_shadow_font('line', 'missing')");
  EXPECT_NE(error.find("Can't find font by name: missing"), std::string::npos) << error;
  EXPECT_EQ(Get<Label>("line").GetShadowFont(), font);

  EXPECT_EQ(Run("hge.label_enable_typing_sound('line', false)"), "");
  EXPECT_FALSE(Get<Label>("line").IsTypingSoundOn());
  // A number is accepted as the flag and turns the sound back on.
  EXPECT_EQ(Run("hge.label_enable_typing_sound('line', 1)"), "");
  EXPECT_TRUE(Get<Label>("line").IsTypingSoundOn());
}

TEST_F(WidgetFunctionsTest, CheckAndSliderValues) {
  EXPECT_EQ(Value("hge.check_get_value('full')"), "false");
  EXPECT_EQ(Run("hge.check_set_value('full', true)"), "");
  EXPECT_EQ(Value("hge.check_get_value('full')"), "true");
  EXPECT_EQ(Run("hge.slider_set_value('volume', 0.25)"), "");
  EXPECT_EQ(Value("hge.slider_get_value('volume')"), "0.25");
  // Values outside 0..1 are clamped, so -1 reads back 0 and 7 reads back 1.
  EXPECT_EQ(Run("hge.slider_set_value('volume', -1)"), "");
  EXPECT_EQ(Value("hge.slider_get_value('volume')"), "0");
  EXPECT_EQ(Run("hge.slider_set_value('volume', 7)"), "");
  EXPECT_EQ(Value("hge.slider_get_value('volume')"), "1");
}

}  // namespace
