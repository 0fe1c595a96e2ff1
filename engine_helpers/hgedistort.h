// A textured grid whose nodes can be moved and coloured one by one; drawn as
// one quad per cell.
#pragma once

#include <hge.h>

#include <cstdint>
#include <vector>

#include "hge_engine_ref.h"

// Reference points of SetDisplacement / GetDisplacement.
enum : int {
  HGEDISP_NODE = 0,     // the node's own grid position
  HGEDISP_TOPLEFT = 1,  // the mesh origin
  HGEDISP_CENTER = 2,   // the mesh centre
};

class hgeDistortionMesh {
 public:
  // A grid needs at least 2 columns and 2 rows to have a cell; smaller grids
  // are kept but draw nothing.
  hgeDistortionMesh(int cols, int rows);

  void Render(float x, float y);
  void Clear(std::uint32_t col = 0xFFFFFFFF, float z = 0.5f);

  void SetTexture(HTEXTURE tex) { quad_.tex = tex; }
  void SetTextureRect(float x, float y, float w, float h);
  void SetBlendMode(int blend) { quad_.blend = blend; }
  void SetZ(int col, int row, float z);
  void SetColor(int col, int row, std::uint32_t color);
  void SetDisplacement(int col, int row, float dx, float dy, int ref);

  HTEXTURE GetTexture() const { return quad_.tex; }
  void GetTextureRect(float* x, float* y, float* w, float* h) const;
  int GetBlendMode() const { return quad_.blend; }
  float GetZ(int col, int row) const;
  std::uint32_t GetColor(int col, int row) const;
  void GetDisplacement(int col, int row, float* dx, float* dy, int ref) const;
  int GetCols() const { return cols_; }

 private:
  bool InGrid(int col, int row) const { return col >= 0 && row >= 0 && col < cols_ && row < rows_; }
  hgeVertex& Node(int col, int row) { return nodes_[row * cols_ + col]; }
  const hgeVertex& Node(int col, int row) const { return nodes_[row * cols_ + col]; }

  std::vector<hgeVertex> nodes_;  // row by row; x, y relative to the mesh origin
  int rows_;
  int cols_;
  float cellw_ = 0.0f;
  float cellh_ = 0.0f;
  float tx_ = 0.0f;
  float ty_ = 0.0f;
  float width_ = 0.0f;
  float height_ = 0.0f;
  hgeQuad quad_{};
  hgeEngineRef hge_;
};
