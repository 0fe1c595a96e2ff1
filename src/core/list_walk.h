// The one way to walk a list whose visits may change it. A visit may reach a
// script (an event, a handler, a record hook), and the script may drop
// entries from the list, clear it, reorder it or add to it. The walk goes
// over a copy of the list as it was when the walk began, and visits an entry
// only while it is still in the list: nothing is read past the end, nothing
// dropped is visited, no entry is visited twice, and what is added waits for
// the next walk, so no chain of handlers keeps a walk going.
//
// What keeps an entry alive through its visit depends on the entry. A shared
// pointer is held by the copy for the whole walk. A raw pointer is held by
// nothing here: the walk is safe for one only while what the list points to
// cannot go during the walk. So it is for control children: a control is
// deleted only with its screen's GUI, and a screen that leaves during a frame
// lives until the frame ends; a child is never taken out of its parent's
// list, so an address found there is the control's own.
//
// The walk costs one look per entry while nothing changes; after a change
// the entry is looked for once, and the walk goes on from where it stands.
//
// A visit returns nothing, or a bool: true stops the walk, which then
// returns true.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace list_walk_detail {

inline constexpr std::size_t kGone = static_cast<std::size_t>(-1);

// Where `entry` stands in `list`, or kGone. `expected` is where it stands
// while nothing changed since the last entry was found.
template <class List, class Entry>
std::size_t Find(const List& list, const Entry& entry, std::size_t expected) {
  if (expected < list.size() && list[expected] == entry) return expected;
  const auto found = std::find(list.begin(), list.end(), entry);
  return found == list.end() ? kGone : static_cast<std::size_t>(found - list.begin());
}

template <class Visit, class Entry>
bool Stops(Visit& visit, const Entry& entry) {
  if constexpr (std::is_same_v<std::invoke_result_t<Visit&, const Entry&>, bool>) {
    return visit(entry);
  } else {
    visit(entry);
    return false;
  }
}

}  // namespace list_walk_detail

// First to last.
template <class List, class Visit>
bool WalkForwards(const List& list, Visit&& visit) {
  if (list.empty()) return false;
  const std::vector<typename List::value_type> copy(list.begin(), list.end());
  std::size_t expected = 0;
  for (const auto& entry : copy) {
    const std::size_t at = list_walk_detail::Find(list, entry, expected);
    if (at == list_walk_detail::kGone) continue;
    expected = at + 1;
    if (list_walk_detail::Stops(visit, entry)) return true;
  }
  return false;
}

// Last to first.
template <class List, class Visit>
bool WalkBackwards(const List& list, Visit&& visit) {
  if (list.empty()) return false;
  const std::vector<typename List::value_type> copy(list.begin(), list.end());
  std::size_t expected = copy.size() - 1;
  for (std::size_t i = copy.size(); i-- > 0;) {
    const std::size_t at = list_walk_detail::Find(list, copy[i], expected);
    if (at == list_walk_detail::kGone) continue;
    expected = at - 1;  // from 0: past any list, so the next is looked for
    if (list_walk_detail::Stops(visit, copy[i])) return true;
  }
  return false;
}
