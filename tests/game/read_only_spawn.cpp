/*
 * Starts a program in a child whose own mount namespace has `folder` bind-mounted read-only over
 * itself. If a plain mount namespace can't be made, a user namespace is used instead. The parent
 * builds every string and array before the fork. The child redirects its output, enters the
 * namespaces, mounts and execs. A close-on-exec pipe carries a step index and errno back: when
 * exec works, the pipe is closed with nothing written, and the parent's read returns end-of-file.
 */
#include "read_only_spawn.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "support/program_spawn.h"

namespace {

// What the child tells the parent through the pipe when a step fails; an
// exec that works closes the pipe with nothing written.
struct SpawnStepFailure {
  int step;
  int error;
};

// The parent indexes this with `failure.step`, so its order must match the `SpawnStep` enum.
const char* const kSpawnSteps[] = {
    "unshare",
    "write /proc/self/setgroups",
    "write /proc/self/uid_map",
    "write /proc/self/gid_map",
    "make the mounts private",
    "bind the folder",
    "remount the folder read-only",
    "open the output files",
    "exec",
};
enum SpawnStep {
  kUnshare,
  kSetGroups,
  kUidMap,
  kGidMap,
  kPrivate,
  kBind,
  kReadOnly,
  kOutput,
  kExec
};

// Only calls that are safe between fork and exec in a process with threads.
[[noreturn]] void FailSpawnStep(int pipe, SpawnStep step) {
  const SpawnStepFailure failure{step, errno};
  (void)!write(pipe, &failure, sizeof failure);
  // `_exit` skips the exit handlers and stdio buffers the child inherited from the parent; the
  // parent reaps this status 127 in `waitpid`.
  _exit(127);
}

bool WriteProcFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  // A short write counts as failure. errno is saved across `close` so that `FailSpawnStep` reports
  // the write's own error.
  const int error = errno;
  close(fd);
  errno = error;
  return written;
}

// The flags of a mount that a remount in a user namespace must keep.
unsigned long LockedMountFlags(const std::string& folder) {
  struct statvfs info;
  // On failure no flags are kept, and a remount inside a user namespace may then be refused.
  if (statvfs(folder.c_str(), &info) != 0) return 0;
  unsigned long flags = 0;
  if (info.f_flag & ST_NOSUID) flags |= MS_NOSUID;
  if (info.f_flag & ST_NODEV) flags |= MS_NODEV;
  if (info.f_flag & ST_NOEXEC) flags |= MS_NOEXEC;
  if (info.f_flag & ST_NOATIME) flags |= MS_NOATIME;
  if (info.f_flag & ST_NODIRATIME) flags |= MS_NODIRATIME;
  if (info.f_flag & ST_RELATIME) flags |= MS_RELATIME;
  return flags;
}

}  // namespace

pid_t SpawnWithReadOnlyFolder(const std::string& program,
                              const std::map<std::string, std::string>& changes,
                              const std::string& outputFile, const std::string& errorFile,
                              const std::string& folder, std::string* why) {
  // Everything the child needs is made before the fork: it may not allocate.
  std::vector<std::string> entries = ChangedEnvironment(changes);
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  // Maps the caller's id to itself for one id; uid 1000 gives "1000 1000 1\n".
  const std::string uidMap = std::to_string(getuid()) + " " + std::to_string(getuid()) + " 1\n";
  const std::string gidMap = std::to_string(getgid()) + " " + std::to_string(getgid()) + " 1\n";
  const unsigned long locked = LockedMountFlags(folder);

  int report[2];
  // Close-on-exec lets a successful `execve` close the child's write end without a write.
  if (pipe2(report, O_CLOEXEC) != 0) {
    *why = std::string("pipe: ") + std::strerror(errno);
    return -1;
  }
  const pid_t pid = fork();
  if (pid < 0) {
    *why = std::string("fork: ") + std::strerror(errno);
    close(report[0]);
    close(report[1]);
    return -1;
  }
  if (pid == 0) {
    close(report[0]);
    const int out = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0)
      FailSpawnStep(report[1], kOutput);
    close(out);
    close(err);
    // A mount namespace alone needs privilege. Otherwise a user namespace grants it, and the
    // kernel requires setgroups to be denied before gid_map is written.
    if (unshare(CLONE_NEWNS) != 0) {
      if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) FailSpawnStep(report[1], kUnshare);
      // The same ids inside: files the program makes elsewhere are the test's.
      if (!WriteProcFile("/proc/self/setgroups", "deny")) FailSpawnStep(report[1], kSetGroups);
      if (!WriteProcFile("/proc/self/uid_map", uidMap)) FailSpawnStep(report[1], kUidMap);
      if (!WriteProcFile("/proc/self/gid_map", gidMap)) FailSpawnStep(report[1], kGidMap);
    }
    // Else the read-only mount would reach the test's namespace too.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      FailSpawnStep(report[1], kPrivate);
    if (mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0)
      FailSpawnStep(report[1], kBind);
    // `MS_REMOUNT | MS_BIND` changes only this bind mount's flags. Flags locked from the outer
    // namespace are passed again.
    if (mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY | locked,
              nullptr) != 0)
      FailSpawnStep(report[1], kReadOnly);
    execve(program.c_str(), argv, envp.data());
    FailSpawnStep(report[1], kExec);
  }
  // The parent's copy of the write end must close, or the read would never see end-of-file after
  // exec.
  close(report[1]);
  SpawnStepFailure failure{};
  ssize_t got;
  do {
    got = read(report[0], &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  close(report[0]);
  // Anything but a whole record means exec ran. The child stays unreaped for the caller.
  if (got != static_cast<ssize_t>(sizeof failure)) return pid;
  int status = 0;
  waitpid(pid, &status, 0);
  *why = std::string(kSpawnSteps[failure.step]) + ": " + std::strerror(failure.error);
  return -1;
}
