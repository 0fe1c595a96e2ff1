/*
 * Checks that hgeCreate hands out a single engine: with a factory set, two creates give the same
 * engine, and it is deleted only at the last Release. A wrong version or no factory gives null,
 * and an engine put in place with hgeInstall is never deleted by its releases.
 */
#include <hge.h>

#include <gtest/gtest.h>

#include "support/null_engine.h"

namespace {

int g_deleted = 0;

// Counts deletions.
struct CountingEngine : NullEngine {
  ~CountingEngine() override { ++g_deleted; }
  void Release() override {
    // Whether to delete rests on hge_detail::ReleaseReference; the first test expects it to return
    // true only at the second of two releases.
    if (hge_detail::ReleaseReference(this)) delete this;
  }
};

HGE* MakeCounting() { return new CountingEngine; }

TEST(HgeCreate, OneInstanceCountedAndDeletedWithTheLastRelease) {
  g_deleted = 0;
  hgeSetFactory(&MakeCounting);
  HGE* a = hgeCreate(HGE_VERSION);
  HGE* b = hgeCreate(HGE_VERSION);
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  b->Release();
  EXPECT_EQ(g_deleted, 0);
  a->Release();
  EXPECT_EQ(g_deleted, 1);
  hgeSetFactory(nullptr);
  EXPECT_EQ(hgeCreate(HGE_VERSION), nullptr);
}

TEST(HgeCreate, WrongVersionGivesNothing) {
  hgeSetFactory(&MakeCounting);
  EXPECT_EQ(hgeCreate(0x170), nullptr);
  hgeSetFactory(nullptr);
}

// Counts deletions but never deletes itself: installed engines live on the stack.
struct InstalledEngine : NullEngine {
  ~InstalledEngine() override { ++g_deleted; }
};

TEST(HgeCreate, InstalledEngineOutlivesItsReferences) {
  InstalledEngine engine;
  g_deleted = 0;
  hgeInstall(&engine);
  HGE* a = hgeCreate(HGE_VERSION);
  a->Release();
  EXPECT_EQ(hgeCreate(HGE_VERSION), &engine);
  engine.Release();
  hgeInstall(nullptr);
  EXPECT_EQ(g_deleted, 0);
}

}  // namespace
