/*
 * These tests drive DialogQueue through table-driven scripts of steps. For each QueueCase, a fresh
 * fixture runs the steps through Run, then Contents lists the main queue in order, with '*' on the
 * dialogs shown. FakeDialog's state changes only through SetShown, so every '*' was set by the
 * queue. The "dialog" step installs a current screen that reports a dialog on screen, and TearDown
 * clears it between cases. A separate test covers an empty queue, out-of-range indices and
 * filtered dialogs.
 */
#include "framework/dialog_queue.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "framework/agame_window.h"
#include "screen_doubles.h"

namespace {

// A dialog that is shown (state 1) from SetShown(true) until SetShown(false).
class FakeDialog : public IQueueControl {
 public:
  FakeDialog(std::string id, int priority) : m_id(std::move(id)), m_priority(priority) {}
  int GetPriority() override { return m_priority; }
  void SetShown(bool shown) override { m_state = shown ? 1 : 0; }
  const std::string& GetId() const override { return m_id; }
  int GetDialogState() const override { return m_state; }

 private:
  std::string m_id;
  int m_priority;
  int m_state = 0;
};

// One parameter of the table-driven test: a case name, its steps and the expected contents.
struct QueueCase {
  const char* name;
  // Steps: "push a 5" (id, priority; one dialog per id), "close a", "slot a",
  // "filter a", "unfilter a" (forget), "keep a" (RemoveFilter without forget),
  // "clear", "dialog" (the current screen shows a dialog from now on).
  std::vector<std::string> steps;
  // At(0) .. At(Count() - 1), shown ones marked with '*'.
  std::string expected;
};

// Each parameter gets a new fixture, so queue and dialogs never carry over between cases.
class DialogQueueCases : public ::testing::TestWithParam<QueueCase> {
 protected:
  void TearDown() override { AGameWindow::ClearScreenState(); }

  // One FakeDialog per id is made on first use, and its priority is fixed then. Later steps that
  // pass 0, such as close and slot, do not change it.
  FakeDialog* Dialog(const std::string& id, int priority) {
    auto& slot = m_dialogs[id];
    if (!slot) slot = std::make_unique<FakeDialog>(id, priority);
    return slot.get();
  }

  // A step without a priority leaves it 0, and an unknown op does nothing.
  void Run(const std::string& step) {
    std::istringstream in(step);
    std::string op, id;
    int priority = 0;
    in >> op >> id >> priority;
    if (op == "push") queue.Push(Dialog(id, priority));
    if (op == "close") queue.Close(Dialog(id, 0));
    if (op == "slot") queue.RemoveSlot(Dialog(id, 0));
    if (op == "filter") queue.AddFilter(id);
    if (op == "unfilter") queue.RemoveFilter(id, true);
    if (op == "keep") queue.RemoveFilter(id, false);
    if (op == "clear") queue.ClearFilters();
    if (op == "dialog") {
      auto screen = std::make_shared<StubScreen>("s");
      screen->dialogOnScreen = true;
      AGameWindow::AddScreen(screen);
      AGameWindow::SetCurrentScreen(screen);
    }
  }

  // At walks only the main queue, so filtered dialogs are not listed here. An empty queue gives
  // "".
  std::string Contents() {
    std::string text;
    for (unsigned i = 0; i < queue.Count(); ++i) {
      IQueueControl* d = queue.At(i);
      text += d->GetId() + (d->GetDialogState() ? "*" : "") + " ";
    }
    if (!text.empty()) text.pop_back();
    return text;
  }

  DialogQueue queue;
  // Owns the dialogs, so the pointers handed to the queue stay valid for the whole case.
  std::map<std::string, std::unique_ptr<FakeDialog>> m_dialogs;
};

TEST_P(DialogQueueCases, ShowsTheFrontAndOrdersTheRestByPriority) {
  for (const std::string& step : GetParam().steps) Run(step);
  EXPECT_EQ(Contents(), GetParam().expected);
}

// Each case's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    Steps, DialogQueueCases,
    ::testing::Values(
        QueueCase{"IntoAnEmptyQueueShownAtOnce", {"push a 1"}, "a*"},
        QueueCase{"HigherPriorityDoesNotDisplaceTheShown", {"push a 1", "push b 9"}, "a* b"},
        QueueCase{"EqualPrioritiesFirstComeFirst", {"push a 5", "push b 5", "push c 5"},
                  "a* b c"},
        QueueCase{"WaitingOnesByPriority", {"push a 1", "push b 2", "push c 3", "push d 2"},
                  "a* c b d"},
        QueueCase{"ClosingTheShownShowsTheNext", {"push a 1", "push b 2", "close a"}, "b*"},
        QueueCase{"ClosingAWaitingOneKeepsTheShown",
                  {"push a 1", "push b 2", "push c 3", "close b"}, "a* c"},
        QueueCase{"RemoveSlotShowsNothing", {"push a 1", "push b 2", "slot a"}, "b"},
        QueueCase{"FilteredWaitsHiddenAfterTheMainQueue",
                  {"filter x", "push x 9", "push a 1"}, "a* x"},
        QueueCase{"FilterMovesWaitingOnesAndTwiceIsOnce",
                  {"push a 1", "push x 5", "push b 3", "filter x", "filter x"}, "a* b x"},
        QueueCase{"TheShownFrontStaysWhenFiltered", {"push x 1", "push a 2", "filter x"},
                  "x* a"},
        QueueCase{"AndClosesAsUsual", {"push x 1", "push a 2", "filter x", "close x"}, "a*"},
        QueueCase{"UnfilterMovesBackByPriorityAndShows",
                  {"filter x", "push x 5", "push y 1", "unfilter x", "close y"}, "x*"},
        QueueCase{"UnfilterShowsTheFrontWhenNoDialogIsOnScreen",
                  {"filter x", "push x 5", "unfilter x"}, "x*"},
        QueueCase{"UnfilterWaitsWhileTheScreenShowsADialog",
                  {"dialog", "filter x", "push x 5", "unfilter x"}, "x"},
        QueueCase{"KeptFilterStillHoldsNewOnes",
                  {"filter x", "push x 5", "keep x", "close x", "push x 5"}, "x"},
        QueueCase{"ClearFiltersReleasesAndForgets",
                  {"filter x", "push x 5", "clear", "close x", "push x 5"}, "x*"}),
    [](const ::testing::TestParamInfo<QueueCase>& info) { return std::string(info.param.name); });

TEST(DialogQueue, EmptyAndOutOfRangeGiveNull) {
  DialogQueue queue;
  EXPECT_EQ(queue.Front(false), nullptr);
  EXPECT_EQ(queue.Front(true), nullptr);
  EXPECT_EQ(queue.At(0), nullptr);
  FakeDialog a("a", 1), x("x", 1);
  // The filter is added before x is pushed, so x goes to the filtered part.
  queue.AddFilter("x");
  queue.Push(&a);
  queue.Push(&x);
  EXPECT_EQ(queue.At(2), nullptr);
  // Contains also finds filtered dialogs, while ContainsFiltered finds only those.
  EXPECT_TRUE(queue.Contains(&x));
  EXPECT_TRUE(queue.ContainsFiltered(&x));
  EXPECT_FALSE(queue.ContainsFiltered(&a));
  EXPECT_EQ(queue.Front(true), &a);
  // Count covers only the main queue, which is why At(1) and At(2) are out of range.
  EXPECT_EQ(queue.Count(), 1u);
}

}  // namespace
