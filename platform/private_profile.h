// The Linux form of the Windows profile-file reads (GetPrivateProfileString):
// section and key names ignore letter case, values are trimmed and lose one
// pair of surrounding quotes, lines starting with ';' are comments. The file
// is read afresh at every call, as the Windows call does, as every settings
// file is read (file_read.h): one that cannot be read gives nothing.
#pragma once

#include <string>
#include <vector>

// Every section name of the file, in file order (first spelling of each);
// empty when the file cannot be read.
std::vector<std::string> GetPrivateProfileSectionNames(const std::string& path);

// The value of key in section, or def when the file, the section or the key
// is missing. A key present with an empty value gives the empty text.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, const std::string& path);

// The same over a file's text, read once by the caller.
std::vector<std::string> ProfileSectionNames(const std::string& text);
std::string ProfileString(const std::string& section, const std::string& key,
                          const std::string& def, const std::string& text);
