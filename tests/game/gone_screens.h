// What the whole-game tests of screens deleted, left or set meanwhile share:
// the error a run ended with, and parts of the menu and the selector as they
// stand once in, to tell which screen a run ended on.
#pragma once

#include <regex>
#include <string>

#include "game_run.h"
#include "played_run.h"

// Frames of 0.1 s: Play at 90 (the selector is in by 100).
inline constexpr char kToTheSelector[] = "90 click left 512 440\n";

// The error a run ended with, as game.log has it (after "Exception: "), its
// line numbers as N.
inline std::string LoggedError(const std::string& log) {
  const std::string mark = "Exception: ";
  const std::size_t at = log.find(mark);
  if (at == std::string::npos) return "";
  std::string text = log.substr(at + mark.size());
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return std::regex_replace(text, std::regex("\\(\\d+\\):"), "(N):");
}

// A screen as it stands once it is in: a part of it that nothing animates
// (the menu's welcome panel, the selector's title and text), from runs that
// go there and stay.
struct ScreenPart {
  Picture picture;
  int box[4];
};

// The menu and the selector, played once per test program.
inline const ScreenPart& TheMenu() {
  static const ScreenPart menu = [] {
    GameRun game;
    return ScreenPart{PlayToSnapshot(game, 150, "").picture, {312, 120, 712, 220}};
  }();
  return menu;
}

inline const ScreenPart& TheSelector() {
  static const ScreenPart selector = [] {
    GameRun game;
    return ScreenPart{PlayToSnapshot(game, 200, kToTheSelector).picture, {262, 112, 762, 290}};
  }();
  return selector;
}

// Pixels of the screen's part that differ in the picture shown; -1 where a
// picture is missing.
inline int Differing(const Picture& shown, const ScreenPart& screen) {
  if (shown.width != 1024 || screen.picture.width != 1024) return -1;
  return CountDiffering(shown, screen.picture, screen.box[0], screen.box[1], screen.box[2],
                        screen.box[3]);
}
