// The questions content asks of the current screen while none is current: a
// listener or handler runs on after content deleted the current screen in
// the same dispatch, while the change from it has yet to make another one
// current.
#include <functional>
#include <string>

#include "script_fixture.h"

namespace {

class CurrentScreenQuestions : public ScriptTest {};

}  // namespace

// get_current_screen_id names the screen the change goes to (the screen a
// call scheduled then belongs to): the one built anew under the id of one
// deleted, the next episode's by its id alone, the change waiting to start in
// place of one that goes nowhere; "" where the game goes to no screen. The
// other questions answer as for a screen with nothing on it. Asking changes
// nothing: the change settles at its next step, which logs what became of it.
TEST_F(CurrentScreenQuestions, AnswerWhileAChangeLeadsOnFromADeletedScreen) {
  const auto change = [](const char* id) { AGameWindow::ChangeScreen(id, false, ""); };
  const auto remove = [](const char* id) { AGameWindow::DeleteScreenById(id); };
  const struct {
    const char* form;
    std::function<void()> then;  // after plain is current and menu registered
    const char* id;
    const char* settled;  // what the next step logs, "" for nothing
  } cases[] = {
      {"the change's screen", [&] { change("menu"); remove("plain"); }, "menu", ""},
      {"built anew under the id",
       [&] {
         change("menu");
         remove("plain");
         remove("menu");
         Register("menu");
       },
       "menu", ""},
      {"the next episode's", [&] { change("episode_two"); remove("plain"); }, "episode_two",
       ""},
      {"its screen deleted, another waiting",
       [&] {
         change("menu");
         change("sel");
         remove("plain");
         remove("menu");
       },
       "sel", "screen change to menu: the screen was deleted; the change is dropped"},
      {"its screen deleted, none waiting",
       [&] {
         change("menu");
         remove("plain");
         remove("menu");
       },
       "", "screen change to menu: the screen was deleted; the change is dropped"},
      {"no change", [&] { remove("plain"); }, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.form);
    AGameWindow::ClearScreenState();
    MakeCurrent("plain");
    Register("menu");
    Register("sel");
    c.then();
    engine.log.clear();
    EXPECT_EQ(eval("hge.get_current_screen_id()"), c.id);
    EXPECT_EQ(eval("hge.is_any_dialog_on_screen()"), "false");
    EXPECT_EQ(eval("hge.is_complex_animation_playing()"), "false");
    EXPECT_EQ(eval("hge.debug_print_visible_dialogs()"), "");
    EXPECT_EQ(eval("hge.location_get_on_screen_time()"), "0");
    EXPECT_EQ(eval("hge.get_current_screen_id()"), c.id) << "asked again";
    EXPECT_FALSE(engine.LogContains("screen change to")) << "settled by a question";
    AGameWindow::RunSceneWork(0.0f);
    EXPECT_EQ(engine.LogContains("screen change to"), *c.settled != '\0');
    if (*c.settled) {
      EXPECT_TRUE(engine.LogContains(c.settled));
    }
  }
}
