// The real program on frames of 2.2 s, as after a stall: the main menu's
// drifting coin runs legs of 2.12 s, each started by the end of the other, and
// a frame longer than a leg used to start leg after leg inside that frame,
// for ever (the game hung, its memory growing). The game now sees at most a
// quarter of a second a frame, and a transform started by another's end runs
// from the next frame. A fade of no length that starts itself again from its
// end shows the second even within that bound: it runs once a frame.
#include <gtest/gtest.h>

#include <sstream>

#include "game_run.h"

namespace {

// Once the menu is in: the zero-length fade on the mouse coin, and a note,
// every frame, of the frames counted, the fades started, the coin's trips and
// the game time gone by since the first note.
const char* const kLongFrameNotes = R"(
local long_frames_fade_in = MainScreen_OnFadeIn
function MainScreen_OnFadeIn()
  long_frames_fade_in()
  if long_frames then return end
  long_frames = { frames = 0, fades = 0 }
  LongFrames_Fade()
  hge.schedule(0, "LongFrames_Note")
end
function LongFrames_Fade()
  long_frames.fades = long_frames.fades + 1
  hge.control_ge_alpha_to{ control_id = "main_coin_tray", entity_id = "mouse_coin",
                           time_line = {{0, 1}}, on_finish = "LongFrames_Fade" }
end
function LongFrames_Note()
  long_frames.frames = long_frames.frames + 1
  long_frames.start = long_frames.start or hge.clock()
  local file = io.open(hge.get_path_to_user_data() .. "long_frames", "wb")
  file:write(long_frames.frames, " ", long_frames.fades, " ", main_screen_coins.trips, " ",
             hge.clock() - long_frames.start)
  file:close()
  hge.schedule(0, "LongFrames_Note")
end
)";

}  // namespace

TEST(GameLongFrames, TheMainMenuGoesOnWithFramesOfTwoSeconds) {
  GameRun game;
  AppendFile(game.GameFolder() + "assets/data/scripts/screen_main.lua", kLongFrameNotes);
  const pid_t pid = game.Start(300, {{"HARROWMERE_FRAME_TIME", "2.2"}});
  ASSERT_GT(pid, 0);
  // A hung game is stopped and fails here.
  ASSERT_EQ(game.WaitAtMost(pid, 240.0), 0) << game.Stderr();
  std::istringstream notes(ReadFile(game.UserFolder() + "long_frames"));
  int frames = 0, fades = 0, trips = 0;
  double seconds = 0.0;
  ASSERT_TRUE(notes >> frames >> fades >> trips >> seconds) << notes.str();
  SCOPED_TRACE(notes.str());
  EXPECT_GE(frames, 100);
  // The first fade came with the menu, one more each frame since (the notes
  // began a frame or two after it).
  EXPECT_GE(fades, frames);
  EXPECT_LE(fades, frames + 3);
  // Each frame 0.25 s of game time.
  EXPECT_NEAR(seconds, (frames - 1) * 0.25, 0.01);
  // A leg takes nine frames of 0.25 s, a trip two legs.
  EXPECT_GE(trips, frames / 18 - 1);
  EXPECT_LE(trips, frames / 17 + 1);
}
