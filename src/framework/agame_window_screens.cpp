#include <algorithm>
#include <optional>
#include <utility>

#include "framework/agame_window.h"
#include "framework/ascreen.h"
#include "lua/current_screen_lookup.h"
#include "hgegui.h"
#include "lua/lua_support.h"
#include "framework/scene_works.h"

namespace {

// A screen change asked for.
struct ChangeRequest {
  std::string id;
  bool remember = false;
  std::string mode;
  // Asked for while the running change loaded its screen (by that screen's
  // on_fade_in): that screen is then left unseen.
  bool fromLoad = false;
};

struct ScreenState {
  AGameWindow::Screens registry;
  std::shared_ptr<IScreen> current;
  std::shared_ptr<IScreen> leaving;
  std::shared_ptr<IScreen> target;
  std::string targetId;
  std::string mode;
  AGameWindow::Screens previous;
  std::vector<std::shared_ptr<ISceneWork>> works;
  // The last work of the running change: the change runs while it is on the
  // stack. Its load and fade-in works, and whether the load runs now.
  std::shared_ptr<ISceneWork> changeEnd;
  std::shared_ptr<ISceneWork> changeLoad;
  std::shared_ptr<ISceneWork> changeFadeIn;
  bool loading = false;
  // The latest change asked for while another ran; it starts when that one
  // has ended.
  std::optional<ChangeRequest> waiting;
  // Between BeginStartUp and EndStartUp changes are held, not started; the
  // latest held waits for the first change that starts.
  bool startingUp = false;
  std::optional<ChangeRequest> held;
  // Screens released during a frame; freed when the frame ends.
  AGameWindow::Screens released;
  int frameDepth = 0;
};

ScreenState& State() {
  static ScreenState state;
  return state;
}

// Keeps a screen alive until the running frame ends.
void Retire(std::shared_ptr<IScreen> screen) {
  if (screen && State().frameDepth > 0) State().released.push_back(std::move(screen));
}

bool IsEpisodeScreen(const std::shared_ptr<IScreen>& screen, const char* type) {
  const AScreen* base = dynamic_cast<const AScreen*>(screen.get());
  return base && base->GetType() == type;
}

void EraseEpisodeScreens(AGameWindow::Screens& screens) {
  for (const char* type : {"selector", "location"}) {
    auto keep = std::stable_partition(screens.begin(), screens.end(),
                                      [type](const std::shared_ptr<IScreen>& s) {
                                        return !IsEpisodeScreen(s, type);
                                      });
    std::for_each(keep, screens.end(), [](std::shared_ptr<IScreen>& s) { Retire(s); });
    screens.erase(keep, screens.end());
  }
}

std::string CurrentId() {
  const std::shared_ptr<IScreen>& screen = State().current;
  return screen ? screen->GetId() : std::string();
}

hgeGUIObject* CurrentControl(const std::string& id) {
  const std::shared_ptr<IScreen>& screen = State().current;
  if (!screen) return nullptr;
  const int guiId = screen->FindControlId(id);
  hgeGUI* gui = screen->GetGui();
  return guiId == -1 || !gui ? nullptr : gui->GetCtrl(guiId);
}

std::shared_ptr<const void> CurrentObject() { return State().current; }

bool IsRegistered(const void* screen) {
  for (const std::shared_ptr<IScreen>& registered : State().registry)
    if (static_cast<const void*>(registered.get()) == screen) return true;
  return false;
}

// Tells the Lua bridge where the current screen is, once a screen exists.
void InstallScreenLookup() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  CurrentScreenLookup lookup;
  lookup.screenId = &CurrentId;
  lookup.control = &CurrentControl;
  lookup.screen = &CurrentObject;
  lookup.registered = &IsRegistered;
  InstallScreenFrameworkLookup(lookup);
}

}  // namespace

std::shared_ptr<IScreen> AGameWindow::GetCurrentScreen() { return State().current; }

AGameWindow::Screens& AGameWindow::GetScreens() { return State().registry; }

std::shared_ptr<IScreen> AGameWindow::GetScreenById(const std::string& id) {
  for (const std::shared_ptr<IScreen>& screen : State().registry)
    if (screen->GetId() == id) return screen;
  return nullptr;
}

void AGameWindow::AddScreen(std::shared_ptr<IScreen> screen) {
  if (!screen) return;
  Screens& registry = State().registry;
  if (std::find(registry.begin(), registry.end(), screen) == registry.end())
    registry.push_back(std::move(screen));
}

void AGameWindow::SetCurrentScreen(std::shared_ptr<IScreen> screen) {
  ScreenState& state = State();
  Retire(std::move(state.current));
  Retire(std::move(state.leaving));
  state.current.reset();
  state.leaving.reset();
  state.current = std::move(screen);
  InstallScreenLookup();
}

void AGameWindow::SetScreenById(const std::string& id) { SetCurrentScreen(GetScreenById(id)); }

void AGameWindow::DeleteScreenById(const std::string& id) {
  ScreenState& state = State();
  std::shared_ptr<IScreen> screen = GetScreenById(id);
  if (!screen) return;
  if (state.current == screen) {
    Retire(state.current);
    state.current.reset();
  }
  Retire(screen);
  state.registry.erase(std::find(state.registry.begin(), state.registry.end(), screen));
}

void AGameWindow::DeleteCurrentEpisodeScreens() {
  ScreenState& state = State();
  if (state.current && (IsEpisodeScreen(state.current, "selector") ||
                        IsEpisodeScreen(state.current, "location"))) {
    Retire(state.current);
    state.current.reset();
  }
  Retire(state.leaving);
  state.leaving.reset();
  EraseEpisodeScreens(state.registry);
  EraseEpisodeScreens(state.previous);
}

void AGameWindow::LoadNextEpisodeScreens(const std::string& id) {
  call_va("LoadNextEpisodeScreens", "s", id.c_str());
}

void AGameWindow::SwitchToNextEpisodeScreens(const std::string& id, const std::string& mode) {
  if (GetScreenById(id)) return;
  DeleteCurrentEpisodeScreens();
  LoadNextEpisodeScreens(id);
  if (mode.find("sync") == std::string::npos) return;
  const Screens screens = State().registry;  // a restore may register screens
  for (const std::shared_ptr<IScreen>& screen : screens)
    if (dynamic_cast<AScreen*>(screen.get())) screen->RestoreFoundState();
}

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

namespace {

bool IsChanging() {
  const ScreenState& state = State();
  return state.changeEnd &&
         std::find(state.works.begin(), state.works.end(), state.changeEnd) != state.works.end();
}

void StartChange(const std::string& id, bool remember, const std::string& mode) {
  ScreenState& state = State();
  std::shared_ptr<IScreen> target = AGameWindow::GetScreenById(id);
  std::shared_ptr<IScreen> current = AGameWindow::GetCurrentScreen();
  if (remember && current) state.previous.push_back(current);
  Retire(state.leaving);
  Retire(state.target);
  state.leaving = current;
  state.target = target;
  state.targetId = id;
  state.mode = mode;
  state.changeEnd = std::make_shared<SceneWorkAnimationEnter>();
  state.changeFadeIn = std::make_shared<SceneWorkUpdateFadeIn>();
  state.changeLoad = std::make_shared<SceneWorkLoadResources>(target, state.targetId, state.mode);
  AGameWindow::PushSceneWork(state.changeEnd);
  AGameWindow::PushSceneWork(state.changeFadeIn);
  AGameWindow::PushSceneWork(state.changeLoad);
  AGameWindow::PushSceneWork(std::make_shared<SceneWorkFreeResources>());
  AGameWindow::PushSceneWork(std::make_shared<SceneWorkUpdateFadeOut>());
  AGameWindow::PushSceneWork(std::make_shared<SceneWorkAnimationLeave>());
  // What start-up held waits for this change now, before the hook can ask
  // for a later one.
  if (state.held) {
    if (state.held->id != id) state.waiting = std::move(state.held);
    state.held.reset();
  }
  const std::string oldId = current ? current->GetId() : std::string();
  call_va("OnChangeScreenCallback", "ss", oldId.c_str(), id.c_str());
  // After the callback, which may switch the resources the target uses.
  if (auto* screen = dynamic_cast<AScreen*>(target.get())) screen->LoadAhead();
}

// Marks the running change's load while it runs (however it ends; a frame
// run inside it puts the mark back as it found it).
class LoadingScope {
 public:
  explicit LoadingScope(bool load) : m_was(State().loading) { State().loading = load; }
  ~LoadingScope() { State().loading = m_was; }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;

 private:
  bool m_was;
};

// The running change's screen is loaded but has not begun to fade in: the
// change ends there, the overlay still black.
void EndChangeUnseen() {
  ScreenState& state = State();
  auto& works = state.works;
  for (const std::shared_ptr<ISceneWork>& work : {state.changeFadeIn, state.changeEnd})
    works.erase(std::remove(works.begin(), works.end(), work), works.end());
}

}  // namespace

// Changes run one at a time, each to its end, so that the latest change asked
// for is where the game ends and the hook hears only changes that happen: one
// asked for while another runs waits for it, in place of any that waited.
// A screen that leads on as it loads (a page passed through) is left as soon
// as it is loaded, never faded in: the player has not seen it.
void AGameWindow::ChangeScreen(const std::string& id, bool remember, const std::string& mode) {
  ScreenState& state = State();
  if (state.startingUp) {
    state.held = ChangeRequest{id, remember, mode};
    return;
  }
  if (IsChanging()) {
    if (id == state.targetId)
      state.waiting.reset();
    else
      state.waiting = ChangeRequest{id, remember, mode, state.loading};
    return;
  }
  StartChange(id, remember, mode);
}

void AGameWindow::BeginStartUp() { State().startingUp = true; }

void AGameWindow::EndStartUp() { State().startingUp = false; }

bool AGameWindow::RunSceneWork(float dt) {
  ScreenState& state = State();
  std::shared_ptr<ISceneWork> work = GetTopSceneWork();
  if (!work) return false;
  std::shared_ptr<IScreen> screen = state.current;  // alive for the whole frame
  ++state.frameDepth;
  struct FrameEnd {
    ScreenState& state;
    ~FrameEnd() {
      if (--state.frameDepth == 0) {
        Screens released;
        released.swap(state.released);
      }
    }
  } frameEnd{state};
  const bool load = work == state.changeLoad;
  bool done = false;
  {
    const LoadingScope loading(load);
    done = work->Execute(dt);
  }
  if (done) {
    // Pop the work that ran, not whatever a script pushed above it.
    auto& works = state.works;
    auto it = std::find(works.rbegin(), works.rend(), work);
    if (it != works.rend()) works.erase(std::next(it).base());
    if (load && state.waiting && state.waiting->fromLoad) EndChangeUnseen();
  }
  if (state.waiting && !IsChanging()) {
    const ChangeRequest next = std::move(*state.waiting);
    state.waiting.reset();
    StartChange(next.id, next.remember, next.mode);
  }
  return true;
}

void AGameWindow::ClearScreenState() {
  ScreenState& state = State();
  state.previous.clear();
  state.current.reset();
  state.leaving.reset();
  state.target.reset();
  state.registry.clear();
  state.works.clear();
  state.changeEnd.reset();
  state.changeLoad.reset();
  state.changeFadeIn.reset();
  state.loading = false;
  state.waiting.reset();
  state.startingUp = false;
  state.held.reset();
  state.released.clear();
}
