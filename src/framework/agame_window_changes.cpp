// Screen changes: the six works of each, one change at a time, the changes
// held at start-up, and a change whose screen is deleted before it is in.
#include <hge.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "core/debug.h"
#include "framework/agame_window.h"
#include "framework/ascreen.h"
#include "framework/fade_overlay.h"
#include "framework/scene_works.h"
#include "framework/screen_state.h"
#include "framework/typed_while_changing.h"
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

const char* const kWindowFile = "src\\agame_window.cpp";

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
  // What an earlier change kept and no screen took is not this change's;
  // what was typed since the click that asked for this one is.
  typed_while_changing::Forget();
  typed_while_changing::KeepAfterLastClick();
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
  // After the callback, which may switch the resources the target uses, or
  // delete the screen (and build it anew): the next step settles that.
  std::string comingId;
  if (auto* screen = dynamic_cast<AScreen*>(AGameWindow::GetChangeTarget(&comingId).get()))
    screen->LoadAhead();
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

// The running change loads another screen than the one it went to: the one
// it left (going back), or one built anew under the deleted one's id. Where
// the deleted screen was made current already, the other comes in from
// black through works of its own; else the load, yet to run, takes it.
void LoadInstead(const std::shared_ptr<IScreen>& screen) {
  ScreenState& state = State();
  Retire(state.target);
  state.target = screen;
  state.targetId = screen->GetId();
  if (OnStack(state.changeLoad)) {
    state.changeLoad->Retarget(screen);
    return;
  }
  FadeOverlay::SetOn(true);
  TakeOffStack({state.changeFadeIn, state.changeEnd});
  state.changeEnd = std::make_shared<SceneWorkAnimationEnter>();
  state.changeFadeIn = std::make_shared<SceneWorkUpdateFadeIn>();
  state.changeLoad = std::make_shared<SceneWorkLoadResources>(screen, state.targetId, state.mode);
  for (const std::shared_ptr<ISceneWork>& work :
       {state.changeEnd, state.changeFadeIn,
        std::static_pointer_cast<ISceneWork>(state.changeLoad)})
    AddChangeWork(work);
}

// The running change goes back to the screen it left, which is loaded again,
// fades in and is entered; the works that leave it, where they have yet to
// run, run first.
void GoBack(const std::shared_ptr<IScreen>& back) {
  ScreenState& state = State();
  ForgetRememberedFrom();
  state.mode.clear();
  LoadInstead(back);
}

// The running change's screen is loaded but has not begun to fade in: the
// change ends there, the overlay still black.
void EndChangeUnseen() {
  ScreenState& state = State();
  TakeOffStack({state.changeFadeIn, state.changeEnd});
}

// The change from a page passed through (loaded, never faded in) went
// nowhere: the page fades in and is entered, as the end of a change.
void FadeInUnseen(const std::shared_ptr<IScreen>& page) {
  ScreenState& state = State();
  TakeOffStack(state.changeWorks);
  ForgetRememberedFrom();
  Retire(state.target);
  state.target = page;
  state.targetId = page->GetId();
  state.changeLoad.reset();
  state.changeWorks.clear();
  state.changeEnd = std::make_shared<SceneWorkAnimationEnter>();
  state.changeFadeIn = std::make_shared<SceneWorkUpdateFadeIn>();
  AddChangeWork(state.changeEnd);
  AddChangeWork(state.changeFadeIn);
}

void LogSettled(const std::string& id, const std::string& what) {
  // Content that asks again each frame for the screen it deleted would add
  // the same line each frame, for as long as the game runs: told a few times
  // in a row, then once more as repeated.
  constexpr int kToldInARow = 3;
  ScreenState& state = State();
  std::string line = "screen change to " + id + ": the screen was deleted; " + what;
  int& inARow = state.settledInARow;
  inARow = line == state.lastSettled ? inARow + 1 : 1;
  if (inARow > kToldInARow + 1) return;
  state.lastSettled = line;
  if (inARow == kToldInARow + 1) line += " (again and again: no more told in a row)";
  if (HGE* hge = hgeCreate(HGE_VERSION)) {
    hge->System_Log("%s", line.c_str());
    hge->Release();
  }
}

}  // namespace

namespace window_screens {

// A change whose screen is deleted before it has entered it (or a change to
// the id of a screen deleted, none registered under it since): where a
// screen is registered under that id by then (built anew), the change goes
// on to it. Else a change that has not begun to leave a screen shown is
// dropped, and that screen stays current; one from a page passed through
// unseen (no other change waiting to lead on from it) fades that page in;
// one that has begun to leave its screen goes back to it. With no such
// screen left (deleted too) the change is dropped.
Settlement PlanSettlement() {
  const ScreenState& state = State();
  Settlement settlement;
  if (!IsChanging() || !state.changeLoad) return settlement;
  const std::shared_ptr<IScreen>& target = state.changeLoad->GetScreen();
  const std::string& id = state.changeLoad->GetId();
  const bool deleted = target ? !IsRegistered(target.get()) : state.deletedIds.count(id) > 0;
  if (!deleted) return settlement;
  if (std::shared_ptr<IScreen> again = AGameWindow::GetScreenById(id)) {
    settlement.kind = Settlement::kRebuilt;
    settlement.screen = std::move(again);
    return settlement;
  }
  std::shared_ptr<IScreen> back = state.from.lock();
  const bool backThere = back && IsRegistered(back.get());
  const bool unseen = backThere && !state.leaveStarted && back == state.current &&
                      FadeOverlay::IsOn() && !state.waiting;
  if (unseen) {
    settlement.kind = Settlement::kFadeInUnseen;
    settlement.screen = std::move(back);
  } else if (state.leaveStarted && backThere) {
    settlement.kind = Settlement::kBack;
    settlement.screen = std::move(back);
  } else {
    settlement.kind = Settlement::kDropped;
  }
  return settlement;
}

void SettleChange() {
  const Settlement settlement = PlanSettlement();
  if (settlement.kind == Settlement::kStands) return;
  const std::string id = State().changeLoad->GetId();
  switch (settlement.kind) {
    case Settlement::kRebuilt:
      LoadInstead(settlement.screen);
      return;
    case Settlement::kFadeInUnseen:
      LogSettled(id, "fading " + settlement.screen->GetId() + " in");
      FadeInUnseen(settlement.screen);
      return;
    case Settlement::kBack:
      LogSettled(id, "back to " + settlement.screen->GetId());
      GoBack(settlement.screen);
      return;
    default:
      LogSettled(id, "the change is dropped");
      DropChange();
      return;
  }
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

void AGameWindow::BeginStartUp(const std::string& firstScreen) {
  State().startingUp = true;
  State().startUpScreen = firstScreen;
  InstallScreenLookup();
}

void AGameWindow::EndStartUp() { State().startingUp = false; }

bool AGameWindow::RunSceneWork(float dt) {
  ScreenState& state = State();
  const ContentScope scope;
  // What content did since the last work (a focus handler, a hot key, the
  // change's hook) may have deleted the running change's screen.
  SettleChange();
  std::shared_ptr<ISceneWork> work = GetTopSceneWork();
  if (!work) return false;
  std::shared_ptr<IScreen> screen = state.current;  // alive for the whole frame
  const bool load = work == state.changeLoad;
  if (work == state.changeLeave) state.leaveStarted = true;
  // Until the next screen fades in, no screen takes what is typed: it waits.
  if (IsChanging() && work != state.changeFadeIn && work != state.changeEnd)
    typed_while_changing::Keep();
  bool done = false;
  {
    const LoadingScope loading(load);
    done = work->Execute(dt);
  }
  // While the work is still on the stack: deleted in the change's last step,
  // its screen still counts as one the change goes to.
  SettleChange();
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
  if (IsChanging()) return;
  if (!state.current)
    throw crush_exception(kWindowFile, __LINE__,
                          state.lost.empty() ? std::string("no current screen")
                                             : "no current screen: " + state.lost + " was deleted");
  // Only a fade-in turns the overlay off, and fades run in changes alone.
  if (FadeOverlay::IsOn() && FadeOverlay::Darkness() >= 1.0f)
    throw crush_exception(kWindowFile, __LINE__,
                          "no screen drawn: " + state.current->GetId() +
                              " stays under the black fade");
}

std::shared_ptr<IScreen> AGameWindow::GetChangeTarget(std::string* id) {
  const ScreenState& state = State();
  id->clear();
  if (!IsChanging()) return nullptr;
  const Settlement settlement = PlanSettlement();
  switch (settlement.kind) {
    case Settlement::kStands:
      if (!state.changeLoad) {
        *id = state.targetId;
        return state.target;
      }
      *id = state.changeLoad->GetId();
      return state.changeLoad->GetScreen();
    case Settlement::kDropped:
      // A change waiting then starts in its place.
      if (!state.waiting) return nullptr;
      *id = state.waiting->id;
      return GetScreenById(*id);
    default:
      *id = settlement.screen->GetId();
      return settlement.screen;
  }
}

bool AGameWindow::IsStartingUp() { return State().startingUp; }

