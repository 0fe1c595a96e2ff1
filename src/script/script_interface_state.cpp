/*
 * Process-wide state of the script interface. It keeps the listeners scripts added, the dispatcher
 * each one went to, and the retired listeners that must outlive an event delivery in progress.
 * ScriptEventListener brackets its delivery with BeginDelivery and EndDelivery, so a handler that
 * removes listeners or resets the state only moves them to m_retired. The outermost EndDelivery
 * then frees them. Dispatcher falls back to the Player when no dispatcher was set.
 */
#include "script/script_interface_state.h"

#include <algorithm>

#include "core/player.h"
#include "lua/lua_event_listener.h"
#include "script/script_conventions.h"

namespace {

// A script listener that tells the state while it delivers.
class ScriptEventListener : public LuaEventListener {
 public:
  using LuaEventListener::LuaEventListener;

  void OnEvent(const Event& event) override {
    ScriptInterfaceState& state = ScriptInterfaceState::Get();
    // Because EndDelivery runs in a destructor, it runs even when the handler throws, so the
    // delivery count never stays raised.
    struct Delivery {
      ScriptInterfaceState& state;
      explicit Delivery(ScriptInterfaceState& s) : state(s) { state.BeginDelivery(); }
      // May destroy this listener: nothing of it is used afterwards.
      ~Delivery() { state.EndDelivery(); }
    } delivery(state);
    LuaEventListener::OnEvent(event);
  }
};

}  // namespace

ScriptInterfaceState& ScriptInterfaceState::Get() {
  // A function-local static: built on first use, one instance for the whole program.
  static ScriptInterfaceState state;
  return state;
}

IEventDispatcher* ScriptInterfaceState::Dispatcher() const {
  return m_dispatcher ? m_dispatcher : Player::Get();
}

std::vector<ScriptInterfaceState::Entry>::iterator ScriptInterfaceState::Find(
    const std::string& event, const std::string& function) {
  return std::find_if(m_listeners.begin(), m_listeners.end(), [&](const Entry& e) {
    return e.listener->GetFunctionName() == function && e.listener->GetEventName() == event;
  });
}

bool ScriptInterfaceState::HasListener(const std::string& event,
                                       const std::string& function) const {
  // Find does not change the list; the cast only lets the const query reuse it.
  return const_cast<ScriptInterfaceState*>(this)->Find(event, function) != m_listeners.end();
}

void ScriptInterfaceState::AddListener(const std::string& event, const ScriptCallback& function,
                                       int line) {
  // Duplicates are keyed on the pair of event and function name, so the same function may listen
  // to another event.
  if (Find(event, function.name) != m_listeners.end())
    Fail(line, "Second time add the same event handler. event name: " + event +
                   " callback: " + function.name);
  IEventDispatcher* dispatcher = Dispatcher();
  // A listener nobody could ever call would fail silently.
  if (!dispatcher) Fail(line, "no player to listen to events");
  // The state owns the listener; the dispatcher receives only the raw pointer, so the pointer must
  // be removed from the dispatcher before the listener is freed.
  auto listener = std::make_shared<ScriptEventListener>(function, event);
  m_listeners.push_back({listener, dispatcher});
  dispatcher->AddListener(event, listener.get());
}

void ScriptInterfaceState::RemoveListener(const std::string& event,
                                          const std::string& function, int line) {
  const auto it = Find(event, function);
  if (it == m_listeners.end())
    Fail(line, "Can't find event handler. event name: " + event + " callback: " + function);
  // A listener is removed from its dispatcher only if that dispatcher is still the current one;
  // otherwise the entry is just dropped from the list.
  if (it->dispatcher && it->dispatcher == Dispatcher())
    it->dispatcher->RemoveListener(event, it->listener.get());
  // Retired instead of freed, because this may run inside that listener's own OnEvent, which is
  // still on the stack.
  m_retired.push_back(it->listener);
  m_listeners.erase(it);
  if (m_deliveries == 0) m_retired.clear();
}

void ScriptInterfaceState::EndDelivery() {
  // Nested deliveries, such as a handler firing another event, count up, and only the outermost
  // end frees the retired listeners.
  if (--m_deliveries > 0) return;
  // Sets the count back to 0 so that an unmatched EndDelivery cannot leave it negative.
  m_deliveries = 0;
  std::vector<std::shared_ptr<LuaEventListener>> retired;
  // The retired listeners are destroyed when the local vector goes out of scope at the end of the
  // function.
  retired.swap(m_retired);
}

void ScriptInterfaceState::Reset() {
  // A dispatcher that is gone (no Player any more) holds nothing to remove.
  IEventDispatcher* current = Dispatcher();
  for (Entry& e : m_listeners)
    if (e.dispatcher && e.dispatcher == current) e.dispatcher->RemoveListener(e.listener->GetEventName(), e.listener.get());
  // All listeners are retired, not freed, so a Reset called from inside a handler leaves the
  // delivering listener alive until its delivery ends.
  for (Entry& e : m_listeners) m_retired.push_back(e.listener);
  m_listeners.clear();
  if (m_deliveries == 0) m_retired.clear();
  ::SetDeveloperMode(false);
  m_lastOpenedFile.clear();
  m_hallOfFame.Clear();
  m_serverTimeOut = kDefaultServerTimeOut;
}
