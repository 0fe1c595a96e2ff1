// The text the trophy sender posts: the record as XML, scrambled.
#pragma once

#include <string>

#include "hall_of_fame_data.h"
#include "substitution_table.h"

// Escapes the five XML special characters; every other byte is copied.
std::string XmlEscape(const std::string& text);

// The record as one line of XML. Only login and pass are escaped: the game id
// and trophy parameters go as stored, which is what the service reads.
std::string BuildXml(const HallOfFameData& data);

// Replaces text with its scrambled form: line feed and tab become "\n" and
// "\t", bytes 32 to 127 go through the table. Any other byte (so any non-ASCII
// UTF-8) fails; text is then emptied and false returned.
bool CryptData(std::string& text, const SubstitutionTable& table);
