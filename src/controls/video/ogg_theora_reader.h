// Reads the Theora stream of an Ogg file: picks the stream from the
// beginning-of-stream pages, parses its three headers and decodes pictures
// packet by packet. Pages of other streams (audio, for example) are refused
// by the Theora stream and dropped. Every error throws crush_exception.
#pragma once

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "controls/video/yuv_to_argb.h"

class OggTheoraReader {
 public:
  // Bytes handed to the Ogg sync layer per read.
  static constexpr int kReadUnit = 8192;
  // Bytes read with no page found in them, after which the rest is taken for
  // no video: more than sixteen of the largest pages Ogg has (65307 bytes),
  // so that a damaged page or two is passed over, while gigabytes of
  // anything after a video's pages are never searched through in a frame.
  static constexpr std::size_t kMaxBytesWithoutPage = 1024 * 1024;

  OggTheoraReader();
  ~OggTheoraReader();
  OggTheoraReader(const OggTheoraReader&) = delete;
  OggTheoraReader& operator=(const OggTheoraReader&) = delete;

  // Opens the file (from disk, else through the engine's file lookup) and
  // reads the headers; closes what was open first.
  void Open(const std::string& path);
  void Close();
  bool IsOpen() const { return m_open; }

  double GetFramesPerSecond() const { return m_fps; }
  // The displayed picture inside the coded (16-padded) planes; top counts
  // from the first row of the planes.
  int GetPictureLeft() const { return m_pictureLeft; }
  int GetPictureTop() const { return m_pictureTop; }
  int GetPictureWidth() const { return m_pictureWidth; }
  int GetPictureHeight() const { return m_pictureHeight; }

  // Decodes the next picture; false when the file has ended, or when
  // kMaxBytesWithoutPage bytes gave no page (logged with the file's path).
  bool DecodePicture();
  // The last decoded picture's planes.
  YuvPlanes GetPicture();

 private:
  // One read unit into the sync layer; the number of bytes read.
  int ReadUnit();
  // The next page of the sync layer in m_page, if one is complete.
  bool NextPage();
  // More than kMaxBytesWithoutPage bytes read since the last page.
  bool PageSearchTooLong() const { return m_bytesWithoutPage > kMaxBytesWithoutPage; }
  // The words of the page search given up on: "no ogg page in N bytes".
  static std::string NoPageWords();
  // Throws the words with the file's path and, when given, the system's reason.
  [[noreturn]] void Fail(int line, const std::string& words, int error = 0) const;
  void QueueReadyPages();
  // Open's steps, in their order. OpenFile opens m_path on the disk, else
  // takes it whole through the engine's file lookup.
  void OpenFile();
  // Reads the beginning-of-stream pages up to the first data page and takes
  // the Theora stream among them by its first header: the headers read (1,
  // or 0 when no stream is Theora).
  int FindTheoraStream();
  // The beginning-of-stream page in m_page: takes its stream when its first
  // packet is a Theora header.
  bool TakeStreamIfTheora();
  // Reads the stream's headers up to the third.
  void ReadOtherHeaders(int headers);
  // The decoder for the headers' frame, and the frame rate.
  void StartDecoder();
  // The displayed picture within the coded frame.
  void TakePictureRect();

  bool m_open = false;
  std::string m_path;
  std::FILE* m_file = nullptr;
  int m_readError = 0;  // errno of a failed read
  std::size_t m_bytesWithoutPage = 0;
  std::vector<std::uint8_t> m_memory;  // the file when it came through the engine
  std::size_t m_memoryPos = 0;
  bool m_fromMemory = false;

  ogg_sync_state m_sync;
  ogg_stream_state m_stream;
  ogg_page m_page;
  ogg_packet m_packet;
  theora_comment m_comment;
  theora_info m_info;
  theora_state m_state;
  yuv_buffer m_yuv;
  bool m_decoderReady = false;

  double m_fps = 0.0;
  int m_pictureLeft = 0;
  int m_pictureTop = 0;
  int m_pictureWidth = 0;
  int m_pictureHeight = 0;
};
