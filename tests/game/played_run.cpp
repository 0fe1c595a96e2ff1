/*
 * Writes the scripted input into the game's home, runs the game with it and a snapshot path, then
 * gathers the user folder's notes, screens and log, stderr and the last frame.
 */
#include "played_run.h"

PlayedRun PlayToSnapshot(GameRun& game, int frames, const std::string& input) {
  const std::string inputFile = game.Home() + "/input.txt";
  WriteFile(inputFile, input);
  const std::string shot = game.Home() + "/last_frame.png";
  PlayedRun played;
  played.status =
      game.Run(frames, {{"HARROWMERE_INPUT", inputFile}, {"HARROWMERE_SNAPSHOT", shot}});
  played.notes = ReadFile(game.UserFolder() + "notes");
  played.screens = ReadFile(game.UserFolder() + "screens");
  played.log = ReadFile(game.UserFolder() + "game.log");
  played.stderrText = game.Stderr();
  played.picture = LoadPicture(shot);
  return played;
}
