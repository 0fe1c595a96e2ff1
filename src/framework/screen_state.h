// The screen state the window's screen files share (the registry, the
// current screen, the stacks and the running change): for those files alone.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/agame_window.h"
#include "framework/scene_works.h"

namespace window_screens {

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
  // stack. Its first, load and fade-in works, all its works, and whether the
  // load runs now.
  std::shared_ptr<ISceneWork> changeEnd;
  std::shared_ptr<ISceneWork> changeLeave;
  std::shared_ptr<SceneWorkLoadResources> changeLoad;
  std::shared_ptr<ISceneWork> changeFadeIn;
  std::vector<std::shared_ptr<ISceneWork>> changeWorks;
  bool loading = false;
  // The screen the running change left, which it goes back to when its
  // target is deleted; whether the change has begun to leave it, and whether
  // it put it on the previous-screen stack.
  std::weak_ptr<IScreen> from;
  bool leaveStarted = false;
  bool rememberedFrom = false;
  // The current screen that a deletion took, for the error when nothing
  // takes its place.
  std::string lost;
  // Ids whose screen DeleteScreenById took, none registered under them
  // since: a change to one goes to a screen deleted, not to the next
  // episode's.
  std::set<std::string> deletedIds;
  // The last line told of a change to a screen deleted, and how many times
  // in a row: content asking each frame must not fill the log.
  std::string lastSettled;
  int settledInARow = 0;
  // The latest change asked for while another ran; it starts when that one
  // has ended.
  std::optional<ChangeRequest> waiting;
  // Between BeginStartUp and EndStartUp changes are held, not started; the
  // latest held waits for the first change that starts.
  bool startingUp = false;
  std::optional<ChangeRequest> held;
  // The screen start-up makes current first: what content asks for a screen
  // while the game starts belongs to it.
  std::string startUpScreen;
  // Screens released while content runs; freed when the outermost
  // ContentScope ends.
  AGameWindow::Screens released;
  int contentDepth = 0;
};

ScreenState& State();
// Keeps a screen alive until the content running now has ended.
void Retire(std::shared_ptr<IScreen> screen);
// The same for a screen deleted from the registry: it is released.
void Release(const std::shared_ptr<IScreen>& screen);
bool IsRegistered(const void* screen);
// Tells the Lua bridge where the current screen is: once start-up begins
// (the first script schedules nothing without it) or a screen is set.
void InstallScreenLookup();
// Whether a change runs: its last work is on the stack.
bool IsChanging();
// What becomes of a running change whose screen was deleted (the rules are
// at AGameWindow::DeleteScreenById), decided from the state as it stands and
// changing nothing: the screen it goes on to or back to, where one.
struct Settlement {
  enum Kind { kStands, kRebuilt, kFadeInUnseen, kBack, kDropped };
  Kind kind = kStands;
  std::shared_ptr<IScreen> screen;
};
Settlement PlanSettlement();
// Carries out PlanSettlement and logs what it did. The one step that does:
// the frame's scene work, before and after the work it runs.
void SettleChange();

}  // namespace window_screens
