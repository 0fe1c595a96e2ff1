#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include "sdl/ini_text.h"
#include "sdl/sdl_engine.h"
#include "support/ini_file_engine.h"
#include "temp_folder.h"

namespace {

using engine::FindIniValue;
using engine::SetIniValue;

const char* kIni =
    "\xEF\xBB\xBF; settings of the game\r\n"
    "top=ignored\r\n"
    "[Game]\r\n"
    "  Title =  Harrowmere  \r\n"
    "quoted=\"  spaced out  \"\r\n"
    "empty=\r\n"
    ";volume=5\r\n"
    "volume = 75 dB\r\n"
    "ratio=1.5x\r\n"
    "bad=abc\r\n"
    "utf8=Grüße\r\n"
    "[settings]\r\n"
    "full_screen=false\r\n"
    "[game]\r\n"
    "late=second section of the same name\r\n";

struct FindCase {
  const char* section;
  const char* key;
  bool found;
  const char* value;
};

TEST(IniText, FindFollowsProfileRules) {
  const FindCase cases[] = {
      {"game", "title", true, "Harrowmere"},        // names ignore case, value trimmed
      {"GAME", "TITLE", true, "Harrowmere"},
      {"game", "quoted", true, "  spaced out  "},   // one pair of quotes stripped
      {"game", "empty", true, ""},                  // present but empty
      {"game", "volume", true, "75 dB"},            // the comment line does not count
      {"game", "utf8", true, "Grüße"},              // bytes pass through
      {"game", "full_screen", false, ""},           // key of another section
      {"settings", "full_screen", true, "false"},
      {"game", "late", false, ""},                  // first section of a name wins
      {"", "top", false, ""},                       // keys before any section are ignored
      {"nosuch", "title", false, ""},
  };
  for (const FindCase& c : cases) {
    std::string value;
    EXPECT_EQ(FindIniValue(kIni, c.section, c.key, &value), c.found) << c.section << "/" << c.key;
    if (c.found) {
      EXPECT_EQ(value, c.value) << c.section << "/" << c.key;
    }
  }
}

TEST(IniText, NumbersTakeTheLeadingValue) {
  EXPECT_EQ(engine::ParseIniInt("75 dB"), 75);
  EXPECT_EQ(engine::ParseIniInt("-12"), -12);
  EXPECT_EQ(engine::ParseIniInt("abc"), 0);
  EXPECT_FLOAT_EQ(engine::ParseIniFloat("1.5x"), 1.5f);
  EXPECT_FLOAT_EQ(engine::ParseIniFloat("abc"), 0.0f);
}

TEST(IniText, SetKeepsOtherLinesAndLineEnds) {
  const std::string replaced = SetIniValue(kIni, "GAME", "VOLUME", "40");
  std::string value;
  ASSERT_TRUE(FindIniValue(replaced, "game", "volume", &value));
  EXPECT_EQ(value, "40");
  EXPECT_NE(replaced.find(";volume=5\r\n"), std::string::npos);
  EXPECT_NE(replaced.find("volume=40\r\n"), std::string::npos);
  EXPECT_EQ(replaced.find("volume = 75"), std::string::npos);
  EXPECT_EQ(replaced.compare(0, 3, "\xEF\xBB\xBF"), 0);

  const std::string added = SetIniValue(replaced, "settings", "stream_volume", "20");
  EXPECT_NE(added.find("full_screen=false\r\nstream_volume=20\r\n[game]"), std::string::npos);

  const std::string newSection = SetIniValue("", "lua", "path", "a.lua");
  EXPECT_EQ(newSection, "[lua]\npath=a.lua\n");
}

// Some editors end lines in CR alone: such a file reads as the same lines,
// and a set keeps its line ends.
TEST(IniText, LinesEndingInCarriageReturnsAloneAreRead) {
  const std::string text = "[game]\rversion = \"1\"\r\r[settings]\reffect_volume = 23\r";
  std::string value;
  ASSERT_TRUE(FindIniValue(text, "game", "version", &value));
  EXPECT_EQ(value, "1");
  ASSERT_TRUE(FindIniValue(text, "settings", "effect_volume", &value));
  EXPECT_EQ(value, "23");
  EXPECT_EQ(SetIniValue(text, "settings", "stream_volume", "40"),
            "[game]\rversion = \"1\"\r\r[settings]\reffect_volume = 23\rstream_volume=40\r");
  // The first line break decides; every kind ends a line.
  const std::string mixed = "[a]\nx=1\ry=2\r\nz=3";
  for (const char* key : {"x", "y", "z"}) EXPECT_TRUE(FindIniValue(mixed, "a", key, &value)) << key;
  EXPECT_EQ(SetIniValue(mixed, "a", "w", "4"), "[a]\nx=1\ny=2\nz=3\nw=4\n");
}

// A line break would give the name or value lines of its own in the file.
TEST(IniText, LineBreaksInNamesAndValuesAreRefused) {
  const std::string text = "[probe]\r\ns1=kept\r\n";
  const struct {
    const char* section;
    const char* key;
    const char* value;
    const char* refusal;
  } cases[] = {
      {"probe", "s2", "line1\nfoo=bar", "a line break in the value"},
      {"probe", "s1", "line1\r", "a line break in the value"},
      {"probe", "s1", "a\rb", "a line break in the value"},
      {"probe", "s1", "\n", "a line break in the value"},
      {"probe", "s2\nfoo", "bar", "a line break in the key name"},
      {"probe", "s2\r", "bar", "a line break in the key name"},
      {"probe]\n[other", "s2", "bar", "a line break in the section name"},
      {"fresh\r\n", "s2", "bar", "a line break in the section name"},
  };
  for (const auto& c : cases) {
    std::string refusal;
    EXPECT_EQ(SetIniValue(text, c.section, c.key, c.value, &refusal), text) << c.value;
    EXPECT_EQ(refusal, c.refusal) << c.section << "/" << c.key << "/" << c.value;
  }
  std::string refusal;
  EXPECT_EQ(SetIniValue(text, "probe", "s2", "tab\tand \"quotes\"", &refusal),
            "[probe]\r\ns1=kept\r\ns2=tab\tand \"quotes\"\r\n");
  EXPECT_EQ(refusal, "");
}

// A name the reader could never find again would add a line (or a section)
// on every set and read back nothing: it is refused, and so is every set of
// it, with the file as it was.
TEST(IniText, NamesThatCouldNotBeReadBackAreRefused) {
  const std::string text = "[probe]\nk=kept\n";
  const struct {
    const char* section;
    const char* key;
    const char* refusal;
  } cases[] = {
      {"probe", " k", "blanks at an end of the key name"},
      {"probe", "k ", "blanks at an end of the key name"},
      {"probe", "k\t", "blanks at an end of the key name"},
      {"probe", "a=b", "'=' in the key name"},
      {"probe", ";k", "a key name starting with ';'"},
      {"probe", "[k", "a key name starting with '['"},
      {" probe", "k", "blanks at an end of the section name"},
      {"probe\v", "k", "blanks at an end of the section name"},
      {"pro]be", "k", "']' in the section name"},
      {"fresh]", "k", "']' in the section name"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.section) + "/" + c.key);
    std::string changed = text;
    for (int i = 0; i < 200; ++i) {
      std::string refusal;
      changed = SetIniValue(changed, c.section, c.key, "v", &refusal);
      ASSERT_EQ(refusal, c.refusal);
    }
    EXPECT_EQ(changed, text);
  }
  // Names the reader finds again, odd as they are, are written.
  std::string refusal;
  std::string changed = SetIniValue(text, "[odd;", "k;=", "v", &refusal);
  EXPECT_EQ(refusal, "'=' in the key name");
  std::string none;
  changed = SetIniValue(text, "[odd;", "a b", "v", &none);
  EXPECT_EQ(none, "");
  std::string value;
  EXPECT_TRUE(FindIniValue(changed, "[ODD;", "A B", &value));
  EXPECT_EQ(value, "v");
  EXPECT_EQ(SetIniValue(changed, "[odd;", "a b", "w"), "[probe]\nk=kept\n\n[[odd;]\na b=w\n");
}

// The file is read once: what was read stays in force when the file goes
// (the user folder deleted during play), a set then writes every key kept,
// and a set that the disk does not take stays in force too.
TEST(EngineIni, TheFileIsReadOnceAndWrittenWhole) {
  TempFolder folder;
  const std::string path = folder.Write("user/config.ini", "[game]\nversion=1\n[settings]\nvolume=40\n");
  engine::SdlEngine hge;
  hge.System_SetState(HGE_LOGFILE, folder.Path("game.log").c_str());
  hge.System_SetState(HGE_INIFILE, path.c_str());
  EXPECT_EQ(hge.Ini_GetInt("settings", "volume", 75), 40);

  std::filesystem::remove_all(folder.Path("user"));
  EXPECT_EQ(hge.Ini_GetInt("settings", "volume", 75), 40);
  EXPECT_EQ(hge.Ini_GetString("game", "version", ""), "1");
  hge.Ini_SetInt("settings", "volume", 30);
  EXPECT_EQ(hge.Ini_GetInt("settings", "volume", 75), 30);
  EXPECT_NE(TempFolder::Read(folder.Path("game.log"))
                .find("Can't write ini file " + path + " (" + path +
                      ".tmp: No such file or directory)"),
            std::string::npos);

  std::filesystem::create_directories(folder.Path("user"));
  EXPECT_TRUE(hge.Ini_WriteFile());
  EXPECT_EQ(TempFolder::Read(path), "[game]\nversion=1\n[settings]\nvolume=30\n");
  hge.Ini_SetString("settings", "name", "Ada");
  EXPECT_EQ(TempFolder::Read(path), "[game]\nversion=1\n[settings]\nvolume=30\nname=Ada\n");
}

// A file that is a link (the player keeps the settings in a synced folder)
// is written where the link leads, as a save is: the file a read opened,
// each link followed from the folder it really lies in; the link stays, so
// that the file it leads to holds every later setting.
TEST(EngineIni, AFileThatIsALinkIsWrittenWhereItLeads) {
  TempFolder folder;
  const std::string file =
      folder.Write("real/synced/config.ini", "[game]\nversion=1\n[settings]\nvolume=40\n");
  std::filesystem::create_directories(folder.Path("real/Vorrin/Demo"));
  std::filesystem::create_directories(folder.Path("home"));
  std::filesystem::create_directory_symlink(folder.Path("real/Vorrin"), folder.Path("home/Vorrin"));
  const std::string path = folder.Path("home/Vorrin/Demo/config.ini");
  std::filesystem::create_symlink("../../synced/config.ini", path);
  engine::SdlEngine hge;
  hge.System_SetState(HGE_LOGFILE, folder.Path("game.log").c_str());
  hge.System_SetState(HGE_INIFILE, path.c_str());
  EXPECT_EQ(hge.Ini_GetInt("settings", "volume", 75), 40);
  hge.Ini_SetInt("settings", "volume", 30);
  hge.Ini_SetString("settings", "name", "Ada");
  EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(path)));
  EXPECT_EQ(TempFolder::Read(file), "[game]\nversion=1\n[settings]\nvolume=30\nname=Ada\n");
  EXPECT_FALSE(std::filesystem::exists(folder.Path("home/synced")));
  EXPECT_EQ(TempFolder::Read(folder.Path("game.log")), "");
}

// Another program that replaces the file is heard at the next read.
TEST(EngineIni, AFileReplacedByAnotherProgramIsReadAgain) {
  TempFolder folder;
  const std::string path = folder.Write("config.ini", "[game]\nversion=1\n");
  engine::SdlEngine hge;
  hge.System_SetState(HGE_INIFILE, path.c_str());
  EXPECT_EQ(hge.Ini_GetString("game", "version", ""), "1");
  const std::string other = folder.Write("other.ini", "[game]\nversion=2\n");
  std::filesystem::rename(other, path);
  EXPECT_EQ(hge.Ini_GetString("game", "version", ""), "2");
}

// A file put in place of the kept one that gives no settings (empty, as a cut
// write leaves it, too large to read, or with none of the kept keys) leaves
// the kept settings in force, is logged once, and the next set writes every
// kept setting back; a readable file after it is read again.
TEST(EngineIni, AReplacementThatGivesNoSettingsLeavesTheKeptOnesInForce) {
  const std::string text = "[game]\nversion=1\n[settings]\neffect_volume=23\n";
  std::mt19937 random(73);
  std::string noise;
  for (int i = 0; i < 4096; ++i) noise += static_cast<char>(random() & 0xFF);
  const char* const noKeys = "a file with none of its keys";
  const struct {
    const char* name;
    bool inPlace;  // written over the file, else renamed onto it
    std::string replacement;
    const char* why;
  } cases[] = {
      {"emptied in place", true, "", "an empty file"},
      {"an empty file renamed onto it", false, "", "an empty file"},
      {"a large file renamed onto it", false,
       "[settings]\neffect_volume=5\n; " + std::string(1 << 20, 'x') + "\n",
       "a file that is not read (larger than 1048576 bytes)"},
      {"a large file written in place", true, std::string((1 << 20) + 1, '\n'),
       "a file that is not read (larger than 1048576 bytes)"},
      {"random bytes", false, noise, noKeys},
      {"zero bytes written in place", true, std::string(3000, '\0'), noKeys},
      {"another program's ini", false,
       "[Desktop Entry]\nName=Other\nExec=other %u\n\n[core]\nbare = false\n", noKeys},
      {"a line of text", true, "remember the milk\n", noKeys},
      {"the sections without their keys", false, "[game]\n[settings]\nwindow_x=3\n", noKeys},
      {"a kept key outside its section", true, "effect_volume=5\n[game]\neffect_volume=5\n",
       noKeys},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IniFileEngine file(text);
    ASSERT_EQ(file.hge.Ini_GetInt("settings", "effect_volume", 75), 23);
    if (c.inPlace) {
      std::ofstream(file.IniPath(), std::ios::binary | std::ios::trunc) << c.replacement;
    } else {
      const std::string other = file.IniPath() + ".other";
      std::ofstream(other, std::ios::binary) << c.replacement;
      std::filesystem::rename(other, file.IniPath());
    }
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(file.hge.Ini_GetInt("settings", "effect_volume", 75), 23);
      EXPECT_EQ(file.hge.Ini_GetString("game", "version", ""), "1");
    }
    // A file the game only read: a set gives its settings back, the close
    // does not.
    EXPECT_EQ(file.LogText(), "Ini file " + file.IniPath() + " replaced by " + c.why +
                                  ": the settings in force stay, and are written back at the "
                                  "next set\n");
    file.hge.Ini_SetInt("settings", "stream_volume", 40);
    EXPECT_EQ(file.IniText(),
              "[game]\nversion=1\n[settings]\neffect_volume=23\nstream_volume=40\n");
    engine::SdlEngine again;
    again.System_SetState(HGE_INIFILE, file.IniPath().c_str());
    EXPECT_EQ(again.Ini_GetInt("settings", "effect_volume", 75), 23);
    EXPECT_EQ(again.Ini_GetInt("settings", "stream_volume", 75), 40);

    std::ofstream(file.IniPath(), std::ios::binary | std::ios::trunc)
        << "[settings]\neffect_volume=60\n";
    EXPECT_EQ(file.hge.Ini_GetInt("settings", "effect_volume", 75), 60);
    EXPECT_EQ(file.hge.Ini_GetString("game", "version", "none"), "none");
  }
}

// The player's own edit is read again however little of the file it keeps:
// one of the kept keys, its names in any letter case, is enough.
TEST(EngineIni, AReplacementWithOneOfTheKeptKeysIsReadAgain) {
  const std::string text = "[game]\nversion=1\n[settings]\neffect_volume=23\n";
  const struct {
    const char* name;
    const char* replacement;
    int volume;
    const char* version;
  } cases[] = {
      {"a changed value", "[game]\nversion=1\n[settings]\neffect_volume=60\n", 60, "1"},
      {"the one key left, in capitals", "[SETTINGS]\nEFFECT_VOLUME=61\n", 61, "none"},
      {"a kept key among another program's", "[core]\nbare=false\n[Game]\nVersion=2\n", 75,
       "2"},
      {"a kept key without a value", "[settings]\neffect_volume=\n", 75, "none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IniFileEngine file(text);
    ASSERT_EQ(file.hge.Ini_GetInt("settings", "effect_volume", 75), 23);
    const std::string other = file.IniPath() + ".other";
    std::ofstream(other, std::ios::binary) << c.replacement;
    std::filesystem::rename(other, file.IniPath());
    EXPECT_EQ(file.hge.Ini_GetInt("settings", "effect_volume", 75), c.volume);
    EXPECT_EQ(file.hge.Ini_GetString("game", "version", "none"), std::string(c.version));
    EXPECT_EQ(file.LogText(), "");
  }
}

// A file too big to be settings is not read (a start would otherwise parse
// every byte of it at every read), and the log says so.
TEST(EngineIni, AFileTooBigForSettingsIsNotRead) {
  TempFolder folder;
  const std::string path =
      folder.Write("config.ini", "[game]\nversion=1\n; " + std::string(1 << 20, 'x') + "\n");
  engine::SdlEngine hge;
  hge.System_SetState(HGE_LOGFILE, folder.Path("game.log").c_str());
  hge.System_SetState(HGE_INIFILE, path.c_str());
  EXPECT_EQ(hge.Ini_GetString("game", "version", "none"), "none");
  EXPECT_EQ(hge.Ini_GetString("game", "version", "none"), "none");
  EXPECT_EQ(TempFolder::Read(folder.Path("game.log")),
            "Ini file " + path + " not read: larger than 1048576 bytes\n");
}

TEST(EngineIni, ReadsTheFileNamedAtEachCallAndWritesThrough) {
  TempFolder folder;
  const std::string first = folder.Write("first.ini", "[game]\nvolume=10\nempty=\n");
  const std::string second = folder.Write("second.ini", "[game]\nvolume=20\n");
  engine::SdlEngine hge;
  EXPECT_EQ(hge.Ini_GetInt("game", "volume", 5), 5);  // no file named yet

  hge.System_SetState(HGE_INIFILE, first.c_str());
  EXPECT_EQ(hge.Ini_GetInt("game", "volume", 5), 10);
  EXPECT_EQ(hge.Ini_GetInt("game", "empty", 5), 5);
  EXPECT_EQ(hge.Ini_GetString("game", "empty", "def"), "");
  EXPECT_EQ(hge.Ini_GetString("game", "missing", "def"), "def");
  EXPECT_FLOAT_EQ(hge.Ini_GetFloat("game", "missing", 2.5f), 2.5f);

  hge.System_SetState(HGE_INIFILE, second.c_str());
  EXPECT_EQ(hge.Ini_GetInt("game", "volume", 5), 20);

  hge.Ini_SetInt("game", "volume", 33);
  hge.Ini_SetFloat("sound", "pitch", 1.25f);
  hge.Ini_SetString("game", "name", "Ada");
  EXPECT_EQ(TempFolder::Read(second), "[game]\nvolume=33\nname=Ada\n\n[sound]\npitch=1.25\n");
  EXPECT_FALSE(std::filesystem::exists(second + ".tmp"));

  const std::string created = folder.Path("sub/created.ini");
  std::filesystem::create_directories(folder.Path("sub"));
  hge.System_SetState(HGE_INIFILE, created.c_str());
  hge.Ini_SetInt("a", "b", 1);
  EXPECT_EQ(hge.Ini_GetInt("A", "B", 0), 1);
}

// The reader takes no file over 1 MiB: a set that would make one is refused
// and logged, and the file and what is kept stay as they were.
TEST(EngineIni, ASetThatWouldMakeTheFileTooBigToReadIsRefused) {
  const std::string text = "[settings]\neffect_volume=23\n[notes]\njournal=short\n";
  IniFileEngine file(text);
  file.hge.Ini_SetString("notes", "journal", std::string(1100000, 'x').c_str());
  file.hge.Ini_SetString("notes", "other", std::string(1 << 20, 'y').c_str());
  EXPECT_EQ(file.IniText(), text);
  EXPECT_EQ(file.hge.Ini_GetString("notes", "journal", ""), "short");
  EXPECT_EQ(file.hge.Ini_GetString("notes", "other", "none"), "none");
  EXPECT_EQ(file.LogText(),
            "Ini value not written: [notes] journal: the file would be larger than 1048576 "
            "bytes\n"
            "Ini value not written: [notes] other: the file would be larger than 1048576 bytes\n");
  // Up to the last byte the reader takes, a value is written.
  const std::size_t readable = 1048576;
  const std::string fits(readable - text.size() + std::string("short").size(), 'z');
  file.hge.Ini_SetString("notes", "journal", fits.c_str());
  EXPECT_EQ(file.IniText().size(), readable);
  file.hge.Ini_SetInt("settings", "effect_volume", 100);
  EXPECT_EQ(file.hge.Ini_GetInt("settings", "effect_volume", 0), 23);
  EXPECT_EQ(file.IniText().size(), readable);
  engine::SdlEngine again;
  again.System_SetState(HGE_INIFILE, file.IniPath().c_str());
  EXPECT_EQ(again.Ini_GetString("notes", "journal", ""), fits);
}

TEST(EngineIni, ValueWithALineBreakLeavesTheFileAndIsLogged) {
  IniFileEngine file("[probe]\ns1=kept\n");
  file.hge.Ini_SetString("probe", "s2", "line1\nfoo=bar");
  file.hge.Ini_SetString("probe", "s1", "changed\r");
  file.hge.Ini_SetString("probe\r\n[x", "k", "v");
  EXPECT_EQ(file.IniText(), "[probe]\ns1=kept\n");
  EXPECT_EQ(file.hge.Ini_GetString("probe", "foo", "none"), "none");
  EXPECT_EQ(file.LogText(),
            "Ini value not written: [probe] s2: a line break in the value\n"
            "Ini value not written: [probe] s1: a line break in the value\n"
            "Ini value not written: [probe\\r\\n[x] k: a line break in the section name\n");
}

}  // namespace

namespace {

// The start's judgement of a config, as a test states it: a version and the
// key "screen" of [splash].
std::string NeedsVersionAndScreen(const HGE::IniFind& find) {
  std::string value;
  if (!find("game", "version", &value) || value.empty()) return "no version";
  if (!find("splash", "screen", &value) || value.empty()) return "no screen";
  return "";
}

}  // namespace

// A new copy of the whole file is the settings in force from then on, even
// when the kept ones had none of its keys (another program's ini read
// first), and even when the disk takes no write.
TEST(EngineIni, AWholeNewCopyIsTakenWhateverWasKept) {
  IniFileEngine file("[Desktop Entry]\nName=Other\n");
  file.hge.Ini_SetCheck(NeedsVersionAndScreen);
  ASSERT_EQ(file.hge.Ini_GetString("Desktop Entry", "Name", ""), "Other");
  const std::string copy = "[game]\nversion=1\n[splash]\nscreen=menu\n";
  EXPECT_TRUE(file.hge.Ini_ReplaceFile(copy.data(), copy.size()));
  EXPECT_EQ(file.IniText(), copy);
  EXPECT_EQ(file.hge.Ini_GetString("splash", "screen", ""), "menu");
  EXPECT_EQ(file.hge.Ini_GetString("Desktop Entry", "Name", "none"), "none");
  EXPECT_EQ(file.LogText(), "");

  TempFolder folder;
  engine::SdlEngine hge;
  const std::string unmade = folder.Path("gone/config.ini");
  hge.System_SetState(HGE_INIFILE, unmade.c_str());
  EXPECT_FALSE(hge.Ini_ReplaceFile(copy.data(), copy.size()));
  EXPECT_EQ(hge.System_GetErrorMessage(), unmade + ".tmp: No such file or directory");
  EXPECT_EQ(hge.Ini_GetString("splash", "screen", ""), "menu");
}

// A file put in place of the settings in force that the start would call
// damaged (an edit that keeps one key but drops the version) leaves them in
// force, and the shutdown writes them back, though nothing was set after.
// Settings in force that are damaged themselves give way to any file.
TEST(EngineIni, AReplacementTheCheckCallsDamagedIsWrittenBackAtTheShutdown) {
  const std::string text = "[game]\nversion=1\n[splash]\nscreen=menu\n[settings]\nvolume=23\n";
  {
    IniFileEngine file(text);
    file.hge.Ini_SetCheck(NeedsVersionAndScreen);
    ASSERT_EQ(file.hge.Ini_GetInt("settings", "volume", 75), 23);
    const std::string other = file.IniPath() + ".other";
    std::ofstream(other, std::ios::binary) << "[settings]\nvolume=60\n";
    std::filesystem::rename(other, file.IniPath());
    EXPECT_EQ(file.hge.Ini_GetInt("settings", "volume", 75), 23);
    EXPECT_EQ(file.LogText(), "Ini file " + file.IniPath() +
                                  " replaced by a damaged file (no version): the settings in "
                                  "force stay, and are written back at the next set or the "
                                  "close\n");
    file.hge.System_Shutdown();
    EXPECT_EQ(file.IniText(), text);
  }
  IniFileEngine file("[game]\nversion=1\n");
  file.hge.Ini_SetCheck(NeedsVersionAndScreen);
  ASSERT_EQ(file.hge.Ini_GetString("game", "version", ""), "1");
  std::ofstream(file.IniPath(), std::ios::binary | std::ios::trunc) << "[settings]\nvolume=60\n";
  EXPECT_EQ(file.hge.Ini_GetInt("settings", "volume", 75), 60);
  file.hge.System_Shutdown();
  EXPECT_EQ(file.IniText(), "[settings]\nvolume=60\n");
}

// Whatever took the file's place during the run, with no read after it:
// the shutdown looks at it as a read would, and what a read would refuse,
// or nothing there, or no regular file, gets the settings in force back (a
// folder moved aside first). The player's own edit stays.
TEST(EngineIni, WhatTookTheFilesPlaceWithNoReadAfterIsWrittenBackAtTheShutdown) {
  const std::string text =
      "[game]\nversion=1\n[splash]\nscreen=menu\n[settings]\neffect_volume=37\n";
  std::mt19937 random(11);
  std::string noise;
  for (int i = 0; i < 4096; ++i) noise += static_cast<char>(random() & 0xFF);
  const std::string edit = "[game]\nversion=1\n[splash]\nscreen=menu\n[settings]\neffect_volume=5\n";
  const struct {
    const char* name;
    std::function<void(const std::string& path)> replace;
    std::string logged;  // after "Ini file <path> "
    std::string after;   // the file's text after the shutdown
  } cases[] = {
      {"another program's ini",
       [](const std::string& path) {
         std::ofstream(path + ".other") << "[Desktop Entry]\nName=Other\n";
         std::filesystem::rename(path + ".other", path);
       },
       "replaced by a file with none of its keys", text},
      {"emptied", [](const std::string& path) { std::ofstream(path, std::ios::trunc); },
       "replaced by an empty file", text},
      {"random bytes",
       [&](const std::string& path) { std::ofstream(path, std::ios::binary) << noise; },
       "replaced by a file with none of its keys", text},
      {"one kept key, the version dropped",
       [](const std::string& path) { std::ofstream(path) << "[settings]\neffect_volume=60\n"; },
       "replaced by a damaged file (no version)", text},
      {"deleted", [](const std::string& path) { std::filesystem::remove(path); }, "is gone",
       text},
      {"a folder",
       [](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_directories(path + "/inside");
       },
       "replaced by a folder", text},
      {"a pipe",
       [](const std::string& path) {
         std::filesystem::remove(path);
         ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
       },
       "replaced by a file that is not read (not a regular file)", text},
      {"the player's edit", [&](const std::string& path) { std::ofstream(path) << edit; }, "",
       edit},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IniFileEngine file(text);
    file.hge.Ini_SetCheck(NeedsVersionAndScreen);
    ASSERT_EQ(file.hge.Ini_GetInt("settings", "effect_volume", 75), 37);
    c.replace(file.IniPath());
    file.hge.System_Shutdown();
    EXPECT_EQ(file.IniText(), c.after);
    std::string log;
    if (c.name == std::string("a folder")) {
      log = "Ini file " + file.IniPath() + " is a folder: kept as " + file.IniPath() +
            ".damaged\n";
      EXPECT_TRUE(std::filesystem::is_directory(file.IniPath() + ".damaged/inside"));
    }
    if (!c.logged.empty())
      log = "Ini file " + file.IniPath() + " " + c.logged +
            ": the settings in force are written back at the close\n" + log;
    EXPECT_EQ(file.LogText(), log);
  }
}

// Only the player's settings go back at the close: the player's own file
// (its check set) and a file the game set, wrote or replaced during the run.
// A file the game only read stays whatever became of it, with nothing logged.
TEST(EngineIni, OnlyThePlayersSettingsAreWrittenBackAtTheShutdown) {
  const std::string text =
      "[game]\nversion=1\n[splash]\nscreen=menu\n[settings]\neffect_volume=37\n";
  const std::string other = "[Desktop Entry]\nName=Other\n";
  const struct {
    const char* name;
    std::function<void(engine::SdlEngine& hge)> hold;
    bool givenBack;
  } holds[] = {
      {"only read", [](engine::SdlEngine&) {}, false},
      {"its check set", [](engine::SdlEngine& hge) { hge.Ini_SetCheck(NeedsVersionAndScreen); },
       true},
      {"a setting set",
       [](engine::SdlEngine& hge) { hge.Ini_SetInt("settings", "stream_volume", 41); }, true},
      {"written whole again", [](engine::SdlEngine& hge) { EXPECT_TRUE(hge.Ini_WriteFile()); },
       true},
      {"a new copy",
       [&](engine::SdlEngine& hge) {
         EXPECT_TRUE(hge.Ini_ReplaceFile(text.data(), text.size()));
       },
       true},
  };
  const struct {
    const char* name;
    std::function<void(const std::string& path)> replace;
    std::string left;    // what stands there when nothing is given back
    std::string logged;  // after "Ini file <path> " when the settings are given back
  } replacements[] = {
      {"deleted", [](const std::string& path) { std::filesystem::remove(path); }, "nothing",
       "is gone"},
      {"another program's ini",
       [&](const std::string& path) {
         std::ofstream(path + ".other") << other;
         std::filesystem::rename(path + ".other", path);
       },
       "the file: " + other, "replaced by a file with none of its keys"},
      {"a folder",
       [](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_directories(path);
       },
       "a folder", "replaced by a folder"},
  };
  const auto standing = [](const std::string& path) -> std::string {
    if (!std::filesystem::exists(path)) return "nothing";
    if (std::filesystem::is_directory(path)) return "a folder";
    return "the file: " + TempFolder::Read(path);
  };
  for (const auto& h : holds) {
    for (const auto& r : replacements) {
      SCOPED_TRACE(std::string(h.name) + ", then " + r.name);
      IniFileEngine file(text);
      h.hold(file.hge);
      ASSERT_EQ(file.hge.Ini_GetInt("settings", "effect_volume", 75), 37);
      const std::string held = file.IniText();
      r.replace(file.IniPath());
      file.hge.System_Shutdown();
      if (!h.givenBack) {
        EXPECT_EQ(standing(file.IniPath()), r.left);
        EXPECT_FALSE(std::filesystem::exists(file.IniPath() + ".damaged"));
        EXPECT_EQ(file.LogText(), "");
        continue;
      }
      EXPECT_EQ(standing(file.IniPath()), "the file: " + held);
      std::string log = "Ini file " + file.IniPath() + " " + r.logged +
                        ": the settings in force are written back at the close\n";
      if (r.left == "a folder")
        log += "Ini file " + file.IniPath() + " is a folder: kept as " + file.IniPath() +
               ".damaged\n";
      EXPECT_EQ(file.LogText(), log);
    }
  }
}

// The close of a game that read its initial config in its own folder and
// holds the player's in the user folder: both deleted during the run, only
// the player's is written back; the game's folder is left as it is.
TEST(EngineIni, TheInitialConfigOnlyReadIsNotWrittenIntoTheGameFolderAtTheClose) {
  TempFolder folder;
  const std::string initial =
      folder.Write("game/config.ini", "[game]\nversion=1\n[splash]\nscreen=menu\n");
  const std::string players =
      folder.Write("user/config.ini",
                   "[game]\nversion=1\n[splash]\nscreen=menu\n[settings]\neffect_volume=37\n");
  {
    engine::SdlEngine hge;
    hge.System_SetState(HGE_LOGFILE, folder.Path("game.log").c_str());
    hge.System_SetState(HGE_INIFILE, initial.c_str());
    ASSERT_EQ(hge.Ini_GetString("splash", "screen", ""), "menu");
    hge.System_SetState(HGE_INIFILE, players.c_str());
    hge.Ini_SetCheck(NeedsVersionAndScreen);
    ASSERT_EQ(hge.Ini_GetInt("settings", "effect_volume", 75), 37);
    std::filesystem::remove(initial);
    std::filesystem::remove(players);
    hge.System_Shutdown();
  }
  EXPECT_FALSE(std::filesystem::exists(initial));
  EXPECT_EQ(TempFolder::Read(players),
            "[game]\nversion=1\n[splash]\nscreen=menu\n[settings]\neffect_volume=37\n");
  EXPECT_EQ(TempFolder::Read(folder.Path("game.log")),
            "Ini file " + players +
                " is gone: the settings in force are written back at the close\n");
}

// Start-up's one look at the file, in the read its settings come from.
TEST(EngineIni, TheDamageOfTheFileIsToldFromTheOneRead) {
  const struct {
    const char* name;
    std::function<void(const std::string& path)> make;
    std::string damage;
  } cases[] = {
      {"the settings", [](const std::string&) {}, ""},
      {"not there", [](const std::string& path) { std::filesystem::remove(path); }, ""},
      {"no version", [](const std::string& path) { std::ofstream(path) << "[splash]\nscreen=a\n"; },
       "no version"},
      {"larger than an ini file may be",
       [](const std::string& path) {
         std::ofstream(path) << "[game]\nversion=1\n" << std::string(1 << 20, ';') << "\n";
       },
       "larger than 1048576 bytes"},
      {"a read that fails",
       [](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_symlink("/proc/self/mem", path);
       },
       "can't be read: Input/output error"},
      {"a folder",
       [](const std::string& path) {
         std::filesystem::remove(path);
         std::filesystem::create_directories(path);
       },
       "can't be read: Is a directory"},
      {"a pipe",
       [](const std::string& path) {
         std::filesystem::remove(path);
         ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
       },
       "can't be read: not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    IniFileEngine file("[game]\nversion=1\n[splash]\nscreen=menu\n");
    file.hge.Ini_SetCheck(NeedsVersionAndScreen);
    c.make(file.IniPath());
    EXPECT_EQ(file.hge.Ini_GetDamage(), c.damage);
    std::filesystem::remove_all(file.IniPath());
  }
}
