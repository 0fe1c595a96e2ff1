// libFuzzer target: the profile-file rules over ini text, as the engine's
// config reads and writes them and as the platform reader sees a file.
#include <cctype>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "private_profile.h"
#include "sdl/ini_text.h"

namespace {

bool IsPlainName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(bytes), size);
  // The last line names the section and key to look up, so lookups reach
  // what the file itself holds.
  const std::size_t cut = text.rfind('\n');
  const std::string last = cut == std::string::npos ? text : text.substr(cut + 1);
  const std::size_t dot = last.find('.');
  const std::string section = dot == std::string::npos ? "game" : last.substr(0, dot);
  const std::string key = dot == std::string::npos ? last : last.substr(dot + 1);

  std::string value;
  if (engine::FindIniValue(text, section, key, &value)) {
    engine::ParseIniInt(value);
    engine::ParseIniFloat(value);
  }
  std::string refusal;
  const std::string changed =
      engine::SetIniValue(text, section, key, "new \"value\"", &refusal);
  // A name that was written must read back; a plain name is always written.
  if ((refusal.empty() || (IsPlainName(section) && IsPlainName(key))) &&
      (!engine::FindIniValue(changed, section, key, &value) || value != "new \"value\""))
    __builtin_trap();
  engine::SetIniValue(changed, "fresh section", key, "");
  // A value with a line break would write lines of its own: it is refused.
  const std::string raw = text.substr(0, 40);
  if (raw.find_first_of("\r\n") != std::string::npos &&
      engine::SetIniValue(text, section, key, raw) != text)
    __builtin_trap();
  engine::ParseIniInt(text);
  engine::ParseIniFloat(text);

  const std::string path = WriteScratchFile("config.ini", bytes, size);
  for (const std::string& name : GetPrivateProfileSectionNames(path))
    GetPrivateProfileString(name, key, "default", path);
  GetPrivateProfileString(section, key, "default", path);
  return 0;
}
