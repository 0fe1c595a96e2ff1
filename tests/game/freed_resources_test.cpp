// A script that frees a resource group while the location shows it: the
// location's backdrop, items and texts were handed out to it and stay, so it
// draws as before and its finds still take clicks. Nothing is drawn from
// freed memory: the sanitizer build runs this too.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "game_run.h"
#include "game_scripts.h"

namespace {

// Frames of 0.1 s: the location comes in about frame 125 and frees the group
// half a second later; then a mark, a coin and a piece are found.
const char kInput[] = R"(90 click left 512 440
120 click left 512 400
145 click left 172 279
150 click left 182 588
155 click left 580 270
)";

std::string FreeGroupOnEntry(int group) {
  return R"(
local function note(text)
  local file = io.open(hge.get_path_to_user_data() .. "location", "ab")
  file:write(text, "\n")
  file:close()
end
)" + std::string(kLocationHandlerNotes) +
         R"(
local fade_in = Loc_OnFadeIn
function Loc_OnFadeIn()
  fade_in()
  hge.schedule(500, "Test_Free")
end
function Test_Free()
  note("free")
  )" + (group < 0 ? std::string() : "hge.free_res_group(" + std::to_string(group) + ")") +
         R"(
end
)";
}

struct Played {
  std::string notes;
  Picture picture;
};

Played Play(int group) {
  GameRun game;
  AppendFile(game.GameFolder() + "assets/data/scripts/loc_demo.lua", FreeGroupOnEntry(group));
  const std::string input = game.Home() + "/input.txt";
  WriteFile(input, kInput);
  const std::string shot = game.Home() + "/location.png";
  Played played;
  const int status = game.Run(170, {{"HARROWMERE_INPUT", input}, {"HARROWMERE_SNAPSHOT", shot}});
  EXPECT_EQ(status, 0) << game.Stderr();
  if (status != 0) return played;
  played.notes = ReadFile(game.UserFolder() + "location");
  played.picture = LoadPicture(shot);
  EXPECT_EQ(ReadFile(game.UserFolder() + "game.log").find("unknown texture"), std::string::npos);
  return played;
}

TEST(GameFreedResources, FreeingTheShownLocationsGroupOrAllLeavesItAsItWas) {
  const Played kept = Play(-1);
  ASSERT_EQ(kept.notes,
            "free\n"
            "field true 172 279 \n"
            "field true 182 588 \n"
            "field true 580 270 piece\n");
  ASSERT_EQ(kept.picture.width, 1024);
  // The location's own group (its backdrop, items and panel), then every group.
  for (int group : {1, 0}) {
    SCOPED_TRACE(group);
    const Played freed = Play(group);
    EXPECT_EQ(freed.notes, kept.notes);
    // Each group is played whatever the other gave.
    EXPECT_EQ(freed.picture.width, kept.picture.width);
    if (freed.picture.width != kept.picture.width) continue;
    int differing = 0;
    for (std::size_t i = 0; i < kept.picture.pixels.size(); ++i)
      differing += freed.picture.pixels[i] != kept.picture.pixels[i];
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
