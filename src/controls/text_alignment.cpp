/*
 * Maps alignment words to engine text flags: the horizontal word replaces the value and the
 * vertical word adds to it.
 */
#include "controls/text_alignment.h"

#include "core/string_helpers.h"
#include "hgefont.h"

int ApplyHorizontalAlignmentWord(const std::string& word, int current) {
  std::string lower = word;
  StringToLower(lower);
  if (lower == "left") return HGETEXT_LEFT;
  if (lower == "center") return HGETEXT_CENTER;
  if (lower == "right") return HGETEXT_RIGHT;
  return current;
}

int ApplyVerticalAlignmentWord(const std::string& word, int current) {
  std::string lower = word;
  StringToLower(lower);
  // Applied after the horizontal word: "right" gives 1, then "middle" gives 9.
  if (lower == "middle") return current + HGETEXT_MIDDLE;
  if (lower == "bottom") return current + HGETEXT_BOTTOM;
  return current;
}

int AlignmentFromWords(std::string words) {
  StringToUpper(words);
  int flags = 0;
  // These are substring matches, so text that holds both RIGHT and CENTER gives 3.
  if (words.find("RIGHT") != std::string::npos) flags += HGETEXT_RIGHT;
  if (words.find("CENTER") != std::string::npos) flags += HGETEXT_CENTER;
  if (words.find("BOTTOM") != std::string::npos) flags += HGETEXT_BOTTOM;
  if (words.find("MIDDLE") != std::string::npos) flags += HGETEXT_MIDDLE;
  return flags;
}
