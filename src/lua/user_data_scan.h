// Lua 5.1 keeps every string in one hash table and every constant of a chunk
// in another, and hashes a string of 32 bytes or more from a sample of its
// bytes, a number from the sum of its two halves: a save can be made of
// literals that all fall in one chain, so that parsing it costs the square
// of its size, where no step count reaches. Before a save is parsed its
// literals are walked as Lua's lexer meets them, through chains of the same
// tables grown the same way, and a save whose walk costs more than a small
// multiple of its literals is refused.
#pragma once

#include <cstddef>
#include <string>

// True when parsing the chunk costs the hash tables no more than a plain
// chunk of its size; else false and *problem says which literals collide
// ("its strings fall together in Lua's hash table").
bool ScanSaveLiterals(const char* text, std::size_t size, std::string* problem);
