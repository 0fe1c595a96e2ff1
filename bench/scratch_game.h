// Games for the benchmarks that run the real program: the shipped demo, or an
// empty game of the same window, copied to a scratch folder with the program
// beside them (the program reads its data from its own folder), started
// headless as a returning user.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "support/file_text.h"
#include "support/program_spawn.h"

namespace bench_game {

namespace fs = std::filesystem;

inline void WriteText(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

inline void AppendText(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

class ScratchGame {
 public:
  enum class Kind { kDemo, kEmpty };

  ScratchGame(Kind kind, const std::string& name) {
    m_root = fs::temp_directory_path() /
             ("bench_" + name + "_" + std::to_string(getpid()));
    fs::remove_all(m_root);
    fs::create_directories(m_root / "game");
    std::error_code ec;
    fs::create_hard_link(HARROWMERE_PROGRAM, m_root / "game/harrowmere", ec);
    if (ec) fs::copy_file(HARROWMERE_PROGRAM, m_root / "game/harrowmere");
    const fs::path demo = fs::path(HARROWMERE_SOURCE_DIR) / "demo/assets";
    if (kind == Kind::kDemo) {
      fs::copy(demo, Assets(), fs::copy_options::recursive);
      m_title = "Harrowmere Demo";
    } else {
      WriteEmptyGame(demo);
      m_title = "Empty";
    }
    // A returning user: the demo goes from the splash to the menu.
    WriteText(m_root / "home/Vorrin" / m_title / "save.tbl", "g_user_data = { intro_seen = true }\n");
  }
  ~ScratchGame() {
    std::error_code ec;
    fs::remove_all(m_root, ec);
  }
  ScratchGame(const ScratchGame&) = delete;
  ScratchGame& operator=(const ScratchGame&) = delete;

  fs::path Assets() const { return m_root / "game/assets"; }
  fs::path Root() const { return m_root; }
  std::string Errors() const { return (m_root / "stderr.txt").string(); }

  // The program with the headless settings and `extra` on top; -1 when it
  // could not start.
  pid_t Start(const std::map<std::string, std::string>& extra) const {
    std::map<std::string, std::string> vars = {{"XDG_DATA_HOME", (m_root / "home").string()},
                                               {"SDL_VIDEODRIVER", "offscreen"},
                                               {"SDL_AUDIODRIVER", "dummy"},
                                               {"ALSOFT_DRIVERS", "null"},
                                               {"HARROWMERE_NO_ERROR_BOX", "1"}};
    for (const auto& [key, value] : extra) vars[key] = value;
    return SpawnProgram((m_root / "game/harrowmere").string(), vars, "/dev/null", Errors());
  }

  struct Run {
    bool ok = false;
    double wallSeconds = 0.0;
    double cpuSeconds = 0.0;  // the program's user and system time
  };

  // One whole run, from the start to the end of the process.
  Run RunToTheEnd(const std::map<std::string, std::string>& extra) const {
    using Clock = std::chrono::steady_clock;
    Run run;
    const Clock::time_point start = Clock::now();
    const pid_t pid = Start(extra);
    if (pid <= 0) return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return run;
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    run.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
  }

 private:
  // The least a game needs to start and show its first screen: the start
  // configuration of the same 1024 x 768 window, an empty splash, an empty
  // main screen, the first script, the system font and the cursor.
  void WriteEmptyGame(const fs::path& demo) {
    const fs::path assets = Assets();
    WriteText(assets / "system/all_user_initial_data/config.ini",
              "[game]\ntitle = \"Empty\"\nwindow = \"Empty\"\nversion = \"1\"\n"
              "[settings]\nfull_screen = false\n"
              "[splash_screens]\nlua_file = \"assets/data/scripts/splash.lua\"\n"
              "lua_table_name = \"g_splash_screens\"\n"
              "first_screen_id_after_splash_screen = \"g_main_screen\"\n"
              "[lua]\npath_to_first_lua_file = \"assets/data/scripts/system/g_user_data.lua\"\n");
    WriteText(assets / "data/scripts/splash.lua", "g_splash_screens = {}\n");
    WriteText(assets / "data/scripts/screen_main.lua", "g_main_screen = {}\n");
    WriteText(assets / "data/scripts/system/g_user_data.lua",
              "g_user_data = g_user_data or {}\n"
              "function OnChangeScreenCallback(from_id, to_id) end\n"
              "function CommonInterface_OnGameWindowClose() hge.close_window(true) end\n");
    fs::create_directories(assets / "data/scripts/system");
    fs::copy_file(demo / "data/scripts/system/sys_cursor.lua",
                  assets / "data/scripts/system/sys_cursor.lua");
    fs::create_directories(assets / "images/ui");
    fs::copy_file(demo / "images/ui/cursor.png", assets / "images/ui/cursor.png");
    fs::copy(demo / "system/font", assets / "system/font", fs::copy_options::recursive);
    WriteText(assets / "data/res/static.res", "");
    WriteText(assets / "data/res/dynamic.res", "");
    WriteText(assets / "audio/sound/effects.ini", "");
  }

  fs::path m_root;
  std::string m_title;
};

}  // namespace bench_game
