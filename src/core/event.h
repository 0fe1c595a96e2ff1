// Events and their dispatch: the one record in which anything announces that
// something happened, and the per-name lists of listeners that receive it.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class Event {
 public:
  // param is pointer-wide: some raisers pass the address of a screen or item.
  Event(const std::string& name, const std::string& sender, std::intptr_t param);
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;
  virtual ~Event();

  const std::string& GetName() const { return m_name; }
  const std::string& GetSender() const { return m_sender; }
  std::intptr_t GetParam() const { return m_param; }

 private:
  std::string m_name;
  std::string m_sender;
  std::intptr_t m_param;
};

class IEventListener {
 public:
  virtual ~IEventListener() = default;
  virtual void OnEvent(const Event& event) = 0;
  // False once what the listener belongs to has gone (its screen deleted,
  // kept alive until the content running now ends): a dispatch passes it by,
  // the one under way included.
  virtual bool IsListening() const { return true; }
};

class IEventDispatcher {
 public:
  virtual ~IEventDispatcher() = default;
  virtual void AddListener(const std::string& eventName, IEventListener* listener) = 0;
  virtual void RemoveListener(const std::string& eventName, IEventListener* listener) = 0;
  virtual void Dispatch(const Event& event) = 0;
};

// Listeners are borrowed. One listener added twice under a name is called
// twice; RemoveListener drops every registration of it under that name.
// Listeners may add and remove registrations (their own or others') from
// inside OnEvent, also in nested dispatches: a listener added under the name
// being dispatched receives events from the next dispatch on, a removed one
// none from then on, nor one that has stopped listening (IsListening).
class EventDispatcher : public IEventDispatcher {
 public:
  EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;
  ~EventDispatcher() override;

  void AddListener(const std::string& eventName, IEventListener* listener) override;
  void RemoveListener(const std::string& eventName, IEventListener* listener) override;
  void Dispatch(const Event& event) override;

 private:
  struct Registration {
    IEventListener* listener;  // null: removed during a dispatch
    std::uint64_t serial;      // order of making, across all names
  };
  using Listeners = std::multimap<std::string, Registration>;

  void EraseBlanks();

  Listeners m_listeners;
  // While a dispatch runs, removed entries are blanked (null) instead of
  // erased, so that no walk loses its position; the outermost dispatch
  // erases them when it returns.
  int m_dispatchDepth = 0;
  bool m_hasBlanks = false;
  std::uint64_t m_nextSerial = 0;
};
