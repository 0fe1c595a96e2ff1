/*
 * Sets up and drives each whole-game test's scratch copy of the program. The constructor builds a
 * root folder named for the test and this process, holding a game folder (the built program,
 * hard-linked or copied, beside a copy of the demo assets) and a home; the destructor removes it
 * again. Each start spawns the program with one fixed test environment, with stderr going to a
 * file in that root. The wait helpers turn a wait status into an exit code or 128 + signal, and
 * the polling helpers give up after a fixed number of sleeps. Free functions read and write files
 * and load snapshots as pixel arrays for comparison.
 */
#include "game_run.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "executable_path.h"
#include "read_only_spawn.h"
#include "support/file_text.h"
#include "support/program_spawn.h"

namespace fs = std::filesystem;

namespace {

std::string Program() { return ExecutableDirectory() + "../src/harrowmere"; }

}  // namespace

// Written by hand, not as the demo writes it, so a test can tell whether the
// game saved over it.
const char* const GameRun::kReturningSave = "g_user_data = { intro_seen = true }\n";

GameRun::GameRun(User user) {
  const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
  // Suite and test name with every non-alphanumeric turned into '_', e.g.
  // "GameFrameStats_OneLineAFrameWithItsNumberAndTimes"; the pid added below keeps parallel test
  // processes apart.
  std::string name = std::string(info->test_suite_name()) + "_" + info->name();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  m_root = testing::TempDir() + "harrowmere_game_" + name + "_" + std::to_string(getpid()) + "/";
  // Clears whatever an earlier run with the same name and pid left, so each test starts from fresh
  // assets and an empty home.
  fs::remove_all(m_root);
  m_game = m_root + "game/";
  m_home = m_root + "home";
  fs::create_directories(m_game);
  fs::create_directories(m_home);
  std::error_code ec;
  // A hard link saves copying the program; when linking fails (for example, across file systems)
  // it is copied instead.
  fs::create_hard_link(Program(), m_game + "harrowmere", ec);
  if (ec) fs::copy_file(Program(), m_game + "harrowmere");
  fs::copy(std::string(HARROWMERE_SOURCE_DIR) + "/demo/assets", m_game + "assets",
           fs::copy_options::recursive);
  m_stderr = m_root + "stderr.txt";
  // Written before any run, so the game's first load finds the returning user's save.
  if (user == User::kReturning) WriteFile(UserFolder() + "save.tbl", kReturningSave);
}

GameRun::~GameRun() {
  // The error_code overload keeps the destructor from throwing when removal fails.
  std::error_code ec;
  fs::remove_all(m_root, ec);
}

std::string GameRun::UserFolder() const { return m_home + "/Vorrin/Harrowmere Demo/"; }

std::map<std::string, std::string> GameRun::Environment(
    int frames, const std::map<std::string, std::string>& env) const {
  std::map<std::string, std::string> vars;
  vars["XDG_DATA_HOME"] = m_home;
  vars["SDL_VIDEODRIVER"] = "offscreen";
  vars["SDL_AUDIODRIVER"] = "dummy";
  vars["ALSOFT_DRIVERS"] = "null";
  vars["HARROWMERE_NO_ERROR_BOX"] = "1";  // an empty value lets the box show
  vars["HARROWMERE_VSYNC"] = "0";
  vars["HARROWMERE_FRAMES"] = std::to_string(frames);
  vars["HARROWMERE_FRAME_TIME"] = "0.1";
  // A fatal error leaves the half-built game behind on purpose; a run that
  // ends normally must free what it made (checked in sanitizer builds).
  vars["ASAN_OPTIONS"] = "detect_leaks=1";
  // The caller's variables are applied last, so they replace any default above with the same name.
  for (const auto& [key, value] : env) vars[key] = value;
  return vars;
}

pid_t GameRun::Start(int frames, const std::map<std::string, std::string>& env) {
  // Started from the root, not the game folder: the program finds its own.
  return SpawnProgram(m_game + "harrowmere", Environment(frames, env), "/dev/null", m_stderr);
}

pid_t GameRun::StartWithReadOnlyUserFolder(int frames,
                                           const std::map<std::string, std::string>& env,
                                           std::string* why) {
  return SpawnWithReadOnlyFolder(m_game + "harrowmere", Environment(frames, env), "/dev/null",
                                 m_stderr, UserFolder(), why);
}

namespace {

// The user an ordinary run becomes when the tests run as root.
const uid_t kOrdinaryId = 65534;

// In a child: drops root for the ordinary user; the errno of the step that
// failed, else 0.
int BecomeOrdinaryUser() {
  // Groups and gid go before the uid: once the uid is no longer root, the later calls would be
  // refused.
  if (setgroups(0, nullptr) != 0) return errno;
  if (setresgid(kOrdinaryId, kOrdinaryId, kOrdinaryId) != 0) return errno;
  if (setresuid(kOrdinaryId, kOrdinaryId, kOrdinaryId) != 0) return errno;
  return 0;
}

}  // namespace

void GameRun::GiveToOrdinaryUser(const std::string& path) {
  if (geteuid() != 0) return;
  std::error_code ec;
  // lchown changes a link itself, not its target; the walk stops at the first file that can't be
  // changed, and a plain file ends after itself.
  if (lchown(path.c_str(), kOrdinaryId, kOrdinaryId) != 0 || !fs::is_directory(path, ec)) return;
  for (const auto& entry : fs::recursive_directory_iterator(path, ec))
    if (lchown(entry.path().c_str(), kOrdinaryId, kOrdinaryId) != 0) return;
}

pid_t GameRun::StartAsOrdinaryUser(int frames, const std::map<std::string, std::string>& env,
                                   std::string* why) {
  if (geteuid() != 0) return Start(frames, env);
  // Whether this system lets root become another user at all (a container
  // may not): asked of a child first, so that a refusal is no failed run.
  const pid_t probe = fork();
  // The probe's exit code is the errno of the step that failed, or 0.
  if (probe == 0) _exit(BecomeOrdinaryUser());
  int status = 0;
  if (probe < 0 || waitpid(probe, &status, 0) != probe || !WIFEXITED(status) ||
      WEXITSTATUS(status) != 0) {
    *why = std::string("can't become uid ") + std::to_string(kOrdinaryId) + ": " +
           std::strerror(WIFEXITED(status) ? WEXITSTATUS(status) : EPERM);
    return -1;
  }
  // The environment and arguments are built before the fork, so the child only redirects, changes
  // its ids and calls execve.
  std::vector<std::string> entries = ChangedEnvironment(Environment(frames, env));
  std::vector<char*> envp;
  for (std::string& entry : entries) envp.push_back(entry.data());
  envp.push_back(nullptr);
  const std::string program = m_game + "harrowmere";
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  // O_CLOEXEC closes these originals at exec; the dup2 copies on 1 and 2 don't carry the flag and
  // survive into the program.
  const int out = open("/dev/null", O_WRONLY | O_CLOEXEC);
  const int err = open(m_stderr.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(out, 1);
    dup2(err, 2);
    // 125 for a failed id change and 127 for a failed exec, which Wait reports as ordinary exit
    // codes.
    if (BecomeOrdinaryUser() != 0) _exit(125);
    execve(program.c_str(), argv, envp.data());
    _exit(127);
  }
  // The parent closes its copies whether or not the fork succeeded.
  close(out);
  close(err);
  if (pid < 0) *why = std::string("fork: ") + std::strerror(errno);
  return pid;
}

int GameRun::Wait(pid_t pid) {
  int status = 0;
  if (pid <= 0 || waitpid(pid, &status, 0) != pid) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // A run killed by SIGKILL (9), for example, gives 137.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

// Polls every 5 ms without blocking; past the deadline it kills and reaps the process, so no
// zombie is left, and -2 stays distinct from the -1 of a failed wait.
int GameRun::WaitAtMost(pid_t pid, double seconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 0;
  while (pid > 0) {
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) {
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
      return -1;
    }
    if (done < 0) return -1;
    if (std::chrono::steady_clock::now() >= end) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      return -2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return -1;
}

int GameRun::Run(int frames, const std::map<std::string, std::string>& env) {
  return Wait(Start(frames, env));
}

std::string GameRun::Stderr() const { return ReadFile(m_stderr); }

bool GameRun::WaitForFile(const std::string& path) const {
  // 6000 tries 10 ms apart, about 60 s.
  for (int i = 0; i < 6000; ++i) {
    if (Exists(path)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

bool GameRun::WaitForHold(pid_t pid) {
  const std::string holding = UserFolder() + "holding";
  // 30000 tries of 10 ms, about 300 s; a child that exits first is reaped here and gives false at
  // once.
  for (int i = 0; i < 30000; ++i) {
    if (Exists(holding)) return true;
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  kill(pid, SIGKILL);
  Wait(pid);
  return false;
}

int GameRun::EndHeld(pid_t pid, int signal) {
  // The signal is sent before "go" is written, so it is already pending when the script leaves its
  // hold.
  kill(pid, signal);
  WriteFile(UserFolder() + "go", "");
  const int status = WaitAtMost(pid, 300.0);
  // The hold's files go, so a later hold in the same user folder starts clean.
  std::remove((UserFolder() + "go").c_str());
  std::remove((UserFolder() + "holding").c_str());
  return status;
}

bool GameRun::WaitForText(const std::string& path, const std::string& text) const {
  for (int i = 0; i < 6000; ++i) {
    if (ReadFile(path).find(text) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

long ResidentKiB(pid_t pid) {
  std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return 0;
}

std::string ReadFile(const std::string& path) { return ReadWholeFile(path); }

void WriteFile(const std::string& path, const std::string& text) {
  // Parent folders are made first; the temporary stream flushes and closes at the end of the
  // statement.
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

void AppendFile(const std::string& path, const std::string& text) {
  // Makes no folders, so an append into a missing folder writes nothing.
  std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  // The search goes on from one past each match, so overlaps count: "aa" occurs twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    ++count;
  return count;
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec);
}

std::string WithoutScreenAfterSplash(const std::string& config) {
  std::string text = config;
  // Both line-break forms, so CRLF configs match too; each pattern starts with a break, so a key
  // on the file's first line is never matched.
  for (const char* line : {"\nfirst_screen_id_after_splash_screen",
                           "\rfirst_screen_id_after_splash_screen"}) {
    const std::size_t key = text.find(line);
    // Erases from the break before the key up to, not including, the next break:
    // "a\nfirst_screen_id_after_splash_screen = x\nb" becomes "a\nb"; with no later break it
    // erases to the end.
    if (key != std::string::npos) text.erase(key, text.find_first_of("\r\n", key + 1) - key);
  }
  return text;
}

Picture LoadPicture(const std::string& path) {
  Picture picture;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) return picture;
  // Converted so each pixel reads as one 0xAARRGGBB word in native order; rows are copied one at a
  // time because the pitch may be wider than width * 4.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return picture;
  picture.width = argb->w;
  picture.height = argb->h;
  picture.pixels.resize(static_cast<std::size_t>(argb->w) * argb->h);
  for (int y = 0; y < argb->h; ++y)
    std::memcpy(&picture.pixels[static_cast<std::size_t>(y) * argb->w],
                static_cast<const char*>(argb->pixels) + y * argb->pitch, argb->w * 4);
  SDL_FreeSurface(argb);
  return picture;
}

bool NearColor(std::uint32_t pixel, std::uint32_t rgb, int tolerance) {
  // Alpha is not compared, only red, green and blue.
  for (int shift : {16, 8, 0}) {
    const int a = static_cast<int>((pixel >> shift) & 0xFF);
    const int b = static_cast<int>((rgb >> shift) & 0xFF);
    if (std::abs(a - b) > tolerance) return false;
  }
  return true;
}

std::string Pixel(const Picture& picture, int x, int y) {
  std::ostringstream text;
  // At does no bounds check, so x and y must lie inside the picture.
  text << x << "," << y << " " << std::hex << picture.At(x, y);
  return text.str();
}

int CountNear(const Picture& picture, int x1, int y1, int x2, int y2, std::uint32_t rgb,
              int tolerance) {
  int count = 0;
  // Half-open box: nothing is counted when x2 <= x1 or y2 <= y1.
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) count += NearColor(picture.At(x, y), rgb, tolerance);
  return count;
}

int CountDiffering(const Picture& a, const Picture& b, int x1, int y1, int x2, int y2) {
  int count = 0;
  for (int y = y1; y < y2; ++y)
    for (int x = x1; x < x2; ++x) count += a.At(x, y) != b.At(x, y);
  return count;
}
