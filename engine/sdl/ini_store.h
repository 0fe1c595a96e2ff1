// The engine's ini files, each read once and kept parsed: a read looks at
// the kept lines, a write changes them and writes the whole file through to
// the disk. Only a file that another program replaced on the disk is read
// again; a file that went (its folder deleted during play) keeps what was
// kept, and the next write puts it back whole. A file larger than
// kMaxIniFileBytes is no settings file: it is not read, and no set makes one.
// A replacement that gives no settings (one that cannot be read, is too
// large, is empty, as a cut or failed write leaves it, or has none of the
// kept keys, or that the file's check calls damaged) is logged once and
// changes nothing: what is kept stays in force, and the next write puts it
// back whole. At the engine's shutdown each file whose settings are the
// player's (one with a check, which the game sets on the player's own
// config, or one the game set, wrote or replaced during the run) is looked
// at as a read would look at it, read or not since it changed: what a read
// would refuse, and a file gone or not regular (a folder in its place is
// moved aside as "<name>.damaged"), gets the settings in force back. A file
// the game only read (the initial config in the game's folder) is never
// written at the shutdown, whatever became of it. A kept document that its
// check calls damaged protects nothing: any replacement is read.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <functional>
#include <map>
#include <string>

#include <hge.h>

#include "sdl/ini_text.h"

namespace engine {

class IniStore {
 public:
  // A file that is not on the disk may lie in a pack.
  using PackReader = std::function<bool(const std::string& path, std::string* text)>;
  using Log = std::function<void(const std::string& line)>;

  IniStore(PackReader readPack, Log log);

  // True and the value when the file at path has the key.
  bool Find(const std::string& path, const std::string& section, const std::string& key,
            std::string* value);
  // Sets the key and writes the file. A refused name or value (also one that
  // would make the file too large to be read), or a failed write, is logged;
  // a refused set changes nothing, but the kept value is the new one even
  // when the disk took no write, so the game goes on with what it set.
  void Set(const std::string& path, const std::string& section, const std::string& key,
           const std::string& value);
  // Writes the kept file whole again; false (logged) when it failed or
  // nothing is kept for path.
  bool Write(const std::string& path);
  // Keeps text as the file at path (the settings in force from now on) and
  // writes it; false (logged, and why in *why) when the disk took no write.
  bool Replace(const std::string& path, const std::string& text, std::string* why = nullptr);
  // The check of the file at path (an empty one: none): why a document
  // gives no settings ("" when it does), from the keys it finds. A file
  // with a check holds the player's settings: the shutdown gives them back.
  void SetCheck(const std::string& path, HGE::IniCheck check);
  // Why the file at path gives no settings: "can't be read: <reason>",
  // "larger than N bytes", or what its check calls damaged; "" when it gives
  // them or is not there. Read as Find reads it (once, kept).
  std::string Damage(const std::string& path);
  // At the shutdown: writes back each kept file of the player's settings
  // whose place holds what a read would refuse, or no regular file.
  void WriteBackReplaced();

 private:
  // Which file on the disk a document was read from. The change time tells
  // a file whose mode changed (one made unreadable) from the one read.
  struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;
    long long changedNs = 0;
    bool operator==(const Identity& other) const {
      return device == other.device && inode == other.inode && size == other.size &&
             modifiedNs == other.modifiedNs && changedNs == other.changedNs;
    }
  };
  static Identity IdentityOf(const struct stat& info);
  struct Kept {
    IniDocument document;
    bool fromDisk = false;
    Identity identity;
    // The replacement last refused, so that it is logged once.
    bool refused = false;
    Identity refusedIdentity;
    // Why the file could not be read when it was taken ("" when it was).
    std::string unread;
    // The game set, wrote or replaced it during the run: its settings are
    // the game's to give back.
    bool written = false;
  };

  // The document of the file at path, null when neither the disk nor a pack
  // has it and nothing is kept.
  Kept* Document(const std::string& path);
  // Writes text, the kept document's, as the file.
  bool WriteKept(const std::string& path, Kept& kept, const std::string& text,
                 std::string* why = nullptr);
  // Why the file at path's check calls the document damaged; "" when it does not.
  std::string CheckDamage(const std::string& path, const IniDocument& document) const;
  // Why the file read at path gives no settings in place of the kept ones
  // ("" when it is taken): unread says why it could not be read.
  std::string Refusal(const std::string& path, const Kept& kept, const std::string& unread,
                      const std::string& text, const IniDocument& replacement) const;
  // Whether the shutdown gives the file's settings back: the player's own
  // file (it has a check) or one the game wrote during the run.
  bool HeldAsPlayers(const std::string& path, const Kept& kept) const;
  // Keeps a folder in the file's place aside, so that the file can be written.
  void MoveFolderAside(const std::string& path);

  PackReader m_readPack;
  Log m_log;
  std::map<std::string, Kept> m_files;
  std::map<std::string, HGE::IniCheck> m_checks;
};

}  // namespace engine
