/*
 * Pins down the text the core objects produce and the single-Player rule. Object::Dump gives the
 * quoted id, then the address in lower-case hex without a prefix, then a space. crush_exception
 * text reads file(line):message plus a newline, and the assertion macros throw it with the message
 * and the condition as written. Player::Get is set only while a Player lives, and program events
 * reach listeners only in that span.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/debug.h"
#include "core/object.h"
#include "core/player.h"

namespace {

// std::hex alone gives lower-case digits and no 0x prefix, so the expected text matches Dump only
// if Dump formats the address the same way.
std::string Hex(const void* p) {
  std::ostringstream out;
  out << std::hex << reinterpret_cast<std::uintptr_t>(p);
  return out.str();
}

TEST(Object, DumpIsQuotedIdAndLowerCaseHexAddress) {
  Object named("door_1");
  EXPECT_EQ(named.Dump(), "'door_1' " + Hex(&named) + " ");
  Object unnamed("");
  EXPECT_EQ(unnamed.Dump().substr(0, 3), "'' ");
  named.SetId("door_2");
  EXPECT_EQ(named.GetId(), "door_2");
  const std::string dump = named.Dump();
  EXPECT_EQ(dump.find("0x"), std::string::npos);
  EXPECT_EQ(dump.find_first_of("ABCDEF"), std::string::npos);
}

TEST(CrushException, TextIsFileLineColonMessageNewline) {
  const crush_exception e("src\\common.cpp", 94, "Can't save data to file a.tbl.");
  EXPECT_STREQ(e.what(), "src\\common.cpp(94):Can't save data to file a.tbl.\n");
  EXPECT_STREQ(crush_exception("src\\debug.cpp", 20, "").what(), "src\\debug.cpp(20):\n");
  const crush_exception copy = e;
  EXPECT_STREQ(copy.what(), e.what());
}

int Checked(int value) {
  // When value is not positive this throws with the given file and line, and the text holds the
  // message followed by the condition as written, value > 0.
  CRUSH_ASSERT_AT("src\\agame_window.cpp", 451, value > 0, "Error: PreInit() failed.");
  return value;
}

TEST(CrushException, AssertionNamesMessageAndCondition) {
  EXPECT_EQ(Checked(3), 3);
  try {
    Checked(0);
    FAIL() << "no throw";
  } catch (const crush_exception& e) {
    EXPECT_STREQ(e.what(),
                 "src\\agame_window.cpp(451):Assert error: Error: PreInit() failed. value > 0\n");
  }
  // Named so that the condition's text in the message reads m_entity != nullptr; only the start
  // and the tail are checked because CRUSH_ASSERT supplies the line number itself.
  const int* m_entity = nullptr;
  try {
    CRUSH_ASSERT("src\\entity.cpp", m_entity != nullptr, "NULL ptr.");
    FAIL() << "no throw";
  } catch (const std::exception& e) {
    const std::string text = e.what();
    EXPECT_EQ(text.rfind("src\\entity.cpp(", 0), 0u);
    EXPECT_NE(text.find("):Assert error: NULL ptr. m_entity != nullptr\n"), std::string::npos);
  }
}

class Counter : public IEventListener {
 public:
  void OnEvent(const Event& e) override { names.push_back(e.GetName()); }
  std::vector<std::string> names;
};

TEST(Player, IsTheProgramWideBusAndDumpsItsRecord) {
  ASSERT_EQ(Player::Get(), nullptr);
  Counter counter;
  // Before the Player exists events are dropped, not dereferenced.
  DispatchProgramEvent("HGE_FOCUS_LOST");
  {
    Player player(nullptr, 1, "Davor", "1", 0);
    EXPECT_EQ(Player::Get(), &player);
    EXPECT_EQ(player.GetId(), "User");
    const std::string dump = player.Dump();
    // Player's dump is the base Object dump followed by its name, episode and money fields.
    EXPECT_EQ(dump, player.Object::Dump() + "name - Davor episode - 1 money - 0.");
    EXPECT_GT(player.GetDefaultMouseSpeed(), 0);

    player.AddListener("HGE_MOUSE_ENTER", &counter);
    DispatchProgramEvent("HGE_MOUSE_ENTER");
    player.Dispatch(Event("HGE_MOUSE_LEAVE", "", 0));
    // Both dispatch routes reach the listener for its own name, and the event of another name is
    // not delivered, so one name is recorded.
    EXPECT_EQ(counter.names, std::vector<std::string>{"HGE_MOUSE_ENTER"});
    player.RemoveListener("HGE_MOUSE_ENTER", &counter);
    DispatchProgramEvent(Event("HGE_MOUSE_ENTER", "", 0));
    EXPECT_EQ(counter.names.size(), 1u);

    try {
      // A second Player throws from its constructor, and the first stays the installed one.
      Player second(nullptr, 2, "X", "2", 5);
      FAIL() << "no throw";
    } catch (const crush_exception& e) {
      const std::string text = e.what();
      EXPECT_EQ(text.rfind("src\\player.cpp(", 0), 0u);
      EXPECT_NE(text.find("):second create user.\n"), std::string::npos);
    }
    EXPECT_EQ(Player::Get(), &player);
  }
  EXPECT_EQ(Player::Get(), nullptr);
  DispatchProgramEvent("HGE_MOUSE_ENTER");
}

}  // namespace
