#include "sdl/ini_store.h"

#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <utility>

#include "file_replace.h"

namespace engine {
namespace {

bool Stat(const std::string& path, struct stat* info) {
  return stat(path.c_str(), info) == 0 && S_ISREG(info->st_mode);
}

// A name for the log that stays on its line.
std::string Escaped(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

}  // namespace

IniStore::Identity IniStore::IdentityOf(const struct stat& info) {
  Identity identity;
  identity.device = info.st_dev;
  identity.inode = info.st_ino;
  identity.size = info.st_size;
  identity.modifiedNs =
      static_cast<long long>(info.st_mtim.tv_sec) * 1000000000LL + info.st_mtim.tv_nsec;
  return identity;
}

IniStore::IniStore(PackReader readPack, Log log)
    : m_readPack(std::move(readPack)), m_log(std::move(log)) {}

IniStore::Kept* IniStore::Document(const std::string& path) {
  const auto held = m_files.find(path);
  struct stat info;
  if (!Stat(path, &info)) {
    if (held != m_files.end()) return &held->second;
    std::string text;
    if (!m_readPack || !m_readPack(path, &text)) return nullptr;
    Kept& kept = m_files[path];
    kept.document = IniDocument(text);
    return &kept;
  }
  const Identity identity = IdentityOf(info);
  if (held != m_files.end() && held->second.fromDisk && held->second.identity == identity)
    return &held->second;
  Kept& kept = m_files[path];
  kept.fromDisk = true;
  kept.identity = identity;
  if (static_cast<std::uintmax_t>(info.st_size) > kMaxIniFileBytes) {
    m_log("Ini file " + path + " not read: larger than " + std::to_string(kMaxIniFileBytes) +
          " bytes");
    kept.document = IniDocument();
    return &kept;
  }
  std::ifstream in(path, std::ios::binary);
  kept.document =
      IniDocument(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  return &kept;
}

bool IniStore::Find(const std::string& path, const std::string& section, const std::string& key,
                    std::string* value) {
  const Kept* kept = Document(path);
  return kept && kept->document.Find(section, key, value);
}

void IniStore::Set(const std::string& path, const std::string& section, const std::string& key,
                   const std::string& value) {
  Kept* found = Document(path);
  Kept& kept = found ? *found : m_files[path];
  const auto refuse = [&](const std::string& refusal) {
    m_log("Ini value not written: [" + Escaped(section) + "] " + Escaped(key) + ": " + refusal);
  };
  IniDocument changed = kept.document;
  std::string refusal;
  if (!changed.Set(section, key, value, &refusal)) {
    refuse(refusal);
    return;
  }
  // A file the reader would not read loses every setting at the next start.
  const std::string text = changed.Text();
  if (text.size() > kMaxIniFileBytes) {
    refuse("the file would be larger than " + std::to_string(kMaxIniFileBytes) + " bytes");
    return;
  }
  kept.document = std::move(changed);
  WriteKept(path, kept, text);
}

bool IniStore::Write(const std::string& path) {
  Kept* kept = Document(path);
  if (!kept) {
    m_log("Can't write ini file " + path + " (nothing read from it)");
    return false;
  }
  return WriteKept(path, *kept, kept->document.Text());
}

bool IniStore::WriteKept(const std::string& path, Kept& kept, const std::string& text) {
  std::string reason;
  if (!ReplaceFileContents(path, text.data(), text.size(), &reason)) {
    m_log("Can't write ini file " + path + " (" + reason + ")");
    return false;
  }
  // The file written is the one kept: the next read needs no new reading.
  struct stat info;
  if (Stat(path, &info)) {
    kept.fromDisk = true;
    kept.identity = IdentityOf(info);
  }
  return true;
}

}  // namespace engine
