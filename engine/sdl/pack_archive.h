// One attached pack: a zip file read with libzip, optionally encrypted
// (traditional PKWARE or WinZip AES). Entry names are matched by their
// normalised lower-case form.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct zip;

namespace engine {

class PackArchive {
 public:
  // Null when the file is missing, is not a zip, or the password does not
  // open its encrypted entries; *error says why.
  static std::unique_ptr<PackArchive> Open(const std::string& path, const char* password,
                                           std::string* error);
  ~PackArchive();
  PackArchive(const PackArchive&) = delete;
  PackArchive& operator=(const PackArchive&) = delete;

  const std::string& Path() const { return m_path; }
  bool Contains(const std::string& key) const { return m_index.count(key) != 0; }
  // Whole entry in a malloc'd buffer, or null and why: an entry larger than
  // maxBytes is not read.
  void* Read(const std::string& key, std::size_t maxBytes, std::uint32_t* size, std::string* why);
  // The normalised names of all file entries, as stored.
  const std::vector<std::string>& Names() const { return m_names; }

 private:
  PackArchive() = default;
  void* ReadIndex(std::int64_t index, std::size_t maxBytes, std::uint32_t* size, std::string* why);

  std::mutex m_mutex;  // a zip handle is not safe across threads
  std::string m_path;
  zip* m_zip = nullptr;
  std::unordered_map<std::string, std::int64_t> m_index;
  std::vector<std::string> m_names;
};

}  // namespace engine
