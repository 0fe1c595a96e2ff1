#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <ogg/ogg.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "controls/video/ogg_theora_reader.h"
#include "controls/video/yuv_to_argb.h"
#include "support/crush_text.h"
#include "support/fake_engine.h"
#include "support/scratch_folder.h"
#include "support/theora_test_video.h"

namespace {

int ChannelDistance(std::uint32_t a, std::uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const int d = std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF));
    worst = d > worst ? d : worst;
  }
  return worst;
}

std::string WriteBytes(const ScratchFolder& folder, const std::string& name,
                       const std::vector<std::uint8_t>& bytes) {
  return folder.Write(name, std::string(bytes.begin(), bytes.end()));
}

// Decodes all pictures; the last one converted.
struct Decoded {
  int pictures = 0;
  int width = 0, height = 0;
  std::vector<std::uint32_t> argb;
};
Decoded DecodeAll(OggTheoraReader& reader) {
  Decoded d;
  while (reader.DecodePicture()) ++d.pictures;
  d.width = reader.GetPictureWidth();
  d.height = reader.GetPictureHeight();
  d.argb.assign(d.width * d.height, 0);
  YuvToArgb(reader.GetPicture(), reader.GetPictureLeft(), reader.GetPictureTop(), d.width,
            d.height, d.argb.data(), d.width);
  return d;
}

class OggTheoraReaderTest : public ::testing::Test {
 protected:
  FakeEngine engine;
  FakeEngine::Scope scope{engine};
  ScratchFolder folder;
};

}  // namespace

TEST_F(OggTheoraReaderTest, DecodesColourBarsWithinATolerance) {
  TheoraTestVideo video;  // 64 x 48 at 25 pictures per second
  const std::string path = WriteBytes(folder, "bars.ogg", EncodeTheoraTestVideo(video));
  OggTheoraReader reader;
  reader.Open(path);
  EXPECT_DOUBLE_EQ(reader.GetFramesPerSecond(), 25.0);
  const Decoded d = DecodeAll(reader);
  EXPECT_EQ(d.pictures, video.frames);
  ASSERT_EQ(d.width, 64);
  ASSERT_EQ(d.height, 48);
  const int barWidth = 64 / 8;
  for (int bar = 0; bar < 8; ++bar) {
    const int x = bar * barWidth + barWidth / 2;
    const ColourBar& c = ColourBarAt(video, x);
    for (int y : {2, 24, 45})
      EXPECT_LE(ChannelDistance(d.argb[y * 64 + x], YuvPixelToArgb(c.y, c.u, c.v)), 12)
          << "bar " << bar << " row " << y;
  }
  EXPECT_FALSE(reader.DecodePicture());
}

TEST_F(OggTheoraReaderTest, ShowsOnlyTheDisplayRectangleOfAPaddedFrame) {
  // A 40 x 20 picture at (8, 4) of a 48 x 32 coded frame: top half light,
  // bottom half dark, left column bar distinct from the right.
  TheoraTestVideo video;
  video.width = 40;
  video.height = 20;
  video.offsetX = 8;
  video.offsetY = 4;
  video.frames = 2;
  video.paint = [&](int, const TheoraTestVideo::Planes& p) {
    for (int y = 0; y < p.frameHeight; ++y)
      for (int x = 0; x < p.frameWidth; ++x) {
        const int py = y - video.offsetY;
        const int px = x - video.offsetX;
        p.y[y * p.yStride + x] = py < 10 ? 200 : 40;
        if (!(x & 1) && !(y & 1)) {
          p.u[(y / 2) * p.uvStride + x / 2] = px < 20 ? 60 : 200;
          p.v[(y / 2) * p.uvStride + x / 2] = 128;
        }
      }
  };
  const std::string path = WriteBytes(folder, "crop.ogg", EncodeTheoraTestVideo(video));
  OggTheoraReader reader;
  reader.Open(path);
  const Decoded d = DecodeAll(reader);
  ASSERT_EQ(d.width, 40);
  ASSERT_EQ(d.height, 20);
  // Rows 8 and 11 sit either side of the light/dark edge, columns 1 and 38
  // either side of the chroma edge.
  EXPECT_LE(ChannelDistance(d.argb[8 * 40 + 1], YuvPixelToArgb(200, 60, 128)), 16);
  EXPECT_LE(ChannelDistance(d.argb[11 * 40 + 1], YuvPixelToArgb(40, 60, 128)), 16);
  EXPECT_LE(ChannelDistance(d.argb[8 * 40 + 38], YuvPixelToArgb(200, 200, 128)), 16);
  EXPECT_LE(ChannelDistance(d.argb[11 * 40 + 38], YuvPixelToArgb(40, 200, 128)), 16);
}

TEST_F(OggTheoraReaderTest, PlaysTheTheoraStreamBesideASecondStream) {
  TheoraTestVideo video;
  video.secondStream = true;
  video.frames = 6;
  const std::string path = WriteBytes(folder, "two.ogg", EncodeTheoraTestVideo(video));
  OggTheoraReader reader;
  reader.Open(path);
  EXPECT_EQ(DecodeAll(reader).pictures, 6);
}

// The whole text of the error, its line number (no fixed one) as "#".
template <class F>
std::string ErrorText(F&& f) {
  std::string text = CrushWholeText(f);
  const std::size_t open = text.find('('), close = text.find("):");
  if (open != std::string::npos && close != std::string::npos && open < close)
    text.replace(open + 1, close - open - 1, "#");
  return text;
}

// The words of each error, then the file and, where the system gave one,
// its reason.
TEST_F(OggTheoraReaderTest, ErrorsWithTheirTextsTheFileAndTheReason) {
  OggTheoraReader reader;
  const std::string missing = folder.Path("missing.ogg");
  EXPECT_EQ(ErrorText([&] { reader.Open(missing); }),
            "src\\video(#):cannot open ogg-file " + missing + ": No such file or directory\n");
  EXPECT_FALSE(reader.IsOpen());
  const std::string empty = folder.Write("empty.ogg", "");
  EXPECT_EQ(ErrorText([&] { reader.Open(empty); }),
            "src\\video(#):eof searched, terminate... " + empty + "\n");
  // No file to stream: refused at the open, a pipe without waiting for a writer.
  const std::string inFolder = folder.Path("folder.ogg");
  std::filesystem::create_directories(inFolder);
  EXPECT_EQ(ErrorText([&] { reader.Open(inFolder); }),
            "src\\video(#):cannot open ogg-file " + inFolder + ": Is a directory\n");
  const std::string pipe = folder.Path("pipe.ogg");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(ErrorText([&] { reader.Open(pipe); }),
            "src\\video(#):cannot open ogg-file " + pipe + ": not a regular file\n");
  // A file whose read fails (the process's own memory at address 0).
  const std::string unreadable = folder.Path("unreadable.ogg");
  std::filesystem::create_symlink("/proc/self/mem", unreadable);
  EXPECT_EQ(ErrorText([&] { reader.Open(unreadable); }),
            "src\\video(#):eof searched, terminate... " + unreadable + ": Input/output error\n");
  const std::string audio = WriteBytes(folder, "audio.ogg", EncodeOggWithoutTheora(5));
  EXPECT_EQ(ErrorText([&] { reader.Open(audio); }),
            "src\\video(#):eof searched. terminate... " + audio + "\n");
  // Cut inside the second header page: still looking for the first data page.
  std::vector<std::uint8_t> bytes = EncodeTheoraTestVideo(TheoraTestVideo());
  bytes.resize(200);
  const std::string cut = WriteBytes(folder, "cut.ogg", bytes);
  EXPECT_EQ(ErrorText([&] { reader.Open(cut); }),
            "src\\video(#):eof searched, terminate... " + cut + "\n");
  reader.Close();
  EXPECT_FALSE(reader.IsOpen());
}

namespace {

// Where the open stream of the file at path stands in it, as the system
// tells it (-1 when the file is not open here).
long long StreamPosition(const std::string& path) {
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ec;
    if (std::filesystem::read_symlink(entry.path(), ec).string() != path) continue;
    std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
    std::string key;
    long long position = -1;
    while (info >> key)
      if (key == "pos:" && info >> position) return position;
  }
  return -1;
}

// The end of the Ogg page that starts at `at`.
std::size_t PageEnd(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  const std::size_t segments = bytes[at + 26];
  std::size_t end = at + 27 + segments;
  for (std::size_t i = 0; i < segments; ++i) end += bytes[at + 27 + i];
  return end;
}

}  // namespace

// A video's pages followed by what is no video (a file padded with zeros):
// the search for the next page gives up within its bound, read no further,
// and names the file; one larger than a streamed video can be is refused at
// the open. Before, the search read on to the end of the file in one frame,
// gigabytes of it, and ended the video with nothing logged.
TEST_F(OggTheoraReaderTest, TheSearchForAPageEndsWithinItsBoundNamingTheFile) {
  TheoraTestVideo apart;
  apart.headerPagesApart = true;
  const std::vector<std::uint8_t> video = EncodeTheoraTestVideo(apart);
  const std::size_t secondPageEnd = PageEnd(video, PageEnd(video, 0));
  const long long bound = 1073741824;
  const auto padded = [&](const std::string& name, std::size_t kept, long long size) {
    const std::string path =
        WriteBytes(folder, name, std::vector<std::uint8_t>(video.begin(), video.begin() + kept));
    EXPECT_EQ(truncate(path.c_str(), size), 0);
    return path;
  };
  const std::string tooLarge = padded("too_large.ogg", video.size(), bound + 1);
  OggTheoraReader reader;
  EXPECT_EQ(ErrorText([&] { reader.Open(tooLarge); }),
            "src\\video(#):cannot open ogg-file " + tooLarge + ": larger than 1073741824 "
            "bytes\n");

  const std::string zeros = padded("zeros.ogg", 0, 64 << 20);
  EXPECT_EQ(ErrorText([&] { reader.Open(zeros); }),
            "src\\video(#):no ogg page in 1048576 bytes, terminate... " + zeros + "\n");
  EXPECT_LT(StreamPosition(zeros), 2 << 20);
  // The comment header's page, then nothing more of the headers.
  const std::string cutHeaders = padded("cut_headers.ogg", secondPageEnd, 64 << 20);
  EXPECT_EQ(ErrorText([&] { reader.Open(cutHeaders); }),
            "src\\video(#):no ogg page in 1048576 bytes. terminate... " + cutHeaders + "\n");
  EXPECT_LT(StreamPosition(cutHeaders), 2 << 20);

  // As large as a streamed video may be: its ten pictures, then the end.
  const std::string atBound = padded("at_bound.ogg", video.size(), bound);
  reader.Open(atBound);
  int pictures = 0;
  while (reader.DecodePicture()) ++pictures;
  EXPECT_EQ(pictures, 10);
  EXPECT_LT(StreamPosition(atBound), static_cast<long long>(video.size()) + (2 << 20));
  EXPECT_EQ(engine.log, std::vector<std::string>{
                             "video: no ogg page in 1048576 bytes, the video ends there: " +
                             atBound});
  reader.Close();
}

// A damaged header naming a frame of 65535 x 65535 macroblocks: refused
// before the decoder tries to allocate it.
TEST_F(OggTheoraReaderTest, RefusesAFrameTooLargeToAllocate) {
  std::vector<std::uint8_t> bytes = EncodeTheoraTestVideo(TheoraTestVideo());
  const std::vector<std::uint8_t> magic = {0x80, 't', 'h', 'e', 'o', 'r', 'a'};
  const auto header = std::search(bytes.begin(), bytes.end(), magic.begin(), magic.end());
  ASSERT_NE(header, bytes.end());
  std::fill(header + 10, header + 14, 0xFF);  // frame width and height in macroblocks
  // The identification header has the first page to itself: mend its checksum.
  const long headerLength = 27 + bytes[26];
  long bodyLength = 0;
  for (long i = 27; i < headerLength; ++i) bodyLength += bytes[i];
  ogg_page page{bytes.data(), headerLength, bytes.data() + headerLength, bodyLength};
  ogg_page_checksum_set(&page);
  const std::string path = WriteBytes(folder, "huge.ogg", bytes);
  OggTheoraReader reader;
  EXPECT_EQ(CrushText([&] { reader.Open(path); }),
            "video frame too large: 1048560x1048560 (at most 4096 a side): " + path);
}

TEST_F(OggTheoraReaderTest, FindsFilesThroughTheEngineLookup) {
  const std::vector<std::uint8_t> bytes = EncodeTheoraTestVideo(TheoraTestVideo());
  engine.AddFile("assets/video/Intro.ogg", std::string(bytes.begin(), bytes.end()));
  OggTheoraReader reader;
  reader.Open("assets\\video\\intro.ogg");
  EXPECT_EQ(DecodeAll(reader).pictures, 10);
  // An empty file in a pack ends the search as an empty file on the disk does.
  engine.AddFile("assets/video/empty.ogg", "");
  EXPECT_EQ(ErrorText([&] { reader.Open("assets\\video\\empty.ogg"); }),
            "src\\video(#):eof searched, terminate... assets\\video\\empty.ogg\n");
}
