// The item panel controls against a stub location and the inventory list.
#include <gtest/gtest.h>

#include "control_fixture.h"
#include "controls/item_panel_owner.h"
#include "controls/item_panels.h"
#include "core/program_services.h"
#include "framework/developer_mode.h"
#include "items/held_item.h"
#include "items/interactive_item.h"
#include "items/search_item.h"
#include "managers/cursor_manager.h"

namespace {

// Stands in as both the current screen and the panel owner: it returns the mode and items the test
// sets and records each layer it is asked to render.
class PanelLocation : public ControlScreen, public IItemPanelOwner {
 public:
  PanelLocation(HGE* engine, const std::string& id) : ControlScreen(engine, id) {}
  int GetListMode() override { return mode; }
  std::vector<std::shared_ptr<SearchItem>> GetSearchItems() override { return items; }
  void RenderLayer(const std::string& layer) override { layers.push_back(layer); }

  int mode = kImagesMode;
  std::vector<std::shared_ptr<SearchItem>> items;
  std::vector<std::string> layers;
};

class ItemPanelsTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    // The Lua stubs report "gone" as deleted and every other id as found.
    Run(R"(
      g_user_data = { mouse_selection_type = "", mouse_selection_id = "" }
      function SaveDataToUserData() end
      function IsObjectIdPrecentInUserData(screen, category, id)
        if id == 'gone' then return 1, 'deleted' end
        return 1, 'founded'
      end
    )");
    location = std::make_shared<PanelLocation>(&engine, "loc_a");
    AGameWindow::AddScreen(location);
    AGameWindow::SetScreenById("loc_a");
    // Two slot positions and the back sprite are pushed for InitStaticResources; the stack is
    // cleared afterwards.
    Push("{ position_columns_pairs = { {10, 600}, {80, 600} }, back_sprite = 'pic' }");
    InteractiveItem::InitStaticResources(L);
    lua_settop(L, 0);
    // Four entries: map belongs to loc_b, coin to loc_a, the current location, and key and gone
    // name no location.
    Push(R"({
      { id = 'key', contur_sprite = 'pic', founded_sprite = 'pic', with_mouse_sprite = 'pic2' },
      { id = 'gone', contur_sprite = 'pic', founded_sprite = 'pic', with_mouse_sprite = 'pic2' },
      { id = 'map', contur_sprite = 'pic', founded_sprite = 'pic', with_mouse_sprite = 'pic2',
        loc_id = 'loc_b', check = true },
      { id = 'coin', contur_sprite = 'pic', founded_sprite = 'pic', with_mouse_sprite = 'pic2',
        loc_id = 'loc_a', check = true },
    })");
    InteractiveItem::LoadItems(L);
    lua_settop(L, 0);
  }
  void TearDown() override {
    // Item state is static, so it is reset here together with developer mode before the fixture
    // tears down.
    InteractiveItem::Reset();
    SetDeveloperMode(false);
    location.reset();
    ControlTest::TearDown();
  }

  // Builds one control with id "panel" on the given screen. The dynamic_cast gives nullptr if the
  // kind built is not T. The default rect is x 0, y 640, 300 wide and 80 high.
  template <class T>
  T* BuildOn(AScreen& on, const std::string& kind, const std::string& rect = "0, 640, 300, 80") {
    Build("{ { kind = '" + kind + "', id = 'panel', rect = { " + rect + " } } }", &on);
    return dynamic_cast<T*>(on.GetGui()->GetCtrl(on.FindControlId("panel")));
  }

  std::shared_ptr<PanelLocation> location;
};

TEST_F(ItemPanelsTest, FactoryBuildsTheThreeKindsWithTheirFlags) {
  auto* inventory = BuildOn<InteractiveItemsPanel>(*location, "interactive_items_panel");
  ASSERT_NE(inventory, nullptr);
  EXPECT_TRUE(inventory->bStatic);
  EXPECT_TRUE(inventory->bEnabled);
  EXPECT_EQ(inventory->GetKind(), "interactive_items_panel");
  // Each further kind is built on its own local location.
  PanelLocation other(&engine, "loc_c");
  auto* search = BuildOn<SearchItemsPanel>(other, "search_items_panel");
  ASSERT_NE(search, nullptr);
  EXPECT_TRUE(search->bStatic && search->bEnabled);
  PanelLocation third(&engine, "loc_d");
  auto* render = BuildOn<InteractiveItemRender>(third, "interactive_item_render");
  ASSERT_NE(render, nullptr);
  EXPECT_TRUE(render->bStatic);
  // The render control is not enabled and refuses a left-button press.
  EXPECT_FALSE(render->bEnabled);
  EXPECT_FALSE(render->MouseLButton(true));
}

TEST_F(ItemPanelsTest, SlotsFollowThePanelTopEdgeSkippingDeletedAndForeignEntries) {
  auto* panel = BuildOn<InteractiveItemsPanel>(*location, "interactive_items_panel");
  auto key = InteractiveItem::FindById("key");
  auto map = InteractiveItem::FindById("map");
  auto coin = InteractiveItem::FindById("coin");
  auto gone = InteractiveItem::FindById("gone");
  // One update moves slots from the configured y of 600 to the panel's top edge at 640; key takes
  // the x-10 slot and coin the x-80 one.
  panel->Update(0.01f);
  EXPECT_EQ(key->GetPanelPosition(), hgeVector(10, 640));
  EXPECT_EQ(key->GetPosition(), hgeVector(10, 640));
  EXPECT_EQ(coin->GetPanelPosition(), hgeVector(80, 640));
  // Another location's entry and a deleted one keep their slots.
  EXPECT_EQ(map->GetPanelPosition(), hgeVector(10, 664));
  EXPECT_EQ(gone->GetPanelPosition(), hgeVector(80, 600));

  // A carried entry gets its new slot but stays with the mouse.
  engine.SetMousePos(300, 300);
  // Clicking key at its slot picks it up, and the next update carries it to the mouse at 300,300.
  ASSERT_TRUE(key->OnClick(12, 642, 1));
  key->Update(1.0f);
  // Moving the panel down 20 puts the slots at y 660.
  panel->MoveBy(0, 20);
  panel->Update(0.01f);
  EXPECT_EQ(key->GetPanelPosition(), hgeVector(10, 660));
  EXPECT_EQ(key->GetPosition(), hgeVector(300, 300));
  EXPECT_EQ(coin->GetPosition(), hgeVector(80, 660));
}

TEST_F(ItemPanelsTest, InventoryPanelOnAnotherScreenOnlyRunsTheBase) {
  ControlScreen menu(&engine, "menu");
  // On a screen that is not a panel owner, the slots keep the configured y of 600.
  auto* panel = BuildOn<InteractiveItemsPanel>(menu, "interactive_items_panel");
  panel->Update(0.01f);
  EXPECT_EQ(InteractiveItem::FindById("key")->GetPanelPosition(), hgeVector(10, 600));
}

TEST_F(ItemPanelsTest, InventoryPanelPressIsAnActivationOutsideDeveloperMode) {
  auto* panel = BuildOn<InteractiveItemsPanel>(*location, "interactive_items_panel");
  // A press inside the panel's 640..720 band is taken, but a release is not. A press at y 500 lies
  // outside, and developer mode refuses presses.
  engine.SetMousePos(50, 660);
  EXPECT_TRUE(panel->MouseLButton(true));
  EXPECT_FALSE(panel->MouseLButton(false));
  engine.SetMousePos(50, 500);
  EXPECT_FALSE(panel->MouseLButton(true));
  SetDeveloperMode(true);
  engine.SetMousePos(50, 660);
  EXPECT_FALSE(panel->MouseLButton(true));
}

TEST_F(ItemPanelsTest, SearchPanelDrawsTheItemsLayerAndPlacesTheItemsByMode) {
  auto* panel = BuildOn<SearchItemsPanel>(*location, "search_items_panel");
  auto cup = std::make_shared<SearchItem>("cup", sprite.get());
  auto hat = std::make_shared<SearchItem>("hat", sprite.get());
  cup->SetPosition(100, 10);
  hat->SetPosition(200, 20);
  location->items = {cup, hat};

  // Rendering only asks the owner for the "items" layer.
  panel->Render();
  EXPECT_EQ(location->layers, std::vector<std::string>{"items"});
  panel->Update(0.01f);
  // In images mode, an update sets each item's y to the panel top while keeping its x, and MoveBy
  // then shifts items by the same delta.
  EXPECT_EQ(cup->GetPosition(), hgeVector(100, 640));
  EXPECT_EQ(hat->GetPosition(), hgeVector(200, 640));
  panel->MoveBy(0, 20);
  EXPECT_EQ(cup->GetPosition(), hgeVector(100, 660));

  // In names mode, MoveBy still shifts every item (hat from 200,20 to 205,40; cup from 100,660 to
  // 105,680), but an update no longer repositions them.
  location->mode = IItemPanelOwner::kNamesMode;
  hat->SetPosition(200, 20);
  panel->MoveBy(5, 20);
  EXPECT_EQ(cup->GetPosition(), hgeVector(105, 680));
  EXPECT_EQ(hat->GetPosition(), hgeVector(205, 40));
  panel->Update(0.01f);
  EXPECT_EQ(hat->GetPosition(), hgeVector(205, 40));

  engine.SetMousePos(50, 700);
  // The search panel refuses presses both in and outside developer mode.
  EXPECT_FALSE(panel->MouseLButton(true));
  SetDeveloperMode(true);
  EXPECT_FALSE(panel->MouseLButton(true));
}

TEST_F(ItemPanelsTest, ItemRenderDrawsOnlyTheCarriedEntry) {
  auto* render = BuildOn<InteractiveItemRender>(*location, "interactive_item_render");
  // With no entry carried, nothing is drawn.
  engine.quads.clear();
  render->Render();
  EXPECT_TRUE(engine.quads.empty());
  // Clicking inside coin's slot at 80,600 picks it up.
  ASSERT_TRUE(InteractiveItem::FindById("coin")->OnClick(82, 602, 1));
  render->Render();
  // The entry draws itself twice, as in the panel.
  EXPECT_EQ(engine.quads.size(), 2u);
}

TEST_F(ItemPanelsTest, CursorTakesTheNamedInventoryEntry) {
  CursorManager cursors;
  const ScopedProgramServices installed;
  GetProgramServices().cursors = &cursors;
  // An unknown id leaves the cursor with nothing attached.
  Run("hge.cursor_attach_interactive_item('nothing')");
  EXPECT_FALSE(cursors.GetAttachedEntity());
  Run("hge.cursor_attach_interactive_item('key')");
  EXPECT_EQ(cursors.GetAttachedEntity(), InteractiveItem::FindById("key"));
}

}  // namespace
