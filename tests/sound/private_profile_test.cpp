/*
 * Tests GetPrivateProfileSectionNames and GetPrivateProfileString over ini text in a scratch
 * folder. Section names come in file order, with a repeat in other case merged into the first
 * spelling. Keys are matched regardless of case, values are trimmed and unquoted, and the default
 * is returned for a missing file, section or key.
 */
#include "private_profile.h"

#include <gtest/gtest.h>

#include "support/scratch_folder.h"

TEST(PrivateProfile, SectionsInFileOrderAndKeysByProfileRules) {
  ScratchFolder folder;
  const std::string path = folder.Write("set.ini",
                                        "; comment [not] a section\r\n"
                                        "orphan = 1\r\n"
                                        "[Wind]\r\n"
                                        "  Volume =  \"0.5, 0.7\"  \r\n"
                                        ";volume = 9\r\n"
                                        "empty =\r\n"
                                        "[birds]\n"
                                        "delay=2\n"
                                        "[WIND]\n"
                                        "pan = 1\n");
  // [WIND] repeats [Wind] in other case, so only the first spelling is listed; the comment line
  // and orphan add no section.
  EXPECT_EQ(GetPrivateProfileSectionNames(path), (std::vector<std::string>{"Wind", "birds"}));
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // pan under [WIND] is found as part of wind; orphan sits before any header, so it belongs to no
  // section and yields the default.
  const Case cases[] = {
      {"wind", "VOLUME", "0.5, 0.7"}, {"Wind", "empty", ""},   {"birds", "delay", "2"},
      {"wind", "pan", "1"},           {"birds", "volume", "d"}, {"", "orphan", "d"},
      {"none", "delay", "d"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "d", path), c.value)
        << c.section << "/" << c.key;
  // A missing file gives no sections and the default value.
  EXPECT_TRUE(GetPrivateProfileSectionNames(folder.Path("missing.ini")).empty());
  EXPECT_EQ(GetPrivateProfileString("a", "b", "d", folder.Path("missing.ini")), "d");
}

TEST(PrivateProfile, AByteOrderMarkBeforeTheFirstHeaderIsNotPartOfIt) {
  ScratchFolder folder;
  // The three bytes before the first header are skipped, so the section name is plain Wind.
  const std::string path = folder.Write("set.ini", "\xEF\xBB\xBF[Wind]\r\nvolume = 0.5\r\n");
  EXPECT_EQ(GetPrivateProfileSectionNames(path), (std::vector<std::string>{"Wind"}));
  EXPECT_EQ(GetPrivateProfileString("wind", "volume", "d", path), "0.5");
}
