/*
 * Holds one textured quad and draws it through the engine. The constructor turns a pixel rectangle
 * into texture coordinates using the texture's size, and the flip flags swap those coordinates.
 * Each Render path places the four corners and submits the quad. Every state change goes through
 * Changed, which bumps the sprite's version and, once ReportChanges is on, the counter shared by
 * all sprites.
 */
#include "hgesprite.h"

#include <cmath>
#include <utility>

// Each sprite takes its own engine reference, released in the destructor.
hgeSprite::hgeSprite(HTEXTURE tex, float x, float y, float w, float h)
    : hge(hgeCreate(HGE_VERSION)),
      tx(x),
      ty(y),
      width(w),
      height(h),
      hotX(0.0f),
      hotY(0.0f),
      bXFlip(false),
      bYFlip(false),
      bHSFlipped(false) {
  // The size is read first because SetTexCoords divides by it: x 32 and w 32 on a texture 128 wide
  // give 0.25 to 0.5.
  ReadTextureSize(tex, &tex_width, &tex_height);
  quad.tex = tex;
  quad.blend = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_NOZWRITE;
  for (hgeVertex& v : quad.v) {
    v.x = v.y = 0.0f;
    // Vertices start at depth 0.5 and opaque white.
    v.z = 0.5f;
    v.col = 0xFFFFFFFF;
  }
  SetTexCoords(x / tex_width, y / tex_height, (x + w) / tex_width, (y + h) / tex_height);
}

hgeSprite::hgeSprite(hgeTextureShare tex, float x, float y, float w, float h)
    : hgeSprite(tex ? tex->Get() : 0, x, y, w, h) {
  // Delegates with the raw handle, then keeps the share so the texture lives as long as this
  // sprite.
  texShare = std::move(tex);
}

std::uint32_t hgeSprite::reportedChanges = 0;

// A copy shares texShare but takes its own engine reference; its version starts at 0 and change
// reporting is off.
hgeSprite::hgeSprite(const hgeSprite& spr)
    : hge(hgeCreate(HGE_VERSION)),
      texShare(spr.texShare),
      quad(spr.quad),
      tx(spr.tx),
      ty(spr.ty),
      width(spr.width),
      height(spr.height),
      tex_width(spr.tex_width),
      tex_height(spr.tex_height),
      hotX(spr.hotX),
      hotY(spr.hotY),
      bXFlip(spr.bXFlip),
      bYFlip(spr.bYFlip),
      bHSFlipped(spr.bHSFlipped) {}

// Copies the body; each sprite keeps its own engine reference.
hgeSprite& hgeSprite::operator=(const hgeSprite& spr) {
  texShare = spr.texShare;
  quad = spr.quad;
  tx = spr.tx;
  ty = spr.ty;
  width = spr.width;
  height = spr.height;
  tex_width = spr.tex_width;
  tex_height = spr.tex_height;
  hotX = spr.hotX;
  hotY = spr.hotY;
  bXFlip = spr.bXFlip;
  bYFlip = spr.bYFlip;
  bHSFlipped = spr.bHSFlipped;
  // The version is not copied; it moves so that kept quads of this sprite are rebuilt.
  Changed();
  return *this;
}

hgeSprite::~hgeSprite() {
  if (hge) hge->Release();
}

void hgeSprite::ReadTextureSize(HTEXTURE tex, float* w, float* h) const {
  *w = *h = 1.0f;
  // Sizes stay 1 without a texture or engine, and when the engine reports no positive size.
  if (!tex || !hge) return;
  const int tw = hge->Texture_GetWidth(tex);
  const int th = hge->Texture_GetHeight(tex);
  if (tw > 0 && th > 0) {
    *w = static_cast<float>(tw);
    *h = static_cast<float>(th);
  }
}

void hgeSprite::SetTexCoords(float left, float top, float right, float bottom) {
  // Vertex order is top-left, top-right, bottom-right, bottom-left; the flips are reapplied so a
  // flipped sprite stays flipped after a new rectangle.
  quad.v[0].tx = left;
  quad.v[0].ty = top;
  quad.v[1].tx = right;
  quad.v[1].ty = top;
  quad.v[2].tx = right;
  quad.v[2].ty = bottom;
  quad.v[3].tx = left;
  quad.v[3].ty = bottom;
  if (bXFlip) SwapTexCoordsX();
  if (bYFlip) SwapTexCoordsY();
  Changed();
}

void hgeSprite::SwapTexCoordsX() {
  // Swapping the left and right vertex of each row mirrors the picture horizontally; a second call
  // undoes it.
  std::swap(quad.v[0].tx, quad.v[1].tx);
  std::swap(quad.v[0].ty, quad.v[1].ty);
  std::swap(quad.v[3].tx, quad.v[2].tx);
  std::swap(quad.v[3].ty, quad.v[2].ty);
}

void hgeSprite::SwapTexCoordsY() {
  // Top and bottom rows swap for a vertical mirror.
  std::swap(quad.v[0].tx, quad.v[3].tx);
  std::swap(quad.v[0].ty, quad.v[3].ty);
  std::swap(quad.v[1].tx, quad.v[2].tx);
  std::swap(quad.v[1].ty, quad.v[2].ty);
}

namespace {

// The four corners around (x, y) of a box with the given offsets, rotated by rot.
void PlaceCorners(float x, float y, float rot, float left, float top, float right,
                  float bottom, float out[4][2]) {
  const float cx[4] = {left, right, right, left};
  const float cy[4] = {top, top, bottom, bottom};
  // The unrotated branch skips cos and sin.
  if (rot != 0.0f) {
    const float c = std::cos(rot);
    const float s = std::sin(rot);
    for (int i = 0; i < 4; ++i) {
      out[i][0] = cx[i] * c - cy[i] * s + x;
      out[i][1] = cx[i] * s + cy[i] * c + y;
    }
  } else {
    for (int i = 0; i < 4; ++i) {
      out[i][0] = cx[i] + x;
      out[i][1] = cy[i] + y;
    }
  }
}

}  // namespace

void hgeSprite::RenderTransformed(float x, float y, float rot, float hscale, float vscale) {
  // A vscale of 0 means the same as hscale.
  if (vscale == 0.0f) vscale = hscale;
  float corners[4][2];
  // Offsets are relative to the hot spot: width 32, hotX 16 and hscale 2 give -32 and 32.
  PlaceCorners(x, y, rot, -hotX * hscale, -hotY * vscale, (width - hotX) * hscale,
               (height - hotY) * vscale, corners);
  for (int i = 0; i < 4; ++i) {
    quad.v[i].x = corners[i][0];
    quad.v[i].y = corners[i][1];
  }
  if (hge) hge->Gfx_RenderQuad(&quad);
}

hgeRect* hgeSprite::GetBoundingBoxEx(float x, float y, float rot, float hscale, float vscale,
                                     hgeRect* rect) const {
  float corners[4][2];
  PlaceCorners(x, y, rot, -hotX * hscale, -hotY * vscale, (width - hotX) * hscale,
               (height - hotY) * vscale, corners);
  // Clearing first makes the first Encapsulate set the box to that corner.
  rect->Clear();
  for (const auto& c : corners) rect->Encapsulate(c[0], c[1]);
  return rect;
}

void hgeSprite::SetTexture(hgeTextureShare tex) {
  // The handle form resets texShare, so the share is stored after it.
  SetTexture(tex ? tex->Get() : 0);
  texShare = std::move(tex);
}

void hgeSprite::SetTexture(HTEXTURE tex) {
  texShare.reset();
  quad.tex = tex;
  Changed();
  float tw, th;
  ReadTextureSize(tex, &tw, &th);
  // At the same size the coordinates already select the right pixels.
  if (tw == tex_width && th == tex_height) return;
  // Rescales the coordinates: going from 128 to 256 halves them, so 0.5 becomes 0.25, still pixel
  // 64.
  const float scaleX = tex_width / tw;
  const float scaleY = tex_height / th;
  for (hgeVertex& v : quad.v) {
    v.tx *= scaleX;
    v.ty *= scaleY;
  }
  tex_width = tw;
  tex_height = th;
}

void hgeSprite::SetTextureRect(float x, float y, float w, float h, bool adjSize) {
  tx = x;
  ty = y;
  if (adjSize) {
    width = w;
    height = h;
  }
  // Without adjSize the coordinates still span w and h, but the drawn size stays.
  SetTexCoords(tx / tex_width, ty / tex_height, (tx + w) / tex_width, (ty + h) / tex_height);
}

void hgeSprite::SetFlip(bool bX, bool bY, bool bHotSpot) {
  // The stored hot spot is mirrored on an axis exactly while that axis is
  // flipped with hot-spot mirroring on: undo the old mirroring, then apply the
  // new one, so that flipping back restores the original hot spot.
  if (bHSFlipped && bXFlip) hotX = width - hotX;
  if (bHSFlipped && bYFlip) hotY = height - hotY;
  bHSFlipped = bHotSpot;
  if (bHSFlipped && bX) hotX = width - hotX;
  if (bHSFlipped && bY) hotY = height - hotY;
  // Swaps only when the flag changes, since each swap undoes itself.
  if (bX != bXFlip) {
    SwapTexCoordsX();
    bXFlip = !bXFlip;
  }
  if (bY != bYFlip) {
    SwapTexCoordsY();
    bYFlip = !bYFlip;
  }
  Changed();
}

void hgeSprite::SetVertexColor(std::uint32_t col, int i) {
  // An index outside 0 to 3 changes nothing, but the version still moves.
  if (i >= 0 && i < 4) quad.v[i].col = col;
  Changed();
}

void hgeSprite::SetZ(float z, int i) {
  Changed();
  // An index of -1 sets all four vertices.
  if (i == -1) {
    for (hgeVertex& v : quad.v) v.z = z;
  } else if (i >= 0 && i < 4) {
    quad.v[i].z = z;
  }
}
