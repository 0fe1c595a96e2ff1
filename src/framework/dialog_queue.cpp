/*
 * Orders dialogs by priority in a main sequence whose front alone may be shown, and parks dialogs
 * with filtered ids in a second sequence. Push, Close and the filter calls change the sequences
 * and then re-apply shown or hidden states through ShowQueue. The dialogs themselves are only
 * pointed to.
 */
#include "framework/dialog_queue.h"

#include <algorithm>

#include "framework/agame_window.h"
#include "framework/iscreen.h"

// Any nonzero state, animating included, counts as shown.
bool DialogQueue::IsShown(const IQueueControl* dialog) {
  return dialog->GetDialogState() != 0;
}

std::size_t DialogQueue::InsertByPriority(Sequence& sequence, IQueueControl* dialog) {
  std::size_t pos = 0;
  // A shown dialog is never displaced from the front.
  if (!sequence.empty() && IsShown(sequence.front())) pos = 1;
  const int priority = dialog->GetPriority();
  while (pos < sequence.size() && sequence[pos]->GetPriority() >= priority) ++pos;
  sequence.insert(sequence.begin() + static_cast<std::ptrdiff_t>(pos), dialog);
  return pos;
}

bool DialogQueue::IsFiltered(const std::string& id) const {
  return std::find(m_filters.begin(), m_filters.end(), id) != m_filters.end();
}

void DialogQueue::ShowQueue(bool activate) {
  if (m_queue.empty()) return;
  // With activate false the front keeps whatever state it has, and only the rest are hidden.
  if (activate) m_queue.front()->SetShown(true);
  // Index walk: SetShown may push or close other dialogs.
  for (std::size_t i = 1; i < m_queue.size(); ++i) m_queue[i]->SetShown(false);
}

IQueueControl* DialogQueue::Front(bool pop) {
  if (m_queue.empty()) return nullptr;
  IQueueControl* front = m_queue.front();
  if (pop) m_queue.pop_front();
  return front;
}

bool DialogQueue::Contains(IQueueControl* dialog) {
  const std::string& id = dialog->GetId();
  auto same = [&id](IQueueControl* d) { return d->GetId() == id; };
  return std::any_of(m_queue.begin(), m_queue.end(), same) ||
         std::any_of(m_filtered.begin(), m_filtered.end(), same);
}

bool DialogQueue::ContainsFiltered(IQueueControl* dialog) {
  const std::string& id = dialog->GetId();
  return std::any_of(m_filtered.begin(), m_filtered.end(),
                     [&id](IQueueControl* d) { return d->GetId() == id; });
}

void DialogQueue::Push(IQueueControl* dialog) {
  // A filtered dialog always waits hidden, whatever its priority.
  if (!m_filters.empty() && IsFiltered(dialog->GetId())) {
    InsertByPriority(m_filtered, dialog);
  } else if (InsertByPriority(m_queue, dialog) == 0) {
    ShowQueue(true);
    return;
  }
  // A dialog that did not reach the front is hidden, and the others are hidden again without
  // touching the front.
  dialog->SetShown(false);
  ShowQueue(false);
}

void DialogQueue::Close(IQueueControl* dialog) {
  auto it = std::find(m_queue.begin(), m_queue.end(), dialog);
  if (it != m_queue.end()) m_queue.erase(it);
  // The dialog behind the removed one, if any, becomes the front and is shown.
  Refresh();
}

// Unlike Close, leaves every dialog's shown state as it is.
void DialogQueue::RemoveSlot(IQueueControl* dialog) {
  auto it = std::find(m_queue.begin(), m_queue.end(), dialog);
  if (it != m_queue.end()) m_queue.erase(it);
}

void DialogQueue::Refresh() { ShowQueue(true); }

unsigned DialogQueue::Count() {
  return static_cast<unsigned>(m_queue.size() + m_filtered.size());
}

IQueueControl* DialogQueue::At(unsigned index) {
  // Indexes run through the main sequence, then the filtered one: with 2 queued and 3 filtered,
  // index 3 is filtered entry 1.
  if (index < m_queue.size()) return m_queue[index];
  index -= static_cast<unsigned>(m_queue.size());
  if (index < m_filtered.size()) return m_filtered[index];
  return nullptr;
}

void DialogQueue::RefreshUnlessDialogOnScreen() {
  std::shared_ptr<IScreen> screen = AGameWindow::GetCurrentScreen();
  if (!screen || !screen->IsAnyDialogOnScreen("")) Refresh();
}

void DialogQueue::AddFilter(const std::string& id) {
  // Adding an id twice does nothing.
  if (IsFiltered(id)) return;
  m_filters.push_back(id);
  if (!m_queue.empty()) {
    // The shown front stays where it is, counted and closed as usual.
    const std::size_t first = IsShown(m_queue.front()) ? 1 : 0;
    Sequence kept(m_queue.begin(), m_queue.begin() + static_cast<std::ptrdiff_t>(first));
    for (std::size_t i = first; i < m_queue.size(); ++i) {
      if (m_queue[i]->GetId() == id)
        InsertByPriority(m_filtered, m_queue[i]);
      else
        kept.push_back(m_queue[i]);
    }
    m_queue.swap(kept);
  }
  RefreshUnlessDialogOnScreen();
}

void DialogQueue::RemoveFilter(const std::string& id, bool forget) {
  // With forget false the id stays filtered, so later pushes of it are still parked.
  if (forget) {
    auto it = std::find(m_filters.begin(), m_filters.end(), id);
    if (it != m_filters.end()) m_filters.erase(it);
  }
  Sequence kept;
  std::vector<IQueueControl*> moving;
  for (IQueueControl* dialog : m_filtered) {
    if (dialog->GetId() == id)
      moving.push_back(dialog);
    else
      kept.push_back(dialog);
  }
  m_filtered.swap(kept);
  for (IQueueControl* dialog : moving) InsertByPriority(m_queue, dialog);
  RefreshUnlessDialogOnScreen();
}

void DialogQueue::ClearFilters() {
  const std::vector<std::string> filters = m_filters;
  // Releases each id's parked dialogs, then drops every filter in one step.
  for (const std::string& id : filters) RemoveFilter(id, false);
  m_filters.clear();
}

void DialogQueue::Clear() {
  m_queue.clear();
  m_filtered.clear();
}
