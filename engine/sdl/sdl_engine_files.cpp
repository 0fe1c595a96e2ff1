// Files, packs, ini settings and input extras of the SDL engine.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "float_to_int.h"
#include "sdl/ini_text.h"
#include "sdl/key_codes.h"
#include "sdl/resource_paths.h"
#include "sdl/sdl_engine.h"

namespace engine {

// Why a pack failed is left in System_GetErrorMessage for the caller to log.
bool SdlEngine::Resource_AttachPack(const char* filename, const char* password) {
  // m_error changes only on failure, so after a success it still holds any earlier message.
  std::string error;
  if (m_files.AttachPack(filename, password, &error)) return true;
  m_error = error;
  return false;
}
void SdlEngine::Resource_RemovePack(const char* filename) { m_files.RemovePack(filename); }
void SdlEngine::Resource_RemoveAllPacks() { m_files.RemoveAllPacks(); }
void* SdlEngine::Resource_Load(const char* filename, std::uint32_t* size) {
  return m_files.Load(filename, size);
}
void SdlEngine::Resource_Free(void* res) { std::free(res); }
std::string SdlEngine::Resource_GetLoadFailure() { return m_files.LastFailure(); }
const char* SdlEngine::Resource_EnumFiles(const char* wildcard) {
  return m_files.EnumFiles(wildcard);
}
const char* SdlEngine::Resource_EnumFolders(const char* wildcard) {
  return m_files.EnumFolders(wildcard);
}

std::string SdlEngine::IniPath() const {
  auto it = m_strings.find(HGE_INIFILE);
  // Without an ini file name the path is empty, and every ini call returns its default, false or
  // nothing.
  if (it == m_strings.end() || it->second.empty()) return {};
  const std::string name = NormaliseResourceName(it->second);
  const std::optional<std::string> disk = ResolveDiskPath(name);
  // If the name resolves to a file on disk, that file's path keys the store; otherwise the
  // normalised name does.
  return disk ? *disk : name;
}

bool SdlEngine::IniValue(const char* section, const char* name, std::string* value) {
  // A null section or name counts as not found.
  if (!section || !name) return false;
  const std::string path = IniPath();
  return !path.empty() && m_ini.Find(path, section, name, value);
}

std::string SdlEngine::Ini_GetString(const char* section, const char* name,
                                     const char* def_val) {
  std::string value;
  if (IniValue(section, name, &value)) return value;
  // A null default gives an empty string.
  return def_val ? def_val : "";
}

// Numbers fall back to the default also when the key is present but empty.
int SdlEngine::Ini_GetInt(const char* section, const char* name, int def_val) {
  std::string value;
  // A value of "" gives def_val, while "12" is passed to ParseIniInt.
  return IniValue(section, name, &value) && !value.empty() ? ParseIniInt(value) : def_val;
}

float SdlEngine::Ini_GetFloat(const char* section, const char* name, float def_val) {
  std::string value;
  return IniValue(section, name, &value) && !value.empty() ? ParseIniFloat(value) : def_val;
}

void SdlEngine::Ini_SetString(const char* section, const char* name, const char* value) {
  if (!section || !name) return;
  const std::string path = IniPath();
  // A null value is stored as an empty string; nothing is written to disk until Ini_WriteFile.
  if (!path.empty()) m_ini.Set(path, section, name, value ? value : "");
}

bool SdlEngine::Ini_WriteFile() {
  const std::string path = IniPath();
  return !path.empty() && m_ini.Write(path);
}

// Why the disk took no write is left in System_GetErrorMessage.
bool SdlEngine::Ini_ReplaceFile(const char* text, std::size_t size) {
  const std::string path = IniPath();
  if (path.empty()) return false;
  std::string why;
  // Null text becomes an empty file whatever size says, so no memory is read through a null
  // pointer.
  if (m_ini.Replace(path, std::string(text ? text : "", text ? size : 0), &why)) return true;
  m_error = why;
  return false;
}

void SdlEngine::Ini_SetCheck(IniCheck check) {
  const std::string path = IniPath();
  if (!path.empty()) m_ini.SetCheck(path, std::move(check));
}

std::string SdlEngine::Ini_GetDamage() {
  const std::string path = IniPath();
  return path.empty() ? "" : m_ini.Damage(path);
}

void SdlEngine::Ini_SetInt(const char* section, const char* name, int value) {
  Ini_SetString(section, name, std::to_string(value).c_str());
}

void SdlEngine::Ini_SetFloat(const char* section, const char* name, float value) {
  std::ostringstream text;
  // The classic locale always writes a '.', so 0.5 is "0.5" and never "0,5". The stream's default
  // precision keeps 6 significant digits.
  text.imbue(std::locale::classic());
  text << value;
  Ini_SetString(section, name, text.str().c_str());
}

void SdlEngine::Input_SetMousePos(float x, float y) {
  // The game position is stored even without a window. The warp gets the window point truncated
  // toward zero, e.g. 10.9 becomes 10.
  m_input.SetMousePos(x, y);
  if (!m_window) return;
  float wx = 0, wy = 0;
  m_view.WindowFromGame(x, y, &wx, &wy);
  SDL_WarpMouseInWindow(m_window, TruncateToInt(wx), TruncateToInt(wy));
}

void SdlEngine::Input_GetOsMousePos(float* x, float* y) {
  if (!m_window) {
    // Without a window this is the last position input knows, not the OS pointer.
    m_input.MousePos(x, y);
    return;
  }
  int gx = 0, gy = 0, wx = 0, wy = 0;
  SDL_GetGlobalMouseState(&gx, &gy);
  SDL_GetWindowPosition(m_window, &wx, &wy);
  float fx = 0, fy = 0;
  // Global position minus window position gives a window point: with the pointer at (300, 200) and
  // the window at (100, 50), (200, 150) is mapped to game space.
  m_view.GameFromWindow(static_cast<float>(gx - wx), static_cast<float>(gy - wy), &fx, &fy);
  // Either output may be null and is then skipped.
  if (x) *x = fx;
  if (y) *y = fy;
}

const char* SdlEngine::Input_GetKeyName(int key) { return KeyName(key); }

}  // namespace engine
