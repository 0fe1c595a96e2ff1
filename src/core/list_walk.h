// The one way to walk a list whose visits may change it. A visit may reach a
// script (an event, a handler, a record hook), and the script may drop
// entries from the list, clear it, reorder it or add to it. The walk goes
// over a copy of the list as it was when the walk began, and visits an entry
// only while it is still in the list: nothing is read past the end, nothing
// dropped is visited, no entry is visited twice, and what is added waits for
// the next walk, so no chain of handlers keeps a walk going. The copy holds
// each entry (a shared pointer) for as long as its visit runs.
//
// A visit returns nothing, or a bool: true stops the walk, which then
// returns true.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace list_walk_detail {

// `at` is where the entry stood when the walk began: while nothing changed,
// it stands there still.
template <class List, class Entry>
bool StillIn(const List& list, const Entry& entry, std::size_t at) {
  if (at < list.size() && list[at] == entry) return true;
  return std::find(list.begin(), list.end(), entry) != list.end();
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
  for (std::size_t i = 0; i < copy.size(); ++i)
    if (list_walk_detail::StillIn(list, copy[i], i) && list_walk_detail::Stops(visit, copy[i]))
      return true;
  return false;
}

// Last to first.
template <class List, class Visit>
bool WalkBackwards(const List& list, Visit&& visit) {
  if (list.empty()) return false;
  const std::vector<typename List::value_type> copy(list.begin(), list.end());
  for (std::size_t i = copy.size(); i-- > 0;)
    if (list_walk_detail::StillIn(list, copy[i], i) && list_walk_detail::Stops(visit, copy[i]))
      return true;
  return false;
}
