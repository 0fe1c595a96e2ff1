// Shared by the fuzz targets: an engine whose every file holds the input, and
// a scratch file for the readers that open paths themselves.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/null_engine.h"

class FuzzEngine : public NullEngine {
 public:
  std::string data;

  void* Resource_Load(const char*, std::uint32_t* size) override {
    void* copy = std::malloc(data.size() + 1);
    std::memcpy(copy, data.data(), data.size());
    if (size) *size = static_cast<std::uint32_t>(data.size());
    return copy;
  }
  void Resource_Free(void* res) override { std::free(res); }

  // Every picture loads, so the code behind a successful load is reached too.
  HTEXTURE Texture_Load(const char*, std::uint32_t, bool) override { return 1; }
  int Texture_GetWidth(HTEXTURE, bool) override { return 256; }
  int Texture_GetHeight(HTEXTURE, bool) override { return 128; }

  // Every sound loads and plays, and a channel plays for a few frames.
  HEFFECT Effect_Load(const char*, std::uint32_t) override { return 1; }
  HCHANNEL Effect_PlayEx(HEFFECT, int, int, float, bool) override { return ++channel_; }
  bool Channel_IsPlaying(HCHANNEL channel) override { return channel % 3 != 0; }

  // A fixed sequence keeps a found input reproducible.
  void Random_Seed(int seed) override { state_ = static_cast<std::uint32_t>(seed); }
  int Random_Int(int low, int high) override {
    if (high <= low) return low;
    return low + static_cast<int>(Next() % (static_cast<std::uint32_t>(high - low) + 1u));
  }
  float Random_Float(float low, float high) override {
    return low + (high - low) * static_cast<float>(Next() % 10001u) / 10000.0f;
  }

 private:
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  std::uint32_t state_ = 1;
  HCHANNEL channel_ = 0;
};

// Writes bytes to a file of this process's scratch folder and returns its path.
inline std::string WriteScratchFile(const char* name, const std::uint8_t* bytes, std::size_t size) {
  static const std::string folder = [] {
    static std::string path =
        (std::filesystem::temp_directory_path() / ("harrowmere-fuzz-" + std::to_string(getpid())))
            .string();
    mkdir(path.c_str(), 0700);
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(path, ignored);
    });
    return path + "/";
  }();
  const std::string path = folder + name;
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(size));
  return path;
}
