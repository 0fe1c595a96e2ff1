#include "sdl/ini_store.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "file_read.h"
#include "file_replace.h"
#include "linked_file.h"
#include "move_aside.h"

namespace engine {
namespace {

// Folders found in an ini file's place, kept aside: the newest three.
const int kFoldersKept = 3;

bool Stat(const std::string& path, struct stat* info) {
  return stat(path.c_str(), info) == 0 && S_ISREG(info->st_mode);
}

// The file's bytes; false and why when it is too large to be settings or
// cannot be read. It may grow while it is read.
bool ReadSettingsFile(const std::string& path, std::string* text, std::string* why) {
  return ReadBoundedFile(path, kMaxIniFileBytes, text, why) == FileRead::kRead;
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
  identity.changedNs =
      static_cast<long long>(info.st_ctim.tv_sec) * 1000000000LL + info.st_ctim.tv_nsec;
  return identity;
}

IniStore::IniStore(PackReader readPack, Log log)
    : m_readPack(std::move(readPack)), m_log(std::move(log)) {}

IniStore::Kept* IniStore::Document(const std::string& path) {
  const auto held = m_files.find(path);
  Kept* const kept = held == m_files.end() ? nullptr : &held->second;
  struct stat info;
  if (!Stat(path, &info)) {
    if (kept) return kept;
    std::string text;
    if (!m_readPack || !m_readPack(path, &text)) return nullptr;
    Kept& fresh = m_files[path];
    fresh.document = IniDocument(text);
    return &fresh;
  }
  const Identity identity = IdentityOf(info);
  if (kept && ((kept->fromDisk && kept->identity == identity) ||
               (kept->refused && kept->refusedIdentity == identity)))
    return kept;
  std::string text;
  std::string why;
  const bool readable = ReadSettingsFile(path, &text, &why);
  IniDocument replacement(text);
  const std::string unread = readable ? "" : why;
  const std::string refusal = kept ? Refusal(path, *kept, unread, text, replacement) : "";
  if (!refusal.empty()) {
    kept->refused = true;
    kept->refusedIdentity = identity;
    // Only the player's settings go back at the close; the game's own file
    // only at a set.
    m_log("Ini file " + path + " replaced by " + refusal +
          ": the settings in force stay, and are written back at the next set" +
          (HeldAsPlayers(path, *kept) ? " or the close" : ""));
    return kept;
  }
  Kept& fresh = m_files[path];
  fresh.fromDisk = true;
  fresh.identity = identity;
  fresh.refused = false;
  fresh.unread = unread;
  if (!readable) m_log("Ini file " + path + " not read: " + why);
  fresh.document = std::move(replacement);
  return &fresh;
}

// An empty file is what a cut or failed write leaves (a start calls such a
// config damaged too), and a file with none of the kept keys (random bytes,
// another program's ini) is no edit of the settings, nor is one its check
// calls damaged: none is taken, so that the settings are not lost. Kept
// settings that are damaged themselves keep nothing worth keeping.
std::string IniStore::Refusal(const std::string& path, const Kept& kept,
                              const std::string& unread, const std::string& text,
                              const IniDocument& replacement) const {
  if (!CheckDamage(path, kept.document).empty()) return "";
  if (!unread.empty()) return "a file that is not read (" + unread + ")";
  if (text.empty()) return "an empty file";
  if (replacement.HasNoneOfTheKeysOf(kept.document)) return "a file with none of its keys";
  if (const std::string damage = CheckDamage(path, replacement); !damage.empty())
    return "a damaged file (" + damage + ")";
  return "";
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
  kept.written = true;
  WriteKept(path, kept, text);
}

bool IniStore::Write(const std::string& path) {
  Kept* kept = Document(path);
  if (!kept) {
    m_log("Can't write ini file " + path + " (nothing read from it)");
    return false;
  }
  kept->written = true;
  return WriteKept(path, *kept, kept->document.Text());
}

bool IniStore::Replace(const std::string& path, const std::string& text, std::string* why) {
  Kept& kept = m_files[path];
  kept.document = IniDocument(text);
  kept.fromDisk = false;
  kept.refused = false;
  kept.unread.clear();
  kept.written = true;
  return WriteKept(path, kept, text, why);
}

void IniStore::SetCheck(const std::string& path, HGE::IniCheck check) {
  if (check)
    m_checks[path] = std::move(check);
  else
    m_checks.erase(path);
}

std::string IniStore::CheckDamage(const std::string& path, const IniDocument& document) const {
  const auto check = m_checks.find(path);
  if (check == m_checks.end()) return "";
  return check->second([&](const char* section, const char* key, std::string* value) {
    return document.Find(section, key, value);
  });
}

std::string IniStore::Damage(const std::string& path) {
  // Nothing a read takes: what stands there is no file of settings.
  struct stat info;
  if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
    return std::string("can't be read: ") +
           (S_ISDIR(info.st_mode) ? std::strerror(EISDIR) : "not a regular file");
  const Kept* kept = Document(path);
  if (!kept) return "";
  if (kept->unread.compare(0, 12, "larger than ") == 0) return kept->unread;
  if (!kept->unread.empty()) return "can't be read: " + kept->unread;
  return CheckDamage(path, kept->document);
}

bool IniStore::HeldAsPlayers(const std::string& path, const Kept& kept) const {
  return kept.written || m_checks.count(path) != 0;
}

void IniStore::WriteBackReplaced() {
  for (auto& [path, kept] : m_files) {
    // Only read (the game's own files): what became of it is not the
    // game's to undo. Never the disk's (a pack's, or a file no write
    // reached), or damaged itself: nothing to give back.
    if (!HeldAsPlayers(path, kept) || !kept.fromDisk ||
        !CheckDamage(path, kept.document).empty())
      continue;
    struct stat info;
    std::string refusal;
    if (stat(path.c_str(), &info) != 0) {
      m_log("Ini file " + path + " is gone: the settings in force are written back at the close");
    } else if (S_ISDIR(info.st_mode)) {
      refusal = "a folder";
    } else if (!S_ISREG(info.st_mode)) {
      refusal = "a file that is not read (not a regular file)";
    } else {
      const Identity identity = IdentityOf(info);
      if (identity == kept.identity) continue;
      // Refused and logged already: only written back.
      if (!(kept.refused && identity == kept.refusedIdentity)) {
        std::string text;
        std::string why;
        const bool readable = ReadSettingsFile(path, &text, &why);
        refusal = Refusal(path, kept, readable ? "" : why, text, IniDocument(text));
        // The player's own edit: a read would take it.
        if (refusal.empty()) continue;
      }
    }
    if (!refusal.empty())
      m_log("Ini file " + path + " replaced by " + refusal +
            ": the settings in force are written back at the close");
    WriteKept(path, kept, kept.document.Text());
  }
}

void IniStore::MoveFolderAside(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return;
  std::string reason;
  const std::string aside = MoveFileAside(path, ".damaged", kFoldersKept, &reason);
  if (aside.empty())
    m_log("Ini file " + path + " is a folder that can't be kept aside: " + reason);
  else
    m_log("Ini file " + path + " is a folder: kept as " + aside);
}

bool IniStore::WriteKept(const std::string& path, Kept& kept, const std::string& text,
                         std::string* why) {
  // A file can take the place of anything but a folder.
  MoveFolderAside(path);
  std::string reason;
  // A file the player keeps elsewhere through a link stays the one written.
  if (!ReplaceFileContents(LinkedFile(path), text.data(), text.size(), &reason)) {
    m_log("Can't write ini file " + path + " (" + reason + ")");
    if (why) *why = reason;
    return false;
  }
  // The file written is the one kept: the next read needs no new reading.
  struct stat info;
  if (Stat(path, &info)) {
    kept.fromDisk = true;
    kept.identity = IdentityOf(info);
    kept.refused = false;
    kept.unread.clear();
  }
  return true;
}

}  // namespace engine
