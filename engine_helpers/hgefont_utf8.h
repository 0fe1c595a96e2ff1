// UTF-8 text to code points as the fonts read it.
#pragma once

#include <string>

// Decodes the zero-terminated text into out (cleared first). Never fails:
// surrogates become '?', stray continuation bytes stand for themselves, and a
// sequence cut off by the end of the text is dropped.
void DecodeUtf8(const char* text, std::u32string& out);
