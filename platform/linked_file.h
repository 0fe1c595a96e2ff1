// The file a path opens when it is a symbolic link: the links followed as
// the system follows them, so that a program that writes a new file in its
// place (file_replace.h) writes the very file a read of the path opened, and
// the link stays. The player's saves and settings may be links to a synced
// folder or another disk.
#pragma once

#include <string>

// Each link's target is taken from the folder the link really lies in (the
// folders on its way, links among them, resolved as the system resolves
// them, `..` included), up to the system's count of links in a row. A path
// that is no link is given back as it is; a link that leads where no file
// is gives the path of that file in its real folder (or the path the last
// link names, when its folder is not there either).
std::string LinkedFile(const std::string& path);
