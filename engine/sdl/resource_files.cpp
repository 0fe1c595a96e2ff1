/*
 * Finds engine files in the attached packs, in the order they were attached, and then on disk
 * through a case-insensitive path lookup, returning malloc'd buffers for the caller to free. Load
 * resets LastFailure on each call and reports read failures through Failed, which logs each
 * distinct failure text only once. List merges a folder's disk entries with the matching pack
 * entries into one list with no case-insensitive duplicates. EnumFiles and EnumFolders each keep
 * their own cursor over such a list, so both listings can be walked at the same time.
 */
#include "sdl/resource_files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>

#include "file_read.h"
#include "sdl/resource_paths.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// The file's bytes in a malloc'd buffer (one spare zero byte: callers may
// take a text for a C string), or null with the failure in *failure ("" for
// no file there).
void* ReadDiskFile(const std::string& path, std::uint32_t* size, std::string* failure) {
  std::string bytes;
  // The kind derived from the name selects the reading rules that ReadFileOfKind applies.
  const FileRead result = ReadFileOfKind(path, FileKindOfName(path), &bytes, failure);
  if (result != FileRead::kRead) {
    // A missing file leaves the failure empty, which Load treats as no file rather than as an
    // error.
    if (result == FileRead::kMissing) failure->clear();
    return nullptr;
  }
  // The spare byte also gives a non-null buffer for an empty file: malloc(1) where bytes.size() is
  // 0.
  char* data = static_cast<char*>(std::malloc(bytes.size() + 1));
  if (!data) {
    *failure = path + ": can't be read: " + std::strerror(ENOMEM);
    return nullptr;
  }
  if (!bytes.empty()) std::memcpy(data, bytes.data(), bytes.size());
  data[bytes.size()] = '\0';
  if (size) *size = static_cast<std::uint32_t>(bytes.size());
  return data;
}

}  // namespace

bool ResourceFiles::AttachPack(const char* filename, const char* password, std::string* error) {
  if (!filename || !*filename) {
    if (error) *error = "no pack name";
    return false;
  }
  const std::string path = NormaliseResourceName(filename);
  const std::optional<std::string> disk = ResolveDiskPath(path);
  std::string reason = "not found";
  std::unique_ptr<PackArchive> pack;
  if (disk) pack = PackArchive::Open(*disk, password, &reason);
  if (!pack) {
    // The caller reports it: a missing pack may be no fault. The password
    // itself is never part of the reason.
    if (error) *error = path + ": " + reason;
    return false;
  }
  // This runs only after the new pack opened, so a failed reattach keeps the old one. Removing any
  // pack with the same resolved path first means a reattach replaces that pack and moves it to the
  // end of the search order, instead of adding it twice.
  RemovePack(filename);
  m_packs.push_back(std::move(pack));
  return true;
}

void ResourceFiles::RemovePack(const char* filename) {
  if (!filename) return;
  const std::optional<std::string> disk = ResolveDiskPath(NormaliseResourceName(filename));
  if (!disk) return;
  m_packs.erase(std::remove_if(m_packs.begin(), m_packs.end(),
                               [&](const std::unique_ptr<PackArchive>& p) {
                                 // Packs are compared by resolved disk path, so "Data\\A.zip" and
                                 // "data/a.zip" remove the same pack when both resolve to one
                                 // file.
                                 return p->Path() == *disk;
                               }),
                m_packs.end());
}

void ResourceFiles::RemoveAllPacks() { m_packs.clear(); }

void* ResourceFiles::Load(const char* filename, std::uint32_t* size) {
  m_failure.clear();
  if (!filename || !*filename) return nullptr;
  const std::string name = NormaliseResourceName(filename);
  const std::size_t bound = MaxFileBytes(FileKindOfName(name));
  void* data = nullptr;
  // Absolute names skip the packs, because pack keys are relative.
  if (name[0] != '/') {
    const std::string key = ToLowerAscii(name);
    for (const auto& pack : m_packs) {
      // The first pack holding the key decides the result: when its read fails, Load returns null
      // without trying later packs or the disk.
      if (!pack->Contains(key)) continue;
      std::string why;
      data = pack->Read(key, bound, size, &why);
      if (!data) Failed("Can't read " + name + " from pack " + pack->Path() + " (" + why + ")");
      return data;
    }
  }
  const std::optional<std::string> disk = ResolveDiskPath(name);
  // No disk match leaves m_failure empty: "no such file" rather than a read failure.
  if (!disk) return nullptr;
  std::string failure;
  data = ReadDiskFile(*disk, size, &failure);
  if (!data && !failure.empty()) Failed(failure);
  return data;
}

void ResourceFiles::Failed(const std::string& failure) {
  m_failure = failure;
  // A file asked for again and again (a font of several screens) is told once.
  if (m_failuresLogged.insert(failure).second) m_log(failure);
}

bool ResourceFiles::LoadBytes(const char* filename, std::vector<std::uint8_t>& bytes) {
  std::uint32_t size = 0;
  void* data = Load(filename, &size);
  if (!data) return false;
  const auto* p = static_cast<const std::uint8_t*>(data);
  // size was filled in by Load; the buffer is copied and freed here, so the caller owns only the
  // vector.
  bytes.assign(p, p + size);
  std::free(data);
  return true;
}

std::vector<std::string> ResourceFiles::List(const char* wildcard, bool folders) const {
  const std::string normalised = NormaliseResourceName(wildcard);
  const std::size_t slash = normalised.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : normalised.substr(0, slash + 1);
  const std::string pattern = normalised.substr(folder.size());
  // A wildcard that ends in a slash has no pattern and lists nothing.
  if (pattern.empty()) return {};

  std::vector<std::string> names;
  std::set<std::string> seen;
  auto add = [&](const std::string& name) {
    if (MatchWildcard(pattern, name) && seen.insert(ToLowerAscii(name)).second)
      names.push_back(name);
  };

  const std::optional<std::string> dir = folder.empty() ? std::optional<std::string>(".")
                                                         : ResolveDiskPath(folder);
  if (dir) {
    std::vector<std::string> disk;
    std::error_code ec;
    for (fs::directory_iterator it(*dir, ec), stop; !ec && it != stop; it.increment(ec)) {
      std::error_code typeError;
      const bool isDir = it->is_directory(typeError);
      // Folder listings keep only directories and file listings keep only regular files; a failed
      // type query counts as false.
      if (isDir == folders && (folders || it->is_regular_file(typeError)))
        disk.push_back(it->path().filename().string());
    }
    // Disk names come sorted, with pack entries appended after them in stored order; because seen
    // compares lower-case names, a disk name wins over a pack entry spelled in a different case.
    std::sort(disk.begin(), disk.end());
    for (const std::string& name : disk) add(name);
  }

  // Packs are skipped for an absolute folder, since they hold only relative names.
  if (!folder.empty() && folder[0] == '/') return names;
  const std::string folderKey = ToLowerAscii(folder);
  for (const auto& pack : m_packs) {
    for (const std::string& entry : pack->Names()) {
      // The entry must be longer than the folder and begin with it, ignoring case; the folder
      // entry itself is thus skipped.
      if (entry.size() <= folder.size() || ToLowerAscii(entry.substr(0, folder.size())) != folderKey)
        continue;
      const std::string rest = entry.substr(folder.size());
      const std::size_t cut = rest.find('/');
      // Folders come from the paths of the entries beneath them: with folder "data/", the entry
      // "data/ui/a.png" gives the folder "ui", and "data/a.png" gives the file "a.png".
      if (folders && cut != std::string::npos) add(rest.substr(0, cut));
      if (!folders && cut == std::string::npos) add(rest);
    }
  }
  return names;
}

const char* ResourceFiles::Advance(Listing& listing) {
  if (listing.next >= listing.names.size()) return nullptr;
  // The pointer is into the listing's vector, so it stays valid until the next call with a
  // wildcard rebuilds that listing.
  return listing.names[listing.next++].c_str();
}

const char* ResourceFiles::EnumFiles(const char* wildcard) {
  if (wildcard) m_files = Listing{List(wildcard, false), 0};
  return Advance(m_files);
}

const char* ResourceFiles::EnumFolders(const char* wildcard) {
  if (wildcard) m_folders = Listing{List(wildcard, true), 0};
  return Advance(m_folders);
}

}  // namespace engine
