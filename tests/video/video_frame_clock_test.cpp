#include <gtest/gtest.h>

#include "controls/video/video_frame_clock.h"

TEST(VideoFrameClock, WithoutSoundAtMostOnePicturePerUpdate) {
  VideoFrameClock clock;
  clock.Start(25.0);
  EXPECT_EQ(clock.GetFrameLimit(), 12u);
  EXPECT_EQ(clock.PicturesDue(0.0f, false), 1u);  // the first picture at once
  EXPECT_EQ(clock.PicturesDue(0.02f, false), 0u);
  EXPECT_EQ(clock.PicturesDue(0.02f, false), 1u);
  // A long stall still shows one picture per update; the video slows down.
  EXPECT_EQ(clock.PicturesDue(1.0f, false), 1u);
  EXPECT_EQ(clock.PicturesDue(0.0f, false), 1u);
}

TEST(VideoFrameClock, WithSoundALatePictureCatchesUpToTheLimit) {
  struct Case {
    float late;
    unsigned pictures;
  };
  // 25 pictures per second: behind by t, 1 + trunc(|t - 0.04| / 0.04 + 0.5).
  for (const Case c : {Case{0.0f, 1u}, Case{0.05f, 1u}, Case{0.07f, 2u}, Case{0.2f, 5u},
                       Case{1.0f, 12u}, Case{10.0f, 12u}}) {
    VideoFrameClock clock;
    clock.Start(25.0);
    ASSERT_EQ(clock.PicturesDue(0.0f, true), 1u);
    EXPECT_EQ(clock.PicturesDue(c.late + 0.04f, true), c.pictures) << c.late;
  }
}

TEST(VideoFrameClock, FrameLimitIsAtLeastOneBelowTwoPicturesPerSecond) {
  VideoFrameClock clock;
  clock.Start(1.0);
  EXPECT_EQ(clock.GetFrameLimit(), 1u);
  EXPECT_EQ(clock.PicturesDue(0.0f, true), 1u);
  EXPECT_EQ(clock.PicturesDue(5.0f, true), 1u);
}
