// Starting a program with one folder read-only for it alone, as a user folder
// on a read-only file system is, which refuses writes even to root (a mode
// without write bits does not).
#pragma once

#include <sys/types.h>

#include <map>
#include <string>

// As SpawnProgram, in a mount namespace of its own (in a user namespace of
// its own too where this process may not make one otherwise) in which
// `folder` is mounted read-only over itself. -1 and why (the step and the
// system's reason) when this system allows neither.
pid_t SpawnWithReadOnlyFolder(const std::string& program,
                              const std::map<std::string, std::string>& changes,
                              const std::string& outputFile, const std::string& errorFile,
                              const std::string& folder, std::string* why);
