// Writes zip packs for tests, with optional encryption per entry.
#pragma once

#include <zip.h>

#include <string>
#include <vector>

// One zip entry: its UTF-8 name, its bytes, and the encryption method; ZIP_EM_NONE stores it
// unencrypted.
struct PackEntry {
  std::string name;
  std::string data;
  zip_uint16_t encryption = ZIP_EM_NONE;
};

// Creates or overwrites path. Returns true only if every add, every encryption setting and the
// close succeed; on any failure the archive is discarded. One password serves every encrypted
// entry.
inline bool BuildPack(const std::string& path, const std::vector<PackEntry>& entries,
                      const char* password = nullptr) {
  int error = 0;
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) return false;
  for (const PackEntry& e : entries) {
    // With 0 the source does not free the buffer; entries must outlive zip_close, which reads the
    // data.
    zip_source_t* source = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, e.name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
      // After a failed add the source is still the caller's to free.
      zip_source_free(source);
      zip_discard(archive);
      return false;
    }
    if (e.encryption != ZIP_EM_NONE &&
        zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), e.encryption,
                                password) != 0) {
      zip_discard(archive);
      return false;
    }
  }
  return zip_close(archive) == 0;
}
