// The engine's ini file switched for a scope: its reads and writes go to
// another file until the scope ends, which names the file before again
// (also when an exception leaves the scope).
#pragma once

#include <hge.h>

#include <string>

class IniFileScope {
 public:
  IniFileScope(HGE* hge, const std::string& path)
      : m_hge(hge), m_before(hge->System_GetState(HGE_INIFILE)) {
    m_hge->System_SetState(HGE_INIFILE, path.c_str());
  }
  ~IniFileScope() { m_hge->System_SetState(HGE_INIFILE, m_before.c_str()); }
  IniFileScope(const IniFileScope&) = delete;
  IniFileScope& operator=(const IniFileScope&) = delete;

 private:
  HGE* m_hge;
  std::string m_before;
};
