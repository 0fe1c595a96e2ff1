// Screen changes: the six works of each, one change at a time, the changes
// held at start-up, and a change whose screen is deleted before it is in.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/debug.h"
#include "framework/agame_window.h"
#include "framework/ascreen.h"
#include "framework/fade_overlay.h"
#include "framework/scene_works.h"
#include "framework/screen_state.h"
#include "lua/lua_support.h"

namespace window_screens {

bool IsChanging() {
  const ScreenState& state = State();
  return state.changeEnd &&
         std::find(state.works.begin(), state.works.end(), state.changeEnd) != state.works.end();
}

}  // namespace window_screens

using namespace window_screens;

namespace {

void StartChange(const std::string& id, bool remember, const std::string& mode) {
  ScreenState& state = State();
  std::shared_ptr<IScreen> target = AGameWindow::GetScreenById(id);
  std::shared_ptr<IScreen> current = AGameWindow::GetCurrentScreen();
  state.rememberedFrom = remember && current;
  if (state.rememberedFrom) state.previous.push_back(current);
  Retire(state.leaving);
  Retire(state.target);
  state.leaving = current;
  state.from = current;
  state.leaveStarted = false;
  state.target = target;
  state.targetId = id;
  state.mode = mode;
  state.changeEnd = std::make_shared<SceneWorkAnimationEnter>();
  state.changeFadeIn = std::make_shared<SceneWorkUpdateFadeIn>();
  state.changeLoad = std::make_shared<SceneWorkLoadResources>(target, state.targetId, state.mode);
  state.changeLeave = std::make_shared<SceneWorkAnimationLeave>();
  state.changeWorks = {state.changeEnd,
                       state.changeFadeIn,
                       state.changeLoad,
                       std::make_shared<SceneWorkFreeResources>(),
                       std::make_shared<SceneWorkUpdateFadeOut>(),
                       state.changeLeave};
  for (const std::shared_ptr<ISceneWork>& work : state.changeWorks) AGameWindow::PushSceneWork(work);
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

bool OnStack(const std::shared_ptr<ISceneWork>& work) {
  const auto& works = State().works;
  return work && std::find(works.begin(), works.end(), work) != works.end();
}

// The one of them that runs now is still popped as it ends (not found then).
void TakeOffStack(const std::vector<std::shared_ptr<ISceneWork>>& some) {
  auto& works = State().works;
  for (const std::shared_ptr<ISceneWork>& work : some)
    works.erase(std::remove(works.begin(), works.end(), work), works.end());
}

void AddChangeWork(std::shared_ptr<ISceneWork> work) {
  State().changeWorks.push_back(work);
  AGameWindow::PushSceneWork(std::move(work));
}

// A change that did not happen leaves no way back to the screen it left.
void ForgetRememberedFrom() {
  ScreenState& state = State();
  const std::shared_ptr<IScreen> from = state.from.lock();
  if (state.rememberedFrom && from && !state.previous.empty() && state.previous.back() == from) {
    Retire(state.previous.back());
    state.previous.pop_back();
  }
  state.rememberedFrom = false;
}

// Takes the running change's works off the stack.
void DropChange() {
  ScreenState& state = State();
  TakeOffStack(state.changeWorks);
  ForgetRememberedFrom();
  Retire(state.target);
  state.target.reset();
}

// The running change goes back to the screen it left: that screen is loaded
// (again) and fades in and is entered; the works that leave it, where they
// have yet to run, run first.
void GoBack(const std::shared_ptr<IScreen>& back) {
  ScreenState& state = State();
  ForgetRememberedFrom();
  Retire(state.target);
  state.target = back;
  state.targetId = back->GetId();
  state.mode.clear();
  if (OnStack(state.changeLoad)) {
    state.changeLoad->Retarget(back);
    return;
  }
  // The deleted screen was made current: the one left comes back from black,
  // through works of its own.
  FadeOverlay::SetOn(true);
  TakeOffStack({state.changeFadeIn, state.changeEnd});
  state.changeEnd = std::make_shared<SceneWorkAnimationEnter>();
  state.changeFadeIn = std::make_shared<SceneWorkUpdateFadeIn>();
  state.changeLoad = std::make_shared<SceneWorkLoadResources>(back, state.targetId, state.mode);
  for (const std::shared_ptr<ISceneWork>& work :
       {state.changeEnd, state.changeFadeIn,
        std::static_pointer_cast<ISceneWork>(state.changeLoad)})
    AddChangeWork(work);
}

// The running change's screen is loaded but has not begun to fade in: the
// change ends there, the overlay still black.
void EndChangeUnseen() {
  ScreenState& state = State();
  TakeOffStack({state.changeFadeIn, state.changeEnd});
}

}  // namespace

namespace window_screens {

// A change whose screen is deleted before it has entered it goes nowhere: a
// change that has not begun to leave its screen is dropped, and that screen
// stays current; one that has goes back to it. With no such screen left
// (deleted too) the change is dropped.
void DropChangeToDeletedTarget() {
  ScreenState& state = State();
  if (!IsChanging() || !state.changeLoad) return;
  const std::shared_ptr<IScreen>& target = state.changeLoad->GetScreen();
  if (!target || IsRegistered(target.get())) return;
  const std::shared_ptr<IScreen> back = state.from.lock();
  if (state.leaveStarted && back && IsRegistered(back.get()))
    GoBack(back);
  else
    DropChange();
}

}  // namespace window_screens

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
  if (work == state.changeLeave) state.leaveStarted = true;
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

void AGameWindow::CheckCurrentScreen() {
  const ScreenState& state = State();
  if (state.current || IsChanging()) return;
  throw crush_exception("src\\agame_window.cpp", __LINE__,
                        state.lost.empty() ? std::string("no current screen")
                                           : "no current screen: " + state.lost + " was deleted");
}

bool AGameWindow::IsStartingUp() { return State().startingUp; }

