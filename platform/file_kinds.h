// How large each kind of file the program reads may be: generous for real
// content, so that only a file that cannot be what its name says (a 1.5 GB
// "texture") is refused before it takes the memory. The one place the
// bounds are named.
#pragma once

#include <cstddef>
#include <string>

enum class FileKind {
  kScript,          // Lua scripts and tables
  kResourceScript,  // the engine's resource scripts (.res)
  kFont,            // font descriptions (.fnt)
  kSettings,        // ini files: the config, sound lists, ambient sets
  kPicture,         // textures
  kSound,           // effects, music and streams read whole
  kVideo,           // Ogg/Theora read whole (from a pack; on the disk it is streamed)
  kStreamedVideo,   // Ogg/Theora streamed from the disk, a page at a time
  kParticles,       // particle files
  kLog,             // the game's own log, read back by the console
  kData,            // anything else read whole
};

std::size_t MaxFileBytes(FileKind kind);

// The kind a file's name says, by its extension (letter case ignored); an
// unknown one is kData. ".ogg" is a sound: a video opens as one itself.
FileKind FileKindOfName(const std::string& name);
