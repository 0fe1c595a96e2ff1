// A float rectangle for hit tests and bounding boxes.
#pragma once

class hgeRect {
 public:
  float x1 = 0.0f, y1 = 0.0f, x2 = 0.0f, y2 = 0.0f;
  bool bClean = true;  // empty: the corners mean nothing

  hgeRect() = default;
  hgeRect(float _x1, float _y1, float _x2, float _y2)
      : x1(_x1), y1(_y1), x2(_x2), y2(_y2), bClean(false) {}

  void Clear() { bClean = true; }
  bool IsClean() const { return bClean; }
  void Set(float _x1, float _y1, float _x2, float _y2) {
    x1 = _x1;
    y1 = _y1;
    x2 = _x2;
    y2 = _y2;
    bClean = false;
  }
  // Grows the rectangle to hold the point; a clean one becomes that point.
  void Encapsulate(float x, float y);
  // The right and bottom edges are outside.
  bool TestPoint(float x, float y) const;
  // Rectangles that only touch do not intersect.
  bool Intersect(const hgeRect* rect) const;
};
