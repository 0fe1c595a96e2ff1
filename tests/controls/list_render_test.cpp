// A list drawn by the real engine offscreen and read back: its edge line and
// scroll mark lie in the columns of its left edge, inside its background.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "controls/control_factory.h"
#include "controls/list.h"
#include "core/program_services.h"
#include "hgefont.h"
#include "hgegui.h"
#include "lua/lua_resource_lookup.h"
#include "support/borrowed_share.h"
#include "support/offscreen_engine_test.h"

namespace {

class ListFontLookup : public ILuaResourceLookup {
 public:
  hgeFont* font = nullptr;
  std::shared_ptr<hgeSprite> GetSprite(const std::string&) override { return nullptr; }
  std::shared_ptr<hgeAnimation> GetAnimation(const std::string&) override { return nullptr; }
  std::shared_ptr<hgeFont> GetFont(const std::string& id) override {
    return id == "main" ? Borrowed(font) : nullptr;
  }
  std::shared_ptr<hgeParticleSystem> GetParticleSystem(const std::string&) override {
    return nullptr;
  }
};

class ListRenderTest : public OffscreenEngineTest {
 protected:
  void SetUp() override {
    OffscreenEngineTest::SetUp();
    L = luaL_newstate();
    luaL_openlibs(L);
    GetProgramServices().lua = L;
    lookup.font = &font;
    SetLuaResourceLookup(&lookup);
    ASSERT_EQ(luaL_dostring(L, "function OnSelect() end"), 0);
  }
  void TearDown() override {
    SetLuaResourceLookup(nullptr);
    lua_close(L);
  }
  lua_State* L = nullptr;
  ScopedProgramServices installed;
  hgeFont font{HARROWMERE_SOURCE_DIR "/demo/assets/fonts/main.fnt"};
  ListFontLookup lookup;
};

// The demo's font has lines 22 high: a list 110 high shows five rows. With 22
// items from the twelfth, the mark runs from 11/22 to 16/22 of the height:
// rows 155 to 179. Items are empty texts, so only the lines light the edge.
TEST_F(ListRenderTest, TheEdgeLineAndTheMarkLieInTheListsFirstColumns) {
  std::string items;
  for (int i = 0; i < 22; ++i) items += "'',";
  hgeGUI gui;
  ASSERT_EQ(luaL_dostring(L, (R"(return {
    { id = "names", kind = "list", rect = {100, 100, 200, 110}, font = "main",
      on_change_selection = "OnSelect", top_index = 12, back_color = "FF000080",
      text_color = "FFFFFFFF", selected_color = "FFFF0000", items = {)" + items + "} } }")
                                .c_str()),
            0);
  LoadControlsFromLuaTable(L, &gui, nullptr, "list", nullptr);
  lua_pop(L, 1);

  ASSERT_TRUE(s_engine->Gfx_BeginScene());
  s_engine->Gfx_Clear(0xFF000000);
  gui.Render();
  const std::vector<std::uint32_t> pixels = s_engine->Gfx_ReadPixels(98, 98, 5, 114);
  s_engine->Gfx_EndScene();
  ASSERT_EQ(pixels.size(), 5u * 114u);
  const auto at = [&](int x, int y) { return pixels[(y - 98) * 5 + (x - 98)] & 0xFFFFFF; };

  for (int y = 98; y < 212; ++y) {
    const bool inList = y >= 100 && y < 210;
    const bool inMark = y >= 155 && y < 180;
    const std::string row = "row " + std::to_string(y);
    EXPECT_EQ(at(99, y), 0u) << row << std::hex << ": " << at(99, y);  // left of the list
    const std::uint32_t edge = !inList ? 0u : inMark ? 0xFF0000u : 0xFFFFFFu;
    EXPECT_EQ(at(100, y), edge) << row << std::hex << ": " << at(100, y);
    const std::uint32_t second = !inList ? 0u : inMark ? 0xFF0000u : 0x000080u;
    EXPECT_EQ(at(101, y), second) << row << std::hex << ": " << at(101, y);
    EXPECT_EQ(at(102, y), inList ? 0x000080u : 0u) << row << std::hex << ": " << at(102, y);
  }
}

}  // namespace
