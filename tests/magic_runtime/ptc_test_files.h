// Small in-memory ".ptc" files for the runtime tests.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "particles/magic/runtime/magic.h"
#include "particles/magic/runtime/ptc_parser.h"

namespace ptc_test {

// A minimal valid emitter; `type_extra` lines go into its one type.
inline std::string Emitter(const std::string& name, const std::string& type_extra = "",
                           const std::string& emitter_extra = "") {
  // The type has life and rate, so the result parses as is. type_extra lines follow inside the
  // type, and emitter_extra lines land before "[type t]" as emitter keys.
  return "[emitter " + name + "]\nduration = 1000\n" + emitter_extra +
         "[type t]\nframes = a.png\nframe_size = 8, 8\nlife = 500\nrate = 10\n" + type_extra;
}

// Prefixes the signature line that ParsePtc requires first.
inline std::string File(const std::string& body) { return "magic-ptc 1\n" + body; }

// Parses as "fx/test.ptc" and records a nonfatal failure with the parser's message. It returns the
// first emitter, or nullptr on failure or when the file defines none.
inline std::shared_ptr<magic_runtime::EmitterDef> ParseOne(const std::string& text) {
  magic_runtime::PtcFile file;
  std::string error;
  const bool ok = magic_runtime::ParsePtc(text, "fx/test.ptc", &file, &error);
  EXPECT_TRUE(ok) << error;
  if (!ok || file.emitters.empty()) return nullptr;
  return file.emitters.front();
}

// Serves files to Magic_OpenFile from memory and collects the runtime's log.
class MemoryFiles {
 public:
  // The file map and log are function statics shared by every instance, so construction clears
  // them before installing the callbacks.
  MemoryFiles() {
    Files().clear();
    Log().clear();
    Magic_SetFileReader(&Read, &Release);
    Magic_SetLogCallback(&Collect);
    Magic_SetPictureSizeReader(&Size);
  }
  // Closes every open file and then removes the callbacks.
  ~MemoryFiles() {
    Magic_CloseAllFiles();
    Magic_SetFileReader(nullptr, nullptr);
    Magic_SetLogCallback(nullptr);
    Magic_SetPictureSizeReader(nullptr);
  }
  void Add(const std::string& path, const std::string& text) { Files()[path] = text; }
  static std::string& Log() {
    static std::string log;
    return log;
  }

 private:
  static std::map<std::string, std::string>& Files() {
    static std::map<std::string, std::string> files;
    return files;
  }
  // For an unknown path it returns nullptr and leaves size untouched. Otherwise it returns a
  // malloc copy one byte longer than the reported size, which Release frees.
  static void* Read(const char* path, unsigned* size) {
    auto it = Files().find(path);
    if (it == Files().end()) return nullptr;
    *size = static_cast<unsigned>(it->second.size());
    void* copy = std::malloc(it->second.size() + 1);
    std::memcpy(copy, it->second.data(), it->second.size());
    return copy;
  }
  static void Release(void* data) { std::free(data); }
  static void Collect(const char* message) { Log() += std::string(message) + "\n"; }
  // Pictures named "wWxH.png" report that size; others are unknown.
  static int Size(const char* path, int* w, int* h) {
    std::string name(path);
    const auto slash = name.rfind('/');
    if (slash != std::string::npos) name = name.substr(slash + 1);
    return std::sscanf(name.c_str(), "w%dx%d.png", w, h) == 2 ? 1 : 0;
  }
};

}  // namespace ptc_test
