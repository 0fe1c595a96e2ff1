// The common utilities: conversions, key names, the scrambler and the user
// data folder.
#include <gtest/gtest.h>
#include <hge.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/common.h"
#include "core/debug.h"

// Digits are read as hex even without "0x", so "12" gives 18; "-1" wraps to 0xFFFFFFFF, while text
// that is not hex or, like "123456789", needs more than 32 bits gives 0.
TEST(Conversions, StringToUIntReadsHexDigitTextAsHex) {
  struct Case {
    const char* text;
    std::uint32_t value;
  };
  const Case cases[] = {{"ff", 255},       {"0xff", 255},        {"12", 18},
                        {"-1", 0xFFFFFFFFu}, {"FF00FF00", 0xFF00FF00u}, {"", 0},
                        {"zz", 0},         {"123456789", 0}};
  for (const Case& c : cases) EXPECT_EQ(StringToUInt(c.text), c.value) << c.text;
}

// StringToBool takes only "true" in any case, with nothing around it; StringToInt reads leading
// digits and stops at the first other character; the float and double texts keep six significant
// digits, so 1234567 becomes "1.23457e+06"; an empty string counts as decimal.
TEST(Conversions, TextAndNumbers) {
  EXPECT_TRUE(StringToBool("true"));
  EXPECT_TRUE(StringToBool("TrUe"));
  EXPECT_FALSE(StringToBool("true "));
  EXPECT_FALSE(StringToBool("1"));
  EXPECT_FALSE(StringToBool(""));
  EXPECT_EQ(StringToInt("42x"), 42);
  EXPECT_EQ(StringToInt("x42"), 0);
  EXPECT_FLOAT_EQ(StringToFloat("2.5"), 2.5f);
  EXPECT_EQ(StringToFloat("nope"), 0.0f);
  EXPECT_EQ(FloatToString(0.1f), "0.1");
  EXPECT_EQ(FloatToString(1234567.0f), "1.23457e+06");
  EXPECT_EQ(BoolToString(false), "false");
  EXPECT_EQ(LongToString(-7), "-7");
  EXPECT_EQ(UIntToString(4294967295u), "4294967295");
  EXPECT_EQ(DoubleToString(0.1), "0.1");
  EXPECT_EQ(DoubleToString(1234567.0), "1.23457e+06");
  EXPECT_TRUE(IsDecimalString(""));
  EXPECT_FALSE(IsDecimalString("1a"));
  EXPECT_TRUE(IsHexString("0x1aF"));
  EXPECT_EQ(EscapeBackslashes("a\\b\\\\"), "a\\\\b\\\\\\\\");
}

// Each channel is written in hex without zero padding, so 0x01020304 gives "1234"; the angle
// results are compared exactly, not within a tolerance, so any change in the factor or in rounding
// order fails.
TEST(Conversions, ColoursAndAngles) {
  EXPECT_EQ(ColorToHexString(hgeColorRGB(0xFFFFFFFFu)), "ffffffff");
  EXPECT_EQ(ColorToHexString(hgeColorRGB(0x01020304u)), "1234");
  EXPECT_EQ(StringToColorRGB("0xFF808080").GetHWColor(), 0xFF808080u);
  EXPECT_EQ(DegToRad(180.0f), static_cast<float>(180.0 * 0.01745329238474369));
  EXPECT_EQ(RadToDeg(1.0f), 57.2957763671875f);
}

// Code that scales by the shared factors (rotations read from scripts, key
// frames, particle files) gets the very floats DegToRad and RadToDeg give.
TEST(Conversions, TheSharedAngleFactorsGiveWhatTheConversionsGive) {
  // Exact equality over negative, tiny, zero and more-than-a-turn angles: callers that multiply by
  // the constants themselves must land on the same float bits as the functions.
  for (float degrees : {-3600.0f, -90.5f, -0.001f, 0.0f, 1.0f, 45.0f, 123.456f, 359.9f, 720.0f}) {
    EXPECT_EQ(degrees * kDegToRad, DegToRad(degrees)) << degrees;
    EXPECT_EQ(degrees * kRadToDeg, RadToDeg(degrees)) << degrees;
  }
  // kPi must be the double literal rounded once to float.
  EXPECT_EQ(kPi, static_cast<float>(3.14159265358979323846));
}

// The key repeats over the data, so "ab" over five bytes applies a, b, a, b, a; a second pass with
// the same key restores the bytes.
TEST(Scrambler, XorWithKeyWrapsTheKeyAndUndoesItself) {
  std::vector<std::uint8_t> data = {1, 2, 3, 4, 5};
  const std::vector<std::uint8_t> original = data;
  XorWithKey(data, "ab");
  EXPECT_EQ(data, (std::vector<std::uint8_t>{1 ^ 'a', 2 ^ 'b', 3 ^ 'a', 4 ^ 'b', 5 ^ 'a'}));
  XorWithKey(data, "ab");
  EXPECT_EQ(data, original);
  // An empty key, or empty data, leaves the data as it was.
  XorWithKey(data, "");
  EXPECT_EQ(data, original);
  std::vector<std::uint8_t> empty;
  XorWithKey(empty, "key");
  EXPECT_TRUE(empty.empty());
}

TEST(KeyNames, EngineConstantsByCodeExceptBackspace) {
  // GetKeyName is only called after InitCommon in this test.
  InitCommon(nullptr);
  EXPECT_EQ(GetKeyName(HGEK_LBUTTON), "HGEK_LBUTTON");
  EXPECT_EQ(GetKeyName(27), "HGEK_ESCAPE");
  EXPECT_EQ(GetKeyName(65), "HGEK_A");
  EXPECT_EQ(GetKeyName(123), "HGEK_F12");
  EXPECT_EQ(GetKeyName(8), "");
  EXPECT_EQ(GetKeyName(0xFF), "");
  EXPECT_EQ(GetKeyName(-1), "");
  int named = 0;
  // All 256 codes are checked; 101 of them have names, so adding or removing a name changes this
  // count.
  for (int code = 0; code < 256; ++code) named += GetKeyName(code).empty() ? 0 : 1;
  EXPECT_EQ(named, 101);
}

class UserDataPath : public testing::Test {
 protected:
  void SetUp() override {
    // A per-process folder, so parallel test processes do not share a home.
    m_home = testing::TempDir() + "harrowmere_user_path_" + std::to_string(getpid());
    std::filesystem::remove_all(m_home);
    const char* old = std::getenv("XDG_DATA_HOME");
    m_old = old ? old : "";
    m_hadOld = old != nullptr;
    setenv("XDG_DATA_HOME", m_home.c_str(), 1);
  }
  // The old XDG_DATA_HOME is put back, or unset if there was none; the prefix and postfix go back
  // to the values the first test expects, since one test here changes them.
  void TearDown() override {
    if (m_hadOld)
      setenv("XDG_DATA_HOME", m_old.c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    SetPathPrefix("/Vorrin/");
    SetPathPostfix("");
    std::filesystem::remove_all(m_home);
  }
  std::string m_home;
  std::string m_old;
  bool m_hadOld = false;
};

// The path is XDG_DATA_HOME, then the prefix, title and postfix, then a slash; with false, not
// even the home folder is created.
TEST_F(UserDataPath, BuildsPrefixTitlePostfixAndCreatesOnlyWhenAsked) {
  const std::string expected = m_home + "/Vorrin/Demo/";
  EXPECT_EQ(GetUserDataPath("Demo", false), expected);
  EXPECT_FALSE(std::filesystem::exists(m_home));
  EXPECT_EQ(GetUserDataPath("Demo", true), expected);
  EXPECT_TRUE(std::filesystem::is_directory(expected));
  SetPathPrefix("/Other/");
  SetPathPostfix(" (beta)");
  EXPECT_EQ(GetUserDataPath("Demo", true), m_home + "/Other/Demo (beta)/");
}

TEST_F(UserDataPath, UncreatableFolderThrowsTheFolderLineWithThePathAndReason) {
  std::filesystem::create_directories(m_home);
  // A plain file named like the prefix folder makes directory creation fail, and the exception
  // carries the path and the system's reason.
  SaveDataToFile("x", 1, (m_home + "/Vorrin").c_str());  // a file where the folder goes
  try {
    GetUserDataPath("Demo", true);
    FAIL() << "no exception";
  } catch (const crush_exception& e) {
    EXPECT_EQ(e.text(), "src\\common.cpp(435):Error: can't get user path to application data. " +
                            m_home + "/Vorrin/: File exists\n");
  }
}

// The bytes include CR, LF and NUL, so the file size shows the data was written unchanged;
// CopyFileUtf8 with false refuses an existing target, with true overwrites it, and returns false
// on a missing source.
TEST_F(UserDataPath, SaveAndCopyFilesCheckTheirResults) {
  std::filesystem::create_directories(m_home);
  const std::string a = m_home + "/a.bin", b = m_home + "/b.bin";
  const char bytes[] = {'1', '\n', '\r', '\0', '2'};
  EXPECT_TRUE(SaveDataToFile(bytes, sizeof bytes, a.c_str()));
  EXPECT_EQ(std::filesystem::file_size(a), sizeof bytes);
  EXPECT_TRUE(CopyFileUtf8(a.c_str(), b.c_str(), false));
  EXPECT_FALSE(CopyFileUtf8(a.c_str(), b.c_str(), false));
  EXPECT_TRUE(CopyFileUtf8(a.c_str(), b.c_str(), true));
  EXPECT_FALSE(CopyFileUtf8((m_home + "/missing").c_str(), b.c_str(), true));
  const std::string bad = m_home + "/no/such/folder/file";
  try {
    // The error names both the target and its ".tmp" path, the file that could not be opened.
    SaveDataToFile(bytes, 1, bad.c_str());
    FAIL() << "no exception";
  } catch (const crush_exception& e) {
    EXPECT_NE(e.text().find("Can't save data to file " + bad + ". (" + bad +
                            ".tmp: No such file or directory)"),
              std::string::npos)
        << e.text();
  }
}
