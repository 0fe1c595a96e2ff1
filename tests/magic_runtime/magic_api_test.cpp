/*
 * Drives the Magic_ C API over particle files held in memory: opening files and walking their
 * folders, logging rejected files, emitter lifetime and duplication, stale handles, sub-emitters,
 * intervals, atlas packing, and reading out particle data. The MagicApi fixture registers text
 * with MemoryFiles before Magic_OpenFile reads it. It also records every loaded or duplicated
 * emitter so that its destructor can unload them. Particle data is reached by locking one particle
 * type with Magic_LockParticlesType, then walking it, batch-reading it or reading quads, and
 * finally unlocking it. The walk calls take no handle, so only one lock is current at a time.
 * Emitter names must be unique across all open files.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "particles/magic/runtime/magic.h"
#include "ptc_test_files.h"

using ptc_test::Emitter;
using ptc_test::File;

namespace {

class MagicApi : public ::testing::Test {
 protected:
  // This unloads every handle that Load and Duplicate recorded. A handle that a test has already
  // unloaded returns MAGIC_ERROR here, and that result is ignored.
  ~MagicApi() override {
    for (HM_EMITTER h : m_loaded) Magic_UnloadEmitter(h);
  }

  // The text is added under the path first because Magic_OpenFile reads through MemoryFiles. On
  // failure the MemoryFiles log, which holds the parse error, is printed, and the returned handle
  // stays 0.
  HM_FILE Open(const std::string& path, const std::string& text) {
    m_files.Add(path, text);
    HM_FILE file = 0;
    EXPECT_EQ(Magic_OpenFile(path.c_str(), &file), MAGIC_SUCCESS) << ptc_test::MemoryFiles::Log();
    return file;
  }

  // The handle is recorded even when loading fails and it stays 0, so the destructor will also try
  // to unload it.
  HM_EMITTER Load(HM_FILE file, const char* name) {
    HM_EMITTER h = 0;
    EXPECT_EQ(Magic_LoadEmitter(file, name, &h), MAGIC_SUCCESS) << name;
    m_loaded.push_back(h);
    return h;
  }

  HM_EMITTER Duplicate(HM_EMITTER from) {
    HM_EMITTER h = 0;
    EXPECT_EQ(Magic_DuplicateEmitter(from, &h), MAGIC_SUCCESS);
    m_loaded.push_back(h);
    return h;
  }

  // Walks folders the way the wrapper does: each level has its own find data.
  void LoadFolder(HM_FILE file, const std::string& path, const std::string& prefix,
                  std::vector<std::string>* out) {
    // An ASSERT inside a void helper returns from this level only; the calling levels keep
    // walking.
    ASSERT_EQ(Magic_SetCurrentFolder(file, path.c_str()), MAGIC_SUCCESS) << path;
    MAGIC_FIND_DATA fd;
    for (const char* name = Magic_FindFirst(file, &fd, MAGIC_FOLDER | MAGIC_EMITTER); name;
         name = Magic_FindNext(file, &fd)) {
      if (fd.type == MAGIC_FOLDER) {
        LoadFolder(file, name, prefix + name + "/", out);
      } else {
        Load(file, name);
        out->push_back(prefix + name);
      }
    }
    // Going back to the parent lets the caller's FindNext continue in the folder it was searching.
    // At the top level this ".." starts from the root, fails and is ignored.
    Magic_SetCurrentFolder(file, "..");
  }

  ptc_test::MemoryFiles m_files;
  std::vector<HM_EMITTER> m_loaded;
};

}  // namespace

TEST_F(MagicApi, FindWalksNestedFoldersWithSeparateFindData) {
  // Emitters place themselves through "folder = ...". Both "a/b" and "a" lead to a single folder
  // a, with b inside it.
  const HM_FILE file = Open("p/tree.ptc", File(Emitter("root1") + Emitter("deep", "", "folder = a/b\n") +
                                              Emitter("in_a", "", "folder = a\n") +
                                              Emitter("in_c", "", "folder = c\n") + Emitter("root2")));
  std::vector<std::string> found;
  LoadFolder(file, "", "", &found);
  // At each level folders are returned before emitters, which puts a/b/deep ahead of a/in_a and
  // both folders ahead of root1.
  EXPECT_EQ(found, (std::vector<std::string>{"a/b/deep", "a/in_a", "c/in_c", "root1", "root2"}));

  MAGIC_FIND_DATA fd;
  // A leading slash makes the path start from the root. The find mask then limits the search:
  // MAGIC_EMITTER alone skips folder b, and MAGIC_FOLDER alone skips in_a.
  ASSERT_EQ(Magic_SetCurrentFolder(file, "/a"), MAGIC_SUCCESS);
  EXPECT_STREQ(Magic_FindFirst(file, &fd, MAGIC_EMITTER), "in_a");
  EXPECT_EQ(Magic_FindNext(file, &fd), nullptr);
  EXPECT_STREQ(Magic_FindFirst(file, &fd, MAGIC_FOLDER), "b");
  EXPECT_EQ(Magic_SetCurrentFolder(file, "missing"), MAGIC_ERROR);
  EXPECT_EQ(Magic_SetCurrentFolder(file, "/"), MAGIC_SUCCESS);
  EXPECT_EQ(Magic_SetCurrentFolder(file, ".."), MAGIC_ERROR);  // already at the root
  HM_EMITTER h = 0;
  // Loading looks only in the current folder, which is now the root.
  EXPECT_EQ(Magic_LoadEmitter(file, "in_a", &h), MAGIC_ERROR);  // not in this folder
}

TEST_F(MagicApi, RejectedFilesAreLoggedWithTheirReason) {
  HM_FILE file = 0;
  EXPECT_EQ(Magic_OpenFile("p/missing.ptc", &file), MAGIC_ERROR);
  m_files.Add("p/bad.ptc", File(Emitter("x", "wobble = 1\n")));
  EXPECT_EQ(Magic_OpenFile("p/bad.ptc", &file), MAGIC_ERROR);
  const std::string log = ptc_test::MemoryFiles::Log();
  EXPECT_NE(log.find("p/missing.ptc: can't read the file"), std::string::npos) << log;
  // The log entry names the file and the line number of the offending key within the text that
  // File() builds.
  EXPECT_NE(log.find("p/bad.ptc:9: unknown key 'wobble'"), std::string::npos) << log;
}

// two.ptc is rejected as a whole because one.ptc, which is still open, already holds shared_name,
// even though "other" would have been fine. Once all files are closed, the same file opens.
TEST_F(MagicApi, NameFromAnotherOpenFileRejectsTheLaterFile) {
  Open("p/one.ptc", File(Emitter("shared_name")));
  m_files.Add("p/two.ptc", File(Emitter("other") + Emitter("shared_name")));
  HM_FILE file = 0;
  EXPECT_EQ(Magic_OpenFile("p/two.ptc", &file), MAGIC_ERROR);
  EXPECT_NE(ptc_test::MemoryFiles::Log().find("'shared_name' is already loaded"), std::string::npos);
  Magic_CloseAllFiles();
  EXPECT_EQ(Magic_OpenFile("p/two.ptc", &file), MAGIC_SUCCESS);
}

TEST_F(MagicApi, EmittersOutliveTheirFileAndDuplicatesAreIndependent) {
  const HM_FILE file = Open("p/d.ptc", File(Emitter("dup_me", "burst = 4\n")));
  const HM_EMITTER source = Load(file, "dup_me");
  Magic_CloseAllFiles();
  // After Magic_CloseAllFiles the loaded emitter can still be locked and changed, so its data does
  // not depend on the file staying open.
  ASSERT_EQ(Magic_LockParticlesType(source, 0), MAGIC_SUCCESS);
  Magic_SetTextureID(3);
  Magic_UnlockParticlesType();
  Magic_SetEmitterPosition(source, 7.0f, 8.0f);
  Magic_SetLoopMode(source, 1);

  // The copy takes over the texture id, position and loop mode that were set on the source.
  const HM_EMITTER copy = Duplicate(source);
  EXPECT_NE(copy, source);
  EXPECT_STREQ(Magic_GetEmitterName(copy), "dup_me");
  EXPECT_EQ(Magic_GetLoopMode(copy), 1);
  float x = 0, y = 0;
  Magic_GetEmitterPosition(copy, &x, &y);
  EXPECT_EQ(x, 7.0f);
  ASSERT_EQ(Magic_LockParticlesType(copy, 0), MAGIC_SUCCESS);
  EXPECT_EQ(Magic_GetTextureID(), 3);
  Magic_UnlockParticlesType();

  // Updating the copy gives it particles and leaves the source at 0, and the copy keeps updating
  // after the source is unloaded.
  EXPECT_TRUE(Magic_Update(copy, 50.0));
  EXPECT_EQ(Magic_GetParticleCount(copy), 5);
  EXPECT_EQ(Magic_GetParticleCount(source), 0);
  EXPECT_EQ(Magic_UnloadEmitter(source), MAGIC_SUCCESS);
  EXPECT_TRUE(Magic_Update(copy, 10.0));
}

TEST_F(MagicApi, StaleHandlesAreHarmless) {
  const HM_FILE file = Open("p/s.ptc", File(Emitter("stale")));
  const HM_EMITTER h = Load(file, "stale");
  ASSERT_EQ(Magic_LockParticlesType(h, 0), MAGIC_SUCCESS);
  Magic_Update(h, 10.0);
  ASSERT_EQ(Magic_UnloadEmitter(h), MAGIC_SUCCESS);
  // The lock went with the emitter.
  EXPECT_EQ(Magic_GetNextParticle(), nullptr);
  EXPECT_EQ(Magic_GetTextureCount(), 0);
  // Every later call with the unloaded handle reports failure in its own form: MAGIC_ERROR, false
  // or nullptr.
  EXPECT_EQ(Magic_UnloadEmitter(h), MAGIC_ERROR);
  EXPECT_FALSE(Magic_Update(h, 10.0));
  EXPECT_EQ(Magic_GetEmitterName(h), nullptr);
  EXPECT_EQ(Magic_SetInterrupt(h, true), MAGIC_ERROR);
  EXPECT_EQ(Magic_LockParticlesType(h, 0), MAGIC_ERROR);
  EXPECT_FALSE(Magic_InInterval(h));
  HM_EMITTER copy = 0;
  EXPECT_EQ(Magic_DuplicateEmitter(h, &copy), MAGIC_ERROR);
  EXPECT_EQ(Magic_LoadEmitter(9999999, "stale", &copy), MAGIC_ERROR);
  EXPECT_EQ(Magic_FindFirst(9999999, nullptr, 3), nullptr);
}

// The parent holds no types of its own, only two subs. first is active from 0 to 300 ms and second
// from 500 to 900 ms, so after 10 ms only first is in its interval.
TEST_F(MagicApi, DeclaredSubEmittersHaveTheirOwnHandles) {
  const HM_FILE file = Open("p/subs.ptc", File(R"([emitter two_subs]
duration = 1000
[sub first]
active = 0, 300
[type a]
frames = a.png
life = 100
burst = 2
[type b]
frames = b.png
life = 100
burst = 1
[sub second]
active = 500, 900
[type c]
frames = c.png
life = 100
burst = 1
)"));
  const HM_EMITTER h = Load(file, "two_subs");
  ASSERT_EQ(Magic_GetEmitterCount(h), 2);
  const HM_EMITTER first = Magic_GetEmitter(h, 0), second = Magic_GetEmitter(h, 1);
  EXPECT_GT(first, 0);
  EXPECT_NE(first, second);
  // Index 2 is one past the last sub-emitter and gives handle 0.
  EXPECT_EQ(Magic_GetEmitter(h, 2), 0);
  EXPECT_EQ(Magic_GetParticlesTypeCount(h), 0);
  EXPECT_EQ(Magic_GetParticlesTypeCount(first), 2);
  EXPECT_EQ(Magic_GetParticlesTypeCount(second), 1);
  Magic_Update(h, 10.0);
  EXPECT_TRUE(Magic_InInterval(h));
  EXPECT_TRUE(Magic_InInterval(first));
  EXPECT_FALSE(Magic_InInterval(second));
  ASSERT_EQ(Magic_LockParticlesType(first, 0), MAGIC_SUCCESS);
  int count = 0;
  while (Magic_GetNextParticle()) ++count;
  // Type 0 of first is 'a', whose burst of 2 gives exactly two particles to walk.
  EXPECT_EQ(count, 2);
  ASSERT_EQ(Magic_LockParticlesType(first, 0), MAGIC_SUCCESS);  // a new lock starts over
  EXPECT_NE(Magic_GetNextParticle(), nullptr);
  Magic_UnlockParticlesType();
  // After unlocking, the walk returns nothing until a new lock is taken.
  EXPECT_EQ(Magic_GetNextParticle(), nullptr);

  // An emitter without declared sub-emitters is its own single sub-emitter.
  const HM_FILE plain = Open("p/plain.ptc", File(Emitter("plain_one")));
  const HM_EMITTER p = Load(plain, "plain_one");
  EXPECT_EQ(Magic_GetEmitterCount(p), 1);
  // A plain emitter's only sub-emitter is the handle itself.
  EXPECT_EQ(Magic_GetEmitter(p, 0), p);
  EXPECT_EQ(Magic_GetParticlesTypeCount(p), 1);
}

// With interval1 = 100, EmitterToInterval1 moves the emitter to 100 ms, which puts it inside its
// interval with particles already present. Stop leaves the interval and clears the particles, and
// SetPosition(150) moves it back inside the interval.
TEST_F(MagicApi, StopEndsTheIntervalAndUpdateReportsTheEnd) {
  const HM_FILE file = Open("p/e.ptc", File(Emitter("ending", "", "interval1 = 100\n")));
  const HM_EMITTER h = Load(file, "ending");
  EXPECT_TRUE(Magic_IsInterval1(h));
  EXPECT_DOUBLE_EQ(Magic_GetInterval1(h), 100.0);
  EXPECT_FALSE(Magic_InInterval(h));
  ASSERT_EQ(Magic_EmitterToInterval1(h, "ignored"), MAGIC_SUCCESS);
  EXPECT_TRUE(Magic_InInterval(h));
  EXPECT_DOUBLE_EQ(Magic_GetPosition(h), 100.0);
  EXPECT_GT(Magic_GetParticleCount(h), 0);
  ASSERT_EQ(Magic_Stop(h), MAGIC_SUCCESS);
  EXPECT_FALSE(Magic_InInterval(h));
  EXPECT_EQ(Magic_GetParticleCount(h), 0);
  ASSERT_EQ(Magic_SetPosition(h, 150.0), MAGIC_SUCCESS);
  EXPECT_TRUE(Magic_InInterval(h));
  ASSERT_EQ(Magic_SetInterrupt(h, true), MAGIC_SUCCESS);
  EXPECT_TRUE(Magic_IsInterrupt(h));
  bool running = true;
  // Once the interrupt is set, the emitter must end within 100 steps of 16 ms, and the last Update
  // then returns false.
  for (int i = 0; i < 100 && running; ++i) running = Magic_Update(h, 16.0);
  EXPECT_FALSE(running);
  EXPECT_FALSE(Magic_InInterval(h));
  // The update time reads 1000/60 ms, not the 16 ms passed to each Update.
  EXPECT_DOUBLE_EQ(Magic_GetUpdateTime(h), 1000.0 / 60.0);
}

TEST_F(MagicApi, AtlasesPackFramesOnceAndReportMirroredRects) {
  const HM_FILE file = Open("fx/atlas.ptc", File(R"([emitter atlas_a]
duration = 1000
[type t]
frames = w40x30.png, w40x30.png flip_x, w40x30.png flip_y, sized.png
life = 100
burst = 1
[emitter atlas_big]
duration = 1000
[type t]
frames = w300x100.png, unknown.png
life = 100
burst = 1
)"));
  const HM_EMITTER a = Load(file, "atlas_a");
  const HM_EMITTER big = Load(file, "atlas_big");
  // Atlases are 256 × 128 with 4 px spacing and a 0.1 scale step. Both emitters are packed in one
  // pass, and a picture whose size cannot be read is logged rather than failing the call.
  ASSERT_EQ(Magic_CreateAtlases(256, 128, 4, 0.1f), MAGIC_SUCCESS);
  EXPECT_NE(ptc_test::MemoryFiles::Log().find("can't read the size of picture 'fx/unknown.png'"),
            std::string::npos);

  struct Rect {
    int atlas;
    float l, t, r, b;
    int w, h;
  };
  // Each atlas is the smallest power-of-two size that holds its frames, within
  // the size packed for, and all its frames say the same size.
  std::map<int, std::pair<int, int>> atlasSizes;
  auto frames = [&atlasSizes](HM_EMITTER h) {
    std::vector<Rect> out;
    EXPECT_EQ(Magic_LockParticlesType(h, 0), MAGIC_SUCCESS);
    for (int j = 0; j < Magic_GetTextureCount(); ++j) {
      const MAGIC_TEXTURE_INFO* info = Magic_GetTexture(j);
      const std::pair<int, int> size{info->atlas_width, info->atlas_height};
      // emplace keeps the first size seen for an atlas id, so every later frame in that atlas must
      // report the same size.
      EXPECT_EQ(atlasSizes.emplace(info->texture_id, size).first->second, size);
      EXPECT_LE(info->atlas_width, 256);
      EXPECT_LE(info->atlas_height, 128);
      // x & (x - 1) is 0 only for powers of two: 64 & 63 gives 0, while 48 & 47 gives 32.
      EXPECT_EQ(info->atlas_width & (info->atlas_width - 1), 0) << info->atlas_width;
      EXPECT_EQ(info->atlas_height & (info->atlas_height - 1), 0) << info->atlas_height;
      // The coordinates are fractions of the atlas. Taking the max covers mirrored frames, where
      // left may exceed right or top may exceed bottom.
      EXPECT_LE(std::lround(std::max(info->left, info->right) * info->atlas_width),
                info->atlas_width);
      EXPECT_LE(std::lround(std::max(info->top, info->bottom) * info->atlas_height),
                info->atlas_height);
      out.push_back({info->texture_id, info->left, info->top, info->right, info->bottom,
                     info->frame_width, info->frame_height});
    }
    EXPECT_EQ(Magic_GetTexture(Magic_GetTextureCount()), nullptr);
    Magic_UnlockParticlesType();
    return out;
  };
  const auto fa = frames(a);
  ASSERT_EQ(fa.size(), 4u);
  // The mirrored frames share the slot of the plain one.
  EXPECT_EQ(fa[1].l, fa[0].r);
  EXPECT_EQ(fa[1].r, fa[0].l);
  EXPECT_EQ(fa[1].t, fa[0].t);
  EXPECT_EQ(fa[2].t, fa[0].b);
  EXPECT_EQ(fa[2].b, fa[0].t);
  EXPECT_EQ(fa[0].w, 40);
  EXPECT_EQ(fa[0].h, 30);
  EXPECT_EQ(fa[3].w, 1);  // a picture of unknown size gets a 1 x 1 slot
  const auto fb = frames(big);
  ASSERT_EQ(fb.size(), 2u);
  // Too wide for 256: scaled down in steps of 0.1 (0.8 is the first that fits).
  EXPECT_EQ(fb[0].w, 240);
  EXPECT_EQ(fb[0].h, 80);

  // Frames already packed are left alone; new ones go to new atlas ids.
  const HM_FILE more = Open("fx/more.ptc", File(Emitter("atlas_more")));
  const HM_EMITTER m = Load(more, "atlas_more");
  ASSERT_EQ(Magic_CreateAtlases(256, 128, 4, 0.1f), MAGIC_SUCCESS);
  // The second pass leaves a's coordinates unchanged and places atlas_more in an atlas with a
  // higher id.
  EXPECT_EQ(frames(a)[0].l, fa[0].l);
  EXPECT_GT(frames(m)[0].atlas, fa[0].atlas);
  // A zero atlas width makes the call fail.
  EXPECT_EQ(Magic_CreateAtlases(0, 128, 4, 0.1f), MAGIC_ERROR);
}

TEST_F(MagicApi, ParticleRectangleCornersRunClockwiseFromTopLeft) {
  MAGIC_PARTICLE p{};
  p.x = 100.0f;
  p.y = 50.0f;
  p.width = 20.0f;
  p.height = 10.0f;
  MAGIC_PARTICLE_VERTEXES v{};
  Magic_GetParticleRectangle(&p, &v);
  // The rectangle is centred on (x, y) with half-sizes 10 and 5. This gives the corners (90, 45),
  // (110, 45), (110, 55) and (90, 55).
  EXPECT_FLOAT_EQ(v.x1, 90.0f);
  EXPECT_FLOAT_EQ(v.y1, 45.0f);
  EXPECT_FLOAT_EQ(v.x2, 110.0f);
  EXPECT_FLOAT_EQ(v.y2, 45.0f);
  EXPECT_FLOAT_EQ(v.x3, 110.0f);
  EXPECT_FLOAT_EQ(v.y3, 55.0f);
  EXPECT_FLOAT_EQ(v.x4, 90.0f);
  EXPECT_FLOAT_EQ(v.y4, 55.0f);
  // A quarter turn clockwise (y down): the top-left corner goes to the top right.
  p.angle = 3.14159265f / 2.0f;
  Magic_GetParticleRectangle(&p, &v);
  EXPECT_NEAR(v.x1, 105.0f, 1e-4);
  // The top-left offset (-10, -5) becomes (5, -10), which is (105, 40). The bottom-right offset
  // (10, 5) becomes (-5, 10), which is (95, 60).
  EXPECT_NEAR(v.y1, 40.0f, 1e-4);
  EXPECT_NEAR(v.x3, 95.0f, 1e-4);
  EXPECT_NEAR(v.y3, 60.0f, 1e-4);
}

TEST_F(MagicApi, ParticlesAtOnceAreTheRestOfTheWalk) {
  const HM_FILE file = Open("p/batch.ptc", File(Emitter("batch", "burst = 5\nspeed = 0, 100\nspread = 360\n")));
  const HM_EMITTER h = Load(file, "batch");
  Magic_Update(h, 10.0);
  std::vector<const MAGIC_PARTICLE*> walked;
  ASSERT_EQ(Magic_LockParticlesType(h, 0), MAGIC_SUCCESS);
  while (const MAGIC_PARTICLE* p = Magic_GetNextParticle()) walked.push_back(p);
  ASSERT_GE(walked.size(), 5u);

  ASSERT_EQ(Magic_LockParticlesType(h, 0), MAGIC_SUCCESS);
  ASSERT_EQ(Magic_GetNextParticle(), walked[0]);
  int count = -1, stride = 0;
  const char* rest = reinterpret_cast<const char*>(Magic_GetParticles(&count, &stride));
  // After one walk step, the batch holds the rest of the walk: count is the walked size minus one,
  // and element i sits at rest + i * stride, at the same address the walk returned.
  ASSERT_EQ(count, static_cast<int>(walked.size()) - 1);
  for (int i = 0; i < count; ++i)
    EXPECT_EQ(reinterpret_cast<const MAGIC_PARTICLE*>(rest + i * stride), walked[i + 1]);
  // The batch read uses up the walk, so a second batch returns null with count 0.
  EXPECT_EQ(Magic_GetNextParticle(), nullptr);
  EXPECT_EQ(Magic_GetParticles(&count, &stride), nullptr);
  EXPECT_EQ(count, 0);

  Magic_UnlockParticlesType();
  count = -1;
  // Without a lock, the batch call still sets count to 0.
  EXPECT_EQ(Magic_GetParticles(&count, &stride), nullptr);
  EXPECT_EQ(count, 0);
}

TEST_F(MagicApi, ParticleQuadsAreWhatTheWalkWouldDraw) {
  const HM_FILE file = Open("p/quads.ptc", File(Emitter("quads", "burst = 13\nspeed = 10, 100\nspread = 360\n"
                                                                 "angle = 0, 360\nspin = -200, 200\n"
                                                                 "size = 0.5, 2 -> 0.3\n"
                                                                 "color = 0:FF102030, 1:00FFEEDD\n")));
  const HM_EMITTER h = Load(file, "quads");
  // Just born (laid out apart from the update pass), then moved and turned.
  for (double ms : {0.5, 130.0}) {
    Magic_Update(h, ms);
    ASSERT_EQ(Magic_LockParticlesType(h, 0), MAGIC_SUCCESS);
    const MAGIC_PARTICLE_VERTEXES* rects = nullptr;
    const std::uint32_t* colors = nullptr;
    const int* frames = nullptr;
    // Reading the quads does not advance the walk: the walk that follows still returns all count
    // particles, in the same order as the arrays.
    const int count = Magic_GetParticleQuads(&rects, &colors, &frames);
    std::vector<const MAGIC_PARTICLE*> walked;
    while (const MAGIC_PARTICLE* p = Magic_GetNextParticle()) walked.push_back(p);
    ASSERT_GE(count, 13);
    ASSERT_EQ(count, static_cast<int>(walked.size()));
    int turned = 0;
    for (int i = 0; i < count; ++i) {
      MAGIC_PARTICLE_VERTEXES v{};
      Magic_GetParticleRectangle(walked[i], &v);
      // Each corner set must be bit-identical to what GetParticleRectangle gives for the same
      // particle.
      EXPECT_EQ(std::memcmp(&v, &rects[i], sizeof v), 0) << ms << " ms, particle " << i;
      EXPECT_EQ(colors[i], walked[i]->color) << i;
      EXPECT_EQ(frames[i], walked[i]->frame) << i;
      if (walked[i]->angle != 0.0f) ++turned;
    }
    EXPECT_GT(turned, 0);
  }
  Magic_UnlockParticlesType();
  const MAGIC_PARTICLE_VERTEXES* rects = nullptr;
  const std::uint32_t* colors = nullptr;
  const int* frames = nullptr;
  // Without a lock, no quads are returned and the rectangle pointer is set to null.
  EXPECT_EQ(Magic_GetParticleQuads(&rects, &colors, &frames), 0);
  EXPECT_EQ(rects, nullptr);
}

TEST_F(MagicApi, SeedMakesLoadedEmittersRepeatable) {
  const HM_FILE file = Open("p/seed.ptc", File(Emitter("seeded", "speed = 0, 100\nspread = 360\n")));
  // The seed is set before each Load, and every call loads a fresh emitter that the fixture later
  // unloads.
  auto positions = [&](unsigned seed) {
    Magic_SetRandomSeed(seed);
    const HM_EMITTER h = Load(file, "seeded");
    Magic_Update(h, 0.0001);
    Magic_Update(h, 450.0);
    std::vector<float> out;
    Magic_LockParticlesType(h, 0);
    while (const MAGIC_PARTICLE* p = Magic_GetNextParticle()) out.push_back(p->x);
    Magic_UnlockParticlesType();
    return out;
  };
  const auto a = positions(11), b = positions(11), c = positions(12);
  // The same seed gives the same x positions, and a different seed gives different ones.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  EXPECT_EQ(a.size(), 5u);
}
