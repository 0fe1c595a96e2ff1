// Readers of the transform tables that scripts pass: point lists
// {{x1, y1}, {x2, y2}, ...} and time lines {{t1, v1}, {t2, v2}, ...} in a
// field of the table on top of the stack. Each pops what it pushed and
// throws crush_exception for a missing field, a malformed element, an empty
// list, or a point or time line value that is not a finite number.
#pragma once

#include <lua.hpp>

#include <vector>

#include "hgevector.h"
#include "transforms/key_frames.h"

void lua_read_points(lua_State* L, const char* key, std::vector<hgeVector>& points);
// scale multiplies every value (degrees to radians for rotations).
void lua_read_time_line(lua_State* L, const char* key, FloatKeyFrames& keyFrames,
                        float scale = 1.0f);
