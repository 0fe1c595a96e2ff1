#include "core/event.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Appends "<tag>:<event name>" to a shared journal and runs an optional action.
class Recorder : public IEventListener {
 public:
  Recorder(std::vector<std::string>* journal, std::string tag)
      : m_journal(journal), m_tag(std::move(tag)) {}
  void OnEvent(const Event& event) override {
    m_journal->push_back(m_tag + ":" + event.GetName());
    if (action) action(event);
  }
  std::function<void(const Event&)> action;

 private:
  std::vector<std::string>* m_journal;
  std::string m_tag;
};

class EventDispatcherTest : public ::testing::Test {
 protected:
  std::vector<std::string> journal;
  EventDispatcher dispatcher;
  Recorder a{&journal, "a"}, b{&journal, "b"}, c{&journal, "c"};

  void Fire(const std::string& name) { dispatcher.Dispatch(Event(name, "", 0)); }
};

TEST_F(EventDispatcherTest, DeliversInOrderOfRegistrationToExactNamesOnly) {
  dispatcher.AddListener("CLICK", &b);
  dispatcher.AddListener("CLICK", &a);
  dispatcher.AddListener("click", &c);
  dispatcher.AddListener("CLICK_2", &c);
  Fire("CLICK");
  EXPECT_EQ(journal, (std::vector<std::string>{"b:CLICK", "a:CLICK"}));
  journal.clear();
  Fire("NOBODY");
  EXPECT_TRUE(journal.empty());
}

TEST_F(EventDispatcherTest, DuplicatesAreCalledTwiceAndRemovedTogether) {
  dispatcher.AddListener("E", &a);
  dispatcher.AddListener("E", &a);
  dispatcher.AddListener("OTHER", &a);
  Fire("E");
  EXPECT_EQ(journal.size(), 2u);
  dispatcher.RemoveListener("E", &a);
  dispatcher.RemoveListener("E", &b);  // not there: nothing happens
  journal.clear();
  Fire("E");
  Fire("OTHER");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:OTHER"}));
}

TEST_F(EventDispatcherTest, EventCarriesSenderAndPointerWideParameter) {
  int value = 0;
  const auto address = reinterpret_cast<std::intptr_t>(&value);
  a.action = [&](const Event& e) {
    EXPECT_EQ(e.GetSender(), "item_7");
    EXPECT_EQ(e.GetParam(), address);
  };
  dispatcher.AddListener("E", &a);
  dispatcher.Dispatch(Event("E", "item_7", address));
  EXPECT_EQ(journal.size(), 1u);
}

TEST_F(EventDispatcherTest, ListenerAddedDuringTheWalkWaitsForTheNextEvent) {
  a.action = [&](const Event&) {
    dispatcher.RemoveListener("E", &a);
    dispatcher.AddListener("E", &b);
    dispatcher.AddListener("E", &a);  // again, behind b
  };
  dispatcher.AddListener("E", &a);
  Fire("E");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:E"}));
  a.action = nullptr;
  journal.clear();
  Fire("E");
  EXPECT_EQ(journal, (std::vector<std::string>{"b:E", "a:E"}));
}

// A listener that adds another listener every time it is called (a script
// subscribing a new function from its handler) ends each dispatch: were the
// new ones called in the same walk, it would never end.
TEST_F(EventDispatcherTest, ListenersThatKeepAddingListenersEndEachDispatch) {
  std::vector<std::unique_ptr<Recorder>> added;
  std::function<void(const Event&)> addAnother = [&](const Event&) {
    added.push_back(std::make_unique<Recorder>(&journal, "n"));
    added.back()->action = addAnother;
    dispatcher.AddListener("E", added.back().get());
  };
  a.action = addAnother;
  dispatcher.AddListener("E", &a);
  Fire("E");
  EXPECT_EQ(added.size(), 1u);
  Fire("E");
  EXPECT_EQ(added.size(), 3u);  // a and the one it added, each adding one

  // A dispatch inside a listener counts from its own start: what was added
  // before it began receives it.
  a.action = [&](const Event& e) {
    if (e.GetName() != "E") return;
    dispatcher.AddListener("INNER", &b);
    Fire("INNER");
  };
  journal.clear();
  Fire("E");
  ASSERT_GE(journal.size(), 2u);
  EXPECT_EQ(journal[0], "a:E");
  EXPECT_EQ(journal[1], "b:INNER");
}

TEST_F(EventDispatcherTest, ListenerAddedUnderANeighbouringNameIsNotCalled) {
  // "F" sorts right after "E": it must not slip into the walk over "E".
  a.action = [&](const Event&) { dispatcher.AddListener("F", &b); };
  dispatcher.AddListener("E", &a);
  dispatcher.AddListener("G", &c);
  Fire("E");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:E"}));
}

TEST_F(EventDispatcherTest, RemovalDuringTheWalkIsSafeAndTakesEffectAtOnce) {
  // a removes itself and b (still ahead in the walk); c stays.
  a.action = [&](const Event&) {
    dispatcher.RemoveListener("E", &a);
    dispatcher.RemoveListener("E", &b);
  };
  dispatcher.AddListener("E", &a);
  dispatcher.AddListener("E", &b);
  dispatcher.AddListener("E", &c);
  Fire("E");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:E", "c:E"}));
  journal.clear();
  Fire("E");
  EXPECT_EQ(journal, (std::vector<std::string>{"c:E"}));
}

TEST_F(EventDispatcherTest, RemovalInANestedDispatchIsSafeForTheOuterWalk) {
  // a's event raises "INNER", whose listener removes every "OUTER" listener
  // and itself; the outer walk goes on without them.
  a.action = [&](const Event& e) {
    if (e.GetName() == "OUTER") Fire("INNER");
  };
  c.action = [&](const Event&) {
    dispatcher.RemoveListener("OUTER", &a);
    dispatcher.RemoveListener("OUTER", &b);
    dispatcher.RemoveListener("INNER", &c);
  };
  dispatcher.AddListener("OUTER", &a);
  dispatcher.AddListener("OUTER", &b);
  dispatcher.AddListener("INNER", &c);
  Fire("OUTER");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:OUTER", "c:INNER"}));
  journal.clear();
  Fire("OUTER");
  Fire("INNER");
  EXPECT_TRUE(journal.empty());
  // Re-adding after the walk works as usual.
  dispatcher.AddListener("OUTER", &b);
  Fire("OUTER");
  EXPECT_EQ(journal, (std::vector<std::string>{"b:OUTER"}));
}

TEST_F(EventDispatcherTest, AListenerThatThrowsLeavesTheDispatcherUsable) {
  a.action = [&](const Event&) {
    dispatcher.RemoveListener("E", &b);
    throw std::runtime_error("boom");
  };
  dispatcher.AddListener("E", &a);
  dispatcher.AddListener("E", &b);
  EXPECT_THROW(Fire("E"), std::runtime_error);
  a.action = nullptr;
  journal.clear();
  Fire("E");
  EXPECT_EQ(journal, (std::vector<std::string>{"a:E"}));
  // Not inside a walk any more: removal erases at once.
  dispatcher.RemoveListener("E", &a);
  journal.clear();
  Fire("E");
  EXPECT_TRUE(journal.empty());
}

}  // namespace
