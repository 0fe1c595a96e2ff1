/*
 * AScreenTimer counts Update's elapsed time down from its start; OnTime runs once on reaching it,
 * and Update then returns true until Reset.
 */
#include "managers/screen_timer.h"

#include <gtest/gtest.h>

namespace {

class CountingTimer : public AScreenTimer {
 public:
  using AScreenTimer::AScreenTimer;
  void OnTime() override { ++fired; }
  int fired = 0;
};

}  // namespace

TEST(ScreenTimer, FiresOnceAndStaysFiredUntilReset) {
  CountingTimer timer(1.0f);
  EXPECT_FALSE(timer.Update(0.6f));
  // 0.6 plus 0.4 reaches the 1.0 s time, so OnTime runs now and not again at the next step.
  EXPECT_TRUE(timer.Update(0.4f));
  EXPECT_TRUE(timer.Update(5.0f));
  EXPECT_EQ(timer.fired, 1);
  timer.Reset(0.5f);
  EXPECT_FALSE(timer.Update(0.25f));
  EXPECT_TRUE(timer.Update(0.25f));
  EXPECT_EQ(timer.fired, 2);
}

TEST(ScreenTimer, ZeroOrNegativeTimesNeverRun) {
  for (float time : {-1.0f, 0.0f}) {
    CountingTimer timer(time);
    EXPECT_FALSE(timer.Update(100.0f));
    EXPECT_EQ(timer.fired, 0);
  }
}
