// UTF-8 <-> UTF-16 for text edited unit by unit (the text input). wchar_t is
// 32-bit here, so the conversions work on char16_t. Neither direction fails:
// malformed input becomes U+FFFD.
#pragma once

#include <string>

std::u16string Utf8ToUtf16(const std::string& text);
std::string Utf16ToUtf8(const std::u16string& text);
// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);
// Removes the last code point: a surrogate pair goes as a whole.
void RemoveLastCodePoint(std::u16string& text);
