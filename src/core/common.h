// Common utilities: files and the per-user data folder, the clipboard, text
// and number conversions, key names and the XOR step of the file scrambler.
// Strings are UTF-8 throughout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "hgecolor.h"

class HGE;

// Stores the engine, reads game/path_prefix and game/path_postfix (current
// values as defaults) and fills the key-name table.
void InitCommon(HGE* engine);
// The engine constant's name for a key code ("HGEK_ESCAPE"), "" for unnamed codes.
const std::string& GetKeyName(int code);

void SetPathPrefix(const std::string& prefix);
void SetPathPostfix(const std::string& postfix);
const std::string& GetPathPrefix();
const std::string& GetPathPostfix();

// Copies a regular file, opened the one way (a pipe in its place never
// holds the program); without overwrite an existing target is kept and the
// copy fails.
bool CopyFileUtf8(const char* from, const char* to, bool overwrite);
// Writes the bytes to path (binary), replacing the file; throws crush_exception
// "Can't save data to file " + path + "." on any failure.
bool SaveDataToFile(const void* data, std::size_t size, const char* path);
// The executable's folder, ending with '/'.
std::string GetExeDirectory();
// User data home + path_prefix + subPath + path_postfix + "/", creating the
// missing folders when create is set.
std::string GetUserDataPath(const std::string& subPath, bool create);

void CopyTextToClipboard(const std::string& text);
std::string GetTextFromClipboard();

std::string IntToString(int value);
std::string UIntToString(unsigned value);
std::string LongToString(std::int32_t value);
std::string FloatToString(float value);
std::string DoubleToString(double value);
std::string BoolToString(bool value);
// Text that does not parse gives 0.
int StringToInt(const std::string& text);
// Hex digits (and 'x') only: read as hexadecimal, so "12" is 18; anything else
// through StringToInt, bit for bit. Overflow gives 0.
std::uint32_t StringToUInt(const std::string& text);
float StringToFloat(const std::string& text);
// True only for "true" in any letter case.
bool StringToBool(const std::string& text);
bool IsDecimalString(const std::string& text);
bool IsHexString(const std::string& text);
// The ARGB bytes in lower-case hexadecimal without padding.
std::string ColorToHexString(const hgeColorRGB& color);
hgeColorRGB StringToColorRGB(const std::string& text);
std::string EscapeBackslashes(const std::string& text);
// The game's single-precision angle constants; DegToRad and RadToDeg multiply
// by them, so `degrees * kDegToRad` and DegToRad(degrees) are the same float.
constexpr float kPi = 3.14159265f;
constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.295776f;
float DegToRad(float degrees);
float RadToDeg(float radians);

// data[i] ^= key[i mod key length]; an empty key leaves the data unchanged.
void XorWithKey(std::vector<std::uint8_t>& data, const std::string& key);
