/*
 * Checks that the pack password is the built-in value unless the environment variable overrides
 * it, and leaves the variable unset afterwards.
 */
#include <hge_pack_password.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(PackPassword, BuildValueUnlessTheEnvironmentSaysOtherwise) {
  unsetenv("HARROWMERE_ASSETS_PASSWORD");
  EXPECT_EQ(hgeAssetsPackPassword(), "marigold");
  setenv("HARROWMERE_ASSETS_PASSWORD", "other key", 1);
  EXPECT_EQ(hgeAssetsPackPassword(), "other key");
  unsetenv("HARROWMERE_ASSETS_PASSWORD");
}

}  // namespace
