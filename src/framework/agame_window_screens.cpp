// The window's screen registry, the current screen, the previous-screen
// stack and the stack of scene works (the changes that run on it are in
// agame_window_changes.cpp).
#include <algorithm>
#include <utility>

#include "framework/agame_window.h"
#include "framework/ascreen.h"
#include "framework/screen_state.h"
#include "hgegui.h"
#include "lua/current_screen_lookup.h"
#include "lua/lua_support.h"

namespace window_screens {

// A function-local static, so one ScreenState is built on first use and shared by everything here:
// registry, current and leaving screens, the previous-screen stack, scene works and change
// bookkeeping.
ScreenState& State() {
  static ScreenState state;
  return state;
}

// An AScreen is marked released so its listeners stop hearing events, then retired; any other
// IScreen is only retired.
void Release(const std::shared_ptr<IScreen>& screen) {
  if (auto* base = dynamic_cast<AScreen*>(screen.get())) base->SetReleased();
  Retire(screen);
}

// While content runs (contentDepth above 0), an extra reference is parked in released so the
// screen outlives that content even if every other owner drops it; at depth 0, and for null,
// nothing is kept.
void Retire(std::shared_ptr<IScreen> screen) {
  if (screen && State().contentDepth > 0) State().released.push_back(std::move(screen));
}

// Takes a raw address so the Lua lookup can ask about any pointer; a linear scan comparing
// addresses only.
bool IsRegistered(const void* screen) {
  for (const std::shared_ptr<IScreen>& registered : State().registry)
    if (static_cast<const void*>(registered.get()) == screen) return true;
  return false;
}

}  // namespace window_screens

using namespace window_screens;

namespace {

// True only for an AScreen whose type string matches; any other IScreen, or null, gives false.
bool IsEpisodeScreen(const std::shared_ptr<IScreen>& screen, const char* type) {
  const AScreen* base = dynamic_cast<const AScreen*>(screen.get());
  return base && base->GetType() == type;
}

// Two passes, selector then location; stable_partition keeps the rest in their order, and the tail
// is released while the container still holds references for Retire to share.
void EraseEpisodeScreens(AGameWindow::Screens& screens) {
  for (const char* type : {"selector", "location"}) {
    auto keep = std::stable_partition(screens.begin(), screens.end(),
                                      [type](const std::shared_ptr<IScreen>& s) {
                                        return !IsEpisodeScreen(s, type);
                                      });
    std::for_each(keep, screens.end(), [](std::shared_ptr<IScreen>& s) { Release(s); });
    screens.erase(keep, screens.end());
  }
}

std::string CurrentId() {
  const std::shared_ptr<IScreen>& screen = State().current;
  return screen ? screen->GetId() : std::string();
}

// The text id goes through FindControlId; its -1 for an unknown id, or a screen with no GUI, gives
// null.
hgeGUIObject* CurrentControl(const std::string& id) {
  const std::shared_ptr<IScreen>& screen = State().current;
  if (!screen) return nullptr;
  const int guiId = screen->FindControlId(id);
  hgeGUI* gui = screen->GetGui();
  return guiId == -1 || !gui ? nullptr : gui->GetCtrl(guiId);
}

// The returned pointer shares ownership of the current screen but hides its type from the Lua
// side.
std::shared_ptr<const void> CurrentObject() { return State().current; }

// GetChangeTarget may fill id as well as giving a screen; true when either is known, e.g. at
// start-up with no target, an empty id becomes startUpScreen.
bool IncomingObject(std::string* id, std::shared_ptr<const void>* screen) {
  std::shared_ptr<IScreen> target = AGameWindow::GetChangeTarget(id);
  *screen = std::move(target);
  // While the game starts the first screen is not yet built: its id stands
  // for it.
  if (id->empty() && !*screen && State().startingUp) *id = State().startUpScreen;
  return !id->empty() || *screen;
}

}  // namespace

namespace window_screens {

// The flag makes every call after the first a no-op, although SetCurrentScreen calls this each
// time.
void InstallScreenLookup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  CurrentScreenLookup lookup;
  lookup.screenId = &CurrentId;
  lookup.control = &CurrentControl;
  lookup.screen = &CurrentObject;
  lookup.registered = &IsRegistered;
  lookup.incoming = &IncomingObject;
  InstallScreenFrameworkLookup(lookup);
}

}  // namespace window_screens

AGameWindow::ContentScope::ContentScope() { ++State().contentDepth; }

// Only the outermost scope frees retired screens. The swap empties state.released before the local
// vector is destroyed, so releases made by the dying screens do not touch the vector being freed.
AGameWindow::ContentScope::~ContentScope() {
  ScreenState& state = State();
  if (--state.contentDepth > 0) return;
  // A screen's destructor may release others: they go at once, as the depth
  // is 0 by then.
  Screens released;
  released.swap(state.released);
}

std::shared_ptr<IScreen> AGameWindow::GetCurrentScreen() { return State().current; }

bool AGameWindow::IsRegistered(const IScreen* screen) { return window_screens::IsRegistered(screen); }

AGameWindow::Screens& AGameWindow::GetScreens() { return State().registry; }

std::shared_ptr<IScreen> AGameWindow::GetScreenById(const std::string& id) {
  for (const std::shared_ptr<IScreen>& screen : State().registry)
    if (screen->GetId() == id) return screen;
  return nullptr;
}

// Duplicates are found by pointer, not by id, so two screens sharing an id can both be registered;
// a re-added id stops counting as deleted.
void AGameWindow::AddScreen(std::shared_ptr<IScreen> screen) {
  if (!screen) return;
  Screens& registry = State().registry;
  if (std::find(registry.begin(), registry.end(), screen) != registry.end()) return;
  State().deletedIds.erase(screen->GetId());
  registry.push_back(std::move(screen));
}

// The old current and leaving screens are retired, staying alive while content runs; a null screen
// leaves no current screen, and lost is cleared either way.
void AGameWindow::SetCurrentScreen(std::shared_ptr<IScreen> screen) {
  ScreenState& state = State();
  Retire(std::move(state.current));
  Retire(std::move(state.leaving));
  state.current.reset();
  state.leaving.reset();
  state.current = std::move(screen);
  state.lost.clear();
  InstallScreenLookup();
}

// An unknown id yields null, so the window is left with no current screen.
void AGameWindow::SetScreenById(const std::string& id) { SetCurrentScreen(GetScreenById(id)); }

namespace {

// Precondition: a current screen exists; its id is kept in lost before it is dropped.
void LoseCurrent() {
  ScreenState& state = State();
  state.lost = state.current->GetId();
  Retire(state.current);
  state.current.reset();
}

}  // namespace

// Unknown ids are ignored; only the first screen with that id goes, it stays on the previous
// stack, and the id counts as deleted only once no registered screen still has it.
void AGameWindow::DeleteScreenById(const std::string& id) {
  ScreenState& state = State();
  std::shared_ptr<IScreen> screen = GetScreenById(id);
  if (!screen) return;
  if (state.current == screen) LoseCurrent();
  Release(screen);
  state.registry.erase(std::find(state.registry.begin(), state.registry.end(), screen));
  if (!GetScreenById(id)) state.deletedIds.insert(id);
}

// The current screen is lost only if it is a selector or location; the leaving screen is retired
// whatever its type, and episode screens leave both the registry and the previous stack.
void AGameWindow::DeleteCurrentEpisodeScreens() {
  ScreenState& state = State();
  if (state.current && (IsEpisodeScreen(state.current, "selector") ||
                        IsEpisodeScreen(state.current, "location")))
    LoseCurrent();
  Retire(state.leaving);
  state.leaving.reset();
  EraseEpisodeScreens(state.registry);
  EraseEpisodeScreens(state.previous);
}

void AGameWindow::LoadNextEpisodeScreens(const std::string& id) {
  call_va("LoadNextEpisodeScreens", "s", id.c_str());
}

// Nothing happens when the id is registered already; any mode containing the substring sync
// restores the found state of each AScreen after loading.
void AGameWindow::SwitchToNextEpisodeScreens(const std::string& id, const std::string& mode) {
  if (GetScreenById(id)) return;
  DeleteCurrentEpisodeScreens();
  LoadNextEpisodeScreens(id);
  if (mode.find("sync") == std::string::npos) return;
  // Screens registered by a restore are therefore not themselves restored in this pass.
  const Screens screens = State().registry;  // a restore may register screens
  for (const std::shared_ptr<IScreen>& screen : screens)
    if (dynamic_cast<AScreen*>(screen.get())) screen->RestoreFoundState();
}

// Ids not in the registry are ignored.
void AGameWindow::PushPrevScreenId(const std::string& id) {
  if (std::shared_ptr<IScreen> screen = GetScreenById(id))
    State().previous.push_back(std::move(screen));
}

std::string AGameWindow::GetPrevScreenId() {
  const Screens& previous = State().previous;
  return previous.empty() ? std::string() : previous.back()->GetId();
}

std::string AGameWindow::PopPrevScreenId() {
  std::shared_ptr<IScreen> screen = PopPrevScreen();
  return screen ? screen->GetId() : std::string();
}

// The popped screen is retired so it survives running content even when the stack held its last
// reference.
std::shared_ptr<IScreen> AGameWindow::PopPrevScreen() {
  Screens& previous = State().previous;
  if (previous.empty()) return nullptr;
  std::shared_ptr<IScreen> screen = std::move(previous.back());
  previous.pop_back();
  Retire(screen);
  return screen;
}

void AGameWindow::PushSceneWork(std::shared_ptr<ISceneWork> work) {
  if (work) State().works.push_back(std::move(work));
}

std::shared_ptr<ISceneWork> AGameWindow::GetTopSceneWork() {
  const auto& works = State().works;
  return works.empty() ? nullptr : works.back();
}

void AGameWindow::PopSceneWork() {
  auto& works = State().works;
  if (!works.empty()) works.pop_back();
}

// Every field returns to its empty state, but contentDepth is left as it is.
void AGameWindow::ClearScreenState() {
  ScreenState& state = State();
  state.previous.clear();
  state.current.reset();
  state.leaving.reset();
  state.target.reset();
  state.registry.clear();
  state.works.clear();
  state.changeEnd.reset();
  state.changeLeave.reset();
  state.changeLoad.reset();
  state.changeFadeIn.reset();
  state.changeWorks.clear();
  state.loading = false;
  state.from.reset();
  state.leaveStarted = false;
  state.rememberedFrom = false;
  state.lost.clear();
  state.deletedIds.clear();
  state.lastSettled.clear();
  state.settledInARow = 0;
  state.waiting.reset();
  state.startingUp = false;
  state.startUpScreen.clear();
  state.held.reset();
  state.released.clear();
}
