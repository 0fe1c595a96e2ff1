/*
 * Tests hgeDistortionMesh against the quads recorded by the fake engine. A mesh of cols by rows
 * nodes draws (cols-1)*(rows-1) cells, row by row, each a quad built from its four corner nodes.
 * Node positions split the texture rect evenly, and texture coordinates are those positions over
 * the texture size. Each node carries its own colour, z and displacement. Displacements can be set
 * and read relative to the node, the mesh's top-left or its centre, and Clear resets every node.
 * Out-of-grid indexes and meshes with fewer than two nodes on a side change nothing and draw
 * nothing, and copies keep separate nodes.
 */
#include <gtest/gtest.h>

#include "hgedistort.h"
#include "support/fake_engine.h"

namespace {

class DistortionMeshTest : public FakeEngineTest {
 protected:
  // A 128x128 texture makes every texture coordinate a rect position divided by 128.
  void SetUp() override { engine.AddTexture("pics/water.png", 128, 128); }
};

TEST_F(DistortionMeshTest, TwoByTwoMeshDrawsOneCellOfTheTextureRect) {
  hgeDistortionMesh mesh(2, 2);
  mesh.SetTexture(engine.Texture_Load("pics/water.png", 0, false));
  mesh.SetTextureRect(0, 0, 64, 64);
  mesh.Render(10, 20);

  ASSERT_EQ(engine.quads.size(), 1u);
  const hgeQuad& q = engine.quads[0];
  EXPECT_EQ(q.blend, BLEND_COLORMUL | BLEND_ALPHABLEND | BLEND_ZWRITE);
  // Vertices run clockwise from the top-left. A 64x64 rect drawn at (10,20) spans (10,20) to
  // (74,84), and 64/128 gives texture coordinate 0.5.
  const float expected[4][4] = {{10, 20, 0, 0}, {74, 20, 0.5f, 0}, {74, 84, 0.5f, 0.5f}, {10, 84, 0, 0.5f}};
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    EXPECT_FLOAT_EQ(q.v[k].x, expected[k][0]);
    EXPECT_FLOAT_EQ(q.v[k].y, expected[k][1]);
    EXPECT_FLOAT_EQ(q.v[k].tx, expected[k][2]);
    EXPECT_FLOAT_EQ(q.v[k].ty, expected[k][3]);
    EXPECT_EQ(q.v[k].col, 0xFFFFFFFFu);
    EXPECT_FLOAT_EQ(q.v[k].z, 0.5f);
  }
}

TEST_F(DistortionMeshTest, CellsAreDrawnRowByRowFromTheirFourNodes) {
  hgeDistortionMesh mesh(3, 2);  // 3 columns, 2 rows: two cells side by side
  mesh.SetTexture(engine.Texture_Load("pics/water.png", 0, false));
  // A 64-wide rect over 3 columns gives two 32-wide cells, and 2 rows give one 32-high row of
  // cells starting at texture x 32.
  mesh.SetTextureRect(32, 0, 64, 32);
  mesh.SetColor(1, 0, 0xFF00FF00);
  mesh.SetZ(2, 1, 0.25f);
  // Node (1,1) sits naturally at (32,32), so a node-relative (5,-3) moves it to (37,29). The
  // bottom-right of the left cell and the bottom-left of the right cell share this node.
  mesh.SetDisplacement(1, 1, 5, -3, HGEDISP_NODE);
  mesh.Render(0, 0);

  ASSERT_EQ(engine.quads.size(), 2u);
  const hgeQuad& left = engine.quads[0];
  const hgeQuad& right = engine.quads[1];
  EXPECT_FLOAT_EQ(left.v[0].tx, 32.0f / 128);
  EXPECT_FLOAT_EQ(left.v[1].x, 32);
  EXPECT_EQ(left.v[1].col, 0xFF00FF00u);
  EXPECT_EQ(right.v[0].col, 0xFF00FF00u);
  EXPECT_FLOAT_EQ(left.v[2].x, 37);  // node (1, 1) displaced
  EXPECT_FLOAT_EQ(left.v[2].y, 29);
  EXPECT_FLOAT_EQ(right.v[3].x, 37);
  EXPECT_FLOAT_EQ(right.v[2].z, 0.25f);
  // The right cell's bottom-right node lies at rect x 32+64 = 96 and y 32, giving 96/128 and
  // 32/128.
  EXPECT_FLOAT_EQ(right.v[2].tx, 96.0f / 128);
  EXPECT_FLOAT_EQ(right.v[2].ty, 32.0f / 128);
}

TEST_F(DistortionMeshTest, DisplacementReferencesRoundTrip) {
  hgeDistortionMesh mesh(3, 3);
  mesh.SetTextureRect(0, 0, 100, 60);  // no texture: cells 50 x 30
  float dx = 0, dy = 0;
  // With 50x30 cells, node (2,1) sits at (100,30). A top-left-relative (4,6) therefore reads back
  // node-relative as (4-100, 6-30).
  mesh.SetDisplacement(2, 1, 4, 6, HGEDISP_TOPLEFT);
  mesh.GetDisplacement(2, 1, &dx, &dy, HGEDISP_NODE);
  EXPECT_FLOAT_EQ(dx, 4 - 100);
  EXPECT_FLOAT_EQ(dy, 6 - 30);
  // The centre of the 100x60 rect is (50,30), so (1,2) from the centre is (51,32) from the
  // top-left.
  mesh.SetDisplacement(0, 0, 1, 2, HGEDISP_CENTER);
  mesh.GetDisplacement(0, 0, &dx, &dy, HGEDISP_TOPLEFT);
  EXPECT_FLOAT_EQ(dx, 51);
  EXPECT_FLOAT_EQ(dy, 32);
  mesh.GetDisplacement(0, 0, &dx, &dy, HGEDISP_CENTER);
  EXPECT_FLOAT_EQ(dx, 1);
  EXPECT_FLOAT_EQ(dy, 2);

  // Clear sets the colour and z of every node and resets all displacements to zero.
  mesh.Clear(0x80FFFFFF, 0.1f);
  mesh.GetDisplacement(0, 0, &dx, &dy, HGEDISP_NODE);
  EXPECT_FLOAT_EQ(dx, 0);
  EXPECT_EQ(mesh.GetColor(2, 2), 0x80FFFFFFu);
  EXPECT_FLOAT_EQ(mesh.GetZ(1, 1), 0.1f);
}

TEST_F(DistortionMeshTest, OutOfGridIndexesAndDegenerateMeshesAreHarmless) {
  hgeDistortionMesh mesh(2, 2);
  // Index -1, index 2 (one past the last) and 1000 all fall outside a 2x2 grid. Writes there are
  // dropped and reads return 0.
  for (int col : {-1, 2, 1000}) {
    mesh.SetColor(col, 0, 1);
    mesh.SetZ(0, col, 1);
    mesh.SetDisplacement(col, col, 1, 1, HGEDISP_NODE);
    EXPECT_EQ(mesh.GetColor(col, 0), 0u);
    EXPECT_FLOAT_EQ(mesh.GetZ(0, col), 0.0f);
  }
  // Node (1,1) keeps its default white, showing that no out-of-grid write landed inside the grid.
  EXPECT_EQ(mesh.GetColor(1, 1), 0xFFFFFFFFu);

  // Each of these sizes has fewer than two nodes in some direction, so there are no cells to draw.
  for (auto size : {std::pair<int, int>{1, 5}, {5, 1}, {0, 0}, {-3, 2}}) {
    hgeDistortionMesh flat(size.first, size.second);
    flat.SetTextureRect(0, 0, 64, 64);
    flat.SetDisplacement(0, 0, 1, 1, HGEDISP_CENTER);
    flat.Render(0, 0);
  }
  EXPECT_TRUE(engine.quads.empty());
}

TEST_F(DistortionMeshTest, CopiesOwnTheirNodes) {
  hgeDistortionMesh mesh(2, 2);
  mesh.SetColor(0, 0, 0x11111111);
  hgeDistortionMesh copy(mesh);
  copy.SetColor(0, 0, 0x22222222);
  hgeDistortionMesh assigned(4, 4);
  assigned = mesh;
  EXPECT_EQ(mesh.GetColor(0, 0), 0x11111111u);
  EXPECT_EQ(copy.GetColor(0, 0), 0x22222222u);
  EXPECT_EQ(assigned.GetColor(0, 0), 0x11111111u);
  // The assignment also replaces the 4x4 grid size with the source's 2 columns.
  EXPECT_EQ(assigned.GetCols(), 2);
}

}  // namespace
