// Engine text alignment flags as the label and the script name them in words.
#pragma once

#include <string>

// The label's `alignment` and `alignment_vert` words (any letter case) applied
// to `current`: "left" 0, "center" 2, "right" 1; "middle" adds 8, "bottom" 4.
// Other words, "up" among them, leave the value as it is.
int ApplyHorizontalAlignmentWord(const std::string& word, int current);
int ApplyVerticalAlignmentWord(const std::string& word, int current);

// The flags named anywhere in a free text of words: RIGHT 1, CENTER 2,
// BOTTOM 4, MIDDLE 8 (any letter case); LEFT and TOP are the zero values.
int AlignmentFromWords(std::string words);
