// What a ".ptc" file describes, as the parser builds it (PTC_FORMAT.md).
// Times are milliseconds, angles radians, distances pixels.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "particles/magic/runtime/curve.h"
#include "particles/magic/runtime/magic.h"

namespace magic_runtime {

struct FloatRange {
  float min = 0.0f;
  float max = 0.0f;
};

enum class FrameMode { kRandom, kFixed, kAnimated };
enum class ShapeKind { kPoint, kCircle, kRect, kLine };

struct FrameDef {
  std::string picture;  // path relative to the working folder
  bool flip_x = false;
  bool flip_y = false;
};

struct ParticlesTypeDef {
  std::string name;
  bool intensive = false;
  std::vector<FrameDef> frames;
  int frame_width = 0;  // 0: the picture's own size
  int frame_height = 0;
  FrameMode frame_mode = FrameMode::kRandom;
  float fps = 0.0f;
  int burst = 0;
  Curve rate;  // particles per second over the emitter timeline
  int max_particles = 100;
  ShapeKind shape = ShapeKind::kPoint;
  float shape_a = 0.0f;  // radius, width or length
  float shape_b = 0.0f;  // height
  float direction = 0.0f;  // 0 = up, clockwise
  float spread = 0.0f;
  FloatRange speed;        // px/s
  float accel_x = 0.0f;    // px/s^2
  float accel_y = 0.0f;
  float drag = 0.0f;       // 1/s
  FloatRange life{1000.0f, 1000.0f};
  FloatRange size{1.0f, 1.0f};
  float size_at_death = 1.0f;  // factor of the birth size
  FloatRange angle;
  FloatRange spin;  // rad/s
  ColorCurve color;

  // Frames as reported to the wrapper; atlas fields filled by Magic_CreateAtlases.
  std::vector<MAGIC_TEXTURE_INFO> textures;
  // Logical frame sizes in pixels (drawn size at size factor 1).
  std::vector<int> logical_width, logical_height;
};

struct SubEmitterDef {
  std::string name;
  float offset_x = 0.0f;
  float offset_y = 0.0f;
  float active_from = 0.0f;
  float active_to = 0.0f;
  std::vector<ParticlesTypeDef> types;
};

struct EmitterDef {
  std::string name;
  std::string folder;  // "a/b", empty for the root
  double duration = 0.0;
  double interval1 = 0.0;
  double step = 1000.0 / 60.0;
  bool explicit_subs = false;  // false: one implicit sub-emitter
  std::vector<SubEmitterDef> subs;
  bool atlas_packed = false;
};

struct PtcFolder {
  std::string name;
  int parent = -1;
  std::vector<int> folders;
  std::vector<int> emitters;  // indexes into PtcFile::emitters
};

struct PtcFile {
  std::vector<PtcFolder> folders;  // [0] is the root
  std::vector<std::shared_ptr<EmitterDef>> emitters;
};

}  // namespace magic_runtime
