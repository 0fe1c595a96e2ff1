// The per-screen dialog queue: at most the front dialog of the main sequence
// is shown; the others wait hidden by priority, and dialogs whose id is
// filtered wait in a second sequence until the filter is removed.
#pragma once

#include <deque>
#include <string>
#include <vector>

// What the queue needs of a queued dialog.
class IQueueControl {
 public:
  virtual ~IQueueControl() = default;
  virtual int GetPriority() = 0;
  virtual void SetShown(bool shown) = 0;
  virtual const std::string& GetId() const = 0;
  // The dialog's state: 0 while it is neither shown nor animating, 2 while it
  // runs the step that screen loads fast-forward. Non-dialogs answer 0.
  virtual int GetDialogState() const { return 0; }
};

class IDialogQueue {
 public:
  virtual IQueueControl* Front(bool pop) = 0;
  virtual bool Contains(IQueueControl* dialog) = 0;
  virtual bool ContainsFiltered(IQueueControl* dialog) = 0;
  virtual void Push(IQueueControl* dialog) = 0;
  virtual void Close(IQueueControl* dialog) = 0;
  virtual void RemoveSlot(IQueueControl* dialog) = 0;
  virtual void Refresh() = 0;
  virtual unsigned Count() = 0;
  // Null past the end.
  virtual IQueueControl* At(unsigned index) = 0;
  virtual void AddFilter(const std::string& id) = 0;
  virtual void RemoveFilter(const std::string& id, bool forget) = 0;
  virtual void ClearFilters() = 0;

 protected:
  ~IDialogQueue() = default;
};

// Does not own the dialogs: they belong to the screen's GUI.
class DialogQueue : public IDialogQueue {
 public:
  DialogQueue() = default;
  DialogQueue(const DialogQueue&) = delete;
  DialogQueue& operator=(const DialogQueue&) = delete;
  virtual ~DialogQueue() = default;

  IQueueControl* Front(bool pop) override;
  bool Contains(IQueueControl* dialog) override;
  bool ContainsFiltered(IQueueControl* dialog) override;
  void Push(IQueueControl* dialog) override;
  void Close(IQueueControl* dialog) override;
  void RemoveSlot(IQueueControl* dialog) override;
  void Refresh() override;
  unsigned Count() override;
  IQueueControl* At(unsigned index) override;
  void AddFilter(const std::string& id) override;
  void RemoveFilter(const std::string& id, bool forget) override;
  void ClearFilters() override;
  // Forgets every dialog without showing or hiding any: the screen is going.
  void Clear();

 private:
  using Sequence = std::deque<IQueueControl*>;

  static bool IsShown(const IQueueControl* dialog);
  // Returns the position the dialog landed at.
  static std::size_t InsertByPriority(Sequence& sequence, IQueueControl* dialog);
  bool IsFiltered(const std::string& id) const;
  void ShowQueue(bool activate);
  void RefreshUnlessDialogOnScreen();

  std::vector<std::string> m_filters;
  Sequence m_queue;
  Sequence m_filtered;
};
