/*
 * Parses the .ptc text format into a PtcFile, which holds a tree of folders and a list of
 * emitters. Each emitter holds sub-emitters, and each sub-emitter holds particle types. Parser
 * reads one line at a time and keeps a cursor on the emitter, sub and type being built. Each
 * section header first closes the section it replaces through FinishType, FinishSub or
 * FinishEmitter, and these check the required keys. At the end of an emitter, FinishEmitter fills
 * in its textures, checks that it shows something at its start, and files it under its folder.
 * Every check throws ParseError, and ParsePtc catches it and reports the parser's current line.
 */
#include "particles/magic/runtime/ptc_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <set>
#include <sstream>
#include <unordered_set>

#include "core/common.h"

namespace magic_runtime {
namespace {

// Bounds that keep a hostile file from asking for unbounded memory or time.
constexpr double kMaxTime = 3600000.0;
constexpr int kMaxParticles = 100000;
constexpr double kMaxRate = 1000000.0;
constexpr std::size_t kMaxListItems = 256;
constexpr int kMaxFrameSize = 4096;
constexpr double kMaxMagnitude = 1000000.0;
// The first draw after a start must show a particle: the visible run has to emit
// within this time, and what it emits has to live at least that long.
constexpr double kFirstEmissionWindow = 20.0;
constexpr double kMinFirstLife = 50.0;

// Thrown by every check in this file and caught only in ParsePtc, which puts the path and the
// parser's current line in front of the message.
struct ParseError {
  std::string message;
};

// Newline is not among the characters stripped because Run has already cut the text at newlines;
// an all-blank view gives an empty view.
std::string_view Trim(std::string_view s) {
  const char* ws = " \t\r\f\v";
  const auto b = s.find_first_not_of(ws);
  if (b == std::string_view::npos) return {};
  const auto e = s.find_last_not_of(ws);
  return s.substr(b, e - b + 1);
}

// Each piece is trimmed and empty pieces are kept, so "a,,b" gives three items and an empty input
// gives one empty item; each caller's own checks then reject the blanks.
std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  std::size_t start = 0;
  while (true) {
    const auto pos = s.find(sep, start);
    // With no separator left, substr with npos takes the rest of the view as the last item.
    out.push_back(Trim(s.substr(start, pos == std::string_view::npos ? pos : pos - start)));
    if (pos == std::string_view::npos) break;
    start = pos + 1;
    if (out.size() > kMaxListItems) throw ParseError{"too many list items"};
  }
  return out;
}

// Unlike Split, this cuts only on runs of spaces and tabs and drops empty words, so "  a\t b "
// gives "a" and "b".
std::vector<std::string_view> Words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    std::size_t j = i;
    while (j < s.size() && s[j] != ' ' && s[j] != '\t') ++j;
    if (j > i) out.push_back(s.substr(i, j - i));
    i = j;
  }
  return out;
}

// std::from_chars does not accept a leading '+', so one is skipped by hand. The whole token must
// then be consumed and the result must be finite, so "1.5x", an empty token, "inf" and "nan" all
// throw.
double PtcNumber(std::string_view token, const char* what) {
  token = Trim(token);
  double v = 0.0;
  const char* first = token.data();
  const char* last = first + token.size();
  if (!token.empty() && *first == '+') ++first;
  const auto res = std::from_chars(first, last, v);
  if (token.empty() || res.ec != std::errc() || res.ptr != last || !std::isfinite(v)) {
    throw ParseError{std::string(what) + ": not a number: '" + std::string(token) + "'"};
  }
  return v;
}

// Both bounds are inclusive. The message prints the value as parsed, e.g. "step: 0 is outside
// 0.001 .. 1000".
double NumberIn(std::string_view token, const char* what, double lo, double hi) {
  const double v = PtcNumber(token, what);
  if (v < lo || v > hi) {
    std::ostringstream s;
    s << what << ": " << v << " is outside " << lo << " .. " << hi;
    throw ParseError{s.str()};
  }
  return v;
}

// The range is checked before wholeness: for intensive (0..1), "2.5" reports the range and "0.5"
// reports that it is not whole. Because the value is already inside int bounds, the cast is exact.
int IntegerIn(std::string_view token, const char* what, int lo, int hi) {
  const double v = NumberIn(token, what, lo, hi);
  if (v != std::floor(v)) throw ParseError{std::string(what) + ": not a whole number"};
  return static_cast<int>(v);
}

// "a" or "a, b" with a <= b.
FloatRange Range(std::string_view value, const char* what, double lo, double hi) {
  const auto parts = Split(value, ',');
  if (parts.size() > 2) throw ParseError{std::string(what) + ": expected one or two numbers"};
  FloatRange r;
  // Each end is checked as a double against lo..hi before it is narrowed to float. A single number
  // gives min == max, e.g. "life = 300" gives 300..300.
  r.min = static_cast<float>(NumberIn(parts[0], what, lo, hi));
  r.max = parts.size() == 2 ? static_cast<float>(NumberIn(parts[1], what, lo, hi)) : r.min;
  if (r.max < r.min) throw ParseError{std::string(what) + ": the range runs backwards"};
  return r;
}

// Needs exactly two comma-separated numbers, each inside lo..hi; used for offset, accel and the
// active window.
std::pair<double, double> Pair(std::string_view value, const char* what, double lo, double hi) {
  const auto parts = Split(value, ',');
  if (parts.size() != 2) throw ParseError{std::string(what) + ": expected two numbers"};
  return {NumberIn(parts[0], what, lo, hi), NumberIn(parts[1], what, lo, hi)};
}

std::uint32_t Argb(std::string_view token) {
  token = Trim(token);
  std::uint32_t v = 0;
  const auto res = std::from_chars(token.data(), token.data() + token.size(), v, 16);
  // Exactly 8 characters, all consumed as base-16 digits, so "#FF00FF00" and "0xFF00FF" both fail.
  // Eight hex digits always fit in 32 bits.
  if (token.size() != 8 || res.ec != std::errc() || res.ptr != token.data() + token.size()) {
    throw ParseError{"color: expected 8 hex digits AARRGGBB: '" + std::string(token) + "'"};
  }
  return v;
}

// "t:value, t:value, ..." with ascending times, or one plain value.
template <typename ParseValue>
auto Keyframes(std::string_view value, const char* what, double max_time, ParseValue parse) {
  // Each key's value type is whatever parse returns, so the same template builds double keys for
  // rate and uint32 keys for color.
  std::vector<std::pair<double, decltype(parse(value))>> keys;
  const auto items = Split(value, ',');
  // A single item without a colon is a constant, stored as one key at time 0. A single "t:v" still
  // takes the keyed path below.
  if (items.size() == 1 && items[0].find(':') == std::string_view::npos) {
    keys.emplace_back(0.0, parse(items[0]));
    return keys;
  }
  for (std::string_view item : items) {
    const auto colon = item.find(':');
    if (colon == std::string_view::npos) throw ParseError{std::string(what) + ": expected time:value"};
    // Times are bounded by max_time, which is kMaxTime for rate and 1.0 for color.
    const double t = NumberIn(item.substr(0, colon), what, 0.0, max_time);
    // Equal times are allowed; only a time below the previous key's time throws.
    if (!keys.empty() && t < keys.back().first) {
      throw ParseError{std::string(what) + ": key times must not decrease"};
    }
    keys.emplace_back(t, parse(item.substr(colon + 1)));
  }
  return keys;
}

// Carries the state between lines: the emitter being built, the open section, the keys already
// given in that section, and the header line of the open emitter, sub and type, so errors at the
// end of a section can point back at its header.
class Parser {
 public:
  // Stores a reference to path, so the string must outlive the parser; ParsePtc's own argument
  // does.
  Parser(const std::string& path, PtcFile* out) : m_path(path), m_out(out) {}

  // The "pos <= size" test also handles a last line with no newline, and the empty line after a
  // trailing newline. The first line is always taken as the signature, even when it is blank or a
  // comment. The closing FinishEmitter handles the last emitter, since no later header closes it.
  void Run(std::string_view text) {
    // Drops a leading UTF-8 byte order mark so that the signature check sees "magic-ptc".
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    // Index 0 is the root folder that AddToFolder starts from; assign also discards anything
    // already in the output.
    m_out->folders.assign(1, PtcFolder{});
    std::size_t pos = 0;
    bool first = true;
    while (pos <= text.size()) {
      auto end = text.find('\n', pos);
      if (end == std::string_view::npos) end = text.size();
      // Incremented before any check, so the line number is 1-based and already current when this
      // line throws.
      ++m_line;
      std::string_view line = text.substr(pos, end - pos);
      if (line.find('\0') != std::string_view::npos) throw ParseError{"not a text file"};
      // ';' starts a comment anywhere on a line, so a value can never contain ';'.
      const auto comment = line.find(';');
      if (comment != std::string_view::npos) line = line.substr(0, comment);
      line = Trim(line);
      if (first) {
        Signature(line);
        first = false;
      } else if (!line.empty()) {
        Line(line);
      }
      pos = end + 1;
    }
    FinishEmitter();
  }

  int line() const { return m_line; }

 private:
  // Needs exactly two words, "magic-ptc" and "1"; a wrong first word and a wrong version give
  // different messages.
  void Signature(std::string_view line) {
    const auto w = Words(line);
    if (w.size() != 2 || w[0] != "magic-ptc") throw ParseError{"the first line must be 'magic-ptc 1'"};
    if (w[1] != "1") throw ParseError{"unsupported version '" + std::string(w[1]) + "'"};
  }

  void Line(std::string_view line) {
    // Blank and comment-only lines never reach here, so front() and back() always have a
    // character.
    if (line.front() == '[') {
      if (line.back() != ']') throw ParseError{"section header without ']'"};
      Section(Trim(line.substr(1, line.size() - 2)));
      return;
    }
    // The line is split at the first '=', so a value may itself contain '='.
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) throw ParseError{"expected key = value"};
    const std::string key(Trim(line.substr(0, eq)));
    const std::string_view value = Trim(line.substr(eq + 1));
    if (key.empty()) throw ParseError{"empty key"};
    if (value.empty()) throw ParseError{"no value for '" + key + "'"};
    // m_keys is cleared at each header, so a key may appear once per section, e.g. life once in
    // each [type].
    if (!m_keys.insert(key).second) throw ParseError{"'" + key + "' given twice"};
    switch (m_section) {
      case kNone: throw ParseError{"'" + key + "' outside a section"};
      case kEmitter: EmitterKey(key, value); break;
      case kSub: SubKey(key, value); break;
      case kType: TypeKey(key, value); break;
    }
  }

  void Section(std::string_view header) {
    // The kind is the first word. The name is the trimmed rest and may contain spaces.
    const auto space = header.find_first_of(" \t");
    const std::string_view kind = header.substr(0, space);
    const std::string name(space == std::string_view::npos ? std::string_view{}
                                                           : Trim(header.substr(space)));
    if (name.empty()) throw ParseError{"section without a name"};
    m_keys.clear();
    if (kind == "emitter") {
      // Closes and files the previous emitter before this one's name is checked.
      FinishEmitter();
      if (!m_names.insert(name).second) throw ParseError{"emitter '" + name + "' defined twice"};
      m_emitter = std::make_shared<EmitterDef>();
      m_emitter->name = name;
      m_emitterLine = m_line;
      m_section = kEmitter;
    } else if (kind == "sub") {
      if (!m_emitter) throw ParseError{"[sub] before any [emitter]"};
      // Types given before any [sub] go into an implicit sub named after the emitter. A [sub]
      // after those types throws, while an emitter whose subs are all explicit may add more.
      if (!m_emitter->explicit_subs && !m_emitter->subs.empty()) {
        throw ParseError{"[sub] after types of the implicit sub-emitter"};
      }
      FinishSub();
      m_emitter->explicit_subs = true;
      m_emitter->subs.emplace_back();
      m_emitter->subs.back().name = name;
      m_activeGiven = false;
      m_subLine = m_line;
      m_section = kSub;
    } else if (kind == "type") {
      if (!m_emitter) throw ParseError{"[type] before any [emitter]"};
      FinishType();
      // If a [type] comes first, the implicit sub is created here, and its header line is the
      // type's header.
      if (m_emitter->subs.empty()) {
        m_emitter->subs.emplace_back();
        m_emitter->subs.back().name = m_emitter->name;
        m_activeGiven = false;
        m_subLine = m_line;
      }
      m_emitter->subs.back().types.emplace_back();
      m_emitter->subs.back().types.back().name = name;
      m_typeLine = m_line;
      // m_typePending makes FinishType check each type once, however many closers run.
      m_typePending = true;
      m_typeHasLife = false;
      m_section = kType;
    } else {
      throw ParseError{"unknown section '" + std::string(kind) + "'"};
    }
  }

  void EmitterKey(const std::string& key, std::string_view value) {
    EmitterDef& e = *m_emitter;
    if (key == "folder") {
      e.folder = std::string(value);
      // Each '/' part must be non-empty and neither "." nor "..", so "a//b", "/a" and "a/.." all
      // throw; AddToFolder splits the stored string again.
      for (std::string_view part : Split(value, '/')) {
        if (part.empty() || part == "." || part == "..") throw ParseError{"folder: bad folder name"};
      }
    } else if (key == "duration") {
      e.duration = NumberIn(value, "duration", 0.0, kMaxTime);
      // Zero passes the range check but is refused here, because FinishEmitter treats a duration
      // not above 0 as missing.
      if (e.duration <= 0.0) throw ParseError{"duration: must be above 0"};
    } else if (key == "interval1") {
      // Whether interval1 is below the duration is only checked in FinishEmitter, since the two
      // keys may come in either order.
      e.interval1 = NumberIn(value, "interval1", 0.0, kMaxTime);
    } else if (key == "step") {
      e.step = NumberIn(value, "step", 0.001, 1000.0);
    } else {
      throw ParseError{"unknown key '" + key + "' in [emitter]"};
    }
  }

  void SubKey(const std::string& key, std::string_view value) {
    SubEmitterDef& s = m_emitter->subs.back();
    if (key == "offset") {
      const auto p = Pair(value, "offset", -kMaxMagnitude, kMaxMagnitude);
      s.offset_x = static_cast<float>(p.first);
      s.offset_y = static_cast<float>(p.second);
    } else if (key == "active") {
      const auto p = Pair(value, "active", 0.0, kMaxTime);
      // The end must be strictly after the start, so "100, 100" throws. m_activeGiven stops
      // FinishSub from overwriting active_to.
      if (p.second <= p.first) throw ParseError{"active: the window must end after it starts"};
      s.active_from = static_cast<float>(p.first);
      s.active_to = static_cast<float>(p.second);
      m_activeGiven = true;
    } else {
      throw ParseError{"unknown key '" + key + "' in [sub]"};
    }
  }

  void TypeKey(const std::string& key, std::string_view value) {
    // Always the type opened last, in the last sub of the current emitter.
    ParticlesTypeDef& t = m_emitter->subs.back().types.back();
    if (key == "intensive") {
      t.intensive = IntegerIn(value, "intensive", 0, 1) == 1;
    } else if (key == "frames") {
      // Each item is a picture name followed by optional flags, so picture names cannot hold
      // spaces. The name is resolved against the folder of the .ptc file, e.g. "fx/a.png" read
      // from "data/x.ptc" becomes "data/fx/a.png".
      for (std::string_view item : Split(value, ',')) {
        const auto w = Words(item);
        if (w.empty()) throw ParseError{"frames: empty picture name"};
        FrameDef f;
        f.picture = ResolvePicturePath(m_path, std::string(w[0]));
        for (std::size_t i = 1; i < w.size(); ++i) {
          if (w[i] == "flip_x") f.flip_x = true;
          else if (w[i] == "flip_y") f.flip_y = true;
          else throw ParseError{"frames: unknown flag '" + std::string(w[i]) + "'"};
        }
        t.frames.push_back(std::move(f));
      }
    } else if (key == "frame_size") {
      const auto parts = Split(value, ',');
      if (parts.size() != 2) throw ParseError{"frame_size: expected width, height"};
      t.frame_width = IntegerIn(parts[0], "frame_size", 1, kMaxFrameSize);
      t.frame_height = IntegerIn(parts[1], "frame_size", 1, kMaxFrameSize);
    } else if (key == "frame_mode") {
      const auto w = Words(value);
      if (w.size() == 1 && w[0] == "random") {
        t.frame_mode = FrameMode::kRandom;
      } else if (w.size() == 1 && w[0] == "fixed") {
        t.frame_mode = FrameMode::kFixed;
      } else if (w.size() == 2 && w[0] == "anim") {
        t.frame_mode = FrameMode::kAnimated;
        t.fps = static_cast<float>(NumberIn(w[1], "frame_mode anim", 0.001, 1000.0));
      } else {
        throw ParseError{"frame_mode: expected random, fixed or anim FPS"};
      }
    } else if (key == "burst") {
      t.burst = IntegerIn(value, "burst", 0, kMaxParticles);
    } else if (key == "rate") {
      std::vector<Curve::Key> keys;
      // "rate = 50" becomes a single key (0, 50); keyed forms such as "0:0, 100:50" keep their
      // times.
      for (const auto& [time, v] : Keyframes(value, "rate", kMaxTime, [](std::string_view s) {
             return NumberIn(s, "rate", 0.0, kMaxRate);
           })) {
        keys.push_back({time, v});
      }
      t.rate = Curve(std::move(keys));
    } else if (key == "max") {
      // At least 1; FinishEmitter adds up these caps across the whole emitter.
      t.max_particles = IntegerIn(value, "max", 1, kMaxParticles);
    } else if (key == "shape") {
      const auto w = Words(value);
      // Captures w by reference and is only called after the word count has been checked, so w[i]
      // exists.
      auto dim = [&](std::size_t i) {
        return static_cast<float>(NumberIn(w[i], "shape", 0.0, kMaxMagnitude));
      };
      if (w.size() == 1 && w[0] == "point") {
        t.shape = ShapeKind::kPoint;
      } else if (w.size() == 2 && w[0] == "circle") {
        t.shape = ShapeKind::kCircle;
        t.shape_a = dim(1);
      } else if (w.size() == 3 && w[0] == "rect") {
        t.shape = ShapeKind::kRect;
        t.shape_a = dim(1);
        t.shape_b = dim(2);
      } else if (w.size() == 2 && w[0] == "line") {
        t.shape = ShapeKind::kLine;
        t.shape_a = dim(1);
      } else {
        throw ParseError{"shape: expected point, circle R, rect W H or line L"};
      }
    } else if (key == "direction") {
      // Read in degrees and stored in radians; the ±3600 bound allows several full turns.
      t.direction = static_cast<float>(NumberIn(value, "direction", -3600.0, 3600.0)) * kDegToRad;
    } else if (key == "spread") {
      t.spread = static_cast<float>(NumberIn(value, "spread", 0.0, 360.0)) * kDegToRad;
    } else if (key == "speed") {
      t.speed = Range(value, "speed", -kMaxMagnitude, kMaxMagnitude);
    } else if (key == "accel") {
      const auto p = Pair(value, "accel", -kMaxMagnitude, kMaxMagnitude);
      t.accel_x = static_cast<float>(p.first);
      t.accel_y = static_cast<float>(p.second);
    } else if (key == "drag") {
      t.drag = static_cast<float>(NumberIn(value, "drag", 0.0, 1000.0));
    } else if (key == "life") {
      // Recorded because FinishType refuses a type without life.
      m_typeHasLife = true;
      t.life = Range(value, "life", 1.0, kMaxTime);
    } else if (key == "size") {
      // The form is "range -> end". Without an arrow, substr(0, npos) is the whole value and
      // size_at_death is 1. For example, "0.5, 1 -> 2" gives the range 0.5..1 and the end value 2.
      const auto arrow = value.find("->");
      t.size = Range(value.substr(0, arrow), "size", 0.0, 1000.0);
      t.size_at_death = arrow == std::string_view::npos
                            ? 1.0f
                            : static_cast<float>(NumberIn(value.substr(arrow + 2), "size", 0.0, 1000.0));
    } else if (key == "angle") {
      // The bounds are checked in degrees, and the ends are converted to radians afterwards.
      const FloatRange r = Range(value, "angle", -3600.0, 3600.0);
      t.angle = {r.min * kDegToRad, r.max * kDegToRad};
    } else if (key == "spin") {
      const FloatRange r = Range(value, "spin", -kMaxMagnitude, kMaxMagnitude);
      t.spin = {r.min * kDegToRad, r.max * kDegToRad};
    } else if (key == "color") {
      std::vector<ColorCurve::Key> keys;
      // Each value is 8 hex digits AARRGGBB, and each key time lies within 0..1.
      for (const auto& [time, argb] : Keyframes(value, "color", 1.0, Argb)) {
        keys.push_back({static_cast<float>(time), argb});
      }
      t.color = ColorCurve(std::move(keys));
    } else {
      throw ParseError{"unknown key '" + key + "' in [type]"};
    }
  }

  // Moves m_line to the type's header so that a thrown error names the header, not the line that
  // closed the section; on success the saved line is put back.
  void FinishType() {
    if (!m_typePending) return;
    m_typePending = false;
    const ParticlesTypeDef& t = m_emitter->subs.back().types.back();
    const int saved = m_line;
    m_line = m_typeLine;
    if (t.frames.empty()) throw ParseError{"type '" + t.name + "' has no frames"};
    if (!m_typeHasLife) throw ParseError{"type '" + t.name + "' has no life"};
    m_line = saved;
  }

  // Runs when a new [sub] opens and when the emitter ends, closing the pending type first.
  void FinishSub() {
    FinishType();
    // Before any sub exists there is nothing to close.
    if (!m_emitter || m_emitter->subs.empty()) return;
    SubEmitterDef& s = m_emitter->subs.back();
    if (s.types.empty()) {
      m_line = m_subLine;
      throw ParseError{"sub-emitter '" + s.name + "' has no [type]"};
    }
    if (!m_activeGiven) s.active_to = -1.0f;  // the emitter's duration, known at its end
  }

  void FinishEmitter() {
    if (!m_emitter) return;
    FinishSub();
    EmitterDef& e = *m_emitter;
    // From here on, errors name the emitter's header line.
    m_line = m_emitterLine;
    if (e.subs.empty()) throw ParseError{"emitter '" + e.name + "' has no [type]"};
    if (e.duration <= 0.0) throw ParseError{"emitter '" + e.name + "' has no duration"};
    // interval1 must be strictly below the duration.
    if (e.interval1 >= e.duration) {
      throw ParseError{"emitter '" + e.name + "': interval1 must be below the duration"};
    }
    // Summed as long long and compared with kMaxParticles, so two types with max 60000 add up to
    // 120000 and throw.
    long long cap = 0;
    for (const SubEmitterDef& s : e.subs) {
      for (const ParticlesTypeDef& t : s.types) cap += t.max_particles;
    }
    if (cap > kMaxParticles) {
      throw ParseError{"emitter '" + e.name + "': the live caps (max) add up to more than 100000"};
    }
    // Replaces the -1 marker with the duration, then adds one texture entry and one logical size
    // per frame, in frame order. info.file points into f.picture, so the frames must not be
    // modified or reallocated afterwards.
    for (SubEmitterDef& s : e.subs) {
      if (s.active_to < 0.0f) s.active_to = static_cast<float>(e.duration);
      for (ParticlesTypeDef& t : s.types) {
        for (FrameDef& f : t.frames) {
          MAGIC_TEXTURE_INFO info{};
          info.texture_id = -1;
          info.file = f.picture.c_str();
          t.textures.push_back(info);
          t.logical_width.push_back(t.frame_width);
          t.logical_height.push_back(t.frame_height);
        }
      }
    }
    // Runs before filing, so an emitter that fails is never added to the output.
    CheckFirstEmission(e);
    AddToFolder(m_emitter);
    // Cleared so that a later FinishEmitter or FinishSub finds nothing open.
    m_emitter.reset();
  }

  // Passes as soon as one type qualifies: its shortest life is at least kMinFirstLife, and it
  // emits inside [interval1, interval1 + 20] clipped to its sub's active window and the duration.
  // It can qualify by a burst or by a rate that PositiveIn reports over that span. For example,
  // with interval1 = 100, a burst in a sub active from 110 counts, since 110 lies in [100, 120).
  void CheckFirstEmission(const EmitterDef& e) {
    const double from = e.interval1;
    const double to = e.interval1 + kFirstEmissionWindow;
    for (const SubEmitterDef& s : e.subs) {
      const double a = std::max<double>(from, s.active_from);
      const double b = std::min<double>({to, s.active_to, e.duration});
      for (const ParticlesTypeDef& t : s.types) {
        // Judged by the shortest life, so "life = 30, 80" is skipped because its min is 30.
        if (t.life.min < kMinFirstLife) continue;
        // A burst counts only when its sub's active_from lies in [from, to), so a sub starting at
        // exactly 120 in the example above does not count.
        const bool burst = t.burst > 0 && s.active_from >= from && s.active_from < to;
        if (burst || t.rate.PositiveIn(a, b)) return;
      }
    }
    throw ParseError{"emitter '" + e.name +
                     "' shows nothing at its start: it must emit within 20 ms of interval1 "
                     "particles that live at least 50 ms"};
  }

  // Starts at root 0 and walks one folder per '/' part, matching children by name and creating any
  // that are missing, each with its parent recorded and linked into the parent's child list.
  // "fx/fire" and then "fx/smoke" share one "fx" folder. Folders are referenced by index, which
  // push_back leaves valid. The emitter's index is its position before the push.
  void AddToFolder(const std::shared_ptr<EmitterDef>& e) {
    int folder = 0;
    if (!e->folder.empty()) {
      for (std::string_view part : Split(e->folder, '/')) {
        int found = -1;
        for (int child : m_out->folders[folder].folders) {
          if (m_out->folders[child].name == part) found = child;
        }
        if (found < 0) {
          found = static_cast<int>(m_out->folders.size());
          PtcFolder f;
          f.name = std::string(part);
          f.parent = folder;
          m_out->folders.push_back(std::move(f));
          m_out->folders[folder].folders.push_back(found);
        }
        folder = found;
      }
    }
    m_out->folders[folder].emitters.push_back(static_cast<int>(m_out->emitters.size()));
    m_out->emitters.push_back(e);
  }

  // kNone holds until the first [emitter], so any key before it throws.
  enum SectionKind { kNone, kEmitter, kSub, kType };

  const std::string& m_path;
  PtcFile* m_out;
  int m_line = 0;
  SectionKind m_section = kNone;
  // Keys already given in the open section; cleared at every header.
  std::set<std::string> m_keys;
  // Emitter names for the whole file, so a name may appear only once.
  std::unordered_set<std::string> m_names;
  // Shared, so the object filed in m_out->emitters is the same one that was built here.
  std::shared_ptr<EmitterDef> m_emitter;
  bool m_activeGiven = false;
  bool m_typePending = false;
  bool m_typeHasLife = false;
  // Header lines of the open emitter, sub and type, used to point errors back at those headers.
  int m_emitterLine = 0, m_subLine = 0, m_typeLine = 0;
};

}  // namespace

// After backslashes become slashes, a picture starting with '/' is used as it is; otherwise it is
// appended to ptc_path up to and including its last slash. Empty parts and "." are dropped. ".."
// removes the previous kept part; with nothing to remove, it becomes a leading "../" on a relative
// path and is dropped on an absolute one. For example, "fx\a.ptc" with "../img/./p.png" gives
// "img/p.png".
std::string ResolvePicturePath(const std::string& ptc_path, const std::string& picture) {
  std::string base = ptc_path;
  std::replace(base.begin(), base.end(), '\\', '/');
  std::string rel = picture;
  std::replace(rel.begin(), rel.end(), '\\', '/');
  const auto slash = base.rfind('/');
  std::string joined = rel.empty() || rel[0] != '/'
                           ? (slash == std::string::npos ? "" : base.substr(0, slash + 1)) + rel
                           : rel;
  std::vector<std::string> parts;
  int leading_up = 0;
  std::size_t start = 0;
  const bool absolute = !joined.empty() && joined[0] == '/';
  // "<=" makes the part after the last slash get processed too.
  while (start <= joined.size()) {
    auto end = joined.find('/', start);
    if (end == std::string::npos) end = joined.size();
    const std::string part = joined.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
      else if (!absolute) ++leading_up;
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out = absolute ? "/" : "";
  for (int i = 0; i < leading_up; ++i) out += "../";
  for (std::size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
  return out;
}

// The result is built in a local PtcFile and moved into *out only on success, so *out is left
// untouched on failure; error may be null. The line reported is m_line at the moment of the throw,
// which the Finish methods point at section headers. Exceptions other than ParseError pass through
// uncaught.
bool ParsePtc(std::string_view text, const std::string& path, PtcFile* out, std::string* error) {
  PtcFile file;
  Parser parser(path, &file);
  try {
    parser.Run(text);
  } catch (const ParseError& e) {
    if (error) *error = path + ":" + std::to_string(parser.line()) + ": " + e.message;
    return false;
  }
  *out = std::move(file);
  return true;
}

}  // namespace magic_runtime
