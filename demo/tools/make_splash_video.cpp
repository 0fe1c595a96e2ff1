// Writes the demo's splash video, assets/video/splash.ogg: 320 x 240 Theora
// at 10 pictures per second, 1.2 s long. A gold disc crosses a dark blue
// night sky above a strip of colour bars, so the picture moves and its
// colours can be checked.
//
// Built with the tests (target make_splash_video); run it with the demo
// folder as its argument. The output is deterministic.
#include <cmath>
#include <cstdio>
#include <string>

#include "support/theora_test_video.h"

namespace {

void Paint(int n, const TheoraTestVideo::Planes& p, const TheoraTestVideo& video) {
  const double cx = 40.0 + n * 20.0;
  const double cy = 100.0;
  for (int y = 0; y < p.frameHeight; ++y) {
    for (int x = 0; x < p.frameWidth; ++x) {
      std::uint8_t Y = 35, U = 150, V = 120;  // the sky (RGB about 20, 30, 90)
      if (y >= 200) {
        const ColourBar& bar = ColourBarAt(video, x < video.width ? x : video.width - 1);
        Y = bar.y, U = bar.u, V = bar.v;
      } else if (std::hypot(x - cx, y - cy) < 30.0) {
        Y = 162, U = 44, V = 142;  // gold
      }
      p.y[y * p.yStride + x] = Y;
      if (!(x & 1) && !(y & 1)) {
        p.u[(y / 2) * p.uvStride + x / 2] = U;
        p.v[(y / 2) * p.uvStride + x / 2] = V;
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_splash_video <demo folder>\n");
    return 2;
  }
  TheoraTestVideo video;
  video.width = 320;
  video.height = 240;
  video.fpsNumerator = 10;
  video.frames = 12;
  video.quality = 40;
  video.paint = [&video](int n, const TheoraTestVideo::Planes& p) { Paint(n, p, video); };
  const std::string path = std::string(argv[1]) + "/assets/video/splash.ogg";
  if (!WriteTheoraTestVideo(video, path)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
