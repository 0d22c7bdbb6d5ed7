/*
 * Checks the rules of a colouring board on pictures small enough to follow by hand. Each test
 * builds a board from rows of colours, colours cells through taps, strokes or boosters, and then
 * reads back the result pixels, counts and events. Cells are numbered from the bottom left,
 * although the pictures are written top row first. White cells belong to no colour: they are left
 * out of the palette and the totals, and they stop a lasso. A wrong colour leaves a mark that can
 * be painted over, while a right one closes the cell.
 */
#include "game/coloring/board/coloring_board.h"

#include <gtest/gtest.h>

#include "engine/assets/image_codec.h"
#include "game/coloring/board/booster_helper_2d.h"

namespace dotloom {
namespace {

constexpr Color32 W = board::kPureWhite;
constexpr Color32 R{255, 0, 0, 255};
constexpr Color32 G{0, 200, 0, 255};
constexpr Color32 B{0, 0, 255, 255};

// Rows are given top first, as they are read; the board stores them bottom first.
ColoringBoard Make(std::vector<std::vector<Color32>> rowsTopFirst) {
  // The width comes from the first row, so there must be at least one row and all must be equally
  // long.
  int height = static_cast<int>(rowsTopFirst.size()), width = static_cast<int>(rowsTopFirst[0].size());
  std::vector<Color32> pixels;
  for (int y = height - 1; y >= 0; --y) pixels.insert(pixels.end(), rowsTopFirst[y].begin(), rowsTopFirst[y].end());
  ColoringBoard board;
  // Init comes first, as it takes in the pixels and the palette that the check lists are set up
  // from.
  board.Init(width, height, pixels, "20240101_test");
  board.SetupCheckLists();
  return board;
}

ColoringBoard Filled(int width, int height, Color32 color) {
  ColoringBoard board;
  board.Init(width, height, std::vector<Color32>(static_cast<size_t>(width) * height, color), "20240101_fill");
  board.SetupCheckLists();
  return board;
}

// Positions are in units of one cell, so cell (2, 0) covers x from 2 to 3 and has its centre at
// 2.5.
Vec2 Centre(int x, int y) { return {x + 0.5f, y + 0.5f}; }

TEST(ColoringBoard, PaletteFollowsBottomRowFirstAndLeavesWhiteOut) {
  ColoringBoard board = Make({{R, W}, {B, G}});
  // The bottom row B G is read before the top row R W, which gives B, G, R with white skipped.
  EXPECT_EQ(board.Colors(), (std::vector<Color32>{B, G, R}));
  EXPECT_EQ(board.ColorsToColor(), 3);
  // The white cell is white in the result from the start, while a cell still to be coloured holds
  // kOpenCell.
  EXPECT_EQ(board.Result()[board.Index({1, 1})], W);
  EXPECT_EQ(board.Result()[board.Index({0, 0})], board::kOpenCell);
}

TEST(ColoringBoard, AllWhitePictureHasNoColours) {
  ColoringBoard board;
  // Caught by hand rather than with a throw check because the message matters too: it carries the
  // pixel count, 2 x 2 = 4, and the picture's id.
  try {
    board.Init(2, 2, std::vector<Color32>(4, W), "20240101_white");
    FAIL();
  } catch (const NoColorsError& error) {
    EXPECT_STREQ(
        error.what(),
        "Image has no colors! White pixels do not count as a color. Pixels count: 4. Image Id: 20240101_white");
  }
}

TEST(ColoringBoard, TranslucentPicturesCanBeCompleted) {
  ColoringBoard board = Make({{Color32{10, 20, 30, 128}, Color32{0, 0, 0, 0}}});
  // The half-transparent cell joins the palette as an opaque colour, and the fully transparent one
  // turns white. That leaves one cell to colour, so one right tap completes the picture.
  ASSERT_EQ(board.Colors(), (std::vector<Color32>{{10, 20, 30, 255}}));
  EXPECT_EQ(board.Pixels()[1], W);
  board.SetCurrentColorIndex(Color(board.Colors()[0]));
  EXPECT_EQ(board.SetPixelColorInternal(Centre(0, 0), Color(board.Colors()[0]), false, false,
                                        ColoringBoard::Booster::None, false),
            ColoringBoard::CellOutcome::Right);
  EXPECT_TRUE(board.IsAllColorsComplete());
  EXPECT_FLOAT_EQ(board.Percent(), 1);
}

TEST(ColoringBoard, RightAndWrongColouring) {
  ColoringBoard board = Make({{R, G, W}});
  std::vector<std::tuple<int, bool>> completions;
  Owner owner = Owner::Forever();
  // Each event is kept as a pair: 1 if the completed colour is red, and whether it was announced
  // at the start.
  board.OnColorComplete.Add(owner, [&](Color c, bool onStart) { completions.emplace_back(c == Color(R), onStart); });

  // A wrong colour leaves a half-transparent mark that neither counts nor completes.
  EXPECT_EQ(board.SetPixelColorInternal(Centre(0, 0), Color(G), false, false, ColoringBoard::Booster::None, false),
            ColoringBoard::CellOutcome::Wrong);
  EXPECT_EQ(board.Result()[0], (Color32{0, 200, 0, 128}));
  EXPECT_TRUE(board.IsPixelInteractable({0, 0}));
  EXPECT_FALSE(board.CheckColor(R, false, false));
  EXPECT_FLOAT_EQ(board.Percent(), 0);

  EXPECT_EQ(board.SetPixelColorInternal(Centre(0, 0), Color(R), false, false, ColoringBoard::Booster::None, false),
            ColoringBoard::CellOutcome::Right);
  EXPECT_TRUE(board.CheckColor(R, false, false));
  // Red has a single cell, so it is complete now and was announced once, as a change made during
  // play rather than at the start.
  EXPECT_EQ(completions, (std::vector<std::tuple<int, bool>>{{true, false}}));
  EXPECT_TRUE(board.gesture._isCompletedColor);
  EXPECT_EQ(board.ColoredPixCount, 1);
  // The two colourings so far, one wrong and one right, leave a single history step.
  EXPECT_EQ(board.TempHistorySteps().size(), 1u);
  // A right cell takes nothing more.
  bool shaded = false;
  EXPECT_FALSE(board.IsPixelInteractable({0, 0}, &shaded));
  EXPECT_TRUE(shaded);
  EXPECT_EQ(board.SetPixelColorInternal(Centre(0, 0), Color(G), false, false, ColoringBoard::Booster::None, false),
            ColoringBoard::CellOutcome::Nothing);
  // One of two colourable cells is right. Counting the white cell would give a third instead.
  EXPECT_FLOAT_EQ(board.Percent(), 0.5f);
  EXPECT_FALSE(board.IsAllColorsComplete());
}

TEST(ColoringBoard, DragPaintingMarksWrongCellsOnlyInTheirMiddle) {
  ColoringBoard board = Make({{R, G}});
  // The point lies in cell 0 but 0.4 from its centre, so a stroke that only brushes the cell
  // leaves no wrong mark. The second point is the exact centre and does leave one.
  EXPECT_EQ(board.SetPixelColorInternal({0.9f, 0.5f}, Color(G), true, true, ColoringBoard::Booster::None, false),
            ColoringBoard::CellOutcome::Skipped);
  EXPECT_EQ(board.Result()[0], board::kOpenCell);
  EXPECT_EQ(board.SetPixelColorInternal({0.5f, 0.5f}, Color(G), true, true, ColoringBoard::Booster::None, false),
            ColoringBoard::CellOutcome::Wrong);
}

TEST(ColoringBoard, TapsLandOnTheNearestCellOfTheCurrentColour) {
  // Row 0: R W G; the current colour is R (index 0).
  ColoringBoard board = Make({{R, W, G}});
  struct Case {
    Vec2 tap;
    float radius;
    std::optional<Vec2> lands;
  };
  // Distances run to the centre of the red cell at x = 0.5. The tap at 1.2 is 0.7 away and within
  // its radius of 1; the one at 1.8 is 1.3 away and out of reach; the one at 2.5 is 2 away, which
  // a radius of 3 covers and 0.5 does not.
  for (const Case& c : std::vector<Case>{
           {{1.2f, 0.5f}, 1.0f, Centre(0, 0)},      // A near miss on white pulls to the red cell.
           {{1.8f, 0.5f}, 0.5f, std::nullopt},      // White with nothing near: nothing.
           {{2.5f, 0.5f}, 0.5f, Vec2(2.5f, 0.5f)},  // Another colour with nothing near: coloured wrong.
           {{2.5f, 0.5f}, 3.0f, Centre(0, 0)},      // Another colour near the current one: pulled.
       }) {
    EXPECT_EQ(board.ResolveTap(c.tap, false, false, c.radius), c.lands) << c.tap.x << " r " << c.radius;
  }
  // A stroke colours each cell once per pass.
  EXPECT_TRUE(board.ResolveTap({0.2f, 0.5f}, true, false, 0));
  // Both points are in cell 0, and the stroke has already taken it.
  EXPECT_FALSE(board.ResolveTap({0.7f, 0.5f}, true, false, 0));
}

TEST(ColoringBoard, WrongMarksAreNotSavedAndBadPreviewsAreRefused) {
  ColoringBoard board = Make({{R, G}, {G, R}});
  // The bottom row is G R: both taps there are wrong; the top left one is right.
  board.SetPixelColorInternal(Centre(0, 0), Color(R), false, false, ColoringBoard::Booster::None, false);
  board.SetPixelColorInternal(Centre(1, 0), Color(G), false, false, ColoringBoard::Booster::None, false);
  board.SetPixelColorInternal(Centre(0, 1), Color(R), false, false, ColoringBoard::Booster::None, false);
  Bytes preview = board.GetRes();

  ColoringBoard reopened = Make({{R, G}, {G, R}});
  // The preview goes in before the check lists are set up, so that the lists count the restored
  // cells.
  ASSERT_TRUE(reopened.ApplyPreview(preview));
  reopened.SetupCheckLists();
  // The alpha of 0 means the cell is open again: the wrong mark was dropped and not stored as
  // progress.
  EXPECT_EQ(reopened.Result()[reopened.Index({0, 0})].a, 0);
  EXPECT_EQ(reopened.Result()[reopened.Index({1, 0})].a, 0);
  EXPECT_EQ(reopened.Result()[reopened.Index({0, 1})], R);
  EXPECT_EQ(reopened.CurPixInfos()[reopened.PaletteIndex(R)].amount, 1);

  // The 9 is the length of the text without its closing zero.
  EXPECT_FALSE(reopened.ApplyPreview(ByteView(reinterpret_cast<const uint8_t*>("not a png"), 9)));
  // A valid PNG is refused as well when its size, here 3 x 2, differs from the 2 x 2 board.
  EXPECT_FALSE(reopened.ApplyPreview(EncodePng(Bitmap::Filled(3, 2, R))));
  EXPECT_EQ(reopened.Result()[reopened.Index({0, 1})], R);  // Unchanged.
}

TEST(ColoringBoard, PercentOfACompletedWorkStillSetsBothCounts) {
  ColoringBoard board = Make({{R, G, W}});
  board.SetPixelColorInternal(Centre(0, 0), Color(R), false, false, ColoringBoard::Booster::None, false);
  board.Completed = true;
  // Completed makes this 1 although only one of two cells is coloured. The call must still refresh
  // both counts, which are read just after it.
  EXPECT_FLOAT_EQ(board.Percent(), 1);
  EXPECT_EQ(board.AllPixelsCount, 2);
  EXPECT_EQ(board.ColoredPixCount, 1);
}

TEST(ColoringBoard, ColourUseAndStreak) {
  ColoringBoard board = Make({{R, R, R, G}});
  board.SetPixelColorInternal(Centre(0, 0), Color(R), false, false, ColoringBoard::Booster::None, false);
  // Red is already the current colour, so nothing changes and no use is recorded.
  EXPECT_FALSE(board.SetCurrentColorIndex(Color(R)));
  EXPECT_TRUE(board.m_colorUse.empty());
  EXPECT_TRUE(board.SetCurrentColorIndex(Color(G)));
  // Leaving red records how much of it was coloured, one cell of three, as a whole percentage.
  EXPECT_EQ(board.m_colorUse, std::vector<int>{33});

  ColoringBoard::SequenceStreak streak;
  // Three palette indexes in a row make two steps up. The jump from 2 to 4 then breaks the streak,
  // while the maximum stays at 2.
  for (int index : {0, 1, 2}) ColoringBoard::ChangeSequenceLevel(index, streak);
  EXPECT_EQ(streak.SequenceLevel, 2);
  ColoringBoard::ChangeSequenceLevel(4, streak);
  EXPECT_EQ(streak.SequenceLevel, 0);
  EXPECT_EQ(streak.MaxSequenceLevel, 2);
  ColoringBoard::ChangeSequenceLevel(4, streak);  // The same colour checked again.
  EXPECT_EQ(streak.SequenceLevel, 0);
}

TEST(ColoringBoard, BombDiscsBySize) {
  struct Case {
    int width, height;
    size_t side, cells;
  };
  // The disc does not follow the number of cells: 61 x 40 gets the larger 15 although it has fewer
  // cells than 60 x 60, and 111 x 110 stays at 15 while 111 x 111 gets 17. Each centre is far
  // enough from the edges for a whole disc.
  for (const Case& c :
       std::vector<Case>{{60, 60, 11, 89}, {61, 40, 15, 146}, {111, 111, 17, 221}, {111, 110, 15, 146}}) {
    ColoringBoard board = Filled(c.width, c.height, R);
    EXPECT_EQ(board.BombMatrix().size(), c.side) << c.width << "x" << c.height;
    EXPECT_EQ(board.CheckBombNeighbours({c.width / 2, c.height / 2}).Vectors.size(), c.cells)
        << c.width << "x" << c.height;
  }
  // At a corner only the part inside; right and white cells are left out.
  ColoringBoard corner = Filled(20, 20, R);
  size_t atCorner = corner.CheckBombNeighbours({0, 0}).Vectors.size();
  // The quarter disc row by row, 28 cells. The full disc of 89 agrees: four inner quarters of 17,
  // four arms of 5 and the centre.
  EXPECT_EQ(atCorner, 6u + 6 + 5 + 5 + 4 + 2);
  corner.ColorStep(corner.CheckBombNeighbours({0, 0}));
  EXPECT_TRUE(corner.CheckBombNeighbours({0, 0}).Vectors.empty());
  EXPECT_EQ(corner.ColoredPixCount, static_cast<int>(atCorner));
}

TEST(ColoringBoard, LassoStopsAtWhiteAndListsLayersFromTheTap) {
  ColoringBoard board = Make({
      {R, W, R},
      {R, W, R},
      {R, R, W},
  });
  board.SetResult({0, 1}, R);  // Already right: passed through, not listed.
  // The walk does not go diagonally, or it would step from (1, 0) to (2, 1) and list the right
  // column too. It passes through (0, 1) to reach (0, 2), which is why that cell comes last.
  HistoryStep step = board.CheckLassoNeighbours({0, 0});
  EXPECT_EQ(step.Vectors, (std::vector<ShortVector2>{{0, 0}, {1, 0}, {0, 2}}));
  // The right column is cut off by white.
  EXPECT_EQ(board.CheckLassoNeighbours({2, 2}).Vectors, (std::vector<ShortVector2>{{2, 2}, {2, 1}}));
}

TEST(ColoringBoard, CellFinderWalksFreeCellsAndClearsWrongMarks) {
  ColoringBoard board = Make({
      {R, G},
      {G, R},
  });
  board.SetCurrentColorIndex(Color(R));
  board.SetPixelColorInternal(Centre(1, 0), Color(G), false, false, ColoringBoard::Booster::None, false);  // wrong on R
  auto first = board.GetNearFreePixelInColor();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->cell, Vec2i(0, 1));  // From the top.
  // The wrong mark was on the other red cell, not on the one found, so the search clears marks
  // across the colour and not only where it lands.
  EXPECT_EQ(board.Result()[board.Index({1, 0})], board::kOpenCell);
  EXPECT_EQ(board.GetNearFreePixelInColor()->cell, Vec2i(1, 0));
  EXPECT_EQ(board.GetNearFreePixelInColor()->cell, Vec2i(0, 1));  // All shown: back to the first.

  // Colouring the shown cells leaves none of red; the finder moves on to green.
  board.SetPixelColorInternal(Centre(0, 1), Color(R), false, false, ColoringBoard::Booster::None, false);
  board.SetPixelColorInternal(Centre(1, 0), Color(R), false, false, ColoringBoard::Booster::None, false);
  auto next = board.GetNearFreePixelInColor();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->colorIndex, board.PaletteIndex(G));
  // The finder has also made green the current colour, so the player can paint the cell it shows.
  EXPECT_EQ(board.CurrentColorIndex(), board.PaletteIndex(G));
  EXPECT_EQ(next->cell, Vec2i(1, 1));

  for (const Vec2i& cell : {Vec2i(0, 0), Vec2i(1, 1)})
    board.SetPixelColorInternal(Centre(cell.x, cell.y), Color(G), false, false, ColoringBoard::Booster::None, false);
  EXPECT_FALSE(board.GetNearFreePixelInColor());  // Everything complete: one pass, no cell.
}

TEST(ColoringBoard, CellFinderKeepsFindingAShownCellThatIsStillOpen) {
  ColoringBoard board = Make({{R, R, R}});
  board.GetNearFreePixelInColor();
  board.GetNearFreePixelInColor();
  board.GetNearFreePixelInColor();
  // All three cells have been shown by now, so the next search has to start over, and it must pass
  // by the one that has since been coloured.
  board.SetPixelColorInternal(Centre(0, 0), Color(R), false, false, ColoringBoard::Booster::None, false);
  auto found = board.GetNearFreePixelInColor();
  ASSERT_TRUE(found);
  EXPECT_NE(found->cell, Vec2i(0, 0));
}

TEST(ColoringBoard, OnlyChangedCellsAreUploaded) {
  ColoringBoard board = Filled(10, 10, R);
  // Empties what setting up the board marked as changed, so that only the two cells below count.
  board.TakeChangedArea();
  EXPECT_TRUE(board.TakeChangedArea().IsEmpty());
  board.SetResult({2, 3}, R);
  board.SetResult({4, 1}, R);
  // The smallest rectangle around both cells: x from 2 to 4 and y from 1 to 3, so 3 wide and 3
  // high.
  EXPECT_EQ(board.TakeChangedArea(), (PixelRect{2, 1, 3, 3}));
}

}  // namespace
}  // namespace dotloom
