// The walk over a list that its visits may change: what a visit drops is not
// visited after, what it adds waits for the next walk, nothing is visited
// twice, and a visited entry lives through its visit.
#include "core/list_walk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Entry = std::shared_ptr<std::string>;
using List = std::vector<Entry>;

List Make(const std::string& names) {
  List list;
  for (const char name : names) list.push_back(std::make_shared<std::string>(1, name));
  return list;
}

void Drop(List& list, const std::string& names) {
  list.erase(std::remove_if(list.begin(), list.end(),
                            [&](const Entry& e) { return names.find(*e) != std::string::npos; }),
             list.end());
}

struct Case {
  const char* what;
  bool forwards;
  char at;                                    // the visit that changes the list
  std::function<void(List&)> change;
  const char* visited;
  const char* after;                          // the list once the walk has ended
};

TEST(ListWalk, VisitsWhatIsStillInTheListOnceAndWhatIsAddedNextTime) {
  const Case cases[] = {
      {"unchanged", true, ' ', nullptr, "abcde", "abcde"},
      {"unchanged, backwards", false, ' ', nullptr, "edcba", "abcde"},
      {"a later entry dropped", true, 'b', [](List& l) { Drop(l, "d"); }, "abce", "abce"},
      {"a later entry dropped, backwards", false, 'd', [](List& l) { Drop(l, "b"); }, "edca",
       "acde"},
      {"the visited entry dropped", true, 'b', [](List& l) { Drop(l, "b"); }, "abcde", "acde"},
      {"the visited entry dropped, backwards", false, 'd', [](List& l) { Drop(l, "d"); },
       "edcba", "abce"},
      {"an earlier entry dropped", true, 'c', [](List& l) { Drop(l, "a"); }, "abcde", "bcde"},
      {"every later entry dropped", true, 'b', [](List& l) { Drop(l, "cde"); }, "ab", "ab"},
      {"the list cleared", true, 'c', [](List& l) { l.clear(); }, "abc", ""},
      {"the list cleared, backwards", false, 'c', [](List& l) { l.clear(); }, "edc", ""},
      {"entries added at both ends", true, 'b',
       [](List& l) {
         l.insert(l.begin(), std::make_shared<std::string>("x"));
         l.push_back(std::make_shared<std::string>("y"));
       },
       "abcde", "xabcdey"},
      {"the list reversed", true, 'b', [](List& l) { std::reverse(l.begin(), l.end()); },
       "abcde", "edcba"},
      {"a later entry dropped and added again at the end", true, 'a',
       [](List& l) {
         const Entry c = l[2];
         Drop(l, "c");
         l.push_back(c);
       },
       "abcde", "abdec"},
      {"the list replaced by others", true, 'a', [](List& l) { l = Make("xyz"); }, "a", "xyz"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    List list = Make("abcde");
    std::string visited;
    const auto visit = [&](const Entry& entry) {
      visited += *entry;
      if (c.change && (*entry)[0] == c.at) c.change(list);
    };
    EXPECT_FALSE(c.forwards ? WalkForwards(list, visit) : WalkBackwards(list, visit));
    EXPECT_EQ(visited, c.visited);
    std::string after;
    for (const Entry& entry : list) after += *entry;
    EXPECT_EQ(after, c.after);
  }
}

TEST(ListWalk, AVisitThatSaysTrueStopsTheWalk) {
  const List list = Make("abcde");
  std::string visited;
  const auto visit = [&](const Entry& entry) {
    visited += *entry;
    return *entry == "c";
  };
  EXPECT_TRUE(WalkForwards(list, visit));
  EXPECT_TRUE(WalkBackwards(list, visit));
  EXPECT_EQ(visited, "abcedc");
  EXPECT_FALSE(WalkForwards(List(), visit));
  EXPECT_FALSE(WalkBackwards(List(), visit));
}

// The list held the entry's last share: the walk's copy keeps it alive until
// its visit has ended.
TEST(ListWalk, AnEntryDroppedByItsOwnVisitLivesThroughIt) {
  List list = Make("ab");
  std::string seen;
  WalkForwards(list, [&](const Entry& entry) {
    Drop(list, *entry);
    seen += *entry;
  });
  EXPECT_EQ(seen, "ab");
  EXPECT_TRUE(list.empty());
}

// Raw pointers, as control children are held: compared by address.
TEST(ListWalk, RawPointersDroppedDuringTheWalkAreNotVisited) {
  int items[4] = {0, 1, 2, 3};
  std::vector<int*> list = {&items[0], &items[1], &items[2], &items[3]};
  std::vector<int> visited;
  WalkForwards(list, [&](int* item) {
    visited.push_back(*item);
    if (*item == 1) list.erase(list.begin() + 2);
  });
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 3}));
}

}  // namespace
