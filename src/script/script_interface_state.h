// What the script interface keeps between calls: the script event listeners,
// the developer flag, the open-file dialog's last answer, the hall-of-fame
// record and the server time-out (the trophy sender itself belongs to the Lua
// state). One object, so that Lua shutdown and tests reset all of it at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/script_callback.h"
#include "framework/developer_mode.h"
#include "hall_of_fame_data.h"

class IEventDispatcher;
class LuaEventListener;

class ScriptInterfaceState {
 public:
  static ScriptInterfaceState& Get();

  // --- script event listeners: (event, function) pairs, unique ---
  // Registers with the program-wide dispatcher; throws "Second time add the
  // same event handler. ..." for a pair already added. The function's origin
  // is told when no function has its name as an event comes.
  void AddListener(const std::string& event, const ScriptCallback& function, int line);
  // Throws "Can't find event handler. ..." for a pair not added.
  void RemoveListener(const std::string& event, const std::string& function, int line);
  bool HasListener(const std::string& event, const std::string& function) const;
  std::size_t ListenerCount() const { return m_listeners.size(); }
  // The dispatcher listeners go to; null: the Player's (tests replace it).
  void SetDispatcher(IEventDispatcher* dispatcher) { m_dispatcher = dispatcher; }

  // --- developer flag: the screens' own, reset here with Lua ---
  void SetDeveloperMode(bool on) { ::SetDeveloperMode(on); }

  // --- open-file dialog: the last chosen path ("" after a cancel) ---
  const std::string& GetLastOpenedFile() const { return m_lastOpenedFile; }
  void SetLastOpenedFile(const std::string& path) { m_lastOpenedFile = path; }

  // --- hall of fame: the record the scripts fill, and the seconds a send may take ---
  HallOfFameData& GetHallOfFameData() { return m_hallOfFame; }
  const HallOfFameData& GetHallOfFameData() const { return m_hallOfFame; }
  int GetServerTimeOut() const { return m_serverTimeOut; }
  void SetServerTimeOut(int seconds) { m_serverTimeOut = seconds; }
  static constexpr int kDefaultServerTimeOut = 5;

  // Unregisters every script listener from its dispatcher (the Player
  // outlives Lua) and clears everything; called by Lua shutdown.
  void Reset();

  // Listener deliveries in progress; removed listeners are kept alive until
  // none is, since a script may remove the listener that is calling it.
  void BeginDelivery() { ++m_deliveries; }
  void EndDelivery();

 private:
  struct Entry {
    std::shared_ptr<LuaEventListener> listener;
    IEventDispatcher* dispatcher;  // where it is registered, null when nowhere
  };

  IEventDispatcher* Dispatcher() const;
  std::vector<Entry>::iterator Find(const std::string& event, const std::string& function);

  std::vector<Entry> m_listeners;
  std::vector<std::shared_ptr<LuaEventListener>> m_retired;
  IEventDispatcher* m_dispatcher = nullptr;
  int m_deliveries = 0;
  std::string m_lastOpenedFile;
  HallOfFameData m_hallOfFame;
  int m_serverTimeOut = kDefaultServerTimeOut;
};
