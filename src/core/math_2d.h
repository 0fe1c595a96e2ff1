// Single-precision helpers on angles, vectors and rectangles.
#pragma once

#include "hgerect.h"
#include "hgevector.h"

// Degrees into [0, 360). Non-finite input gives 0.
float WrapAngle360(float degrees);
// to - from in degrees, brought into [-180, 180].
float AngleDifference(float from, float to);
inline float Square(float x) { return x * x; }
float MathSin(float x);
float MathCos(float x);
float MathAcos(float x);
float MathSqrt(float x);

float Distance(const hgeVector& a, const hgeVector& b);
// angle in radians.
hgeVector RotatePointAround(const hgeVector& center, const hgeVector& point, float angle);
// The point in the frame of an object drawn at (posX, posY) with that scale
// and rotation (radians).
hgeVector ToLocal(float posX, float posY, float scale, float rotation, const hgeVector& point);
hgeVector ToLocalXY(float posX, float posY, float scaleX, float scaleY, float rotation,
                    const hgeVector& point);
// t is clamped to [0, 1].
hgeVector LerpVector(const hgeVector& from, const hgeVector& to, float t);
float LerpFloat(float from, float to, float t);
// Shifts rect into bounds without changing its size; a rectangle larger than
// the bounds ends aligned to their right/bottom edge.
hgeRect MoveRectInside(const hgeRect& bounds, const hgeRect& rect);
hgeVector ClampPointToRect(const hgeRect& bounds, const hgeVector& point);
