#include "controls/video/ogg_theora_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "core/debug.h"
#include "core/game_files.h"
#include "hge_engine_ref.h"

namespace {

const char* const kVideoFile = "src\\video";

// theora_decode_packetin's answer to a packet that is not Theora data.
constexpr int kBadPacket = -24;

// The decoder allocates its frames from the header's size before any picture
// arrives: a damaged header may ask for gigabytes.
constexpr unsigned kMaxFrameSide = 4096;


}  // namespace

// A new reader is a closed one: the libraries' structures zeroed.
OggTheoraReader::OggTheoraReader() { Close(); }

OggTheoraReader::~OggTheoraReader() { Close(); }

void OggTheoraReader::Close() {
  if (m_open) {
    ogg_stream_clear(&m_stream);
    if (m_decoderReady) theora_clear(&m_state);
    theora_comment_clear(&m_comment);
    theora_info_clear(&m_info);
    ogg_sync_clear(&m_sync);
  }
  std::memset(&m_sync, 0, sizeof m_sync);
  std::memset(&m_stream, 0, sizeof m_stream);
  std::memset(&m_page, 0, sizeof m_page);
  std::memset(&m_packet, 0, sizeof m_packet);
  std::memset(&m_comment, 0, sizeof m_comment);
  std::memset(&m_info, 0, sizeof m_info);
  std::memset(&m_state, 0, sizeof m_state);
  std::memset(&m_yuv, 0, sizeof m_yuv);
  m_decoderReady = false;
  m_readError = 0;
  m_bytesWithoutPage = 0;
  if (m_file) std::fclose(m_file);
  m_file = nullptr;
  m_memory.clear();
  m_memory.shrink_to_fit();
  m_memoryPos = 0;
  m_fromMemory = false;
  m_open = false;
}

int OggTheoraReader::ReadUnit() {
  char* buffer = ogg_sync_buffer(&m_sync, kReadUnit);
  if (!buffer) return 0;
  std::size_t count = 0;
  if (m_fromMemory) {
    count = std::min<std::size_t>(kReadUnit, m_memory.size() - m_memoryPos);
    if (count != 0) std::memcpy(buffer, m_memory.data() + m_memoryPos, count);  // data() of none may be null
    m_memoryPos += count;
  } else if (m_file) {
    errno = 0;
    count = std::fread(buffer, 1, kReadUnit, m_file);
    if (count == 0 && std::ferror(m_file)) m_readError = errno;
  }
  ogg_sync_wrote(&m_sync, static_cast<long>(count));
  m_bytesWithoutPage += count;
  return static_cast<int>(count);
}

bool OggTheoraReader::NextPage() {
  if (ogg_sync_pageout(&m_sync, &m_page) <= 0) return false;
  m_bytesWithoutPage = 0;
  return true;
}

std::string OggTheoraReader::NoPageWords() {
  return "no ogg page in " + std::to_string(kMaxBytesWithoutPage) + " bytes";
}

void OggTheoraReader::QueueReadyPages() {
  // Pages of other streams are refused here and so dropped.
  while (NextPage()) ogg_stream_pagein(&m_stream, &m_page);
}

void OggTheoraReader::Fail(int line, const std::string& words, int error) const {
  std::string text = words + " " + m_path;
  if (error) text += std::string(": ") + std::strerror(error);
  throw crush_exception(kVideoFile, line, text);
}

void OggTheoraReader::Open(const std::string& path) {
  Close();
  m_path = path;
  OpenFile();
  m_open = true;

  ogg_sync_init(&m_sync);
  theora_comment_init(&m_comment);
  theora_info_init(&m_info);
  ReadOtherHeaders(FindTheoraStream());
  StartDecoder();
  TakePictureRect();
}

void OggTheoraReader::OpenFile() {
  // Streamed from the disk, but opened as every file is: a pipe in its
  // place would hold the game for good.
  std::string why;
  bool missing = false;
  m_file = OpenStreamedVideo(m_path, &why, &missing);
  if (!m_file) {
    // Names from the scripts may use backslashes, another letter case or
    // lie in a pack: the engine's file lookup knows all three.
    hgeEngineRef hge;
    std::uint32_t size = 0;
    void* data = hge ? hge->Resource_Load(m_path.c_str(), &size) : nullptr;
    if (!data) {
      // What the engine found and could not read says more than no file here.
      const std::string failure = hge && missing ? hge->Resource_GetLoadFailure() : "";
      throw crush_exception(kVideoFile, __LINE__,
                            "cannot open ogg-file " +
                                (failure.empty() ? m_path + ": " + why : failure));
    }
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    m_memory.assign(bytes, bytes + size);
    hge->Resource_Free(data);
    m_fromMemory = true;
  }
}

int OggTheoraReader::FindTheoraStream() {
  int headers = 0;
  // Beginning-of-stream pages until the first data page.
  bool headerPages = true;
  while (headerPages) {
    if (PageSearchTooLong()) Fail(__LINE__, NoPageWords() + ", terminate...");
    if (ReadUnit() == 0) Fail(__LINE__, "eof searched, terminate...", m_readError);
    while (NextPage()) {
      if (!ogg_page_bos(&m_page)) {
        if (headers) ogg_stream_pagein(&m_stream, &m_page);
        headerPages = false;
        break;
      }
      if (headers) continue;  // other streams' first pages, once Theora is found
      if (TakeStreamIfTheora()) headers = 1;
    }
  }
  return headers;
}

bool OggTheoraReader::TakeStreamIfTheora() {
  ogg_stream_state test;
  std::memset(&test, 0, sizeof test);
  if (ogg_stream_init(&test, ogg_page_serialno(&m_page)) != 0)
    Fail(__LINE__, "error during ogg_stream_init");
  if (ogg_stream_pagein(&test, &m_page) != 0) {
    ogg_stream_clear(&test);
    Fail(__LINE__, "error during ogg_stream_pagein");
  }
  if (ogg_stream_packetout(&test, &m_packet) == -1) {
    ogg_stream_clear(&test);
    Fail(__LINE__, "error during ogg_stream_packetout");
  }
  if (theora_decode_header(&m_info, &m_comment, &m_packet) >= 0) {
    m_stream = test;
    return true;
  }
  ogg_stream_clear(&test);
  return false;
}

void OggTheoraReader::ReadOtherHeaders(int headers) {
  while (headers < 3) {
    int got = 0;
    while (headers && headers < 3 && (got = ogg_stream_packetout(&m_stream, &m_packet)) != 0) {
      if (got < 0) Fail(__LINE__, "error during ogg_stream_packetout");
      if (theora_decode_header(&m_info, &m_comment, &m_packet) < 0)
        Fail(__LINE__, "error during theora_decode_header (corrupt stream)");
      ++headers;
    }
    if (headers >= 3) break;
    if (NextPage()) {
      if (headers) ogg_stream_pagein(&m_stream, &m_page);
    } else if (PageSearchTooLong()) {
      Fail(__LINE__, NoPageWords() + ". terminate...");
    } else if (ReadUnit() == 0) {
      Fail(__LINE__, "eof searched. terminate...", m_readError);
    }
  }
}

void OggTheoraReader::StartDecoder() {
  if (m_info.width > kMaxFrameSide || m_info.height > kMaxFrameSide)
    throw crush_exception(kVideoFile, __LINE__,
                          "video frame too large: " + std::to_string(m_info.width) + "x" +
                              std::to_string(m_info.height) + " (at most " +
                              std::to_string(kMaxFrameSide) + " a side): " + m_path);
  if (theora_decode_init(&m_state, &m_info) != 0) Fail(__LINE__, "error during theora_decode_init");
  m_decoderReady = true;
  m_fps = m_info.fps_denominator
              ? static_cast<double>(m_info.fps_numerator) / m_info.fps_denominator
              : 0.0;
}

void OggTheoraReader::TakePictureRect() {
  // The coded planes are padded to multiples of 16; only the display
  // rectangle is shown.
  m_pictureWidth = static_cast<int>(m_info.frame_width);
  m_pictureHeight = static_cast<int>(m_info.frame_height);
  m_pictureLeft = static_cast<int>(m_info.offset_x);
  m_pictureTop = static_cast<int>(m_info.offset_y);
  // A header whose picture does not fit its frame shows what fits.
  m_pictureLeft = std::min(m_pictureLeft, static_cast<int>(m_info.width));
  m_pictureTop = std::min(m_pictureTop, static_cast<int>(m_info.height));
  m_pictureWidth = std::min(m_pictureWidth, static_cast<int>(m_info.width) - m_pictureLeft);
  m_pictureHeight = std::min(m_pictureHeight, static_cast<int>(m_info.height) - m_pictureTop);
}

bool OggTheoraReader::DecodePicture() {
  if (!m_open) return false;
  while (ogg_stream_packetout(&m_stream, &m_packet) <= 0) {
    // Pages the header stage left in the sync layer come first: a short
    // file may already be read whole.
    if (NextPage()) {
      ogg_stream_pagein(&m_stream, &m_page);
      continue;
    }
    // Every byte read so far was searched for a page.
    if (PageSearchTooLong()) {
      const std::string told = "video: " + NoPageWords() + ", the video ends there: " + m_path;
      hgeEngineRef hge;
      if (hge) hge->System_Log("%s", told.c_str());
      return false;
    }
    if (ReadUnit() == 0) return false;
    QueueReadyPages();
  }
  if (theora_decode_packetin(&m_state, &m_packet) == kBadPacket)
    Fail(__LINE__, "error during theora_decode_packetin...");
  return true;
}

YuvPlanes OggTheoraReader::GetPicture() {
  if (theora_decode_YUVout(&m_state, &m_yuv) != 0)
    Fail(__LINE__, "error during theora_decode_YUVout...");
  YuvPlanes planes;
  planes.y = m_yuv.y;
  planes.u = m_yuv.u;
  planes.v = m_yuv.v;
  planes.yStride = m_yuv.y_stride;
  planes.uvStride = m_yuv.uv_stride;
  return planes;
}
