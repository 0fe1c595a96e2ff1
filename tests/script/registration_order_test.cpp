// The script table keeps the families' order: the console's completion lists
// names in registration order. The full list of names lives in
// data/script/hge_function_names.txt.
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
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

// Every registered name is a listed one, once, in the list's order. Names
// still to come are reported, not failed: their families are being built.
TEST(HgeRegistration, RegisteredNamesAreKnownAndInOrder) {
  const std::vector<KnownName> known = ReadKnownNames();
  ASSERT_FALSE(known.empty());
  std::size_t next = 0;  // index in `known` after the last match
  std::set<std::string> seen;
  for (const std::string& name : RegisteredNames()) {
    EXPECT_TRUE(seen.insert(name).second) << "registered twice: " << name;
    std::size_t i = next;
    while (i < known.size() && name != known[i].name) ++i;
    ASSERT_LT(i, known.size()) << "unknown or out of order: " << name;
    next = i + 1;
  }

  std::vector<std::string> families;
  std::map<std::string, std::vector<std::string>> missing;
  for (const KnownName& k : known) {
    if (seen.count(k.name)) continue;
    if (!missing.count(k.family)) families.push_back(k.family);
    missing[k.family].push_back(k.name);
  }
  if (families.empty()) return;
  std::cout << "note: " << known.size() - seen.size() << " of " << known.size()
            << " script functions not registered yet\n";
  for (const std::string& family : families) {
    std::cout << "  " << family << ":";
    for (const std::string& name : missing[family]) std::cout << " " << name;
    std::cout << "\n";
  }
}

}  // namespace
