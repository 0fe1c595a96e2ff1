#include "managers/schedule_event_manager.h"

#include <lua.hpp>

#include "lua/current_screen_lookup.h"
#include "core/debug.h"
#include "core/program_services.h"
#include "core/script_callback.h"
#include "lua/lua_exception_bridge.h"
#include "lua/lua_state.h"
#include "core/string_helpers.h"

namespace {

const char* const kScheduleEventManagerFile = "src\\schedule_event_manager.cpp";

// What every error of a scheduled callback ends with: the callback it is in.
std::string CallbackSuffix(const std::string& name) {
  return ". in schedule event manager with callback = " + name;
}

// Restores the stack however the callback ends.
class FiringScope {
 public:
  FiringScope(lua_State* L, int top) : m_L(L), m_top(top) {}
  ~FiringScope() { lua_settop(m_L, m_top); }
  FiringScope(const FiringScope&) = delete;
  FiringScope& operator=(const FiringScope&) = delete;

 private:
  lua_State* m_L;
  int m_top;
};

// The current screen as the events' owners are matched against it.
struct ScreenNow {
  std::shared_ptr<const void> screen;
  std::string id;
  std::uint32_t hash = 0;
};

ScreenNow CurrentScreenNow() {
  ScreenNow now;
  now.screen = CurrentScreenObject();
  now.id = CurrentScreenId();
  now.hash = StringHash(now.id);
  return now;
}

enum class Standing { kCurrent, kWaiting, kGone };

Standing StandingOf(const ScheduleEvent& event, const ScreenNow& now) {
  if (!event.ownedByScreen)
    return event.ownerHash == now.hash && event.owner == now.id ? Standing::kCurrent
                                                                 : Standing::kWaiting;
  const std::shared_ptr<const void> owner = event.ownerScreen.lock();
  if (!owner) return Standing::kGone;
  if (owner == now.screen) return Standing::kCurrent;
  return IsScreenRegistered(owner.get()) ? Standing::kWaiting : Standing::kGone;
}

}  // namespace

ScheduleEvent::ScheduleEvent(float delay, const std::string& functionName)
    : timeLeft(delay),
      function(functionName),
      owner(CurrentScreenId()),
      ownerHash(StringHash(owner)),
      functionHash(StringHash(functionName)) {
  if (std::shared_ptr<const void> screen = CurrentScreenObject()) {
    ownerScreen = screen;
    ownedByScreen = true;
  }
}

void ScheduleEvent::SetOwner(const std::string& id, std::shared_ptr<const void> screen) {
  owner = id;
  ownerHash = StringHash(owner);
  ownedByScreen = screen != nullptr;
  ownerScreen = screen;
}

ScheduleEventManager::ScheduleEventManager() : Object("ScheduleEventManager") {}

int ScheduleEventManager::Schedule(ScheduleEvent& event) {
  event.id = m_nextId++;
  m_events.emplace(event.id, event);
  return event.id;
}

void ScheduleEventManager::Cancel(int id) { m_events.erase(id); }

void ScheduleEventManager::CancelByFunction(const std::string& function) {
  const std::uint32_t hash = StringHash(function);
  for (auto it = m_events.begin(); it != m_events.end();) {
    // The hash only filters: names that merely collide are different names.
    if (it->second.functionHash == hash && it->second.function == function)
      it = m_events.erase(it);
    else
      ++it;
  }
}

void ScheduleEventManager::CancelAll() { m_events.clear(); }

void ScheduleEventManager::Update(float dt) {
  const ScreenNow now = CurrentScreenNow();
  std::vector<int> due;
  for (auto it = m_events.begin(); it != m_events.end();) {
    const Standing standing = StandingOf(it->second, now);
    if (standing == Standing::kGone) {
      it = m_events.erase(it);
      continue;
    }
    ScheduleEvent& event = it->second;
    if (standing == Standing::kCurrent) {
      event.timeLeft -= dt;
      if (event.timeLeft <= 0.0f) due.push_back(it->first);
    }
    ++it;
  }
  for (const int id : due) {
    const auto it = m_events.find(id);
    if (it == m_events.end()) continue;  // cancelled by an earlier callback
    // Or its screen left or deleted by one: a call never runs on a screen not
    // its own.
    const Standing standing = StandingOf(it->second, CurrentScreenNow());
    if (standing == Standing::kGone) m_events.erase(it);
    if (standing != Standing::kCurrent) continue;
    ScheduleEvent event = it->second;
    m_events.erase(it);
    Fire(event);
  }
}

void ScheduleEventManager::Fire(ScheduleEvent& event) {
  lua_State* L = GetProgramServices().lua;
  const int top = lua_gettop(L);
  // The script decides how many params there are: room for them and the
  // function is made first, or the pushes would run past the stack.
  const std::size_t count = event.params.size();
  if (count >= LUAI_MAXCSTACK || !lua_checkstack(L, static_cast<int>(count) + 1))
    throw crush_exception(kScheduleEventManagerFile, __LINE__,
                          "stack overflow (" + std::to_string(count) +
                              " params for hge.schedule event function)" +
                              CallbackSuffix(event.function));
  lua_getfield(L, LUA_GLOBALSINDEX, event.function.c_str());
  if (!lua_isfunction(L, -1)) {
    lua_settop(L, top);
    throw crush_exception(kScheduleEventManagerFile, __LINE__,
                          "can't find global function by name:" + event.function +
                              GivenNote(event.origin));
  }
  for (const std::any& param : event.params) {
    if (const int* i = std::any_cast<int>(&param)) {
      lua_pushinteger(L, *i);
    } else if (const std::string* s = std::any_cast<std::string>(&param)) {
      lua_pushlstring(L, s->data(), s->size());
    } else if (const bool* b = std::any_cast<bool>(&param)) {
      lua_pushboolean(L, *b);
    } else if (const float* f = std::any_cast<float>(&param)) {
      lua_pushnumber(L, *f);
    } else {
      lua_settop(L, top);
      throw crush_exception(kScheduleEventManagerFile, __LINE__,
                            "param for hge.schedule event function not {int, string, bool}");
    }
  }
  FiringScope scope(L, top);
  // Protected, so that a failing native call ends with its own exception
  // rather than a panic wrapped round its text; any other error (a text, or
  // a value that is none) reads as the panic of an unprotected call. Either
  // names the callback.
  lua_forget_native_error();
  if (lua_pcall(L, static_cast<int>(count), 0, 0) != 0) {
    std::string message;
    if (lua_error_text(L, -1, &message)) {
      try {
        lua_rethrow_native_error(message);
      } catch (const crush_exception& native) {
        throw native.WithAddedText(CallbackSuffix(event.function));
      }
    }
    try {
      PanicFunction(L);
    } catch (const crush_exception& panic) {
      throw panic.WithAddedText(CallbackSuffix(event.function));
    }
  }
}
