// Pictures decoded ahead of their load on the engine's worker: the load takes
// over the same picture, tells of a failure as a load in place does and at
// its own moment, and nothing stays behind when no load comes.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "sdl/picture_decode_ahead.h"
#include "sdl/sdl_engine.h"
#include "temp_folder.h"

namespace {

constexpr int kPictureWidth = 70, kPictureHeight = 45;  // not powers of two: padding shows

std::uint32_t Texel(int x, int y) {
  return 0xFF000000u | (static_cast<std::uint32_t>(x * 3) << 16) |
         (static_cast<std::uint32_t>(y * 5) << 8) | static_cast<std::uint32_t>((x ^ y) & 0xFF);
}

SDL_Surface* Picture() {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kPictureWidth, kPictureHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  for (int y = 0; y < kPictureHeight; ++y)
    for (int x = 0; x < kPictureWidth; ++x)
      static_cast<std::uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = Texel(x, y);
  return s;
}

std::string Encoded(bool png) {
  SDL_Surface* s = Picture();
  std::vector<char> buffer(1 << 16);
  SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  if (png)
    IMG_SavePNG_RW(s, rw, 0);
  else
    SDL_SaveBMP_RW(s, rw, 0);
  const auto size = static_cast<std::size_t>(SDL_RWtell(rw));
  SDL_RWclose(rw);
  SDL_FreeSurface(s);
  return std::string(buffer.data(), size);
}

struct Texels {
  int width = 0, height = 0, imageWidth = 0, imageHeight = 0;
  std::vector<std::uint32_t> texels;
  bool operator==(const Texels& o) const {
    return width == o.width && height == o.height && imageWidth == o.imageWidth &&
           imageHeight == o.imageHeight && texels == o.texels;
  }
};

Texels Read(engine::SdlEngine& hge, HTEXTURE tex) {
  Texels t;
  t.width = hge.Texture_GetWidth(tex);
  t.height = hge.Texture_GetHeight(tex);
  t.imageWidth = hge.Texture_GetWidth(tex, true);
  t.imageHeight = hge.Texture_GetHeight(tex, true);
  const std::uint32_t* p = hge.Texture_Lock(tex);
  if (p) t.texels.assign(p, p + static_cast<std::size_t>(t.width) * t.height);
  hge.Texture_Unlock(tex);
  return t;
}

TEST(TextureLoadAhead, APictureDecodedAheadIsTheSameAsOneDecodedInPlace) {
  for (const bool png : {true, false})
    for (const bool pad : {false, true}) {
      SCOPED_TRACE(std::string(png ? "png" : "bmp") + (pad ? ", padded" : ""));
      TempFolder folder(true);
      const std::string ext = png ? ".png" : ".bmp";
      folder.Write("ahead" + ext, Encoded(png));
      folder.Write("in_place" + ext, Encoded(png));
      engine::SdlEngine hge;
      hge.Texture_SetPowerOfTwoPadding(pad);
      hge.Texture_LoadAhead(("ahead" + ext).c_str());
      hge.Gfx_UploadTexturesStep();  // may take it over decoded, or not yet
      const HTEXTURE ahead = hge.Texture_Load(("ahead" + ext).c_str());
      const HTEXTURE inPlace = hge.Texture_Load(("in_place" + ext).c_str());
      ASSERT_NE(ahead, 0u);
      ASSERT_NE(inPlace, 0u);
      const Texels a = Read(hge, ahead);
      EXPECT_EQ(a.imageWidth, kPictureWidth);
      EXPECT_EQ(a.texels[static_cast<std::size_t>(44) * a.width + 69], Texel(69, 44));
      EXPECT_TRUE(a == Read(hge, inPlace));
      // Taken over once: a second load is a texture of its own.
      const HTEXTURE again = hge.Texture_Load(("ahead" + ext).c_str());
      EXPECT_NE(again, ahead);
      EXPECT_TRUE(Read(hge, again) == a);
    }
}

// Asking ahead tells nothing; the load tells of a missing file or one that is
// no picture in the same words as without it, once a file.
TEST(TextureLoadAhead, AFailureIsToldByTheLoadInTheWordsOfALoadInPlace) {
  for (const bool ahead : {false, true}) {
    SCOPED_TRACE(ahead ? "asked ahead" : "loaded in place");
    TempFolder folder(true);
    folder.Write("pics/broken.png", "\x89PNG\r\n\x1a\n but no more");
    folder.Write("pics/bad.bmp", "BM and nothing of a picture");
    engine::SdlEngine hge;
    hge.System_SetState(HGE_LOGFILE, folder.Path("game.log").c_str());
    const char* const names[] = {"pics/broken.png", "pics/bad.bmp", "pics/missing.png"};
    if (ahead) {
      for (const char* name : names) hge.Texture_LoadAhead(name);
      hge.Gfx_UploadTexturesStep();
      EXPECT_EQ(TempFolder::Read(folder.Path("game.log")), "");
    }
    for (int i = 0; i < 2; ++i) {
      for (const char* name : names) EXPECT_EQ(hge.Texture_Load(name), 0u) << name;
    }
    const std::string log = TempFolder::Read(folder.Path("game.log"));
    static std::string inPlace;
    if (!ahead)
      inPlace = log;
    else
      EXPECT_EQ(log, inPlace);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
    EXPECT_NE(log.find("Can't decode texture: pics/broken.png ("), std::string::npos) << log;
    EXPECT_NE(log.find("Can't load texture: pics/missing.png\n"), std::string::npos) << log;
  }
}

// A change whose load does not come (another change first, or a script
// that changed the picture) drops what was decoded for it; the list of
// loaded textures never shows one that no load took.
TEST(TextureLoadAhead, WhatNoLoadTookIsDroppedAndNeverListedAsLoaded) {
  TempFolder folder(true);
  folder.Write("a.png", Encoded(true));
  folder.Write("b.png", Encoded(true));
  engine::SdlEngine hge;
  hge.System_SetState(HGE_LOGFILE, folder.Path("game.log").c_str());
  hge.Texture_LoadAhead("a.png");
  hge.Texture_LoadAhead("b.png");
  const HTEXTURE a = hge.Texture_Load("a.png");  // waits for the worker's pictures
  hge.Gfx_UploadTexturesStep();
  hge.System_LogLoadedTextures(false, false);
  hge.Texture_DropAhead();
  const std::string log = TempFolder::Read(folder.Path("game.log"));
  EXPECT_EQ(log.find("Loaded textures: 1, "), 0u) << log;
  EXPECT_EQ(log.find("b.png"), std::string::npos) << log;
  const HTEXTURE b = hge.Texture_Load("b.png");  // decoded in place now
  ASSERT_NE(b, 0u);
  EXPECT_TRUE(Read(hge, a) == Read(hge, b));
}

// The game closed during a fade: the engine goes with pictures queued and
// one being decoded, and nothing of them stays (the sanitizer builds check).
TEST(TextureLoadAhead, AnEngineClosedWhilePicturesDecodeLeavesNothingBehind) {
  TempFolder folder(true);
  for (int i = 0; i < 8; ++i) folder.Write("p" + std::to_string(i) + ".png", Encoded(true));
  for (int taken = 0; taken < 3; ++taken) {
    engine::SdlEngine hge;
    for (int i = 0; i < 8; ++i) hge.Texture_LoadAhead(("p" + std::to_string(i) + ".png").c_str());
    if (taken > 0) {
      EXPECT_NE(hge.Texture_Load("p7.png"), 0u);
    }
    if (taken > 1) hge.Texture_DropAhead();
  }
}

// Without a thread to decode on, a picture asked ahead is decoded as it
// loads, the same picture; the log says so once, and a later request that
// gets a thread is decoded ahead again.
TEST(TextureLoadAhead, WithoutAThreadPicturesAreDecodedAsTheyLoad) {
  TempFolder folder(true);
  for (const char* name : {"a.png", "b.png", "c.png", "in_place.png"})
    folder.Write(name, Encoded(true));
  bool failing = false;  // the audio thread starts
  int starts = 0;
  engine::SdlEngine hge([&failing, &starts](std::function<void()> run) {
    ++starts;
    if (failing)
      throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return std::thread(std::move(run));
  });
  hge.System_SetState(HGE_LOGFILE, folder.Path("game.log").c_str());
  failing = true;
  hge.Texture_LoadAhead("a.png");
  hge.Texture_LoadAhead("b.png");
  hge.Gfx_UploadTexturesStep();
  const HTEXTURE inPlace = hge.Texture_Load("in_place.png");
  ASSERT_NE(inPlace, 0u);
  for (const char* name : {"a.png", "b.png"}) {
    const HTEXTURE tex = hge.Texture_Load(name);
    ASSERT_NE(tex, 0u) << name;
    EXPECT_TRUE(Read(hge, tex) == Read(hge, inPlace)) << name;
  }
  EXPECT_EQ(TempFolder::Read(folder.Path("game.log")),
            "Textures: the thread that decodes pictures ahead could not start (Resource "
            "temporarily unavailable); they are decoded as they load.\n");

  EXPECT_EQ(starts, 3);

  failing = false;
  hge.Texture_LoadAhead("c.png");
  EXPECT_EQ(starts, 4);
  const HTEXTURE c = hge.Texture_Load("c.png");
  ASSERT_NE(c, 0u);
  EXPECT_TRUE(Read(hge, c) == Read(hge, inPlace));
  hge.Texture_LoadAhead("a.png");
  EXPECT_EQ(starts, 4);  // the worker runs on
}

TEST(TextureLoadAhead, TheWorkerHandsBackInOrderAndWaitDecodesAQueuedPictureAtOnce) {
  const std::string png = Encoded(true);
  const std::vector<unsigned char> bytes(png.begin(), png.end());
  engine::PictureDecodeAhead ahead;
  for (const char* name : {"one", "two", "three"}) ahead.Request(name, bytes, false);
  ahead.Wait("three");  // taken off the queue when the worker has not begun it
  EXPECT_FALSE(ahead.Pending("three"));
  ahead.Wait("one");
  ahead.Wait("two");
  std::vector<std::string> names;
  for (const auto& decoded : ahead.TakeDecoded()) {
    names.push_back(decoded.name);
    EXPECT_TRUE(decoded.image.ok());
    EXPECT_EQ(decoded.image.imageWidth, kPictureWidth);
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"one", "three", "two"}));
  EXPECT_TRUE(ahead.TakeDecoded().empty());

  ahead.Request("four", bytes, false);
  ahead.Clear();
  ahead.Wait("four");
  EXPECT_FALSE(ahead.Pending("four"));
  EXPECT_TRUE(ahead.TakeDecoded().empty());
}

// A Clear while the worker decodes a picture drops that picture too, when it
// is done; what is asked after the Clear is kept. The decoder holds the
// worker inside the picture until the Clear is made.
TEST(TextureLoadAhead, AClearDropsThePictureTheWorkerIsDecoding) {
  const std::string png = Encoded(true);
  const std::vector<unsigned char> bytes(png.begin(), png.end());
  std::mutex mutex;
  std::condition_variable changed;
  std::string decoding;
  bool cleared = false;
  engine::PictureDecodeAhead ahead(
      [&](const void* data, std::size_t size, const std::string& name, bool pad) {
        std::unique_lock<std::mutex> lock(mutex);
        decoding = name;
        changed.notify_all();
        changed.wait(lock, [&] { return cleared; });
        return engine::DecodeImage(data, size, name, pad);
      });
  ahead.Request("before", bytes, false);
  {
    std::unique_lock<std::mutex> lock(mutex);
    changed.wait(lock, [&] { return decoding == "before"; });
  }
  ahead.Clear();
  ahead.Request("after", bytes, false);
  {
    std::lock_guard<std::mutex> lock(mutex);
    cleared = true;
  }
  changed.notify_all();
  ahead.Wait("before");
  ahead.Wait("after");
  std::vector<std::string> kept;
  for (const auto& decoded : ahead.TakeDecoded()) kept.push_back(decoded.name);
  EXPECT_EQ(kept, std::vector<std::string>{"after"});
}

}  // namespace
