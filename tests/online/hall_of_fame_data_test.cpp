/*
 * Checks two rules of HallOfFameData. AddTrophy takes a cost that is empty or whose start reads as
 * a whole number, and refuses any other with a runtime_error, leaving the trophy list as it was.
 * Clear empties the login, pass, game id, extra and trophies, while a copy taken before the Clear
 * keeps its own values.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "hall_of_fame_data.h"

namespace {

// Only the start of the cost is read: leading blanks and one sign may come before the digits, and
// anything may follow them ("12abc"). The empty cost passes too, but blanks alone, a lone sign, or
// a sign followed by a blank do not.
TEST(HallOfFameData, CostMustBeginWithAWholeNumber) {
  const struct {
    const char* cost;
    bool accepted;
  } cases[] = {
      {"", true},     {"12", true},   {"12abc", true}, {" -3", true},  {"+7", true},
      {"\t5", true},  {" ", false},   {"abc", false},  {"-", false},   {"+ 1", false},
      {"x12", false}, {".5", false},
  };
  // A fresh object per case, so a refused cost is seen to add nothing, not just to leave one
  // earlier trophy in place.
  for (const auto& c : cases) {
    HallOfFameData data;
    if (c.accepted) {
      EXPECT_NO_THROW(data.AddTrophy("a", "", "", "", c.cost, "")) << '"' << c.cost << '"';
      EXPECT_EQ(data.GetTrophies().size(), 1u);
    } else {
      try {
        data.AddTrophy("a", "", "", "", c.cost, "");
        ADD_FAILURE() << "accepted \"" << c.cost << '"';
      } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "The \"cost\" parameter must have a numeric format.");
      }
      EXPECT_TRUE(data.GetTrophies().empty());
    }
  }
}

TEST(HallOfFameData, ClearEmptiesEverythingAndCopiesAreIndependent) {
  HallOfFameData data;
  data.SetLogin("me", "1f2e", "g", "extra");
  data.AddTrophy("p0", "p1", "p2", "p3", "10", "p5");
  const HallOfFameData copy = data;
  data.Clear();
  EXPECT_EQ(data.GetLogin(), "");
  EXPECT_EQ(data.GetPass(), "");
  EXPECT_EQ(data.GetGameId(), "");
  EXPECT_EQ(data.GetExtra(), "");
  EXPECT_TRUE(data.GetTrophies().empty());
  EXPECT_EQ(copy.GetExtra(), "extra");
  ASSERT_EQ(copy.GetTrophies().size(), 1u);
  // Index 4 is the fifth AddTrophy argument, the cost, so the copy kept the trophy's fields and
  // not just its count.
  EXPECT_EQ(copy.GetTrophies()[0][4], "10");
}

}  // namespace
