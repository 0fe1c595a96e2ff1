// Runs the real program headless on a private copy of the demo game: the
// executable is linked into a scratch game folder beside a copy of
// demo/assets, and XDG_DATA_HOME points at a scratch home. A run starts as a
// returning user who has seen the intro, so the main menu follows the splash,
// unless the test asks for a new user (or prepares the user folder itself).
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class GameRun {
 public:
  enum class User { kReturning, kNew };
  // The save a returning user starts with: the intro seen, nothing else.
  static const char* const kReturningSave;

  explicit GameRun(User user = User::kReturning);
  ~GameRun();

  const std::string& GameFolder() const { return m_game; }
  const std::string& Home() const { return m_home; }
  // The demo's user data folder under the scratch home.
  std::string UserFolder() const;
  std::string InitialConfig() const { return m_game + "assets/system/all_user_initial_data/config.ini"; }
  std::string FirstScript() const { return m_game + "assets/data/scripts/system/g_user_data.lua"; }

  // Starts the program with the engine test options (fixed frame time
  // 0.1 s) and the extra environment.
  pid_t Start(int frames, const std::map<std::string, std::string>& env = {});
  // Waits for the process; its exit status, or 128 + signal.
  int Wait(pid_t pid);
  // The same for at most `seconds`; -2 (and the process killed) when it runs on.
  int WaitAtMost(pid_t pid, double seconds);
  // Start, with the user folder read-only for the program alone; -1 and why
  // when this system allows that to no test (SpawnWithReadOnlyFolder).
  pid_t StartWithReadOnlyUserFolder(int frames, const std::map<std::string, std::string>& env,
                                    std::string* why);
  // Start, as an ordinary user, to whom file modes apply: this process's
  // user when it is not root; as root, a user of its own (uid and gid
  // 65534), to whom the test hands the scratch home first
  // (GiveToOrdinaryUser(Home())); the game's folder stays readable by all.
  // -1 and why when this system allows neither.
  pid_t StartAsOrdinaryUser(int frames, const std::map<std::string, std::string>& env,
                            std::string* why);
  // Hands the file or folder (and all below it) to that user (as root).
  static void GiveToOrdinaryUser(const std::string& path);
  // Start and Wait.
  int Run(int frames, const std::map<std::string, std::string>& env = {});
  // What the last run wrote to stderr.
  std::string Stderr() const;
  // Polls (up to about 60 s) until the file exists.
  bool WaitForFile(const std::string& path) const;
  // Polls (up to about five minutes: a sanitizer build on a busy machine is
  // slow to get there) until the running copy holds at its chosen frame, its
  // user folder's "holding" file written; false, and the copy ended, when it
  // never does.
  bool WaitForHold(pid_t pid);
  // Ends a copy held in a frame (kHoldOnF9) with the signal (SIGTERM: the
  // window's close request; SIGKILL), lets it go on from its hold and waits
  // for it (at most 300 s, as WaitAtMost); the hold's files go.
  int EndHeld(pid_t pid, int signal);
  // Polls the same way until the file holds the text.
  bool WaitForText(const std::string& path, const std::string& text) const;
  // Waits until the running copy's engine is up (it then takes quit requests).
  bool WaitForEngine() const { return WaitForText(UserFolder() + "game.log", "Config version: "); }

 private:
  // The program's environment for Start.
  std::map<std::string, std::string> Environment(
      int frames, const std::map<std::string, std::string>& env) const;

  std::string m_root;
  std::string m_game;
  std::string m_home;
  std::string m_stderr;
};

// Resident memory of a running process in KiB; 0 when unknown.
long ResidentKiB(pid_t pid);

std::string ReadFile(const std::string& path);
// How often `part` occurs in `text` (overlapping ones too).
std::size_t Count(const std::string& text, const std::string& part);
void WriteFile(const std::string& path, const std::string& text);
void AppendFile(const std::string& path, const std::string& text);
bool Exists(const std::string& path);
// A config without its line naming the screen after the splash, which the
// demo's first script sets as the save data asks (the intro, the main menu,
// or the news of a save kept aside).
std::string WithoutScreenAfterSplash(const std::string& config);

// A PNG snapshot as 0xAARRGGBB pixels.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};
Picture LoadPicture(const std::string& path);
// True when each channel is within tolerance of the expected 0xRRGGBB.
bool NearColor(std::uint32_t pixel, std::uint32_t rgb, int tolerance = 12);
// "x,y rrggbb" of a pixel, for failure messages.
std::string Pixel(const Picture& picture, int x, int y);
// How many pixels of the box [x1, x2) x [y1, y2) are near the colour.
int CountNear(const Picture& picture, int x1, int y1, int x2, int y2, std::uint32_t rgb,
              int tolerance = 12);
// How many pixels of the box [x1, x2) x [y1, y2) differ between two pictures
// that both cover it.
int CountDiffering(const Picture& a, const Picture& b, int x1, int y1, int x2, int y2);
