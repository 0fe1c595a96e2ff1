#include "hgestrings.h"

namespace {

const char kHeader[] = "[HGESTRINGTABLE]";
const std::size_t kHeaderLength = sizeof(kHeader) - 1;

// Names and values are bounded as in the table format's fixed buffers.
const std::size_t kMaxName = 63;
const std::size_t kMaxValue = 8191;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

hgeStringTable::hgeStringTable(const char* filename) {
  if (!hge_ || !filename) return;
  std::uint32_t size = 0;
  void* data = hge_->Resource_Load(filename, &size);
  if (!data) return;
  std::string text(static_cast<const char*>(data), size);
  hge_->Resource_Free(data);
  Parse(text, filename);
}

hgeStringTable::~hgeStringTable() = default;

const char* hgeStringTable::GetString(const char* name) const {
  if (!name) return nullptr;
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    if (it->name == name) return it->value.c_str();
  }
  return nullptr;
}

void hgeStringTable::Parse(const std::string& text, const char* filename) {
  if (text.compare(0, kHeaderLength, kHeader) != 0) {
    hge_->System_Log("String table %s has incorrect format.", filename);
    return;
  }
  const std::size_t end = text.size();
  // The character after the header is its line break.
  std::size_t p = kHeaderLength + 1;
  auto skip_spaces = [&] {
    while (p < end && IsSpace(text[p])) ++p;
  };

  for (;;) {
    skip_spaces();
    if (p >= end) return;
    if (text[p] == ';') {
      while (p < end && text[p] != '\n') ++p;
      continue;
    }

    NamedString entry;
    // A longer name is cut; the rest of it is skipped.
    while (p < end && text[p] != '=' && !IsSpace(text[p])) {
      if (entry.name.size() < kMaxName) entry.name += text[p];
      ++p;
    }

    skip_spaces();
    if (p >= end || text[p] != '=') break;
    ++p;
    skip_spaces();
    if (p >= end || text[p] != '"') break;
    ++p;

    std::string& value = entry.value;
    auto append = [&value](char c) {
      if (value.size() < kMaxValue) value += c;
    };
    while (p < end && text[p] != '"') {
      char c = text[p];
      if (c == '\\') {
        if (++p >= end) break;
        append(text[p] == 'n' ? '\n' : text[p]);
        ++p;
      } else if (c == '\r' || c == '\n') {
        // A value continued on the next line joins it with one space.
        while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
        skip_spaces();
        append(' ');
      } else {
        append(c);
        ++p;
      }
    }
    if (p < end) ++p;  // the closing quote
    entries_.push_back(std::move(entry));
  }
  hge_->System_Log("String table %s has incorrect format.", filename);
}
