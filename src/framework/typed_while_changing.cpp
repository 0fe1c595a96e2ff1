#include "framework/typed_while_changing.h"

#include <hge.h>

#include <cstddef>

namespace typed_while_changing {
namespace {

// A player types some ten characters a second: more than this in one change
// is no typing (a key held down for long), and the rest is dropped.
constexpr std::size_t kMostKept = 256;

std::vector<int>& Kept() {
  static std::vector<int> kept;
  return kept;
}

// How many of the frame's records have been looked at: none is kept twice.
std::size_t& Looked() {
  static std::size_t looked = 0;
  return looked;
}

// Keeps the characters among the frame's records from `from` on.
void KeepFrom(const std::vector<hgeInputEvent>& records, std::size_t from) {
  std::vector<int>& kept = Kept();
  std::size_t& looked = Looked();
  for (std::size_t i = from > looked ? from : looked; i < records.size(); ++i)
    if (records[i].type == INPUT_CHAR && kept.size() < kMostKept) kept.push_back(records[i].key);
  if (records.size() > looked) looked = records.size();
}

}  // namespace

void Keep() {
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return;
  KeepFrom(hge->Input_GetPendingEvents(), 0);
  hge->Release();
}

void KeepAfterLastClick() {
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return;
  const std::vector<hgeInputEvent> records = hge->Input_GetPendingEvents();
  std::size_t from = 0;
  for (std::size_t i = 0; i < records.size(); ++i)
    if (records[i].type == INPUT_MBUTTONDOWN || records[i].type == INPUT_MBUTTONUP) from = i + 1;
  KeepFrom(records, from);
  hge->Release();
}

void EndFrame() { Looked() = 0; }

std::vector<int> Take() {
  std::vector<int> taken;
  taken.swap(Kept());
  return taken;
}

void Forget() { Kept().clear(); }

}  // namespace typed_while_changing
