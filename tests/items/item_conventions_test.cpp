/*
 * Checks rules that every item kind shares. Save records are four strings joined by '|' with the
 * current screen's id first, and the Lua lookups leave the stack as they found it. An empty event
 * name fires nothing, and a held entry goes back through the hook registered for its kind. Items
 * are reached from entities through AsItem, and with no current screen there is no location and
 * the screen id is empty.
 */
#include <gtest/gtest.h>

#include "items/held_item.h"
#include "items/item_fixture.h"
#include "items/item_records.h"
#include "items/item_signals.h"

namespace {

TEST_F(ItemTest, RecordsAreFourStringsAndQueriesLeaveTheStackAsItWas) {
  SaveItemRecord("founded_bonus", "gem", "x");
  EXPECT_EQ(Log(), std::vector<std::string>{"loc_a|founded_bonus|gem|x"});
  // The fixture's Lua stub answers 1 and "founded" only for the id "kept", so the lookup of
  // "other" comes back absent.
  const ItemRecord kept = FindItemRecord("loc_a", "interactive_items", "kept");
  EXPECT_TRUE(kept.present);
  EXPECT_EQ(kept.value, "founded");
  EXPECT_FALSE(FindItemRecord("loc_a", "interactive_items", "other").present);
  EXPECT_EQ(lua_gettop(L), 0);
}

TEST_F(ItemTest, AnEmptyEventNameSendsNothing) {
  FireItemEvent("", "coin_a");
  FireItemEvent("COIN_CLICKED", "coin_a");
  EXPECT_EQ(events.events, std::vector<std::string>{"COIN_CLICKED coin_a"});
}

TEST_F(ItemTest, TheHeldEntryGoesBackByItsKindsHookAndBothKeysAreCleared) {
  std::vector<std::string> returned;
  // The hook is registered statically for its kind and captures a local vector by reference, which
  // is why the test removes it before returning.
  HeldItem::SetReturnHook("InteractiveItem", [&](const std::string& id) {
    returned.push_back(id);
    return true;
  });
  HeldItem::Set("InteractiveItem", "key");
  EXPECT_TRUE(HeldItem::IsAnyHeld());
  EXPECT_EQ(HeldItem::Id(), "key");
  HeldItem::ReturnToPanel();
  EXPECT_EQ(returned, std::vector<std::string>{"key"});
  EXPECT_EQ(HeldItem::Type(), "");
  EXPECT_EQ(HeldItem::Id(), "");

  // A kind nobody registered only clears the keys.
  HeldItem::Set("EvidenceItem", "letter");
  HeldItem::ReturnToPanel();
  EXPECT_EQ(returned.size(), 1u);
  EXPECT_FALSE(HeldItem::IsAnyHeld());
  HeldItem::SetReturnHook("InteractiveItem", nullptr);
}

TEST_F(ItemTest, ItemsAnswerTheirStateAndLinkThroughTheItemInterface) {
  auto usable = std::make_shared<StubUsable>("box", 4);
  std::shared_ptr<Entity> entity = usable;
  Item* item = AsItem(entity.get());
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetItemState(), 4);
  item->SetItemState(2);
  EXPECT_EQ(usable->GetItemState(), 2);
  EXPECT_EQ(item->GetLinkedId(), "");
  Entity plain;
  // A plain Entity is not an item, so AsItem gives null for it.
  EXPECT_EQ(AsItem(&plain), nullptr);
}

TEST_F(ItemTest, OutsideALocationItemsFindNoLocation) {
  EXPECT_EQ(CurrentLocation(), location.get());
  AGameWindow::SetCurrentScreen(nullptr);
  EXPECT_EQ(CurrentLocation(), nullptr);
  EXPECT_EQ(CurrentItemScreenId(), "");
}

}  // namespace
