// Nested image controls built from a Lua table, drawn by the real engine
// offscreen and read back.
#include <gtest/gtest.h>

#include <lua.hpp>

#include "controls/control_factory.h"
#include "controls/image.h"
#include "core/program_services.h"
#include "hgegui.h"
#include "hgesprite.h"
#include "lua/lua_resource_lookup.h"
#include "support/offscreen_engine_test.h"
#include "support/borrowed_share.h"

namespace {

// A plain untextured quad, coloured by its control.
class SolidLookup : public ILuaResourceLookup {
 public:
  // Texture 0 with a 1x1 texture rect; every image in the test stretches this one sprite over its
  // rect.
  hgeSprite solid{0, 0, 0, 1, 1};
  // Only the id "solid" resolves; any other sprite id yields nullptr.
  std::shared_ptr<hgeSprite> GetSprite(const std::string& id) override { return id == "solid" ? Borrowed(&solid) : nullptr;
  }
  std::shared_ptr<hgeAnimation> GetAnimation(const std::string&) override { return nullptr; }
  std::shared_ptr<hgeFont> GetFont(const std::string&) override { return nullptr; }
  std::shared_ptr<hgeParticleSystem> GetParticleSystem(const std::string&) override { return nullptr; }
};

class ImageRenderTest : public OffscreenEngineTest {
 protected:
  // The engine comes up first, then a fresh Lua state with the standard libraries becomes the
  // program's Lua, and the lookup is registered so the control factory can resolve "solid".
  void SetUp() override {
    OffscreenEngineTest::SetUp();
    L = luaL_newstate();
    luaL_openlibs(L);
    GetProgramServices().lua = L;
    SetLuaResourceLookup(&lookup);
  }
  // The lookup is unregistered before the state it serves is closed, the reverse of SetUp.
  void TearDown() override {
    SetLuaResourceLookup(nullptr);
    lua_close(L);
  }
  lua_State* L = nullptr;
  ScopedProgramServices installed;
  SolidLookup lookup;
};

TEST_F(ImageRenderTest, NestedImagesAppearAtTheirPositions) {
  hgeGUI gui;
  // The chunk returns one table, left on the stack for LoadControlsFromLuaTable and popped after
  // it; luaL_dostring gives 0 on success.
  ASSERT_EQ(luaL_dostring(L, R"(return {
    { id = "red", kind = "image", sprite = "solid", color = "0xFFFF0000", rect = {100, 100, 200, 200},
      controls = {
        { id = "green", kind = "image", sprite = "solid", color = "0xFF00FF00", rect = {20, 30, 40, 40},
          controls = {
            { id = "blue", kind = "image", sprite = "solid", color = "0xFF0000FF", rect = {5, 5, 10, 10} } } } } },
    { id = "gone", kind = "image", sprite = "solid", color = "0xFFFFFFFF", rect = {400, 400, 50, 50} } })"),
            0);
  LoadControlsFromLuaTable(L, &gui, nullptr, "snap", nullptr);
  lua_pop(L, 1);
  // Every control built here is an image, so the static casts hold; the walk reaches the nested
  // images too.
  for (hgeGUIObject* c = gui.GetFirstCtrl(); c; c = c->next)
    if (static_cast<Image*>(c)->GetId() == "gone") static_cast<Image*>(c)->SetHide(true);

  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0xFF000000);
  gui.Render();
  // Pixels are read before EndScene and masked to drop alpha. Rects are x, y, width, height
  // relative to the parent: red covers 100..300, green 120..160 by 130..170, and blue 125..135 by
  // 135..145. So (110,110) is red only, (150,160) green outside blue, (130,140) blue, and
  // (310,310) lies past red.
  const std::uint32_t red = Pixel(110, 110) & 0xFFFFFF;
  const std::uint32_t green = Pixel(150, 160) & 0xFFFFFF;
  const std::uint32_t blue = Pixel(130, 140) & 0xFFFFFF;
  const std::uint32_t outside = Pixel(310, 310) & 0xFFFFFF;
  const std::uint32_t hidden = Pixel(420, 420) & 0xFFFFFF;
  s_engine->Gfx_EndScene();

  EXPECT_EQ(red, 0xFF0000u) << std::hex << red;
  EXPECT_EQ(green, 0x00FF00u) << std::hex << green;
  EXPECT_EQ(blue, 0x0000FFu) << std::hex << blue;
  EXPECT_EQ(outside, 0u) << std::hex << outside;
  EXPECT_EQ(hidden, 0u) << std::hex << hidden;
}

}  // namespace
