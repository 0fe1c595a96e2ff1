/*
 * Script functions that inspect the dialogs of the current screen. The calls that need an AScreen
 * get it through CurrentScreenIf, and without one they return nothing or an empty id. The two
 * yes/no queries use CurrentScreenOrNone and answer false when there is no screen. Dialog states
 * are reported as words.
 */
#include "script/lua_functions_dialogs.h"

#include <sstream>
#include <string>

#include "controls/dialog.h"
#include "framework/ascreen.h"
#include "script/script_conventions.h"

namespace {

// The array is indexed by Dialog::GetState(), so its order must follow the state numbers 0 to 4.
const char* const kStateWords[] = {"hidden", "fade_to_visible", "fade_to_invisible", "visible",
                                   "shaking"};

}  // namespace

int lua_dialog_queue_state(lua_State* L) {
  AScreen* screen = CurrentScreenIf<AScreen>();
  if (!screen) return 0;
  IDialogQueue* queue = screen->GetDialogQueue();
  std::ostringstream text;
  text << "Dialog Queue State:";
  // A screen without a queue gives only the header line.
  const unsigned count = queue ? queue->Count() : 0;
  for (unsigned i = 0; i < count; ++i) {
    const Dialog* dialog = dynamic_cast<const Dialog*>(queue->At(i));
    // Entries that are not a Dialog are skipped but still use up their index, so the numbers in
    // the dump can have gaps.
    if (!dialog) continue;
    const Dialog::SpecialButton* button = dialog->GetSpecialButton();
    text << "\n"
         << i << " id: " << dialog->GetId() << " visible: " << (dialog->bVisible ? 1 : 0)
         << " button: " << (button && button->bVisible ? 1 : 0)
         << " but_enable: " << (button && button->bEnabled ? 1 : 0) << " pos: " << dialog->rect.x1
         << ", " << dialog->rect.y1;
  }
  return PushResults(L, text.str());
}

int lua_dialog_get_state(lua_State* L) {
  const std::string id = ArgString(L, 1, "dialog_get_state", __LINE__);
  // The arguments are dropped before the state word is pushed.
  lua_settop(L, 0);
  const Dialog& dialog = FindControlInline<Dialog>(id, "dialog_get_state", __LINE__);
  const int state = dialog.GetState();
  // A state outside 0..4 would read past kStateWords, so it fails instead, naming the screen and
  // dialog ids.
  if (state < 0 || state > 4)
    Fail(__LINE__, "Incorrect dialog state on screen: " + CurrentScreen(__LINE__)->GetId() +
                       " dialog id: " + id);
  return PushResults(L, kStateWords[state]);
}

int lua_is_any_dialog_on_screen(lua_State* L) {
  const std::shared_ptr<IScreen> screen = CurrentScreenOrNone();
  return PushResults(L, screen && screen->IsAnyDialogOnScreen(""));
}

int lua_is_complex_animation_playing(lua_State* L) {
  const std::shared_ptr<IScreen> screen = CurrentScreenOrNone();
  return PushResults(L, screen && screen->IsComplexAnimationPlaying());
}

int lua_vibrate_dialog_on_screen(lua_State*) {
  AScreen* screen = CurrentScreenIf<AScreen>();
  hgeGUIObject* dialog = screen ? screen->GetTopVisibleDialog() : nullptr;
  if (!dialog) return 0;
  // The dialog's darkening button lies right below it in the GUI.
  if (auto* button = dynamic_cast<Dialog::SpecialButton*>(dialog->prev))
    button->MouseLButton(false);
  return 0;
}

int lua_get_top_dialog_on_screen(lua_State* L) {
  AScreen* screen = CurrentScreenIf<AScreen>();
  // A top object that is not a Dialog gives an empty id, as does a missing screen.
  const Dialog* dialog =
      dynamic_cast<const Dialog*>(screen ? screen->GetTopVisibleDialog() : nullptr);
  return PushResults(L, dialog ? dialog->GetId() : std::string());
}
