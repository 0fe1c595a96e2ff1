/*
 * Builds small Ogg files in memory from a TheoraTestVideo. Theora encoder settings are taken from
 * that description, with the frame padded to a multiple of 16. The three headers and then each
 * painted frame are encoded into one logical stream, and every finished page is appended to a byte
 * vector. When asked, a SideStream with its own serial number starts first and gets one packet
 * after each frame's pages, so the two streams interleave. PaintColourBars is the default painter,
 * and the writers wrap the encoder's bytes.
 */
#include "support/theora_test_video.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <cstdio>
#include <cstring>

namespace {

// An Ogg page on disk is its header bytes followed directly by its body bytes.
void AppendPage(std::vector<std::uint8_t>& out, const ogg_page& page) {
  out.insert(out.end(), page.header, page.header + page.header_len);
  out.insert(out.end(), page.body, page.body + page.body_len);
}

// Flushing forces out even a page that is not full, and the loop runs until nothing is left
// buffered.
void FlushAll(ogg_stream_state& stream, std::vector<std::uint8_t>& out) {
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) > 0) AppendPage(out, page);
}

// A stream that is not Theora: its first packet says so.
struct SideStream {
  ogg_stream_state stream;
  // Counts this stream's packets; packet k gets granule position k + 1.
  ogg_int64_t packetNo = 0;
  void Start(std::vector<std::uint8_t>& out) {
    // Its serial number differs from the Theora stream's 4242, so the file holds two distinct
    // logical streams.
    ogg_stream_init(&stream, 7777);
    Put("\x01side-stream header", true, out);
  }
  void Put(const char* text, bool first, std::vector<std::uint8_t>& out) {
    ogg_packet p;
    std::memset(&p, 0, sizeof p);
    // The cast only satisfies libogg's non-const pointer; ogg_stream_packetin copies the bytes
    // into the stream.
    p.packet = reinterpret_cast<unsigned char*>(const_cast<char*>(text));
    p.bytes = static_cast<long>(std::strlen(text));
    p.b_o_s = first ? 1 : 0;
    p.packetno = packetNo++;
    p.granulepos = packetNo;
    ogg_stream_packetin(&stream, &p);
    // Each packet is flushed onto a page of its own, which lets its pages fall between the Theora
    // pages.
    FlushAll(stream, out);
  }
};

}  // namespace

const std::vector<ColourBar>& TestColourBars() {
  // White, yellow, cyan, green, magenta, red, blue, black (75% bars, BT.601).
  static const std::vector<ColourBar> bars = {
      {180, 128, 128}, {162, 44, 142}, {131, 156, 44},  {112, 72, 58},
      {84, 184, 198},  {65, 100, 212}, {35, 212, 114}, {16, 128, 128}};
  return bars;
}

const ColourBar& ColourBarAt(const TheoraTestVideo& video, int x) {
  const auto& bars = TestColourBars();
  // The bar index is x * 8 / width. With width 64, x 36 gives 36 * 8 / 64 = 4, the fifth bar. x
  // must lie in 0..width-1.
  return bars[static_cast<std::size_t>(x) * bars.size() / static_cast<std::size_t>(video.width)];
}

void PaintColourBars(const TheoraTestVideo& video, const TheoraTestVideo::Planes& planes) {
  for (int y = 0; y < planes.frameHeight; ++y) {
    for (int x = 0; x < planes.frameWidth; ++x) {
      int px = x - video.offsetX;
      // Columns in the padding left or right of the picture are clamped, so they take the colour
      // of the nearest edge bar.
      px = px < 0 ? 0 : (px >= video.width ? video.width - 1 : px);
      const ColourBar& bar = ColourBarAt(video, px);
      planes.y[y * planes.yStride + x] = bar.y;
      // For 4:2:0, chroma is written once per 2 x 2 block, at even x and even y.
      if (!(x & 1) && !(y & 1)) {
        planes.u[(y / 2) * planes.uvStride + x / 2] = bar.u;
        planes.v[(y / 2) * planes.uvStride + x / 2] = bar.v;
      }
    }
  }
}

std::vector<std::uint8_t> EncodeTheoraTestVideo(const TheoraTestVideo& video) {
  std::vector<std::uint8_t> out;
  th_info info;
  th_info_init(&info);
  // Rounds up to a multiple of 16. With offset 8 and width 40, (8 + 40 + 15) & ~15 gives 48; with
  // offset 4 and height 20, the height comes to 32.
  info.frame_width = static_cast<ogg_uint32_t>((video.offsetX + video.width + 15) & ~15);
  info.frame_height = static_cast<ogg_uint32_t>((video.offsetY + video.height + 15) & ~15);
  info.pic_width = static_cast<ogg_uint32_t>(video.width);
  info.pic_height = static_cast<ogg_uint32_t>(video.height);
  info.pic_x = static_cast<ogg_uint32_t>(video.offsetX);
  info.pic_y = static_cast<ogg_uint32_t>(video.offsetY);
  info.fps_numerator = static_cast<ogg_uint32_t>(video.fpsNumerator);
  info.fps_denominator = static_cast<ogg_uint32_t>(video.fpsDenominator);
  info.aspect_numerator = 1;
  info.aspect_denominator = 1;
  info.colorspace = TH_CS_UNSPECIFIED;
  info.pixel_fmt = TH_PF_420;
  info.quality = video.quality;
  info.target_bitrate = 0;
  // Six low bits of each granule position count the frames since the last keyframe.
  info.keyframe_granule_shift = 6;
  th_enc_ctx* encoder = th_encode_alloc(&info);
  if (!encoder) {
    th_info_clear(&info);
    // An empty result is what WriteTheoraTestVideo takes as failure.
    return out;
  }

  SideStream side;
  // The side stream is started before the Theora headers, so its beginning page comes first in the
  // file.
  if (video.secondStream) side.Start(out);

  ogg_stream_state stream;
  ogg_stream_init(&stream, 4242);
  th_comment comment;
  th_comment_init(&comment);
  ogg_packet packet;
  bool firstHeader = true;
  while (th_encode_flushheader(encoder, &comment, &packet) > 0) {
    ogg_stream_packetin(&stream, &packet);
    // The first header alone on the stream's first page.
    if (firstHeader || video.headerPagesApart) FlushAll(stream, out);
    firstHeader = false;
  }
  // Puts the remaining headers out before any frame, so picture data begins on a fresh page.
  FlushAll(stream, out);

  const int fw = static_cast<int>(info.frame_width);
  const int fh = static_cast<int>(info.frame_height);
  // The planes are reused for every frame, so a painter must write every byte it relies on.
  std::vector<std::uint8_t> y(static_cast<std::size_t>(fw * fh));
  std::vector<std::uint8_t> u(static_cast<std::size_t>(fw * fh / 4));
  std::vector<std::uint8_t> v(u.size());
  TheoraTestVideo::Planes planes{fw, fh, y.data(), u.data(), v.data(), fw, fw / 2};
  for (int n = 0; n < video.frames; ++n) {
    if (video.paint)
      video.paint(n, planes);
    else
      PaintColourBars(video, planes);
    th_ycbcr_buffer buffer;
    buffer[0] = {fw, fh, fw, y.data()};
    buffer[1] = {fw / 2, fh / 2, fw / 2, u.data()};
    buffer[2] = {fw / 2, fh / 2, fw / 2, v.data()};
    th_encode_ycbcr_in(encoder, buffer);
    // The last flag tells the encoder that no more frames follow, so it can mark the end of the
    // stream.
    const bool last = n + 1 == video.frames;
    while (th_encode_packetout(encoder, last ? 1 : 0, &packet) > 0) {
      ogg_stream_packetin(&stream, &packet);
    }
    ogg_page page;
    while (ogg_stream_pageout(&stream, &page) > 0) AppendPage(out, page);
    if (video.secondStream) side.Put("side-stream data", false, out);
  }
  FlushAll(stream, out);

  ogg_stream_clear(&stream);
  // The side stream was only initialised when secondStream is set, so it is only cleared then.
  if (video.secondStream) ogg_stream_clear(&side.stream);
  th_comment_clear(&comment);
  th_encode_free(encoder);
  th_info_clear(&info);
  return out;
}

bool WriteTheoraTestVideo(const TheoraTestVideo& video, const std::string& path) {
  const std::vector<std::uint8_t> bytes = EncodeTheoraTestVideo(video);
  if (bytes.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The fclose result is checked too, so a failed write that was still buffered also counts as
  // failure.
  return std::fclose(f) == 0 && ok;
}

std::vector<std::uint8_t> EncodeOggWithoutTheora(int packets) {
  std::vector<std::uint8_t> out;
  SideStream side;
  side.Start(out);
  // The file holds only the side stream's first packet and then `packets` data packets, with no
  // Theora stream at all.
  for (int i = 0; i < packets; ++i) side.Put("side-stream data", false, out);
  ogg_stream_clear(&side.stream);
  return out;
}
