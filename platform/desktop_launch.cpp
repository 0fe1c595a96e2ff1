/*
 * Starts desktop programs with posix_spawnp from argument lists, and builds the zenity or kdialog
 * command lines for the open-file dialog. A process-wide SpawnRunner is the default;
 * SetProcessRunner puts another in its place, and every launcher goes through GetProcessRunner.
 * Start leaves the child to a detached reaper thread, or, when no thread starts, keeps its pid so
 * a later start can reap it without waiting. Run captures standard output through a pipe and waits
 * for the exit. ShowOpenFileDialog picks a tool, runs it and accepts only the first output line,
 * and only when it names an existing regular file.
 */
#include "desktop_launch.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

// The current environment, handed unchanged to every spawned program.
extern char** environ;

namespace {

// The pointers point into the strings of args, so args must outlive the result and stay unchanged;
// the final null ends the list as spawning requires.
std::vector<char*> Argv(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

class SpawnRunner : public IProcessRunner {
 public:
  explicit SpawnRunner(ThreadStarter start) : m_start(std::move(start)) {}

  // Walks the colon-separated PATH, or /usr/bin:/bin when it is unset; an empty entry means the
  // current directory. Example: "/a::/b" tries /a/zenity, ./zenity and /b/zenity. Looping while
  // start <= size lets a trailing colon give one last empty entry.
  bool IsInstalled(const std::string& program) override {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
      const std::size_t end = std::min(dirs.find(':', start), dirs.size());
      const std::string dir = dirs.substr(start, end - start);
      const std::string file = (dir.empty() ? "." : dir) + "/" + program;
      if (access(file.c_str(), X_OK) == 0) return true;
      start = end + 1;
    }
    return false;
  }

  bool Start(const std::vector<std::string>& args) override {
    if (args.empty()) return false;
    // Ended children that no thread waited for are collected before another one is started.
    ReapUnwaited();
    std::vector<char*> argv = Argv(args);
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    // Reaped in the background so the frame never waits for it. Without a
    // thread the program has started all the same: it is reaped at a later
    // start once it has ended.
    try {
      m_start([pid] {
        int status = 0;
        // An interrupted wait is retried, so the child is reaped and does not linger as a zombie.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
      }).detach();
    } catch (const std::system_error&) {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_unwaited.push_back(pid);
    }
    return true;
  }

  int Run(const std::vector<std::string>& args, std::string& output) override {
    output.clear();
    if (args.empty()) return -1;
    int fds[2];
    if (pipe(fds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard output becomes the pipe's write end; both original descriptors are then
    // closed in the child, so that only its standard output holds the write end.
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addclose(&actions, fds[1]);
    std::vector<char*> argv = Argv(args);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its write end at once; otherwise read would never see end of file.
    close(fds[1]);
    if (spawned != 0) {
      close(fds[0]);
      return -1;
    }
    char buffer[4096];
    // Reads until end of file; an interrupted read is retried, and any other error ends the output
    // early.
    for (;;) {
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n > 0) output.append(buffer, static_cast<std::size_t>(n));
      else if (n == 0 || errno != EINTR) break;
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
      if (errno != EINTR) return -1;
    }
    // A child ended by a signal counts as -1, the same as one that could not run.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  void ReapUnwaited() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_unwaited.erase(std::remove_if(m_unwaited.begin(), m_unwaited.end(),
                                    [](pid_t pid) {
                                      int status = 0;
                                      // With WNOHANG, waitpid returns 0 while the child still
                                      // runs, so the pid stays listed; an ended child (its pid
                                      // returned) or an error (-1) removes it.
                                      return waitpid(pid, &status, WNOHANG) != 0;
                                    }),
                     m_unwaited.end());
  }

  const ThreadStarter m_start;
  std::mutex m_mutex;
  std::vector<pid_t> m_unwaited;  // started programs no thread waits for
};

SpawnRunner g_spawnRunner{StartThread};
// While this is null, GetProcessRunner answers with g_spawnRunner.
IProcessRunner* g_runner = nullptr;

// "a|b|c|d" -> {{"a","b"},{"c","d"}}; a description without a pattern is dropped.
std::vector<std::pair<std::string, std::string>> FilterPairs(const std::string& filter) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= filter.size()) {
    const std::size_t end = std::min(filter.find('|', start), filter.size());
    parts.push_back(filter.substr(start, end - start));
    start = end + 1;
  }
  std::vector<std::pair<std::string, std::string>> pairs;
  // Every '|' splits, and empty fields are kept; an odd trailing field has no partner and is
  // dropped, and a pair with both fields empty is skipped. Example: "Saves|*.sav|" gives only
  // {"Saves", "*.sav"}.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty() && parts[i + 1].empty()) continue;
    pairs.emplace_back(parts[i], parts[i + 1]);
  }
  return pairs;
}

// "*.sav;*.bak" -> "*.sav *.bak"
std::string SpacedPatterns(std::string patterns) {
  for (char& c : patterns)
    if (c == ';') c = ' ';
  return patterns;
}

std::string FirstLine(const std::string& text) {
  // Without a line feed, find gives npos and the whole text is kept.
  return text.substr(0, text.find('\n'));
}

}  // namespace

void SetProcessRunner(IProcessRunner* runner) { g_runner = runner; }

std::unique_ptr<IProcessRunner> NewSpawnRunner(ThreadStarter start) {
  return std::make_unique<SpawnRunner>(std::move(start));
}

IProcessRunner& GetProcessRunner() { return g_runner ? *g_runner : g_spawnRunner; }

bool OpenWithDesktop(const std::string& path) {
  return GetProcessRunner().Start({"xdg-open", path});
}

std::vector<std::string> ZenityOpenFileArgs(const std::string& filter) {
  std::vector<std::string> args = {"zenity", "--file-selection"};
  // zenity selects the first filter given.
  for (const auto& [description, patterns] : FilterPairs(filter))
    args.push_back("--file-filter=" + description + " | " + SpacedPatterns(patterns));
  return args;
}

std::vector<std::string> KdialogOpenFileArgs(const std::string& filter) {
  std::string filters;
  for (const auto& [description, patterns] : FilterPairs(filter)) {
    if (!filters.empty()) filters += '\n';
    // Entries are joined by line feeds into a single argument, patterns before description.
    // Example: "Saves|*.sav;*.bak" gives "*.sav *.bak|Saves".
    filters += SpacedPatterns(patterns) + "|" + description;
  }
  std::vector<std::string> args = {"kdialog", "--getopenfilename", "."};
  // With no pairs the filter argument is left out instead of being passed empty.
  if (!filters.empty()) args.push_back(filters);
  return args;
}

std::string ShowOpenFileDialog(const std::string& filter) {
  IProcessRunner& runner = GetProcessRunner();
  std::vector<std::string> args;
  // zenity is preferred when both tools are installed.
  if (runner.IsInstalled("zenity"))
    args = ZenityOpenFileArgs(filter);
  else if (runner.IsInstalled("kdialog"))
    args = KdialogOpenFileArgs(filter);
  else
    return {};
  std::string output;
  if (runner.Run(args, output) != 0) return {};  // cancelled or failed
  const std::string path = FirstLine(output);
  // The dialog's answer is outside input: only an existing file is taken.
  struct stat info;
  if (path.empty() || stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
  return path;
}
