#include "file_kinds.h"

#include <cctype>

#include "ini_line.h"

namespace {

constexpr std::size_t kMiB = 1024 * 1024;

struct Extension {
  const char* name;
  FileKind kind;
};

const Extension kExtensions[] = {
    {"lua", FileKind::kScript},     {"res", FileKind::kResourceScript},
    {"fnt", FileKind::kFont},       {"ini", FileKind::kSettings},
    {"png", FileKind::kPicture},    {"jpg", FileKind::kPicture},
    {"jpeg", FileKind::kPicture},   {"bmp", FileKind::kPicture},
    {"tga", FileKind::kPicture},    {"dds", FileKind::kPicture},
    {"wav", FileKind::kSound},      {"ogg", FileKind::kSound},
    {"mp3", FileKind::kSound},      {"flac", FileKind::kSound},
    {"ogv", FileKind::kVideo},      {"ptc", FileKind::kParticles},
    {"psi", FileKind::kParticles},  {"log", FileKind::kLog},
};

}  // namespace

std::size_t MaxFileBytes(FileKind kind) {
  switch (kind) {
    // The largest script of a real game is a few megabytes of tables.
    case FileKind::kScript: return 16 * kMiB;
    case FileKind::kResourceScript: return 16 * kMiB;
    // Every character of the Unicode plane on its own line.
    case FileKind::kFont: return 4 * kMiB;
    case FileKind::kSettings: return kMaxIniFileBytes;
    // A 8192 x 8192 picture uncompressed (a BMP or a TGA).
    case FileKind::kPicture: return 256 * kMiB;
    // Some twenty minutes of uncompressed stereo.
    case FileKind::kSound: return 256 * kMiB;
    case FileKind::kVideo: return 512 * kMiB;
    // Streamed, it takes no memory, but a file this kind cannot be (a real
    // video followed by gigabytes of anything) is refused before its pages
    // are searched for: a game's videos run seconds to minutes, and 1 GiB is
    // twenty minutes of the game's 1024 x 768 at 7 Mbit/s, well above what
    // Theora needs for it.
    case FileKind::kStreamedVideo: return 1024 * kMiB;
    case FileKind::kParticles: return 64 * kMiB;
    case FileKind::kLog: return 64 * kMiB;
    case FileKind::kData: return 256 * kMiB;
  }
  return 256 * kMiB;
}

FileKind FileKindOfName(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return FileKind::kData;
  std::string extension = name.substr(dot + 1);
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const Extension& known : kExtensions)
    if (extension == known.name) return known.kind;
  return FileKind::kData;
}
