// A whole-game run played from scripted input to a snapshot of its last
// frame, and what it left behind: for the tests that set a game up, play it
// and compare what one script leaves with what another does.
#pragma once

#include <string>

#include "game_run.h"

struct PlayedRun {
  int status = -1;
  // The user folder's "notes" (kTestNote), "screens" (kScreenLog) and
  // "game.log".
  std::string notes;
  std::string screens;
  std::string log;
  std::string stderrText;
  // The last frame; empty where the run drew none.
  Picture picture;
};

// Runs the prepared game for `frames` frames with the scripted `input` (the
// text of an input file).
PlayedRun PlayToSnapshot(GameRun& game, int frames, const std::string& input);
