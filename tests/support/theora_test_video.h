// Makes small Ogg/Theora files for tests, benchmarks and the demo: a picture
// painted per frame into 4:2:0 planes, optionally with a second, non-Theora
// stream interleaved page by page.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct TheoraTestVideo {
  int width = 64;  // displayed picture
  int height = 48;
  int offsetX = 0;  // picture position inside the 16-padded frame
  int offsetY = 0;  // from the top
  int fpsNumerator = 25;
  int fpsDenominator = 1;
  int frames = 10;
  int quality = 63;
  bool secondStream = false;  // a second logical stream, first in the file
  bool headerPagesApart = false;  // each of the three headers on a page of its own

  // Planes of the whole padded frame; the picture lies at (offsetX, offsetY).
  struct Planes {
    int frameWidth, frameHeight;
    std::uint8_t* y;
    std::uint8_t* u;
    std::uint8_t* v;
    int yStride, uvStride;
  };
  // Paints frame n; the default paints ColourBars.
  std::function<void(int n, const Planes&)> paint;
};

// Eight vertical bars of known Y'CbCr values over the picture.
struct ColourBar {
  std::uint8_t y, u, v;
};
const std::vector<ColourBar>& TestColourBars();
void PaintColourBars(const TheoraTestVideo& video, const TheoraTestVideo::Planes& planes);
// The bar under picture column x.
const ColourBar& ColourBarAt(const TheoraTestVideo& video, int x);

std::vector<std::uint8_t> EncodeTheoraTestVideo(const TheoraTestVideo& video);
// An Ogg file holding only a non-Theora stream.
std::vector<std::uint8_t> EncodeOggWithoutTheora(int packets);
// Writes the file; false on failure.
bool WriteTheoraTestVideo(const TheoraTestVideo& video, const std::string& path);
