#include "core/event.h"

Event::Event(const std::string& name, const std::string& sender, std::intptr_t param)
    : m_name(name), m_sender(sender), m_param(param) {}

Event::~Event() = default;

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::AddListener(const std::string& eventName, IEventListener* listener) {
  // Null is the blank mark; a null listener could only crash the next dispatch.
  if (!listener) return;
  m_listeners.emplace(eventName, Registration{listener, m_nextSerial++});
}

void EventDispatcher::RemoveListener(const std::string& eventName, IEventListener* listener) {
  if (!listener) return;
  auto range = m_listeners.equal_range(eventName);
  for (auto it = range.first; it != range.second;) {
    if (it->second.listener != listener) {
      ++it;
    } else if (m_dispatchDepth > 0) {
      it->second.listener = nullptr;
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

  // Only the registrations made before the dispatch began receive it: one
  // made during the walk (a listener that adds listeners) waits for the next
  // event, so listeners that keep adding others cannot make the walk endless.
  // The walk ends at the first entry of another name rather than at an end
  // taken up front: an entry added under a name that sorts just after could
  // otherwise land inside a stored end and be called with the wrong event.
  const std::uint64_t before = m_nextSerial;
  const std::string& name = event.GetName();
  for (auto it = m_listeners.lower_bound(name); it != m_listeners.end() && it->first == name;
       ++it) {
    const Registration& registration = it->second;
    if (registration.listener && registration.serial < before &&
        registration.listener->IsListening())
      registration.listener->OnEvent(event);
  }
}

void EventDispatcher::EraseBlanks() {
  for (auto it = m_listeners.begin(); it != m_listeners.end();) {
    it = it->second.listener ? std::next(it) : m_listeners.erase(it);
  }
  m_hasBlanks = false;
}
