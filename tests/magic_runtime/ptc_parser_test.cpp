/*
 * Tests ParsePtc, which reads magic-ptc text into a PtcFile of emitter definitions and a folder
 * tree, and ResolvePicturePath. One complete file checks that every key reaches its field. A table
 * of broken files checks that each one is rejected with an error that starts with the file path
 * and names the reason. Smaller tests cover the implicit sub-emitter, tolerated text forms, the
 * line number in errors, the start check measured from interval1 and picture path resolution.
 */
#include "particles/magic/runtime/ptc_parser.h"

#include <gtest/gtest.h>

#include "ptc_test_files.h"

using namespace magic_runtime;
using ptc_test::Emitter;
using ptc_test::File;

TEST(PtcParser, ReadsEveryKeyOfAFullEmitter) {
  // The first line must be the signature and version. Text after ';' is a comment, both on its own
  // line and after a section header.
  const std::string text = R"(magic-ptc 1
; a comment
[emitter spark_found]   ; trailing comment
folder     = items/small
duration   = 600
interval1  = 100
step       = 20

[sub core]
offset     = 3, -4
active     = 50, 500

[type glow]
intensive  = 1
frames     = img/glow.png, ../shared/glow2.png flip_x flip_y
frame_size = 32, 16
frame_mode = anim 12
burst      = 8
rate       = 0:120, 400:120, 600:0
max        = 300
shape      = rect 10 6
direction  = 90
spread     = 360
speed      = 40, 120
accel      = 0, 60
drag       = 0.5
life       = 300, 800
size       = 0.6, 1.0 -> 0.2
angle      = 0, 180
spin       = -90, 90
color      = 0:FFFFFFFF, 0.7:FFFFE080, 1:00FFC040
)";
  PtcFile file;
  std::string error;
  // The path given here is the base against which picture paths are resolved, so pictures resolve
  // under "assets/particles/".
  ASSERT_TRUE(ParsePtc(text, "assets/particles/fx.ptc", &file, &error)) << error;
  ASSERT_EQ(file.emitters.size(), 1u);
  const EmitterDef& e = *file.emitters[0];
  EXPECT_EQ(e.name, "spark_found");
  EXPECT_DOUBLE_EQ(e.duration, 600.0);
  EXPECT_DOUBLE_EQ(e.interval1, 100.0);
  EXPECT_DOUBLE_EQ(e.step, 20.0);
  // A [sub] section makes the sub-emitters explicit instead of one implicit sub spanning the
  // duration.
  ASSERT_TRUE(e.explicit_subs);
  ASSERT_EQ(e.subs.size(), 1u);
  EXPECT_FLOAT_EQ(e.subs[0].offset_y, -4.0f);
  EXPECT_FLOAT_EQ(e.subs[0].active_from, 50.0f);
  const ParticlesTypeDef& t = e.subs[0].types.at(0);
  EXPECT_TRUE(t.intensive);
  ASSERT_EQ(t.frames.size(), 2u);
  EXPECT_EQ(t.frames[0].picture, "assets/particles/img/glow.png");
  // "../shared" climbs out of the particles folder, and the trailing words set both flip flags.
  EXPECT_EQ(t.frames[1].picture, "assets/shared/glow2.png");
  EXPECT_TRUE(t.frames[1].flip_x && t.frames[1].flip_y);
  EXPECT_STREQ(t.textures[1].file, "assets/shared/glow2.png");
  // The parser leaves each texture entry's id at -1.
  EXPECT_EQ(t.textures[1].texture_id, -1);
  EXPECT_EQ(t.frame_width, 32);
  EXPECT_EQ(t.frame_mode, FrameMode::kAnimated);
  EXPECT_FLOAT_EQ(t.fps, 12.0f);
  EXPECT_EQ(t.burst, 8);
  // 500 ms lies halfway between keys 400:120 and 600:0, and interpolating gives 60.
  EXPECT_DOUBLE_EQ(t.rate.At(500.0), 60.0);
  EXPECT_EQ(t.max_particles, 300);
  EXPECT_EQ(t.shape, ShapeKind::kRect);
  // Direction is written in degrees and stored in radians: 90 becomes pi/2.
  EXPECT_NEAR(t.direction, 1.5707963f, 1e-6);
  EXPECT_FLOAT_EQ(t.speed.max, 120.0f);
  EXPECT_FLOAT_EQ(t.accel_y, 60.0f);
  EXPECT_FLOAT_EQ(t.life.min, 300.0f);
  EXPECT_FLOAT_EQ(t.size.min, 0.6f);
  // In "0.6, 1.0 -> 0.2" the range is the birth size and the value after the arrow is the size at
  // death.
  EXPECT_FLOAT_EQ(t.size_at_death, 0.2f);
  // At a key's own time the colour curve returns that key's value unchanged.
  EXPECT_EQ(t.color.At(0.7f), 0xFFFFE080u);
  EXPECT_EQ(t.color.At(1.0f), 0x00FFC040u);
  // Folders nest as written.
  ASSERT_EQ(file.folders.size(), 3u);
  EXPECT_EQ(file.folders[1].name, "items");
  EXPECT_EQ(file.folders[2].name, "small");
  EXPECT_EQ(file.folders[2].emitters, std::vector<int>{0});
}

TEST(PtcParser, ImplicitSubEmitterSpansTheDuration) {
  // Without [sub] the type from Emitter and the extra "[type second]" fall into the same implicit
  // sub, whose window ends at the 1000 ms duration.
  auto def = ptc_test::ParseOne(File(Emitter("a") + "[type second]\nframes = b.png\nlife = 100\n"));
  ASSERT_TRUE(def);
  EXPECT_FALSE(def->explicit_subs);
  ASSERT_EQ(def->subs.size(), 1u);
  EXPECT_EQ(def->subs[0].types.size(), 2u);
  EXPECT_FLOAT_EQ(def->subs[0].active_to, 1000.0f);
}

TEST(PtcParser, AcceptsBomCrLfAndPlusSigns) {
  // A UTF-8 byte order mark, CRLF line ends and a leading '+' on a number are all accepted.
  const std::string text = "\xEF\xBB\xBFmagic-ptc 1\r\n[emitter a]\r\nduration = +100\r\n"
                           "[type t]\r\nframes = x.png\r\nlife = 100\r\nburst = 1\r\n";
  ASSERT_TRUE(ptc_test::ParseOne(text));
}

struct BadFile {
  const char* name;
  // name becomes the test name, and message is a substring the error must contain.
  std::string text;
  const char* message;  // expected inside the error
};

// Makes gtest print only the case name when a case fails, not its raw text.
void PrintTo(const BadFile& bad, std::ostream* os) { *os << bad.name; }

class PtcParserRejects : public ::testing::TestWithParam<BadFile> {};

TEST_P(PtcParserRejects, WithItsReasonAndLine) {
  PtcFile file;
  std::string error;
  EXPECT_FALSE(ParsePtc(GetParam().text, "fx/bad.ptc", &file, &error));
  EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
  // rfind with position 0 is a prefix test: the error must begin with the path and a colon.
  EXPECT_EQ(error.rfind("fx/bad.ptc:", 0), 0u) << error;
}

// Emitter already sets life and rate, so adding "life" triggers KeyTwice. Binary keeps 14 bytes,
// the 12-byte signature line plus two NUL bytes.
INSTANTIATE_TEST_SUITE_P(
    Table, PtcParserRejects,
    ::testing::Values(
        BadFile{"Empty", "", "first line"},
        BadFile{"NoSignature", "[emitter a]\n", "first line"},
        BadFile{"WrongVersion", "magic-ptc 2\n", "unsupported version"},
        BadFile{"Binary", std::string("magic-ptc 1\n\0\0", 14), "not a text file"},
        BadFile{"KeyOutsideSection", File("duration = 5\n"), "outside a section"},
        BadFile{"UnknownSection", File("[effect a]\n"), "unknown section"},
        BadFile{"NamelessSection", File("[emitter]\n"), "without a name"},
        BadFile{"UnclosedHeader", File("[emitter a\n"), "without ']'"},
        BadFile{"UnknownKey", File(Emitter("a", "colour = FFFFFFFF\n")), "unknown key 'colour'"},
        BadFile{"KeyTwice", File(Emitter("a", "life = 100\n")), "'life' given twice"},
        BadFile{"NoEquals", File(Emitter("a", "burst 5\n")), "key = value"},
        BadFile{"NoValue", File(Emitter("a", "burst =\n")), "no value"},
        BadFile{"NotANumber", File(Emitter("a", "burst = many\n")), "not a number"},
        BadFile{"Fraction", File(Emitter("a", "burst = 1.5\n")), "whole number"},
        BadFile{"HugeMax", File(Emitter("a", "max = 1e9\n")), "outside"},
        BadFile{"NaN", File(Emitter("a", "drag = nan\n")), "not a number"},
        BadFile{"BackwardsRange", File(Emitter("a", "speed = 5, 1\n")), "backwards"},
        BadFile{"BadShape", File(Emitter("a", "shape = star 5\n")), "shape"},
        BadFile{"BadFrameMode", File(Emitter("a", "frame_mode = anim\n")), "frame_mode"},
        BadFile{"BadFlag", File("[emitter a]\nduration = 9\n[type t]\nframes = b.png mirror\n"), "unknown flag"},
        BadFile{"BadColor", File(Emitter("a", "color = FFF\n")), "8 hex digits"},
        BadFile{"DecreasingKeys", File(Emitter("a", "color = 0.5:FFFFFFFF, 0.2:00000000\n")),
                "must not decrease"},
        BadFile{"ColorTimeAboveOne", File(Emitter("a", "color = 0:FFFFFFFF, 2:00000000\n")), "outside"},
        BadFile{"NoDuration", File("[emitter a]\n[type t]\nframes = a.png\nlife = 100\nburst = 1\n"),
                "has no duration"},
        BadFile{"NoType", File("[emitter a]\nduration = 100\n"), "has no [type]"},
        BadFile{"NoFrames", File("[emitter a]\nduration = 100\n[type t]\nlife = 100\nburst = 1\n"),
                "has no frames"},
        BadFile{"NoLife", File("[emitter a]\nduration = 100\n[type t]\nframes = a.png\nburst = 1\n"),
                "has no life"},
        BadFile{"EmptySub", File("[emitter a]\nduration = 100\n[sub s]\n"), "has no [type]"},
        BadFile{"SubAfterImplicit", File(Emitter("a") + "[sub s]\n"), "implicit"},
        BadFile{"TypeBeforeEmitter", File("[type t]\n"), "before any [emitter]"},
        BadFile{"DuplicateName", File(Emitter("a") + Emitter("a")), "defined twice"},
        BadFile{"Interval1PastDuration", File(Emitter("a", "", "interval1 = 1000\n")), "interval1"},
        BadFile{"BadFolder", File(Emitter("a", "", "folder = x/../y\n")), "folder"},
        BadFile{"BackwardsWindow", File("[emitter a]\nduration = 100\n[sub s]\nactive = 50, 10\n"),
                "window"},
        BadFile{"SilentStart", File("[emitter a]\nduration = 1000\n[type t]\nframes = a.png\n"
                                    "life = 500\nrate = 0:0, 100:0, 200:50\n"),
                "shows nothing at its start"},
        BadFile{"ShortLivedStart", File("[emitter a]\nduration = 1000\n[type t]\nframes = a.png\n"
                                        "life = 10\nburst = 5\n"),
                "shows nothing at its start"},
        BadFile{"CapsTooLarge", File(Emitter("a", "max = 60000\n") + "[type u]\nframes = a.png\n"
                                   "life = 100\nmax = 60000\n"),
                "add up to more than 100000"},
        BadFile{"LateWindow", File("[emitter a]\nduration = 1000\n[sub s]\nactive = 100, 900\n"
                                   "[type t]\nframes = a.png\nlife = 500\nburst = 5\n"),
                "shows nothing at its start"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PtcParser, ErrorNamesTheLineOfTheFault) {
  PtcFile file;
  std::string error;
  ASSERT_FALSE(ParsePtc(File(Emitter("a", "spin = x\n")), "f.ptc", &file, &error));
  EXPECT_EQ(error.rfind("f.ptc:9: spin", 0), 0u) << error;
}

TEST(PtcParser, StartCheckCountsTheVisibleRunFromInterval1) {
  // Emission only after 200 ms is fine when the warm-up reaches it.
  const std::string late = "[emitter a]\nduration = 1000\ninterval1 = 250\n[type t]\nframes = a.png\n"
                           "life = 500\nrate = 0:0, 200:0, 201:50\n";
  EXPECT_TRUE(ptc_test::ParseOne(File(late)));
}

TEST(PtcParser, ResolvesPicturePathsAgainstTheFile) {
  struct Case {
    const char* file;
    const char* picture;
    const char* expected;
  };
  const Case cases[] = {
      {"assets/particles/a.ptc", "img/x.png", "assets/particles/img/x.png"},
      {"assets\\particles\\a.ptc", "img\\x.png", "assets/particles/img/x.png"},
      {"assets/particles/a.ptc", "./../tex/x.png", "assets/tex/x.png"},
      {"a.ptc", "x.png", "x.png"},
      {"a.ptc", "../x.png", "../x.png"},
      {"assets/a.ptc", "/abs/x.png", "/abs/x.png"},
  };
  // Backslashes become '/', and "." and ".." fold against the ptc file's folder. A leading ".."
  // with no folder to climb is kept, as is an absolute path.
  for (const Case& c : cases) EXPECT_EQ(ResolvePicturePath(c.file, c.picture), c.expected) << c.picture;
}
