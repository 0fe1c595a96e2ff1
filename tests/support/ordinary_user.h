// Work done as a user to whom file modes apply, for tests of files that user
// may not read: in this process when it is not root; as root, in a child that
// becomes uid and gid 65534 (the scratch files must be reachable for it).
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>

// True and what the work gave in *result; false and why where this system
// lets root become no other user (a container may not).
inline bool DoAsOrdinaryUser(const std::function<std::string()>& work, std::string* result,
                             std::string* why) {
  if (geteuid() != 0) {
    *result = work();
    return true;
  }
  int fds[2];
  if (pipe(fds) != 0) {
    *why = std::strerror(errno);
    return false;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    const uid_t id = 65534;
    if (setgroups(0, nullptr) != 0 || setresgid(id, id, id) != 0 || setresuid(id, id, id) != 0)
      _exit(errno);
    const std::string text = work();
    const bool written = write(fds[1], text.data(), text.size()) ==
                         static_cast<ssize_t>(text.size());
    _exit(written ? 0 : 126);
  }
  close(fds[1]);
  result->clear();
  char buffer[4096];
  for (ssize_t got; (got = read(fds[0], buffer, sizeof buffer)) > 0;)
    result->append(buffer, static_cast<std::size_t>(got));
  close(fds[0]);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    *why = std::string("can't become uid 65534: ") +
           std::strerror(WIFEXITED(status) ? WEXITSTATUS(status) : EPERM);
    return false;
  }
  return true;
}
