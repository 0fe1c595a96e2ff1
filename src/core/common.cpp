/*
 * Implements the shared helpers over module state: the engine pointer, the path prefix and
 * postfix, and a 256-entry key-name table that stays empty until InitCommon fills it.
 * GetUserDataPath reads the prefix and postfix on every call, so the setters and InitCommon's ini
 * read change later paths. Number text goes through streams fixed to the classic locale, and
 * failed saves and folder lookups throw crush_exception.
 */
#include "core/common.h"

#include <hge.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <locale>
#include <memory>
#include <sstream>

#include "clipboard.h"
#include "core/debug.h"
#include "executable_path.h"
#include "file_copy.h"
#include "file_replace.h"
#include "user_data_home.h"

namespace {

const char* const kCommonFile = "src\\common.cpp";

HGE* g_engine = nullptr;
// GetUserDataPath appends this right after the home folder, so it carries its own leading and
// trailing slashes.
std::string g_path_prefix = "/Vorrin/";
std::string g_path_postfix;
// Indexed by key code; entries without a name stay empty.
std::array<std::string, 256> g_key_names;

struct KeyName {
  int code;
  const char* name;
};

// Stringizes the key: HGE_KEY(ESCAPE) becomes {HGEK_ESCAPE, "HGEK_ESCAPE"}.
#define HGE_KEY(k) {HGEK_##k, "HGEK_" #k}
const KeyName kKeyNames[] = {
    HGE_KEY(LBUTTON), HGE_KEY(RBUTTON), HGE_KEY(MBUTTON), HGE_KEY(ESCAPE), HGE_KEY(BACKSPACE),
    HGE_KEY(TAB), HGE_KEY(ENTER), HGE_KEY(SPACE), HGE_KEY(SHIFT), HGE_KEY(CTRL), HGE_KEY(ALT),
    HGE_KEY(LWIN), HGE_KEY(RWIN), HGE_KEY(APPS), HGE_KEY(PAUSE), HGE_KEY(CAPSLOCK),
    HGE_KEY(NUMLOCK), HGE_KEY(SCROLLLOCK), HGE_KEY(PGUP), HGE_KEY(PGDN), HGE_KEY(HOME),
    HGE_KEY(END), HGE_KEY(INSERT), HGE_KEY(DELETE), HGE_KEY(LEFT), HGE_KEY(UP), HGE_KEY(RIGHT),
    HGE_KEY(DOWN), HGE_KEY(0), HGE_KEY(1), HGE_KEY(2), HGE_KEY(3), HGE_KEY(4), HGE_KEY(5),
    HGE_KEY(6), HGE_KEY(7), HGE_KEY(8), HGE_KEY(9), HGE_KEY(A), HGE_KEY(B), HGE_KEY(C),
    HGE_KEY(D), HGE_KEY(E), HGE_KEY(F), HGE_KEY(G), HGE_KEY(H), HGE_KEY(I), HGE_KEY(J),
    HGE_KEY(K), HGE_KEY(L), HGE_KEY(M), HGE_KEY(N), HGE_KEY(O), HGE_KEY(P), HGE_KEY(Q),
    HGE_KEY(R), HGE_KEY(S), HGE_KEY(T), HGE_KEY(U), HGE_KEY(V), HGE_KEY(W), HGE_KEY(X),
    HGE_KEY(Y), HGE_KEY(Z), HGE_KEY(GRAVE), HGE_KEY(MINUS), HGE_KEY(EQUALS),
    HGE_KEY(BACKSLASH), HGE_KEY(LBRACKET), HGE_KEY(RBRACKET), HGE_KEY(SEMICOLON),
    HGE_KEY(APOSTROPHE), HGE_KEY(COMMA), HGE_KEY(PERIOD), HGE_KEY(SLASH), HGE_KEY(NUMPAD0),
    HGE_KEY(NUMPAD1), HGE_KEY(NUMPAD2), HGE_KEY(NUMPAD3), HGE_KEY(NUMPAD4), HGE_KEY(NUMPAD5),
    HGE_KEY(NUMPAD6), HGE_KEY(NUMPAD7), HGE_KEY(NUMPAD8), HGE_KEY(NUMPAD9), HGE_KEY(MULTIPLY),
    HGE_KEY(DIVIDE), HGE_KEY(ADD), HGE_KEY(SUBTRACT), HGE_KEY(DECIMAL), HGE_KEY(F1),
    HGE_KEY(F2), HGE_KEY(F3), HGE_KEY(F4), HGE_KEY(F5), HGE_KEY(F6), HGE_KEY(F7), HGE_KEY(F8),
    HGE_KEY(F9), HGE_KEY(F10), HGE_KEY(F11), HGE_KEY(F12),
};
#undef HGE_KEY

// Streams in the "C" locale whatever the global one is.
std::ostringstream OutStream() {
  std::ostringstream out;
  // The classic locale writes 1234.5 as "1234.5", never with a comma decimal or digit grouping,
  // whatever the global locale is.
  out.imbue(std::locale::classic());
  return out;
}

// The classic locale's form of a number, as the stream writes it by default.
template <typename T>
std::string Formatted(T value) {
  std::ostringstream out = OutStream();
  out << value;
  return out.str();
}

std::istringstream InStream(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  return in;
}

// Empty text passes. strchr also matches the terminator of allowed, so a '\0' byte in text counts
// as allowed.
bool AllOf(const std::string& text, const char* allowed) {
  for (char c : text)
    if (!std::strchr(allowed, c)) return false;
  return true;
}

}  // namespace

void InitCommon(HGE* engine) {
  g_engine = engine;
  if (engine) {
    g_path_prefix = engine->Ini_GetString("game", "path_prefix", g_path_prefix.c_str());
    g_path_postfix = engine->Ini_GetString("game", "path_postfix", g_path_postfix.c_str());
  }
  // Cleared first, so a repeated call leaves no names from before.
  g_key_names.fill(std::string());
  // Backspace is left unnamed, so GetKeyName(HGEK_BACKSPACE) returns the empty string.
  for (const KeyName& key : kKeyNames)
    if (key.code != HGEK_BACKSPACE) g_key_names[key.code] = key.name;
}

const std::string& GetKeyName(int code) {
  static const std::string none;
  // Out-of-range codes get a static empty string, so the returned reference stays valid after the
  // call.
  return code >= 0 && code < 256 ? g_key_names[code] : none;
}

void SetPathPrefix(const std::string& prefix) { g_path_prefix = prefix; }
void SetPathPostfix(const std::string& postfix) { g_path_postfix = postfix; }
const std::string& GetPathPrefix() { return g_path_prefix; }
const std::string& GetPathPostfix() { return g_path_postfix; }

bool CopyFileUtf8(const char* from, const char* to, bool overwrite) {
  // A null path fails without touching the file system.
  return from && to && CopyRegularFile(from, to, overwrite);
}

bool SaveDataToFile(const void* data, std::size_t size, const char* path) {
  // A null path still gets a name for the message text.
  const std::string name = path ? path : "";
  std::string reason;
  // Replaced whole: a crash while saving never leaves a cut or empty file.
  if (!path || !ReplaceFileContents(name, data, size, &reason))
    throw crush_exception(kCommonFile, 94, "Can't save data to file " + name + "." +
                                         (reason.empty() ? "" : " (" + reason + ")"));
  return true;
}

std::string GetExeDirectory() { return ExecutableDirectory(); }

std::string GetUserDataPath(const std::string& subPath, bool create) {
  const std::string home = UserDataHome();
  const std::string message = "Error: can't get user path to application data.";
  // An empty home throws before any folder is made.
  if (home.empty())
    throw crush_exception(kCommonFile, 465, message + " Neither XDG_DATA_HOME nor HOME names a folder.");
  // With home H, prefix "/Vorrin/", subPath "saves" and an empty postfix, the result is
  // H/Vorrin/saves/; the prefix folder is made before the full one.
  std::string path = home + g_path_prefix;
  std::string reason;
  if (create && !FolderExists(path) && !MakeFolders(path, &reason))
    throw crush_exception(kCommonFile, 435, message + " " + path + ": " + reason);
  path += subPath + g_path_postfix + "/";
  if (create && !FolderExists(path) && !MakeFolders(path, &reason))
    throw crush_exception(kCommonFile, 451, message + " " + path + ": " + reason);
  return path;
}

void CopyTextToClipboard(const std::string& text) { ClipboardSetText(text); }

std::string GetTextFromClipboard() { return ClipboardGetText(); }

std::string IntToString(int value) { return Formatted(value); }

std::string UIntToString(unsigned value) { return Formatted(value); }

std::string LongToString(std::int32_t value) { return IntToString(value); }

std::string FloatToString(float value) { return Formatted(value); }

std::string DoubleToString(double value) { return Formatted(value); }

std::string BoolToString(bool value) { return value ? "true" : "false"; }

int StringToInt(const std::string& text) {
  std::istringstream in = InStream(text);
  int value = 0;
  // Reads a leading number and ignores the rest: "12abc" gives 12, while "abc" or an out-of-range
  // "99999999999" fails and gives 0 rather than the clamped value the stream stores.
  if (!(in >> value)) return 0;
  return value;
}

std::uint32_t StringToUInt(const std::string& text) {
  // Text made only of digits also passes IsHexString, so "12" takes the hex path; text such as
  // "-5" goes through StringToInt and wraps to 4294967291.
  if (!IsHexString(text)) return static_cast<std::uint32_t>(StringToInt(text));
  std::istringstream in = InStream(text);
  unsigned long long value = 0;
  // Read into 64 bits so that a value above 32 bits can be detected and turned into 0.
  if (!(in >> std::hex >> value) || value > 0xFFFFFFFFull) return 0;
  return static_cast<std::uint32_t>(value);
}

float StringToFloat(const std::string& text) {
  std::istringstream in = InStream(text);
  float value = 0.0f;
  if (!(in >> value)) return 0.0f;
  return value;
}

bool StringToBool(const std::string& text) {
  std::string upper = text;
  // toupper gets the byte as unsigned char, so bytes above 127 never reach it as negative values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper == "TRUE";
}

bool IsDecimalString(const std::string& text) { return AllOf(text, "0123456789"); }

// 'x' is allowed, so "0x1F" counts; the empty string counts too, and StringToUInt then reads it as
// hex, fails and returns 0.
bool IsHexString(const std::string& text) { return AllOf(text, "0123456789aAbBcCdDeEfFx"); }

std::string ColorToHexString(const hgeColorRGB& color) {
  const std::uint32_t argb = color.GetHWColor();
  std::ostringstream out = OutStream();
  // Each byte prints without padding, so ARGB 0xFF0A0B0C gives "ffabc".
  out << std::hex << (argb >> 24) << ((argb >> 16) & 0xFF) << ((argb >> 8) & 0xFF)
      << (argb & 0xFF);
  return out.str();
}

hgeColorRGB StringToColorRGB(const std::string& text) {
  return hgeColorRGB(StringToUInt(text));
}

std::string EscapeBackslashes(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    out += c;
    if (c == '\\') out += '\\';
  }
  return out;
}

float DegToRad(float degrees) { return degrees * kDegToRad; }

float RadToDeg(float radians) { return radians * kRadToDeg; }

void XorWithKey(std::vector<std::uint8_t>& data, const std::string& key) {
  if (key.empty()) return;
  std::size_t k = 0;
  for (std::uint8_t& byte : data) {
    // k wraps to the start of the key, so key "ab" over five bytes uses a, b, a, b, a; applying
    // the same key twice restores the data.
    if (k == key.size()) k = 0;
    byte = static_cast<std::uint8_t>(byte ^ static_cast<std::uint8_t>(key[k++]));
  }
}
