/*
 * Tests texture loading from files and from memory (PNG and TGA), the log lines for files that
 * fail, the size check read from a picture's header, locking whole textures or regions,
 * power-of-two padding and render targets. MakeTga and PngOfTexels encode the same six texels in
 * kPicture, and ExpectPicture reads them back through a lock, so the file, memory and padded loads
 * are all checked against one expectation. Each test makes its own engine and, where files are
 * needed, its own temporary folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>

#include "png_writer.h"
#include "sdl/sdl_engine.h"
#include "support/png_picture.h"
#include "temp_folder.h"

namespace {

// A 3 x 2 picture, 0xAARRGGBB, as an uncompressed top-down 32-bit TGA.
const std::uint32_t kPicture[6] = {0xFFFF0000, 0x8000FF00, 0x000000FF,
                                   0xFF123456, 0xFFFFFFFF, 0x40ABCDEF};

std::string MakeTga() {
  std::string tga(18, '\0');
  tga[2] = 2;          // uncompressed true colour
  tga[12] = 3;         // width
  tga[14] = 2;         // height
  tga[16] = 32;        // bits per pixel
  tga[17] = 0x28;      // 8 alpha bits, top-left origin
  // Each 0xAARRGGBB texel goes in low byte first, giving blue, green, red, alpha, the TGA byte
  // order; 0xFFFF0000 becomes 00 00 FF FF.
  for (std::uint32_t p : kPicture)
    for (int b = 0; b < 4; ++b) tga.push_back(static_cast<char>((p >> (8 * b)) & 0xFF));
  return tga;
}

void ExpectPicture(engine::SdlEngine& hge, HTEXTURE tex, const char* what) {
  ASSERT_NE(tex, 0u) << what;
  EXPECT_EQ(hge.Texture_GetWidth(tex, true), 3) << what;
  EXPECT_EQ(hge.Texture_GetHeight(tex, true), 2) << what;
  const std::uint32_t* p = hge.Texture_Lock(tex);
  ASSERT_NE(p, nullptr);
  // Rows are as long as the texture, not the picture, so a padded texture still reads right: at
  // width 4, texel 4 (row 1, column 1) is p[5].
  const int pitch = hge.Texture_GetWidth(tex);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p[(i / 3) * pitch + i % 3], kPicture[i]) << what << " " << i;
  hge.Texture_Unlock(tex);
}

TEST(Textures, LoadPngAndTgaFromFilesAndMemory) {
  TempFolder folder(true);
  const std::string png = PngOfTexels(kPicture, 3, 2), tga = MakeTga();
  folder.Write("Pics/Picture.png", png);
  folder.Write("pics/picture.tga", tga);
  folder.Write("pics/broken.png", "not a picture");
  engine::SdlEngine hge;
  // The file was written as "Pics/Picture.png", so this load only succeeds if the lookup ignores
  // letter case and accepts a backslash as a separator.
  ExpectPicture(hge, hge.Texture_Load("PICS\\PICTURE.PNG"), "png file");
  ExpectPicture(hge, hge.Texture_Load("pics/picture.tga"), "tga file");
  ExpectPicture(hge, hge.Texture_Load(png.data(), static_cast<std::uint32_t>(png.size())),
                "png bytes");
  ExpectPicture(hge, hge.Texture_Load(tga.data(), static_cast<std::uint32_t>(tga.size())),
                "tga bytes");
  EXPECT_EQ(hge.Texture_Load("pics/missing.png"), 0u);
  EXPECT_EQ(hge.Texture_Load("pics/broken.png"), 0u);
}

// A resource set asks again for a texture that failed, for each sprite on
// it: each file is named once in the log.
TEST(Textures, AFileThatFailsIsLoggedOnce) {
  TempFolder folder(true);
  folder.Write("pics/broken.png", "not a picture");
  engine::SdlEngine hge;
  hge.System_SetState(HGE_LOGFILE, folder.Path("game.log").c_str());
  // Three rounds ask six times, but the log must hold only two lines, one for each file.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(hge.Texture_Load("pics/missing.png"), 0u);
    EXPECT_EQ(hge.Texture_Load("pics/broken.png"), 0u);
  }
  const std::string log = TempFolder::Read(folder.Path("game.log"));
  EXPECT_EQ(log.find("Can't load texture: pics/missing.png\n"), 0u) << log;
  const std::size_t broken = log.find("Can't decode texture: pics/broken.png (");
  ASSERT_NE(broken, std::string::npos) << log;
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
}

// A PNG of any size as far as its pixels: the signature, the header and an
// empty first data chunk.
std::string PngHeader(png_uint_32 width, png_uint_32 height) {
  PngWriter writer;
  png_set_IHDR(writer.png, writer.info, width, height, 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(writer.png, writer.info);
  // The twelve bytes are a data chunk of length zero, its type and a four-byte checksum, so the
  // file carries a header but no pixels.
  return writer.bytes + std::string("\0\0\0\0IDAT\x35\xAF\x06\x1E", 12);
}

// A picture too big for a texture is refused with the size its file gives.
TEST(Textures, APictureTooBigIsLoggedWithItsOwnSize) {
  TempFolder folder(true);
  folder.Write("pics/huge.png", PngHeader(100000, 100000));
  folder.Write("pics/wide.png", PngHeader(16385, 1));
  folder.Write("pics/tall.png", PngHeader(2, 70000));
  engine::SdlEngine hge;
  hge.System_SetState(HGE_LOGFILE, folder.Path("game.log").c_str());
  // The files hold no pixel data, so the sizes in the log can only have come from each header.
  for (const char* name : {"pics/huge.png", "pics/wide.png", "pics/tall.png"})
    EXPECT_EQ(hge.Texture_Load(name), 0u) << name;
  EXPECT_EQ(TempFolder::Read(folder.Path("game.log")),
            "Can't decode texture: pics/huge.png (picture size 100000x100000 out of range)\n"
            "Can't decode texture: pics/wide.png (picture size 16385x1 out of range)\n"
            "Can't decode texture: pics/tall.png (picture size 2x70000 out of range)\n");
}

TEST(Textures, LockRoundTripPitchAndRegion) {
  engine::SdlEngine hge;
  const HTEXTURE tex = hge.Texture_Create(8, 4);
  EXPECT_EQ(hge.Texture_GetWidth(tex), 8);
  EXPECT_EQ(hge.Texture_GetHeight(tex), 4);
  std::uint32_t* all = hge.Texture_Lock(tex, false);
  ASSERT_NE(all, nullptr);
  for (int i = 0; i < 32; ++i) EXPECT_EQ(all[i], 0u);  // created transparent
  // The texel index goes in both the alpha byte and the blue byte, so texel 10 holds 0x0A00000A.
  for (int i = 0; i < 32; ++i) all[i] = 0x01000000u * static_cast<std::uint32_t>(i) + i;
  hge.Texture_Unlock(tex);

  // The returned pointer starts at (left, top) but keeps the full texture row length, so the next
  // row of the region lies 8 entries on.
  const std::uint32_t* region = hge.Texture_Lock(tex, true, 2, 1, 3, 2);
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(region[0], 0x0A00000Au);              // texel (2, 1)
  EXPECT_EQ(region[8 + 2], 0x14000014u);          // (4, 2): the pitch is the texture width
  EXPECT_EQ(region[0] >> 24, 10u);                // alpha in the top byte
  hge.Texture_Unlock(tex);

  // Regions not wholly inside, those whose far edge passes the int range
  // included: a sum that wrapped round would pass for one inside.
  struct Region {
    int left, top, width, height;
  };
  // A zero height does not excuse a width of 9, and INT_MIN as a width must be refused rather than
  // read as a small extent.
  for (const Region& r : {Region{6, 0, 3, 1}, Region{-1, 0, 1, 1}, Region{0, 0, 9, 0},
                          Region{1, 0, INT_MAX, 1}, Region{0, 1, 1, INT_MAX},
                          Region{INT_MAX, INT_MAX, INT_MAX, INT_MAX}, Region{0, 0, INT_MIN, 1}})
    EXPECT_EQ(hge.Texture_Lock(tex, true, r.left, r.top, r.width, r.height), nullptr)
        << r.left << ", " << r.top << ", " << r.width << " x " << r.height;
  // The last texel of the 8 x 4 texture is accepted: a region whose far edge equals the texture's
  // size is inside.
  EXPECT_NE(hge.Texture_Lock(tex, true, 7, 3, 1, 1), nullptr);
  hge.Texture_Unlock(tex);
}

TEST(Textures, PowerOfTwoTestModePadsTransparently) {
  TempFolder folder(true);
  folder.Write("picture.tga", MakeTga());
  engine::SdlEngine hge;
  hge.Texture_SetPowerOfTwoPadding(true);
  // With padding, 5 x 3 is rounded up to 8 x 4, and asking for the image size still gives 5 x 3.
  const HTEXTURE created = hge.Texture_Create(5, 3);
  EXPECT_EQ(hge.Texture_GetWidth(created), 8);
  EXPECT_EQ(hge.Texture_GetHeight(created), 4);
  EXPECT_EQ(hge.Texture_GetWidth(created, true), 5);
  EXPECT_EQ(hge.Texture_GetHeight(created, true), 3);
  const HTEXTURE loaded = hge.Texture_Load("picture.tga");
  EXPECT_EQ(hge.Texture_GetWidth(loaded), 4);
  ExpectPicture(hge, loaded, "padded");
  // Row 0, column 3 lies past the three picture columns, so it must be the transparent padding.
  EXPECT_EQ(hge.Texture_Lock(loaded)[3], 0u);  // padding column

  hge.Texture_SetPowerOfTwoPadding(false);
  const HTEXTURE plain = hge.Texture_Load("picture.tga");
  EXPECT_EQ(hge.Texture_GetWidth(plain), hge.Texture_GetWidth(plain, true));
}

TEST(Textures, TargetsOwnATextureOfTheirSize) {
  engine::SdlEngine hge;
  const HTARGET target = hge.Target_Create(64, 32, false);
  ASSERT_NE(target, 0u);
  const HTEXTURE tex = hge.Target_GetTexture(target);
  EXPECT_EQ(hge.Texture_GetWidth(tex), 64);
  EXPECT_EQ(hge.Texture_GetHeight(tex), 32);
  hge.Target_Free(target);
  // Freeing the same target a second time must be harmless; afterwards its texture reads a width
  // of 0 and the target gives no texture.
  hge.Target_Free(target);
  EXPECT_EQ(hge.Texture_GetWidth(tex), 0);
  EXPECT_EQ(hge.Target_GetTexture(target), 0u);
}

}  // namespace
