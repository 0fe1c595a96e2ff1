#include "sdl/pack_archive.h"

#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "file_open.h"
#include "sdl/resource_paths.h"

namespace engine {

std::unique_ptr<PackArchive> PackArchive::Open(const std::string& path, const char* password,
                                               std::string* error) {
  // Opened as every file the program reads: a pipe in the pack's place
  // would hold the start for good.
  FileOpen opened = FileOpen::kFailed;
  const int fd = OpenFileToRead(path, &opened, error);
  if (fd < 0) {
    *error = "can't be read: " + *error;
    return nullptr;
  }
  std::FILE* stream = fdopen(fd, "rb");
  if (!stream) {
    *error = std::string("can't be read: ") + std::strerror(errno);
    close(fd);
    return nullptr;
  }
  zip_error_t err;
  zip_error_init(&err);
  zip_source_t* source = zip_source_filep_create(stream, 0, -1, &err);
  zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY, &err) : nullptr;
  if (!archive) {
    // The source owns the stream once made.
    if (source)
      zip_source_free(source);
    else
      std::fclose(stream);
    *error = zip_error_strerror(&err);
    zip_error_fini(&err);
    return nullptr;
  }
  zip_error_fini(&err);
  std::unique_ptr<PackArchive> pack(new PackArchive);
  pack->m_path = path;
  pack->m_zip = archive;
  if (password && *password) zip_set_default_password(archive, password);

  const zip_int64_t count = zip_get_num_entries(archive, 0);
  zip_int64_t smallestEncrypted = -1;
  zip_uint64_t smallestSize = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t st;
    if (zip_stat_index(archive, static_cast<zip_uint64_t>(i), 0, &st) != 0) continue;
    const std::string name = NormaliseResourceName(st.name);
    if (name.empty() || name.back() == '/') continue;
    pack->m_index.emplace(ToLowerAscii(name), i);
    pack->m_names.push_back(name);
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE &&
        (smallestEncrypted < 0 || st.size < smallestSize)) {
      smallestEncrypted = i;
      smallestSize = st.size;
    }
  }
  // A wrong password would otherwise only show when a file fails to load.
  if (smallestEncrypted >= 0) {
    std::string why;
    void* probe = pack->ReadIndex(smallestEncrypted, smallestSize, nullptr, &why);
    if (!probe) {
      *error = "wrong or missing password";
      return nullptr;
    }
    std::free(probe);
  }
  return pack;
}

PackArchive::~PackArchive() {
  if (m_zip) zip_discard(m_zip);
}

void* PackArchive::Read(const std::string& key, std::size_t maxBytes, std::uint32_t* size,
                        std::string* why) {
  auto it = m_index.find(key);
  if (it == m_index.end()) {
    *why = "not found";
    return nullptr;
  }
  return ReadIndex(it->second, maxBytes, size, why);
}

void* PackArchive::ReadIndex(std::int64_t index, std::size_t maxBytes, std::uint32_t* size,
                             std::string* why) {
  std::lock_guard<std::mutex> lock(m_mutex);
  zip_stat_t st;
  if (zip_stat_index(m_zip, static_cast<zip_uint64_t>(index), 0, &st) != 0 ||
      !(st.valid & ZIP_STAT_SIZE)) {
    *why = zip_strerror(m_zip);
    return nullptr;
  }
  // The entry's size is what its header says: the read below stops there.
  if (st.size > maxBytes || st.size > 0xFFFFFFFEu) {
    *why = "larger than " + std::to_string(maxBytes) + " bytes";
    return nullptr;
  }
  zip_file_t* file = zip_fopen_index(m_zip, static_cast<zip_uint64_t>(index), 0);
  if (!file) {
    *why = zip_strerror(m_zip);
    return nullptr;
  }
  // One spare byte so an empty entry still gives a buffer.
  char* data = static_cast<char*>(std::malloc(st.size + 1));
  zip_uint64_t got = 0;
  bool ok = data != nullptr;
  while (ok && got < st.size) {
    const zip_int64_t n = zip_fread(file, data + got, st.size - got);
    if (n <= 0) ok = false;
    else got += static_cast<zip_uint64_t>(n);
  }
  // Reading to the end makes libzip check the CRC, which catches a wrong
  // traditional password that slipped past its one-byte check.
  char tail;
  if (ok && zip_fread(file, &tail, 1) != 0) ok = false;
  if (!ok) *why = data ? zip_file_strerror(file) : std::strerror(ENOMEM);
  zip_fclose(file);
  if (!ok) {
    std::free(data);
    return nullptr;
  }
  if (size) *size = static_cast<std::uint32_t>(st.size);
  return data;
}

}  // namespace engine
