/*
 * Keeps a grid of vertices, row by row, each with a position relative to the mesh origin, a
 * texture coordinate, a colour and a depth, and draws each cell between four neighbouring nodes as
 * one quad that takes quad_'s texture and blend mode. SetTextureRect lays the nodes out evenly and
 * derives the texture coordinates; Clear and the setters change positions, colours and depths but
 * keep those coordinates. Displacements are stored as plain offsets from the origin, and the
 * reference point only converts to and from them; until SetTextureRect runs, the cell sizes are
 * zero.
 */
#include "hgedistort.h"

#include <algorithm>

// Negative counts become zero, leaving no nodes; every node starts white at depth 0.5.
hgeDistortionMesh::hgeDistortionMesh(int cols, int rows) : rows_(std::max(rows, 0)), cols_(std::max(cols, 0)) {
  nodes_.assign(static_cast<std::size_t>(rows_) * static_cast<std::size_t>(cols_),
                hgeVertex{0.0f, 0.0f, 0.5f, 0xFFFFFFFF, 0.0f, 0.0f});
  quad_.tex = 0;
  quad_.blend = BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE;
}

void hgeDistortionMesh::SetTextureRect(float x, float y, float w, float h) {
  tx_ = x;
  ty_ = y;
  width_ = w;
  height_ = h;
  // Texture coordinates divide by the texture's size when a texture and an engine are set, else by
  // the rectangle's own: with a texture 256 wide, x 10 and 3 columns over w 64, the middle node
  // sits at 32 and gets (32 + 10) / 256.
  float tw = w;
  float th = h;
  if (quad_.tex && hge_) {
    tw = static_cast<float>(hge_->Texture_GetWidth(quad_.tex));
    th = static_cast<float>(hge_->Texture_GetHeight(quad_.tex));
  }
  // Without a cell there is nothing to lay out.
  cellw_ = cols_ > 1 ? w / static_cast<float>(cols_ - 1) : 0.0f;
  cellh_ = rows_ > 1 ? h / static_cast<float>(rows_ - 1) : 0.0f;
  for (int j = 0; j < rows_; ++j) {
    for (int i = 0; i < cols_; ++i) {
      hgeVertex& node = Node(i, j);
      node.x = static_cast<float>(i) * cellw_;
      node.y = static_cast<float>(j) * cellh_;
      node.tx = tw != 0.0f ? (node.x + x) / tw : 0.0f;
      node.ty = th != 0.0f ? (node.y + y) / th : 0.0f;
    }
  }
}

void hgeDistortionMesh::GetTextureRect(float* x, float* y, float* w, float* h) const {
  *x = tx_;
  *y = ty_;
  *w = width_;
  *h = height_;
}

// Positions go back to the undisplaced layout of the current cell sizes.
void hgeDistortionMesh::Clear(std::uint32_t col, float z) {
  for (int j = 0; j < rows_; ++j) {
    for (int i = 0; i < cols_; ++i) {
      hgeVertex& node = Node(i, j);
      node.x = static_cast<float>(i) * cellw_;
      node.y = static_cast<float>(j) * cellh_;
      node.col = col;
      node.z = z;
    }
  }
}

void hgeDistortionMesh::SetZ(int col, int row, float z) {
  if (InGrid(col, row)) Node(col, row).z = z;
}

void hgeDistortionMesh::SetColor(int col, int row, std::uint32_t color) {
  if (InGrid(col, row)) Node(col, row).col = color;
}

float hgeDistortionMesh::GetZ(int col, int row) const { return InGrid(col, row) ? Node(col, row).z : 0.0f; }

std::uint32_t hgeDistortionMesh::GetColor(int col, int row) const {
  return InGrid(col, row) ? Node(col, row).col : 0;
}

// Example: with cells 32 wide, node column 2, HGEDISP_NODE and dx 5 store x = 69; HGEDISP_CENTER
// with 3 columns adds 32; any other reference stores dx as given.
void hgeDistortionMesh::SetDisplacement(int col, int row, float dx, float dy, int ref) {
  if (!InGrid(col, row)) return;
  switch (ref) {
    case HGEDISP_NODE:
      dx += static_cast<float>(col) * cellw_;
      dy += static_cast<float>(row) * cellh_;
      break;
    case HGEDISP_CENTER:
      dx += cellw_ * static_cast<float>(cols_ - 1) / 2;
      dy += cellh_ * static_cast<float>(rows_ - 1) / 2;
      break;
    default:
      break;
  }
  hgeVertex& node = Node(col, row);
  node.x = dx;
  node.y = dy;
}

void hgeDistortionMesh::GetDisplacement(int col, int row, float* dx, float* dy, int ref) const {
  if (!InGrid(col, row)) {
    *dx = 0.0f;
    *dy = 0.0f;
    return;
  }
  const hgeVertex& node = Node(col, row);
  *dx = node.x;
  *dy = node.y;
  switch (ref) {
    case HGEDISP_NODE:
      *dx -= static_cast<float>(col) * cellw_;
      *dy -= static_cast<float>(row) * cellh_;
      break;
    case HGEDISP_CENTER:
      *dx -= cellw_ * static_cast<float>(cols_ - 1) / 2;
      *dy -= cellh_ * static_cast<float>(rows_ - 1) / 2;
      break;
    default:
      break;
  }
}

void hgeDistortionMesh::Render(float x, float y) {
  if (!hge_) return;
  // Corners in the order top-left, top-right, bottom-right, bottom-left.
  static const int kCorner[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int j = 0; j + 1 < rows_; ++j) {
    for (int i = 0; i + 1 < cols_; ++i) {
      for (int k = 0; k < 4; ++k) {
        const hgeVertex& node = Node(i + kCorner[k][0], j + kCorner[k][1]);
        hgeVertex& v = quad_.v[k];
        v = node;
        v.x += x;
        v.y += y;
      }
      hge_->Gfx_RenderQuad(&quad_);
    }
  }
}
