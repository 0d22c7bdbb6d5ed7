#include "game/coloring/cell_numbers_renderer.h"

#include "engine/render/camera.h"
#include "support/gl_fixture.h"

namespace dotloom {
namespace {

constexpr Vec2i kCells{12, 20};
constexpr int kAtlasCell = 8;  // Texels a cell in the coverage atlas, which holds one image for each cell.

// A board's numbers as the board builds them: a quad for each cell that has one, row by row, here with the cells of
// every fifth diagonal and the whole of row 7 left out. Each cell has its own colour and its own image of coverage
// (a block whose place and size vary from cell to cell), so that any cell left out or drawn twice shows.
class CellNumbersRendererTest : public GlTest {
 protected:
  CellNumbersRendererTest() : GlTest({90, 160}) {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<int> rowStarts{0};
    auto atlas = Texture::Create(kCells.x * kAtlasCell, kCells.y * kAtlasCell, PixelFormat::Alpha);
    atlas->SetFilter(TextureFilter::Bilinear);
    const Vec2 cell = 2.0f / Vec2(kCells), texel = 1.0f / Vec2(atlas->Size());
    for (int y = 0; y < kCells.y; ++y) {
      for (int x = 0; x < kCells.x; ++x) {
        Bytes coverage(kAtlasCell * kAtlasCell, 0);
        for (int ty = 1 + y % 3; ty < kAtlasCell - 1; ++ty)
          for (int tx = 1 + x % 2; tx < kAtlasCell - 1 - y % 2; ++tx) coverage[ty * kAtlasCell + tx] = 255;
        atlas->SetBytes({x * kAtlasCell, y * kAtlasCell, kAtlasCell, kAtlasCell}, coverage);
        if ((x + y) % 5 == 0 || y == 7) continue;
        const Vec2 min = Vec2(x, y) * cell - 1.0f, uv = Vec2(x, y) * static_cast<float>(kAtlasCell) * texel;
        const Vec2 uvSize = Vec2(kAtlasCell) * texel;
        const Color32 color{static_cast<uint8_t>(40 + x * 16), static_cast<uint8_t>(20 + y * 10), 200, 255};
        const auto base = static_cast<uint32_t>(vertices.size());
        for (const Vec2& corner : {Vec2(0, 0), Vec2(0, 1), Vec2(1, 0), Vec2(1, 1)})
          vertices.push_back({Vec3(min + corner * cell, 0), uv + corner * uvSize, color});
        for (const uint32_t corner : {0u, 1u, 2u, 3u, 2u, 1u}) indices.push_back(base + corner);
      }
      rowStarts.push_back(static_cast<int>(vertices.size() / 4));
    }
    mesh = std::make_shared<Mesh>();
    mesh->Set(std::move(vertices), std::move(indices));

    numbers = Material::Create("My/FromAlphaShaderForNumbers2D");
    numbers->SetTexture(atlas);
    numbers->SetFloat("_CellUv", 1.0f / kCells.x);
    board = Node::Create("board");
    part = Node::Create("part", board)->AddComponent<CellNumbersRenderer>();
    part->SetCells(mesh, kCells, rowStarts);
    whole = Node::Create("whole", board)->AddComponent<MeshRenderer>();
    whole->SetMesh(mesh);
  }

  // The view through the renderer that draws part of the mesh, and through the one that draws all of it, with the
  // triangles that the first drew.
  struct Shots {
    Bitmap part, whole;
    int64_t partTriangles = 0;
  };
  Shots ShootBoth(const std::shared_ptr<Material>& material) {
    part->SetMaterial(material);
    whole->SetMaterial(material);
    Shots shots;
    whole->SetEnabled(false);
    part->SetEnabled(true);
    shots.part = Shoot();
    shots.partTriangles = Device().LastFrame().triangles;
    part->SetEnabled(false);
    whole->SetEnabled(true);
    shots.whole = Shoot();
    return shots;
  }

  // The camera sees from -1 to 1 upwards: 80 pixels a unit, so a cell is 13.3 pixels wide when the board is not scaled.
  Handle<Camera> camera =
      Build(R"(<Node pos="0 0 -10"><Camera size="1" background="#FFFFFF"/></Node>)")->GetComponent<Camera>();
  std::shared_ptr<Mesh> mesh;
  std::shared_ptr<Material> numbers;
  Handle<Node> board;
  Handle<CellNumbersRenderer> part;
  Handle<MeshRenderer> whole;
};

TEST_F(CellNumbersRendererTest, ACloseViewDrawsFewerRowsAndShowsTheSame) {
  const auto coloured = Material::Create();  // The cells' colours, so that a cell left out shows plainly.
  struct View {
    const char* name;
    float size;  // Half the height in view.
    Vec2 centre;
    float turn = 0;  // Degrees about the line of sight.
    bool orthographic = true;
    Rect viewport{0, 0, 1, 1};
    bool fewerRows = true;
    float mostDrawn = 0.5f;  // The share of the triangles that a close view draws at most.
  };
  for (const View& view : {
           View{"whole board", 1, {0, 0}, 0, true, {0, 0, 1, 1}, false},
           View{"close, middle", 0.25f, {0.1f, 0.05f}, 0, true, {0, 0, 1, 1}, true, 0.25f},
           View{"close, left columns cut", 0.2f, {-0.97f, 0.2f}, 0, true, {0, 0, 1, 1}, true, 0.25f},
           View{"close, right columns cut", 0.2f, {0.95f, -0.3f}, 0, true, {0, 0, 1, 1}, true, 0.25f},
           View{"close, top rows cut", 0.2f, {0.3f, 0.93f}},
           View{"close, bottom rows cut", 0.2f, {-0.5f, -0.97f}},
           View{"close, on the empty row", 0.1f, {0, -0.25f}},
           View{"close, turned", 0.2f, {0.2f, 0.1f}, 30},
           View{"close, on its side", 0.3f, {0, 0.4f}, 90},
           View{"close, in half a viewport", 0.25f, {0, 0.2f}, 0, true, {0.5f, 0.25f, 0.5f, 0.5f}},
           View{"close, past the top", 0.2f, {0, 1.5f}},
           View{"perspective", 1, {0.2f, 0.3f}, 10, false, {0, 0, 1, 1}, false},
       }) {
    SCOPED_TRACE(view.name);
    camera->SetOrthographic(view.orthographic);
    camera->SetOrthographicSize(view.size);
    camera->SetViewport(view.viewport);
    camera->GetNode()->SetLocalPosition({view.centre, -10});
    camera->GetNode()->SetLocalEulerAngles({0, 0, view.turn});
    for (const auto& material : {coloured, numbers}) {
      const Shots shots = ShootBoth(material);
      EXPECT_EQ(shots.part.pixels, shots.whole.pixels);
      const auto all = static_cast<int64_t>(mesh->Indices().size() / 3);
      if (view.fewerRows) {
        EXPECT_LT(shots.partTriangles, static_cast<int64_t>(static_cast<float>(all) * view.mostDrawn));
      } else if (material == coloured) {
        // A perspective view draws everything; the whole board's height leaves out the columns beyond the sides.
        EXPECT_EQ(shots.partTriangles == all, !view.orthographic);
      }
    }
  }
}

TEST_F(CellNumbersRendererTest, CellsTooSmallToReadDrawNothingAndShowTheSame) {
  // The shader fades the numbers in from 11 pixels a cell to 18: up to there, the renderer draws nothing at all.
  const float unreadable = numbers->GetFloat(CellNumbersRenderer::kUnreadablePixels);
  ASSERT_EQ(unreadable, 11);
  part->SetEnabled(false);
  whole->SetEnabled(false);
  const Bitmap blank = Shoot();
  constexpr float kPixelsPerUnit = 80;
  for (const float cellPixels : {6.0f, 10.8f, 11.5f, 12.5f, 14.0f}) {
    SCOPED_TRACE(cellPixels);
    board->SetLocalScale(Vec3(cellPixels * kCells.x / 2 / kPixelsPerUnit));
    const Shots shots = ShootBoth(numbers);
    EXPECT_EQ(shots.part.pixels, shots.whole.pixels);
    EXPECT_EQ(shots.partTriangles > 0, cellPixels > unreadable);
    // Past the fade's first steps the numbers do show.
    if (cellPixels > 12) EXPECT_NE(shots.whole.pixels, blank.pixels);
    if (cellPixels < unreadable) EXPECT_EQ(shots.whole.pixels, blank.pixels);
  }
}

TEST_F(CellNumbersRendererTest, RowsThatDisagreeWithTheMeshAreRefused) {
  std::vector<int> rows(kCells.y + 1, 0);
  EXPECT_THROW(part->SetCells(mesh, kCells, rows), std::invalid_argument);
  rows.back() = static_cast<int>(mesh->Vertices().size() / 4);
  EXPECT_THROW(part->SetCells(mesh, {kCells.x, kCells.y + 1}, rows), std::invalid_argument);
  rows[3] = rows.back() + 1;
  EXPECT_THROW(part->SetCells(mesh, kCells, rows), std::invalid_argument);
}

}  // namespace
}  // namespace dotloom
