// Comics containers built from Lua tables on the fake engine and run frame by
// frame through their screen's GUI.
#include <gmock/gmock.h>

#include "controls/comics.h"
#include "controls/control_fixture.h"
#include "core/player.h"
#include "entities/entity.h"
#include "framework/developer_mode.h"

using ::testing::HasSubstr;

namespace {

using Comics = ComicsContainer::Comics;
using Replic = ComicsContainer::ComicsReplic;

const char kStory[] = R"({ {
  id = "story", kind = "comics_container", rect = {100, 50, 400, 300}, sprite = "pic",
  start_events = {"STORY_GO", "STORY_AGAIN"}, time_between_replics = 1,
  time_between_comics = 0.5, comics_appear_time = 1, need_replic_typing = true,
  replic_typing_speed = 10, on_comics_started = log, on_comics_complete = log,
  on_graphics_entity_show = shown,
  comics = {
    { id = "page1", kind = "comics", rect = {0, 0, 200, 300}, sprite = "pic2",
      graphics_entities = { { id = "hat", sprite = "pic", position = {5, 5} },
                            { id = "cat", sprite = "pic", position = {10, 10} } },
      replics = {
        { id = "hello", kind = "comics_replic", rect = {10, 10, 100, 40}, buble = "pic",
          text = "Hello there" },
        { id = "bye", kind = "comics_replic", rect = {10, 60, 100, 40}, text = "Bye" } } },
    { id = "page2", kind = "comics", rect = {200, 0, 200, 300} } } } })";

class ComicsTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    Run("calls = {}\n"
        "function log(...) local t = {} for i, v in ipairs({...}) do t[i] = tostring(v) end\n"
        "  calls[#calls + 1] = table.concat(t, ',') end\n"
        "function calls_text() return table.concat(calls, ';') end\n"
        "function shown(id) log('show', id) return id ~= 'cat' end");
  }
  void TearDown() override {
    SetDeveloperMode(false);
    ControlTest::TearDown();
  }
  std::string Calls() {
    Run("text = calls_text() calls = {}");
    return Global("text");
  }
  // One GUI frame; its mouse edges end with it.
  int Frame(float dt) {
    const int activated = screen->GetGui()->Update(dt);
    engine.AdvanceFrame(dt);
    return activated;
  }
  void Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
  }
  ComicsContainer* BuildStory() {
    Build(kStory);
    auto* story = Find<ComicsContainer>("story");
    EXPECT_NE(story, nullptr);
    return story;
  }
};

TEST_F(ComicsTest, LoadsStripsAndBubblesAsHiddenRegisteredChildren) {
  ComicsContainer* story = BuildStory();
  ASSERT_EQ(story->GetComics().size(), 2u);
  auto* page1 = Find<Comics>("page1");
  auto* hello = Find<Replic>("hello");
  ASSERT_NE(page1, nullptr);
  ASSERT_NE(hello, nullptr);
  EXPECT_EQ(story->GetComics()[0], page1);
  EXPECT_EQ(page1->GetReplics().size(), 2u);
  EXPECT_EQ(hello->GetParent(), page1);
  EXPECT_EQ(page1->GetParent(), story);
  EXPECT_EQ(page1->GetState(), Comics::kWaiting);
  EXPECT_FALSE(page1->bVisible);
  EXPECT_FALSE(page1->bEnabled);
  EXPECT_TRUE(IsControlMovedAway(page1));
  EXPECT_TRUE(page1->GetReplicTyping());
  EXPECT_FLOAT_EQ(page1->GetTypingSpeed(), 10.0f);
  EXPECT_FLOAT_EQ(page1->GetAppearTime(), 1.0f);
  EXPECT_NE(hello->GetBubble(), nullptr);
  EXPECT_EQ(Find<Replic>("bye")->GetBubble(), nullptr);
  EXPECT_EQ(story->GetCurrentComicsIndex(), -1);
  EXPECT_FALSE(story->IsStarted());
  EXPECT_EQ(story->GetStartEvents(), (std::vector<std::string>{"STORY_GO", "STORY_AGAIN"}));

  // Child rectangles are relative to their parent, here once back from the shift.
  MoveControlBack(page1);
  MoveControlBack(hello);
  EXPECT_FLOAT_EQ(page1->rect.x1, 100.0f);
  EXPECT_FLOAT_EQ(hello->rect.x1, 110.0f);
  EXPECT_FLOAT_EQ(hello->rect.y1, 60.0f);
}

TEST_F(ComicsTest, LoadErrors) {
  const struct {
    const char* table;
    const char* text;
  } cases[] = {
      {R"({ { id = "c", kind = "comics_container" } })",
       "No 'start_events' field id comics with id = 'c'."},
      {R"({ { id = "c", kind = "comics_container", start_events = {"A", {}} } })",
       "Nil value occure"},
      {R"({ { id = "c", kind = "comics_container", start_events = {}, comics = { 5 } } })",
       "control not table. Index of control: 1on screen with id:screen_a"},
      {R"({ { id = "c", kind = "comics_container", start_events = {},
              comics = { { id = "p", kind = "image" } } } })",
       "unknown kind of control - 'image' on screen: screen_a."},
      {R"({ { id = "c", kind = "comics_container", start_events = {},
              comics = { { id = "p", kind = "comics", replics = { {}, 7 } } } } })",
       "unknown kind of control - '' on screen: screen_a."},
      {R"({ { id = "c", kind = "comics_container", start_events = {},
              comics = { { id = "p", kind = "comics",
                replics = { { id = "r", kind = "comics_replic" }, 7 } } } } })",
       "control not table. Index of control: 2on screen with id:screen_a"},
      // Strips and bubbles exist only inside a container.
      {R"({ { id = "p", kind = "comics" } })", "unknown kind of control - 'comics' on screen"},
      {R"({ { id = "r", kind = "comics_replic" } })",
       "unknown kind of control - 'comics_replic' on screen"},
      // Bubbles typed at no speed would hold the story for ever.
      {R"({ { id = "c", kind = "comics_container", start_events = {}, need_replic_typing = true,
              replic_typing_speed = 0 } })",
       "typing speed must be a positive number: 0.000000 (comics c, replic_typing_speed)"},
      {R"({ { id = "c", kind = "comics_container", start_events = {}, need_replic_typing = true,
              replic_typing_speed = -2 } })",
       "typing speed must be a positive number: -2.000000 (comics c, replic_typing_speed)"},
      {R"({ { id = "c", kind = "comics_container", start_events = {}, need_replic_typing = true,
              replic_typing_speed = 0/0 } })",
       "typing speed must be a positive number: nan (comics c, replic_typing_speed)"},
      {R"({ { id = "c", kind = "comics_container", start_events = {}, need_replic_typing = true,
              replic_typing_speed = 1/0 } })",
       "typing speed must be a positive number: inf (comics c, replic_typing_speed)"},
  };
  for (const auto& c : cases) EXPECT_THAT(BuildError(c.table), HasSubstr(c.text)) << c.table;
}

TEST_F(ComicsTest, ASpeedIsAskedOnlyOfBubblesThatAreTyped) {
  EXPECT_EQ(BuildError(R"({ { id = "c", kind = "comics_container", start_events = {},
                              replic_typing_speed = 0 } })"),
            "<none>");
}

TEST_F(ComicsTest, WithoutStripsStartedThenCompleteOnce) {
  Build(R"({ { id = "empty", kind = "comics_container", start_events = {"GO"},
               on_comics_started = log, on_comics_complete = log } })");
  auto* empty = Find<ComicsContainer>("empty");
  Frames(3, 0.5f);
  EXPECT_EQ(Calls(), "");
  DispatchProgramEvent("GO");
  EXPECT_EQ(Calls(), "empty;empty");
  EXPECT_TRUE(empty->IsStarted());
  EXPECT_TRUE(empty->bEnabled);
  DispatchProgramEvent("GO");
  Frames(3, 0.5f);
  EXPECT_EQ(Calls(), "");
  // An event it subscribed by its own hook, not a start event.
  EXPECT_EQ(CrushText([&] { empty->OnEvent(Event("OTHER", "", 0)); }),
            "can't find event name 'OTHER'.");
}

TEST_F(ComicsTest, StripFadesInThenTypesItsBubblesOneAfterAnother) {
  ComicsContainer* story = BuildStory();
  auto* page1 = Find<Comics>("page1");
  auto* page2 = Find<Comics>("page2");
  auto* hello = Find<Replic>("hello");
  auto* bye = Find<Replic>("bye");

  DispatchProgramEvent("STORY_GO");
  EXPECT_EQ(Calls(), "story");
  EXPECT_EQ(story->GetCurrentComicsIndex(), 0);
  EXPECT_EQ(page1->GetState(), Comics::kAppearing);
  EXPECT_TRUE(page1->bVisible);
  EXPECT_FALSE(IsControlMovedAway(page1));
  EXPECT_FALSE(hello->bVisible);
  EXPECT_TRUE(page1->GetEntityById("hat")->IsHidden());
  // A second start event, even another of its names, changes nothing.
  DispatchProgramEvent("STORY_AGAIN");
  EXPECT_EQ(Calls(), "");

  // The fade: alpha 0 at the start, each frame sets the alpha of the time
  // gone before it.
  EXPECT_EQ(page1->color >> 24, 0u);
  Frames(3, 0.25f);
  EXPECT_EQ(page1->color >> 24, 127u);
  Frame(0.25f);  // the time is out; the next frame ends the fade
  EXPECT_EQ(page1->GetState(), Comics::kAppearing);
  Frame(0.25f);
  EXPECT_EQ(page1->GetState(), Comics::kShowingReplics);
  EXPECT_EQ(page1->color, 0xFFFFFFFFu);
  EXPECT_EQ(Calls(), "show,hat;show,cat");
  EXPECT_FALSE(page1->GetEntityById("hat")->IsHidden());
  EXPECT_TRUE(page1->GetEntityById("cat")->IsHidden());

  // The first bubble types at ten characters a second; a click shows it all.
  EXPECT_TRUE(hello->bVisible);
  EXPECT_FALSE(bye->bVisible);
  EXPECT_EQ(story->GetCurrentReplicIndex(), 0);
  Frames(3, 0.25f);
  EXPECT_EQ(hello->GetState(), Label::kTyping);
  EXPECT_GT(hello->GetShownCount(), 0u);
  story->MouseLButton(true);  // presses do nothing
  EXPECT_EQ(hello->GetState(), Label::kTyping);
  story->MouseLButton(false);
  EXPECT_EQ(hello->GetState(), Label::kFinishTyping);
  EXPECT_EQ(hello->GetText(), "Hello there");

  // The next bubble comes a full time_between_replics after the typing ended.
  Frames(4, 0.25f);
  EXPECT_FALSE(bye->bVisible);
  Frame(0.25f);
  EXPECT_TRUE(bye->bVisible);
  EXPECT_EQ(story->GetCurrentReplicIndex(), 1);
  EXPECT_EQ(bye->GetState(), Label::kTyping);
  EXPECT_EQ(bye->GetShownCount(), 0u);

  // Typed out on its own; a click then skips the wait.
  Frames(5, 0.25f);
  EXPECT_EQ(bye->GetState(), Label::kFinishTyping);
  page1->MouseLButton(false);
  Frame(0.25f);
  EXPECT_EQ(story->GetCurrentReplicIndex(), -1);
  Frame(0.25f);
  EXPECT_EQ(page1->GetState(), Comics::kFinished);
  EXPECT_TRUE(page1->bEnabled);

  // The pause between strips, then the next strip fades in; the first stays.
  Frames(2, 0.25f);
  EXPECT_EQ(story->GetCurrentComicsIndex(), 0);
  Frame(0.25f);
  EXPECT_EQ(story->GetCurrentComicsIndex(), 1);
  EXPECT_EQ(page2->GetState(), Comics::kAppearing);
  EXPECT_TRUE(page2->bVisible);
  EXPECT_TRUE(page1->bVisible);
  EXPECT_TRUE(hello->bVisible);
  EXPECT_TRUE(bye->bVisible);

  // A strip without bubbles finishes right after its fade; the last one ends
  // the comics once.
  Frames(5, 0.25f);
  EXPECT_EQ(page2->GetState(), Comics::kFinished);
  EXPECT_EQ(Calls(), "");
  story->MouseLButton(false);  // skips the pause after a finished strip
  Frame(0.25f);
  EXPECT_EQ(Calls(), "story");
  EXPECT_EQ(story->GetCurrentComicsIndex(), -1);
  Frames(8, 0.25f);
  EXPECT_EQ(Calls(), "");
  EXPECT_TRUE(page1->bVisible);
  EXPECT_TRUE(page2->bVisible);
}

TEST_F(ComicsTest, ClicksThroughTheGuiReachTheStripUnderTheMouse) {
  ComicsContainer* story = BuildStory();
  auto* page1 = Find<Comics>("page1");
  DispatchProgramEvent("STORY_GO");
  Frame(0.25f);
  // The first strip takes clicks while it fades in: one ends the fade.
  engine.SetMousePos(150.0f, 100.0f);
  Frame(0.0f);
  engine.PressKey(HGEK_LBUTTON);
  EXPECT_EQ(Frame(0.0f), 0);
  engine.ReleaseKey(HGEK_LBUTTON);
  EXPECT_EQ(Frame(0.0f), 0);
  EXPECT_EQ(page1->GetState(), Comics::kAppearing);
  Frame(0.0f);
  EXPECT_EQ(page1->GetState(), Comics::kShowingReplics);
  EXPECT_EQ(story->GetCurrentReplicIndex(), 0);

  // Developer mode: clicks are the plain control's.
  SetDeveloperMode(true);
  Frames(3, 0.25f);
  EXPECT_EQ(Find<Replic>("hello")->GetState(), Label::kTyping);
  page1->MouseLButton(false);
  story->MouseLButton(false);
  Find<Replic>("hello")->MouseLButton(false);
  EXPECT_EQ(Find<Replic>("hello")->GetState(), Label::kTyping);
}

TEST_F(ComicsTest, JumpsPauseAndReset) {
  ComicsContainer* story = BuildStory();
  auto* page1 = Find<Comics>("page1");
  auto* page2 = Find<Comics>("page2");
  auto* hello = Find<Replic>("hello");
  auto* bye = Find<Replic>("bye");

  story->ShowComics(1);
  EXPECT_EQ(page1->GetState(), Comics::kFinished);
  EXPECT_TRUE(page1->bVisible);
  EXPECT_TRUE(bye->bVisible);
  EXPECT_EQ(page2->GetState(), Comics::kWaiting);
  EXPECT_EQ(story->GetCurrentComicsIndex(), 1);
  EXPECT_EQ(CrushText([&] { story->ShowComics(2); }),
            "incorrect comics index for comics container with id:story");
  EXPECT_EQ(CrushText([&] { story->ShowComics(-1); }),
            "incorrect comics index for comics container with id:story");

  story->Reset();
  EXPECT_EQ(story->GetCurrentComicsIndex(), -1);
  EXPECT_FALSE(page1->bVisible);
  EXPECT_FALSE(hello->bVisible);
  EXPECT_EQ(page1->GetState(), Comics::kWaiting);

  // Bubbles by index: those up to it whole, the next one after the wait.
  story->Start();
  page1->ShowReplic(0);
  EXPECT_TRUE(hello->bVisible);
  EXPECT_EQ(hello->GetState(), Label::kFinishTyping);
  EXPECT_EQ(page1->GetState(), Comics::kShowingReplics);
  EXPECT_EQ(story->GetCurrentReplicIndex(), 0);
  EXPECT_FALSE(bye->bVisible);
  EXPECT_EQ(CrushText([&] { page1->ShowReplic(2); }),
            "incorrect replic index for comics with id:page1");

  // Paused, neither the strip nor the container moves on.
  page1->SetPaused(true);
  EXPECT_TRUE(hello->IsPaused());
  Frames(10, 0.25f);
  EXPECT_FALSE(bye->bVisible);
  page1->SetPaused(false);
  Frames(5, 0.25f);
  EXPECT_TRUE(bye->bVisible);
  Frames(8, 0.25f);
  EXPECT_EQ(page1->GetState(), Comics::kFinished);
  story->SetPaused(true);
  Frames(10, 0.25f);
  EXPECT_EQ(story->GetCurrentComicsIndex(), 0);
  story->SetPaused(false);

  story->ShowAll();
  EXPECT_EQ(story->GetCurrentComicsIndex(), -1);
  EXPECT_EQ(page2->GetState(), Comics::kFinished);
  EXPECT_TRUE(page2->bVisible);
  // Setting the time between bubbles reaches every strip.
  story->SetTimeBetweenReplics(3.0f);
  EXPECT_FLOAT_EQ(page2->GetTimeBetweenReplics(), 3.0f);
}

TEST_F(ComicsTest, DrawsBackgroundStripAndBubblePictures) {
  BuildStory();
  auto* page1 = Find<Comics>("page1");
  engine.ClearRecords();
  screen->GetGui()->Render();
  // Waiting strips are hidden: only the container's background.
  ASSERT_EQ(engine.quads.size(), 1u);
  EXPECT_FLOAT_EQ(engine.quads[0].v[0].x, 100.0f);
  EXPECT_FLOAT_EQ(engine.quads[0].v[2].x, 500.0f);

  DispatchProgramEvent("STORY_GO");
  Frames(2, 0.25f);
  engine.ClearRecords();
  screen->GetGui()->Render();
  // Background, then the fading strip once, in its colour.
  ASSERT_EQ(engine.quads.size(), 2u);
  EXPECT_FLOAT_EQ(engine.quads[1].v[0].x, 100.0f);
  EXPECT_FLOAT_EQ(engine.quads[1].v[2].x, 300.0f);
  EXPECT_EQ(engine.quads[1].v[0].col, page1->color);

  // Once it stands: background, strip, its two entities (one hidden by the
  // handler), then the first bubble's picture below its text.
  Frames(4, 0.25f);
  engine.ClearRecords();
  screen->GetGui()->Render();
  ASSERT_GE(engine.quads.size(), 4u);
  EXPECT_FLOAT_EQ(engine.quads[3].v[0].x, 110.0f);
  EXPECT_FLOAT_EQ(engine.quads[3].v[0].y, 60.0f);
  EXPECT_FLOAT_EQ(engine.quads[3].v[2].x, 210.0f);
}

}  // namespace
