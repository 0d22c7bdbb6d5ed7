// The rules of a colour-by-number board: the cells and their right colours, what the player has coloured, the counts
// per colour, completion, the boosters' cells and the saved preview. It draws nothing; NumberColoring shows it.
//
// Cell (x, y) counts x from the left and y from the bottom row; its index is x + y * W, the order of every pixel array.
#pragma once

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/bytes.h"
#include "base/color.h"
#include "base/event.h"
#include "base/math.h"
#include "engine/assets/image_codec.h"
#include "engine/render/texture.h"
#include "game/coloring/board/board_colors.h"
#include "game/saves/history_step.h"

namespace dotloom {

class History;

// A picture whose every pixel is white has nothing to colour.
class NoColorsError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

class ColoringBoard : public Object {
 public:
  struct PixInfo {
    Color32 color;
    int amount = 0;
  };
  // The colour streak of a work: colours completed one after another in palette order.
  struct SequenceStreak {
    int SequenceLevel = 0;
    int MaxSequenceLevel = 0;
    int LastSequenceIndex = -2;
  };
  // What the last gesture did, read when the finger is lifted.
  struct GestureFlags {
    bool _isColoredRightPixel = false;
    bool _isCompletedColor = false;
    bool _isTryToShowLassoPopup = false;
    bool _isTryToShowBombPopup = false;
  };
  enum class Booster { None, Lasso, Bomb };
  // How the colouring of one cell ended.
  enum class CellOutcome { Nothing, Right, Wrong, Skipped };
  using CellPredicate = std::function<bool(Vec2i)>;

  static constexpr int kWhiteIndex = -1;
  static constexpr float kWrongAlpha = 0.5f;
  // Drag painting marks a wrong cell only when the finger is in the middle half of it.
  static constexpr float kPluralMarkMin = 0.25f, kPluralMarkMax = 0.75f;

  // Raised by CheckColor: a colour is complete (its float colour, whether at start), and any colour's count.
  Event<Color, bool> OnColorComplete;
  Event<int, int, int> OnCheckColor;

  // Builds the board from the picture, rows bottom first. A clear pixel becomes white and any other is made opaque,
  // so that every picture can be completed. Throws NoColorsError when nothing is left to colour.
  void Init(int width, int height, std::vector<Color32> pixels, const std::string& imageId);

  int Width() const { return m_width; }
  int Height() const { return m_height; }
  bool IsInited() const { return m_width > 0; }
  const std::vector<Color32>& Pixels() const { return m_pixels; }
  const std::vector<Color32>& Result() const { return m_result; }
  const std::vector<Color32>& Colors() const { return m_colors; }
  // The palette index of each cell, or kWhiteIndex.
  const std::vector<int>& CellColors() const { return m_cellColor; }
  int ColorsToColor() const { return m_colorsToColor; }
  int Index(Vec2i cell) const { return cell.x + cell.y * m_width; }
  bool Contains(Vec2i cell) const { return cell.x >= 0 && cell.y >= 0 && cell.x < m_width && cell.y < m_height; }
  Color RightColor(Vec2i cell) const { return m_pixels[Index(cell)]; }
  Color ResultColor(Vec2i cell) const { return m_result[Index(cell)]; }
  // The cells whose result changed since the last call, as one rectangle (empty when none).
  PixelRect TakeChangedArea();

  // Result pixels: the work's colours (alpha 1), wrong marks (alpha 0.5), open cells (alpha 0), white cells.
  void SetResult(Vec2i cell, Color32 color);
  // The preview saved with the work: PNG of the result with every cell that is not fully coloured made clear.
  Bytes GetRes() const;
  // What GetRes encodes; empty before the board is set up.
  Bitmap GetResPixels() const;
  // Takes a saved preview as the result. False, changing nothing, when it does not decode or is not W x H.
  bool ApplyPreview(ByteView png);
  // A cell-per-pixel image of the cells of colour k: grey where they are, clear elsewhere.
  std::vector<Color32> HighlightPixels(int colorIndex) const;

  // Counts per colour, from the picture and the result. Needed by everything below but Percent.
  void SetupCheckLists();
  bool HasCheckLists() const { return !m_allPixInfos.empty(); }
  const std::vector<PixInfo>& AllPixInfos() const { return m_allPixInfos; }
  const std::vector<PixInfo>& CurPixInfos() const { return m_curPixInfos; }
  // Raises OnCheckColor, and OnColorComplete first when the colour is complete; answers whether it is.
  bool CheckColor(Color32 color, bool byIndex, bool onStart);
  bool IsAllColorsComplete() const { return m_cellsBelowComplete == 0; }
  // The share of cells to colour that are coloured; also sets AllPixelsCount and ColoredPixCount.
  float Percent();
  int GetDoneColorCount() const;
  // Counts one more cell of the colour, as coloured by the player.
  void IncreaseColoredPix(Color32 color);
  // Picks the current colour by its float colour; answers whether it changed.
  bool SetCurrentColorIndex(Color color);
  int CurrentColorIndex() const { return m_curColorIndex; }
  // The colour that taps compare with: the current colour's, or none (all zero) while the palette has picked none.
  Color CurrentColor() const { return m_currentColor; }
  void SetCurrentColor(Color color) { m_currentColor = color; }
  // The exact palette index of a colour, or -1.
  int PaletteIndex(Color32 color) const;
  static void ChangeSequenceLevel(int colorIndex, SequenceStreak& streak);

  // Taps, with the cell position in cells (fractions matter for drag painting).
  bool IsPixelInteractable(Vec2i cell, bool* shaded = nullptr) const;
  bool IsCorrectPixel(Vec2i cell, bool* shaded = nullptr) const;
  // The centre of the cell nearest the tap, within radius cells, that the predicate accepts.
  std::optional<Vec2> FindClosestCorrectPixel(Vec2 position, float radius, const CellPredicate& accept) const;
  CellPredicate CreateRightExtendedZonePredicate() const;
  static CellPredicate CreateDoubleTapExtendedZonePredicate(Vec2i firstCell) {
    return [firstCell](Vec2i cell) { return cell == firstCell; };
  }
  // Where a tap lands after the long-tap filter and the tolerance zone; none when it colours nothing.
  // A stroke colours each cell once per pass of the finger; a single tap starts again. False when nothing is to be
  // done.
  bool FilterInput(Vec2i cell, bool isLongTap);
  std::optional<Vec2> ResolveTap(Vec2 position, bool isLongTap, bool boosterMode, float radius);
  // Colours one cell with c. boosterLeft says whether the armed booster has one left.
  CellOutcome SetPixelColorInternal(Vec2 position, Color c, bool isLongTap, bool plural, Booster booster,
                                    bool boosterLeft);

  // Steps coloured since the last save, written to the work's log at the next save.
  void AddTempHistoryStep(HistoryStep step);
  void SaveTempHistorySteps(History& history);
  const std::vector<HistoryStep>& TempHistorySteps() const { return m_tempHistorySteps; }

  // Boosters. The bomb's disc is chosen by the picture's size; the lasso takes the tapped cell's 4-connected area.
  const std::vector<std::vector<int>>& BombMatrix() const { return *current_bombMatrix; }
  HistoryStep CheckBombNeighbours(Vec2i cell) const;
  HistoryStep CheckLassoNeighbours(Vec2i cell) const;
  // Colours the step's cells right and counts them.
  void ColorStep(const HistoryStep& step);
  // The next free cell of the current colour (or of the next incomplete one, which becomes current), with the wrong
  // marks of that colour cleared. Repeated calls walk the free cells from the top and then start again.
  struct FreeCell {
    Vec2i cell;
    int colorIndex = 0;
  };
  std::optional<FreeCell> GetNearFreePixelInColor();
  // The board position (-1..1 on both axes) of a cell's centre.
  Vec2 BoardPosition(Vec2i cell) const;

  int AllPixelsCount = 0;
  int ColoredPixCount = 0;
  bool Completed = false;
  bool AnyProgressInSession = false;
  GestureFlags gesture;
  std::vector<int> m_colorUse;
  SequenceStreak streak;

 private:
  void BuildPalette();
  void MarkChanged(int index);
  // How many result pixels are in each state, kept up to date by SetResult.
  void CountResult(Color32 pixel, int sign);

  int m_width = -1;
  int m_height = -1;
  std::string m_imageId;
  std::vector<Color32> m_pixels;
  std::vector<Color32> m_result;
  std::vector<Color32> m_colors;
  std::vector<int> m_cellColor;
  int m_colorsToColor = 0;
  std::vector<PixInfo> m_allPixInfos;
  std::vector<PixInfo> m_curPixInfos;
  int m_curColorIndex = 0;
  Color m_currentColor = Color::White();
  // Result pixels: not white (counted), counted with alpha above 0.9, and any with alpha below 230.
  int m_percentCounted = 0;
  int m_percentColoured = 0;
  int m_cellsBelowComplete = 0;
  int m_changedMinX = 0, m_changedMinY = 0, m_changedMaxX = -1, m_changedMaxY = -1;
  std::optional<Vec2i> _lastLongtapPixel;
  std::vector<HistoryStep> m_tempHistorySteps;
  std::vector<Vec2i> _cellFindersPixels;
  const std::vector<std::vector<int>>* current_bombMatrix = nullptr;
};

}  // namespace dotloom
