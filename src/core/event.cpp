#include "core/event.h"

Event::Event(const std::string& name, const std::string& sender, std::intptr_t param)
    : m_name(name), m_sender(sender), m_param(param) {}

Event::~Event() = default;

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::AddListener(const std::string& eventName, IEventListener* listener) {
  // Null is the blank mark; a null listener could only crash the next dispatch.
  if (!listener) return;
  m_listeners.emplace(eventName, listener);
}

void EventDispatcher::RemoveListener(const std::string& eventName, IEventListener* listener) {
  if (!listener) return;
  auto range = m_listeners.equal_range(eventName);
  for (auto it = range.first; it != range.second;) {
    if (it->second != listener) {
      ++it;
    } else if (m_dispatchDepth > 0) {
      it->second = nullptr;
      m_hasBlanks = true;
      ++it;
    } else {
      it = m_listeners.erase(it);
    }
  }
}

void EventDispatcher::Dispatch(const Event& event) {
  struct DepthGuard {
    EventDispatcher& self;
    explicit DepthGuard(EventDispatcher& d) : self(d) { ++self.m_dispatchDepth; }
    ~DepthGuard() {
      if (--self.m_dispatchDepth == 0 && self.m_hasBlanks) self.EraseBlanks();
    }
  } guard(*this);

  // The walk ends at the first entry of another name rather than at an end
  // taken up front: a listener added under this name during the walk lands at
  // the end of the name's range and still receives this event, while one added
  // under a name that sorts just after could otherwise land inside a stored
  // end and be called with the wrong event.
  const std::string& name = event.GetName();
  for (auto it = m_listeners.lower_bound(name); it != m_listeners.end() && it->first == name;
       ++it) {
    if (IEventListener* listener = it->second) listener->OnEvent(event);
  }
}

void EventDispatcher::EraseBlanks() {
  for (auto it = m_listeners.begin(); it != m_listeners.end();) {
    it = it->second ? std::next(it) : m_listeners.erase(it);
  }
  m_hasBlanks = false;
}
