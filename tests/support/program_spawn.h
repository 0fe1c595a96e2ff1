// Starting a program as the whole-game tests and the benchmarks do: this
// process's environment with some variables changed, standard output and
// error sent to files. Header only: the benchmarks build without the tests.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/types.h>

#include <map>
#include <string>
#include <vector>

extern char** environ;

// A change to this value takes the variable out of the environment (no
// variable's value can hold a zero byte).
inline const std::string kUnsetVariable(1, '\0');

// This process's environment with the changes, as "NAME=value" entries.
inline std::vector<std::string> ChangedEnvironment(
    const std::map<std::string, std::string>& changes) {
  std::map<std::string, std::string> vars;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    const std::size_t eq = entry.find('=');
    if (eq != std::string::npos) vars[entry.substr(0, eq)] = entry.substr(eq + 1);
  }
  for (const auto& [key, value] : changes) {
    if (value == kUnsetVariable)
      vars.erase(key);
    else
      vars[key] = value;
  }
  std::vector<std::string> entries;
  for (const auto& [key, value] : vars) entries.push_back(key + "=" + value);
  return entries;
}

// The process id, or -1 when it could not start.
inline pid_t SpawnProgram(const std::string& program,
                          const std::map<std::string, std::string>& changes,
                          const std::string& outputFile, const std::string& errorFile) {
  std::vector<std::string> entries = ChangedEnvironment(changes);
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  pid_t pid = -1;
  if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}
