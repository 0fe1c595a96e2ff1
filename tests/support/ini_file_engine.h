// The real engine over an ini file and a log file in a scratch folder, for
// tests of what ends up in the player's config.ini (programs that link the
// engine core).
#pragma once

#include <fstream>
#include <iterator>
#include <string>

#include "sdl/sdl_engine.h"
#include "support/scratch_folder.h"

class IniFileEngine {
 public:
  explicit IniFileEngine(const std::string& iniText)
      : m_ini(m_folder.Write("config.ini", iniText)), m_log(m_folder.Path("game.log")) {
    hge.System_SetState(HGE_INIFILE, m_ini.c_str());
    hge.System_SetState(HGE_LOGFILE, m_log.c_str());
  }

  const std::string& IniPath() const { return m_ini; }
  std::string IniText() const { return Read(m_ini); }
  std::string LogText() const { return Read(m_log); }

  engine::SdlEngine hge;

 private:
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  ScratchFolder m_folder;
  std::string m_ini;
  std::string m_log;
};
