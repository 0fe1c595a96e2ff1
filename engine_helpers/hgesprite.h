// One textured quad drawn through the engine. A sprite made with a texture
// share keeps that texture alive, and so does every copy of it.
#pragma once

#include <hge.h>

#include <cstdint>
#include <cstring>

#include "hgerect.h"
#include "hgetexture_share.h"

class hgeSprite {
 public:
  // Texture rectangle (x, y, w, h) in pixels; tex 0 draws untextured and then
  // texture coordinates equal the pixel rectangle (texture size 1 x 1).
  hgeSprite(HTEXTURE tex, float x, float y, float w, float h);
  hgeSprite(hgeTextureShare tex, float x, float y, float w, float h);
  hgeSprite(const hgeSprite& spr);
  hgeSprite& operator=(const hgeSprite& spr);
  virtual ~hgeSprite();

  void Render(float x, float y) {
    const float x1 = x - hotX;
    const float y1 = y - hotY;
    RenderStretch(x1, y1, x1 + width, y1 + height);
  }
  // rot in radians; vscale 0 means vscale = hscale.
  void RenderEx(float x, float y, float rot, float hscale = 1.0f, float vscale = 0.0f) {
    // Most entities are drawn unrotated at scale 1: the corners come out the
    // same as the transformed ones (offset * 1 + x), without the call.
    if (IsZero(rot) && IsOne(hscale) && (IsOne(vscale) || IsZero(vscale))) {
      const float x1 = x - hotX;
      const float y1 = y - hotY;
      const float x2 = x + (width - hotX);
      const float y2 = y + (height - hotY);
      RenderStretch(x1, y1, x2, y2);
    } else {
      RenderTransformed(x, y, rot, hscale, vscale);
    }
  }
  // Covers the rectangle; the hot spot is ignored.
  void RenderStretch(float x1, float y1, float x2, float y2) {
    Render4V(x1, y1, x2, y1, x2, y2, x1, y2);
  }
  // Corners in vertex order: top-left, top-right, bottom-right, bottom-left.
  void Render4V(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3) {
    quad.v[0].x = x0;
    quad.v[0].y = y0;
    quad.v[1].x = x1;
    quad.v[1].y = y1;
    quad.v[2].x = x2;
    quad.v[2].y = y2;
    quad.v[3].x = x3;
    quad.v[3].y = y3;
    if (hge) hge->Gfx_RenderQuad(&quad);
  }

  // Keeps the same pixel rectangle selected when the new texture's size
  // differs. The plain handle is for a texture the caller keeps alive; the
  // share form keeps the texture as long as the sprite or a copy draws it.
  void SetTexture(HTEXTURE tex);
  void SetTexture(hgeTextureShare tex);
  // adjSize: w and h also become the drawn size.
  void SetTextureRect(float x, float y, float w, float h, bool adjSize = true);
  void SetColor(std::uint32_t col, int i = -1) {
    if (i == -1) {
      // Drawers that set their colour every frame would otherwise never see
      // an unchanged sprite.
      if (quad.v[0].col == col && quad.v[1].col == col && quad.v[2].col == col &&
          quad.v[3].col == col)
        return;
      quad.v[0].col = quad.v[1].col = quad.v[2].col = quad.v[3].col = col;
      Changed();
    } else {
      SetVertexColor(col, i);
    }
  }
  void SetZ(float z, int i = -1);
  void SetBlendMode(int blend) {
    quad.blend = blend;
    Changed();
  }
  void SetHotSpot(float x, float y) {
    hotX = x;
    hotY = y;
    Changed();
  }
  // bHotSpot: the hot spot is mirrored with the flips.
  void SetFlip(bool bX, bool bY, bool bHotSpot = false);

  HTEXTURE GetTexture() const { return quad.tex; }
  // Null when the texture is kept elsewhere.
  const hgeTextureShare& GetTextureShare() const { return texShare; }
  void GetTextureRect(float* x, float* y, float* w, float* h) const {
    *x = tx;
    *y = ty;
    *w = width;
    *h = height;
  }
  std::uint32_t GetColor(int i = 0) const { return quad.v[i].col; }
  float GetZ(int i = 0) const { return quad.v[i].z; }
  int GetBlendMode() const { return quad.blend; }
  void GetHotSpot(float* x, float* y) const {
    *x = hotX;
    *y = hotY;
  }
  void GetFlip(bool* bX, bool* bY) const {
    *bX = bXFlip;
    *bY = bYFlip;
  }
  float GetWidth() const { return width; }
  float GetHeight() const { return height; }
  // The quad as last laid out by a Render call.
  const hgeQuad& GetQuad() const { return quad; }
  // Changes whenever something a drawn quad takes from the sprite changes
  // (texture, its rectangle, colours, z, blend, hot spot, flips, size), so a
  // drawer may keep a quad it built and rebuild it only when this differs.
  std::uint32_t Version() const { return version; }
  // From now on every change of this sprite also moves ReportedChanges: for
  // drawers that replay its quads without looking at it again.
  void ReportChanges() { reportsChanges = true; }
  static std::uint32_t ReportedChanges() { return reportedChanges; }
  // Draws a quad laid out from this sprite earlier and kept by the caller.
  void RenderQuad(const hgeQuad& kept) const {
    if (hge) hge->Gfx_RenderQuad(&kept);
  }
  // Whether this sprite's quads go to that engine.
  bool DrawsThrough(const HGE* engine) const { return hge == engine; }

  // The corners RenderEx would draw, without its vscale substitution.
  hgeRect* GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale,
                            hgeRect* rect) const;

 protected:
  // Lays the four texture coordinates of the rectangle unflipped, then flips
  // them as the flip flags say (the hot spot is left alone).
  void SetTexCoords(float left, float top, float right, float bottom);
  void SwapTexCoordsX();
  void SwapTexCoordsY();
  // Texture size in pixels; 1 x 1 for no texture or one the engine does not know.
  void ReadTextureSize(HTEXTURE tex, float* w, float* h) const;
  void SetVertexColor(std::uint32_t col, int i);
  // The float comparisons by their bits, which compiles to plain integer tests
  // (either zero counts, as with ==).
  static bool IsZero(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return (bits << 1) == 0;
  }
  static bool IsOne(float f) {
    std::uint32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits == 0x3F800000u;
  }
  void RenderTransformed(float x, float y, float rot, float hscale, float vscale);
  void Changed() {
    ++version;
    if (reportsChanges) ++reportedChanges;
  }

  HGE* hge;
  hgeTextureShare texShare;
  // Ahead of the quad: a kept quad's redraw test reads it with little else.
  std::uint32_t version = 0;
  hgeQuad quad;
  float tx, ty, width, height;
  float tex_width, tex_height;
  float hotX, hotY;
  bool bXFlip, bYFlip, bHSFlipped;
  // The sprite's own, not copied.
  bool reportsChanges = false;
  static std::uint32_t reportedChanges;
};
