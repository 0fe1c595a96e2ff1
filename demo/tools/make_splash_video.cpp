// Writes the demo's splash video, assets/video/splash.ogg: 320 x 240 Theora
// at 10 pictures per second, 1.2 s long. Night over the mere: the moon rises
// and its light shimmers on the water, a window of the manor on the far shore
// lights up, and the game's title fades in over the sky.
//
// Built with the tests (target make_splash_video); run it with the demo
// folder as its argument. The output is deterministic.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "support/theora_test_video.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFrames = 12;
constexpr double kHorizon = 150.0;

struct Rgb {
  double r, g, b;
};

Rgb Mix(Rgb a, Rgb b, double t) {
  t = std::clamp(t, 0.0, 1.0);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// ---- The title: stroked capitals, one cap height tall ----

struct Point {
  double x, y;
};
using Stroke = std::vector<Point>;
struct Glyph {
  double width;
  std::vector<Stroke> strokes;
};

Stroke Ellipse(double cx, double cy, double rx, double ry) {
  Stroke s;
  for (int k = 0; k <= 28; ++k) {
    const double a = k * 2.0 * M_PI / 28;
    s.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
  }
  return s;
}

// The letters of "HARROWMERE" on a grid whose cap height is 1, y downwards.
Glyph GlyphOf(char c) {
  switch (c) {
    case 'H': return {0.6, {{{0, 0}, {0, 1}}, {{0.6, 0}, {0.6, 1}}, {{0, 0.5}, {0.6, 0.5}}}};
    case 'A': return {0.66, {{{0, 1}, {0.33, 0}, {0.66, 1}}, {{0.13, 0.62}, {0.53, 0.62}}}};
    case 'R':
      return {0.58,
              {{{0, 1}, {0, 0}, {0.36, 0}, {0.5, 0.06}, {0.55, 0.25}, {0.5, 0.44}, {0.36, 0.5},
                {0, 0.5}},
               {{0.28, 0.5}, {0.58, 1}}}};
    case 'O': return {0.72, {Ellipse(0.36, 0.5, 0.36, 0.5)}};
    case 'W': return {0.84, {{{0, 0}, {0.2, 1}, {0.42, 0.32}, {0.64, 1}, {0.84, 0}}}};
    case 'M': return {0.74, {{{0, 1}, {0, 0}, {0.37, 0.68}, {0.74, 0}, {0.74, 1}}}};
    case 'E': return {0.5, {{{0.5, 0}, {0, 0}, {0, 1}, {0.5, 1}}, {{0, 0.5}, {0.42, 0.5}}}};
    default: return {0.5, {}};
  }
}

struct Segment {
  Point a, b;
};

// The title's strokes in picture points, centred on (cx, top + cap / 2).
std::vector<Segment> Title(const std::string& text, double cx, double top, double cap) {
  const double gap = 0.24;
  double width = -gap;
  for (char c : text) width += GlyphOf(c).width + gap;
  double x = cx - width * cap / 2;
  std::vector<Segment> out;
  for (char c : text) {
    const Glyph g = GlyphOf(c);
    for (const Stroke& s : g.strokes)
      for (std::size_t i = 1; i < s.size(); ++i)
        out.push_back({{x + s[i - 1].x * cap, top + s[i - 1].y * cap},
                       {x + s[i].x * cap, top + s[i].y * cap}});
    x += (g.width + gap) * cap;
  }
  return out;
}

double Distance(Point p, const Segment& s) {
  const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
  const double len = dx * dx + dy * dy;
  double t = len > 0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / len : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  return std::hypot(p.x - (s.a.x + t * dx), p.y - (s.a.y + t * dy));
}

// How much of the pixel at p a stroke of the given half width covers.
double Coverage(Point p, const std::vector<Segment>& strokes, double half) {
  double d = 1e9;
  for (const Segment& s : strokes) d = std::min(d, Distance(p, s));
  return std::clamp(half + 0.5 - d, 0.0, 1.0);
}

// ---- The scene ----

// A fixed pseudo-random sequence: the same stars and shore every run.
double Noise(int n) {
  std::uint32_t v = static_cast<std::uint32_t>(n) * 2654435761u;
  v ^= v >> 13;
  v *= 1274126177u;
  v ^= v >> 16;
  return (v & 0xFFFF) / 65535.0;
}

double ShoreTop(double x) {
  double top = kHorizon - 7 - 4 * std::sin(x * 0.031) - 3 * std::sin(x * 0.077 + 1.0);
  // Cottages along the left of the shore, the manor on its hill on the right.
  for (int k = 0; k < 7; ++k) {
    const double left = 14 + k * 21 + 6 * Noise(k), w = 12 + 4 * Noise(k + 40);
    const double h = 9 + 4 * Noise(k + 80);
    if (x >= left && x < left + w) {
      const double roof = w / 2 - std::abs(x - (left + w / 2));
      top = std::min(top, kHorizon - h - roof * 0.7);
    }
  }
  // The manor: a roofed hall between two towers with spires.
  if (x >= 196 && x < 236) top = std::min(top, kHorizon - 30 - (20 - std::abs(x - 216)) * 0.4);
  for (double tower : {196.0, 236.0}) {
    const double off = std::abs(x - tower);
    if (off < 4) top = std::min(top, kHorizon - 44 - (4 - off) * 3.0);
  }
  if (x >= 150 && x < 290) top = std::min(top, kHorizon - 12 + std::abs(x - 218) * 0.1);
  return top;
}

bool LitWindow(double x, double y, int frame) {
  for (int k = 0; k < 7; ++k) {
    if (Noise(k + 120) < 0.4) continue;
    const double wx = 18 + k * 21 + 6 * Noise(k) + 3;
    if (x >= wx && x < wx + 2 && y >= kHorizon - 6 && y < kHorizon - 3) return true;
  }
  // The manor's window lights up a few pictures in.
  return frame >= 4 && x >= 214 && x < 219 && y >= kHorizon - 22 && y < kHorizon - 16;
}

Rgb Pixel(double x, double y, int frame, const std::vector<Segment>& title) {
  const Rgb gold{230, 180, 40}, moonlight{250, 240, 205};
  const double moonX = 268, moonY = 140 - 3.3 * frame, moonR = 15;
  Rgb c;
  if (y < kHorizon) {
    c = Mix({12, 16, 52}, {150, 84, 92}, std::pow(y / kHorizon, 1.6));
    const int sx = static_cast<int>(x) / 4, sy = static_cast<int>(y) / 4;
    const int star = sy * 97 + sx;
    if (y < 90 && Noise(star) > 0.985 && static_cast<int>(x) % 4 == 1 &&
        static_cast<int>(y) % 4 == 2)
      c = Mix(c, {235, 230, 255}, 0.5 + 0.5 * Noise(star + frame));
    const double d = std::hypot(x - moonX, y - moonY);
    c = Mix(c, moonlight, 0.35 * std::exp(-(d - moonR) / 14.0) * (d > moonR));
    if (d < moonR + 0.5) c = Mix(c, moonlight, std::clamp(moonR + 0.5 - d, 0.0, 1.0));
    if (y >= ShoreTop(x)) c = LitWindow(x, y, frame) ? Rgb{255, 205, 90} : Rgb{24, 26, 42};
  } else {
    const double depth = (y - kHorizon) / (kHeight - kHorizon);
    c = Mix({70, 56, 96}, {16, 22, 52}, depth);
    // The moon's road on the water, broken by ripples that move.
    const double spread = 6 + 26 * depth;
    const double ripple = std::sin(y * 0.9 + frame * 1.3) * 0.5 + 0.5;
    if (std::abs(x - moonX) < spread * ripple && static_cast<int>(y + frame) % 3 != 0)
      c = Mix(c, moonlight, 0.75);
    else if (std::sin(x * 0.11 + y * 1.7 + frame * 0.8) > 0.97)
      c = Mix(c, {110, 96, 150}, 0.6);
  }
  // The title fades in over the first pictures, with a dark shadow.
  const double shown = std::clamp(frame / 3.0, 0.0, 1.0);
  if (shown > 0 && y > 30 && y < 100) {
    const double shadow = Coverage({x - 2, y - 2}, title, 2.2);
    c = Mix(c, {10, 8, 24}, shadow * shown * 0.8);
    c = Mix(c, gold, Coverage({x, y}, title, 2.2) * shown);
  }
  return c;
}

void Paint(int n, const TheoraTestVideo::Planes& p) {
  static const std::vector<Segment> title = Title("HARROWMERE", kWidth / 2.0, 44, 34);
  std::vector<Rgb> picture(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) picture[y * kWidth + x] = Pixel(x + 0.5, y + 0.5, n, title);
  // BT.601, studio range: what the player's converter reads.
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      const Rgb& c = picture[y * kWidth + x];
      p.y[y * p.yStride + x] =
          static_cast<std::uint8_t>(std::lround(16 + 0.257 * c.r + 0.504 * c.g + 0.098 * c.b));
      if ((x & 1) || (y & 1)) continue;
      Rgb avg{0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        const Rgb& q = picture[(y + k / 2) * kWidth + x + k % 2];
        avg = {avg.r + q.r / 4, avg.g + q.g / 4, avg.b + q.b / 4};
      }
      p.u[(y / 2) * p.uvStride + x / 2] = static_cast<std::uint8_t>(
          std::lround(128 - 0.148 * avg.r - 0.291 * avg.g + 0.439 * avg.b));
      p.v[(y / 2) * p.uvStride + x / 2] = static_cast<std::uint8_t>(
          std::lround(128 + 0.439 * avg.r - 0.368 * avg.g - 0.071 * avg.b));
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
  video.width = kWidth;
  video.height = kHeight;
  video.fpsNumerator = 10;
  video.frames = kFrames;
  video.quality = 40;
  video.paint = Paint;
  const std::string path = std::string(argv[1]) + "/assets/video/splash.ogg";
  if (!WriteTheoraTestVideo(video, path)) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
