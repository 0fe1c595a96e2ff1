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

}  // namespace

void Keep() {
  HGE* hge = hgeCreate(HGE_VERSION);
  if (!hge) return;
  std::vector<int>& kept = Kept();
  for (const hgeInputEvent& record : hge->Input_GetPendingEvents())
    if (record.type == INPUT_CHAR && kept.size() < kMostKept) kept.push_back(record.key);
  hge->Release();
}

std::vector<int> Take() {
  std::vector<int> taken;
  taken.swap(Kept());
  return taken;
}

void Forget() { Kept().clear(); }

}  // namespace typed_while_changing
