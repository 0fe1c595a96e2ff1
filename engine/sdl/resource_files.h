// Engine files: attached packs first (first attached first), then the disk
// relative to the working folder; absolute names go to the disk only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "sdl/pack_archive.h"

namespace engine {

class ResourceFiles {
 public:
  using LogSink = std::function<void(const std::string&)>;
  explicit ResourceFiles(LogSink log) : m_log(std::move(log)) {}

  // False and, when asked, "NAME: reason" ("NAME: not found" for no file).
  bool AttachPack(const char* filename, const char* password, std::string* error = nullptr);
  void RemovePack(const char* filename);
  void RemoveAllPacks();

  // Whole file in a malloc'd buffer (free with std::free), null when it is
  // missing or cannot be read: a file there that cannot be read (a pipe, a
  // folder, its mode, a failing disk, larger than the bound of its kind) is
  // logged with its path and reason, once, and LastFailure tells it.
  void* Load(const char* filename, std::uint32_t* size);
  // Why the last Load gave null: "" when no pack and no disk file has the
  // name, else "<path>: can't be read: <reason>" or "<path>: larger than N bytes".
  const std::string& LastFailure() const { return m_failure; }
  bool LoadBytes(const char* filename, std::vector<std::uint8_t>& bytes);

  // A wildcard starts a listing of disk files and pack entries together
  // (no duplicates); null continues it; null at the end. Names come
  // without their folder and stay valid until the next call.
  const char* EnumFiles(const char* wildcard);
  const char* EnumFolders(const char* wildcard);

 private:
  struct Listing {
    std::vector<std::string> names;
    std::size_t next = 0;
  };
  std::vector<std::string> List(const char* wildcard, bool folders) const;
  static const char* Advance(Listing& listing);

  void Failed(const std::string& failure);

  LogSink m_log;
  std::string m_failure;
  std::set<std::string> m_failuresLogged;
  std::vector<std::unique_ptr<PackArchive>> m_packs;
  Listing m_files;
  Listing m_folders;
};

}  // namespace engine
