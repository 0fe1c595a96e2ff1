// The script table keeps the families' order: the console's completion lists
// names in registration order. The full list of names lives in
// data/script/hge_function_names.txt.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "script/lua_hge_table.h"

namespace {

struct KnownName {
  std::string name;
  std::string family;
};

// The list file: "[family]" lines, then one name a line; '#' starts a comment.
std::vector<KnownName> ReadKnownNames() {
  std::ifstream in(std::string(HARROWMERE_TEST_DATA_DIR) + "/script/hge_function_names.txt");
  std::vector<KnownName> names;
  std::string family, line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line.front() == '[' && line.back() == ']') {
      family = line.substr(1, line.size() - 2);
      continue;
    }
    names.push_back({line, family});
  }
  return names;
}

std::vector<std::string> RegisteredNames() {
  std::vector<std::string> names;
  for (const luaL_Reg* entry = hge_registration_table(); entry->name; ++entry) {
    EXPECT_NE(entry->func, nullptr) << entry->name;
    names.push_back(entry->name);
  }
  return names;
}

TEST(HgeRegistration, TheListHoldsAllNamesOnce) {
  const std::vector<KnownName> known = ReadKnownNames();
  std::set<std::string> distinct;
  std::set<std::string> families;
  for (const KnownName& k : known) {
    EXPECT_TRUE(distinct.insert(k.name).second) << "listed twice: " << k.name;
    EXPECT_FALSE(k.family.empty()) << k.name;
    families.insert(k.family);
  }
  EXPECT_EQ(known.size(), 264u);
  EXPECT_EQ(families.size(), 19u);
}

// The registration is exactly the list: every name once, in its order.
TEST(HgeRegistration, RegisteredNamesAreExactlyTheListInOrder) {
  const std::vector<KnownName> known = ReadKnownNames();
  ASSERT_FALSE(known.empty());
  const std::vector<std::string> registered = RegisteredNames();
  const std::size_t common = std::min(known.size(), registered.size());
  for (std::size_t i = 0; i < common; ++i)
    ASSERT_EQ(registered[i], known[i].name) << "at position " << i + 1;
  if (registered.size() > known.size())
    ADD_FAILURE() << "unknown name registered: " << registered[known.size()];
  if (known.size() > registered.size())
    ADD_FAILURE() << "not registered: " << known[registered.size()].name;
}

}  // namespace
