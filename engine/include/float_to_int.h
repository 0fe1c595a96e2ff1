// A number as an int where it may lie anywhere in the float range (a script's
// value, or what is made of it): toward zero, and beyond the int range its
// nearest end, where a plain conversion is undefined; NaN gives 0.
#pragma once

#include <climits>

inline int TruncateToInt(double value) {
  if (!(value == value)) return 0;
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}
