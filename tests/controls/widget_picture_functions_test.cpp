// The image and interactive-area functions of the script table: what each
// reaches on the control, the names their argument errors carry, and the
// typed lookup that refuses a control of another kind.
#include <gmock/gmock.h>

#include "controls/control_fixture.h"
#include "controls/interactive_area.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

class WidgetPictureFunctionsTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    Build(R"({ { id = "img", kind = "image", rect = {0, 0, 64, 64}, sprite = "pic" },
               { id = "field", kind = "area", rect = {0, 0, 64, 64}, state = "closed" } })");
    Run("ends = {} function anim_done(id, name) ends[#ends + 1] = id .. ':' .. name end");
  }
  std::string LuaError(const std::string& code) {
    if (luaL_dostring(L, code.c_str()) == 0) return "<none>";
    const std::string text = lua_tostring(L, -1);
    lua_pop(L, 1);
    return text;
  }
};

TEST_F(WidgetPictureFunctionsTest, ImageSpriteByNameAndAnimationControl) {
  Image* img = Find<Image>("img");
  Run(R"(first = hge.image_get_sprite("img")
         hge.image_set_sprite("img", "anim")
         playing = hge.image_is_playing("img"))");
  EXPECT_EQ(Global("first"), "pic");
  EXPECT_EQ(Global("playing"), "true");
  ASSERT_TRUE(img->IsAnimation());

  Run(R"(hge.image_set_frame("img", 2))");
  EXPECT_EQ(img->GetAnimation()->GetFrame(), 2);
  Run(R"(hge.image_stop("img") stopped = hge.image_is_playing("img"))");
  EXPECT_EQ(Global("stopped"), "false");
  EXPECT_EQ(img->GetAnimation()->GetFrame(), 2);

  // The finish handler set from the script runs once, when a restarted
  // animation plays out.
  Run(R"(hge.image_set_on_finish_anim("img", "anim_done") hge.image_play("img"))");
  EXPECT_TRUE(img->IsPlaying());
  for (int i = 0; i < 8; ++i) img->Update(0.1f);
  Run("count = #ends first_end = ends[1]");
  EXPECT_EQ(Global("count"), "1");
  EXPECT_EQ(Global("first_end"), "img:anim");

  // An empty name clears the picture; a sprite holds no animation to play.
  Run(R"(hge.image_set_sprite("img", "") empty = hge.image_get_sprite("img"))");
  EXPECT_EQ(Global("empty"), "");
  EXPECT_EQ(img->GetPicture(), nullptr);
  Run(R"(hge.image_set_sprite("img", "pic") hge.image_play("img") hge.image_stop("img")
         still = hge.image_is_playing("img"))");
  EXPECT_EQ(Global("still"), "false");
}

TEST_F(WidgetPictureFunctionsTest, ImageErrors) {
  struct Case {
    const char* code;
    const char* expected;
  };
  const Case cases[] = {
      // Argument errors carry the names the game reports, two of them aliases.
      {R"(hge.image_get_sprite(nil))", "image_get_sprite_alies("},
      {R"(hge.image_set_sprite("img"))", "image_set_sprite_alies("},
      {R"(hge.image_set_frame({}, 1))", "image_set_frame("},
      {R"(hge.image_set_blink("img", 1, 2))", "image_set_blink("},
      {R"(hge.image_set_on_finish_anim("img"))", "image_set_on_finish_anim("},
      {R"(hge.image_is_playing())", "image_is_playing("},
      // The image's own errors.
      {R"(hge.image_set_frame("img", 0))", "error. Image should be an animation. Control id: img"},
      {R"(hge.image_set_sprite("img", "anim") hge.image_set_frame("img", 4))",
       "incorrect frame index: 4 control id: img"},
  };
  for (const Case& c : cases) {
    const std::string error = LuaError(c.code);
    EXPECT_THAT(error, HasSubstr(c.expected)) << c.code;
  }
  EXPECT_THAT(LuaError(R"(hge.image_set_sprite("img", "pic") hge.image_get_sprite(nil))"),
              HasSubstr("Nil value occure"));

  // An area is not an image: the typed lookup's Lua error.
  const std::string error = LuaError(R"(hge.image_play("field"))");
  EXPECT_THAT(error, StartsWith("can't find control with id:'field"));
  EXPECT_THAT(error, HasSubstr("Image"));
  EXPECT_THAT(error, HasSubstr("screen_a"));
}

TEST_F(WidgetPictureFunctionsTest, ImageBlinkEndsWithItsMode) {
  Image* img = Find<Image>("img");
  Run(R"(hge.image_set_blink("img", 0.5, 1, "hide"))");
  EXPECT_TRUE(img->IsBlinking());
  for (int i = 0; i < 12 && img->IsBlinking(); ++i) img->Update(0.05f);
  EXPECT_FALSE(img->IsBlinking());
  EXPECT_FALSE(img->bVisible);
  // A count of zero shows it again at once.
  Run(R"(hge.image_set_blink("img", 1, 0, "show"))");
  EXPECT_FALSE(img->IsBlinking());
  EXPECT_TRUE(img->bVisible);
}

TEST_F(WidgetPictureFunctionsTest, AreaSpriteAndState) {
  auto* area = Find<InteractiveArea>("field");
  Run(R"(state = hge.area_get_state("field")
         hge.area_set_state("field", "open")
         hge.area_set_sprite("field", "pic2")
         sprite = hge.area_get_sprite("field"))");
  EXPECT_EQ(Global("state"), "closed");
  EXPECT_EQ(area->GetState(), "open");
  EXPECT_EQ(Global("sprite"), "pic2");
  ASSERT_NE(area->GetSprite(), nullptr);
  EXPECT_NE(area->GetSprite(), sprite2.get());  // an owned copy

  EXPECT_THAT(LuaError(R"(hge.area_set_sprite("field", "nope"))"),
              HasSubstr("can't set sprite: \"nope\" to control: field"));
  Run(R"(hge.area_set_sprite("field", "") sprite = hge.area_get_sprite("field"))");
  EXPECT_EQ(Global("sprite"), "");
  EXPECT_EQ(area->GetSprite(), nullptr);

  EXPECT_THAT(LuaError(R"(hge.area_set_state("field"))"), HasSubstr("area_set_state("));
  EXPECT_THAT(LuaError(R"(hge.area_get_sprite(true))"), HasSubstr("area_get_sprite("));
  const std::string error = LuaError(R"(hge.area_get_state("img"))");
  EXPECT_THAT(error, StartsWith("can't find control with id:'img"));
  EXPECT_THAT(error, HasSubstr("InteractiveArea"));
}

}  // namespace
