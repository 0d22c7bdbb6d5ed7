/*
 * Holds the picture's cells beside the player's result and decides what a tap, bomb or lasso may
 * colour. Init builds the palette and the open result, ApplyPreview may then lay saved work over
 * it, and SetupCheckLists counts both per colour, so it has to follow them. Later writes go
 * through SetResult, which keeps the completion counters and the changed area in step, while the
 * per-colour counts are raised separately by IncreaseColoredPix. Colour checks compare those
 * counts without scanning the cells.
 */
#include "game/coloring/board/coloring_board.h"

#include <fmt/format.h>
#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "base/log.h"
#include "engine/assets/image_codec.h"
#include "game/coloring/board/booster_helper_2d.h"
#include "game/saves/history.h"

namespace dotloom {
namespace {

constexpr Color32 kHighlighted{190, 190, 190, 255};
constexpr int kPercentScale = 100;

// Float equality on colours that came from bytes is byte equality: distinct bytes differ by far more than the limit.
bool SameColor(Color32 a, Color32 b) { return a == b; }

// Alpha 230 is the lowest that passes: 230 / 255 is about 0.902, and 229 / 255 about 0.898.
bool IsColouredForPercent(Color32 pixel) { return pixel.a / 255.0f > board::kPercentAlpha; }

}  // namespace

void ColoringBoard::Init(int width, int height, std::vector<Color32> pixels, const std::string& imageId) {
  // The cast widens the product before multiplying, so large sides do not overflow int. This check
  // comes before any member changes; the one for an empty palette comes after the new picture is
  // already in place.
  if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height)
    throw std::invalid_argument(
        fmt::format("A picture of {} x {} cells cannot hold {} pixels", width, height, pixels.size()));
  // A translucent cell could never count as coloured, so the picture could never be completed.
  for (Color32& pixel : pixels) {
    // A fully transparent cell becomes pure white, and so counts as background rather than as a
    // colour.
    if (pixel.a == 0)
      pixel = board::kPureWhite;
    else
      pixel.a = 255;
  }
  m_width = width;
  m_height = height;
  m_imageId = imageId;
  m_pixels = std::move(pixels);
  BuildPalette();
  if (m_colors.empty())
    throw NoColorsError(
        fmt::format("Image has no colors! White pixels do not count as a color. Pixels count: {}. Image Id: {}",
                    m_pixels.size(), imageId));

  m_result.assign(m_pixels.size(), board::kOpenCell);
  m_colorsToColor = 0;
  m_percentCounted = m_percentColoured = m_cellsBelowComplete = 0;
  // White cells start out finished and the rest open. A 2 x 2 picture with one white cell ends
  // with 3 cells to colour, 3 counted for the percentage, none coloured and 3 below complete.
  for (size_t i = 0; i < m_pixels.size(); ++i) {
    if (SameColor(m_pixels[i], board::kPureWhite))
      m_result[i] = board::kPureWhite;
    else
      ++m_colorsToColor;
    CountResult(m_result[i], 1);
  }
  current_bombMatrix = &BoosterHelper2D::SetTextureSize(width, height);
  _cellFindersPixels.clear();
  m_allPixInfos.clear();
  m_curPixInfos.clear();
  m_curColorIndex = 0;
  m_currentColor = Color(m_colors.front());
  // Marks the whole picture as changed, so the next TakeChangedArea returns all of it.
  m_changedMinX = 0, m_changedMinY = 0, m_changedMaxX = width - 1, m_changedMaxY = height - 1;
}

void ColoringBoard::BuildPalette() {
  // Distinct values in order of first appearance, bottom row first; pure white is no colour.
  std::unordered_map<uint32_t, int> indexOf;
  m_colors.clear();
  m_cellColor.assign(m_pixels.size(), kWhiteIndex);
  for (size_t i = 0; i < m_pixels.size(); ++i) {
    Color32 pixel = m_pixels[i];
    if (SameColor(pixel, board::kPureWhite)) continue;
    // The size is read before the push, so a new colour's index is the place it is about to take.
    // Cells red, white, blue, red give the palette red, blue and the indices 0, kWhiteIndex, 1, 0.
    auto [it, added] = indexOf.try_emplace(board::ExactKey(pixel), static_cast<int>(m_colors.size()));
    if (added) m_colors.push_back(pixel);
    m_cellColor[i] = it->second;
  }
}

// Adds a result pixel to the running counters with sign 1 and takes it out with -1. Pure white
// stays out of the percentage, but an open cell, white with alpha 0, is counted there as not yet
// coloured.
void ColoringBoard::CountResult(Color32 pixel, int sign) {
  if (!SameColor(pixel, board::kPureWhite)) {
    m_percentCounted += sign;
    if (IsColouredForPercent(pixel)) m_percentColoured += sign;
  }
  if (pixel.a < board::kColouredAlpha) m_cellsBelowComplete += sign;
}

void ColoringBoard::MarkChanged(int index) {
  int x = index % m_width, y = index / m_width;
  m_changedMinX = std::min(m_changedMinX, x);
  m_changedMinY = std::min(m_changedMinY, y);
  m_changedMaxX = std::max(m_changedMaxX, x);
  m_changedMaxY = std::max(m_changedMaxY, y);
}

// Returns the box around the cells marked since the last call and starts a new one. Marks at (3,
// 2) and (5, 2) give x 3, y 2, width 3, height 1; without marks the rectangle is a default one.
PixelRect ColoringBoard::TakeChangedArea() {
  PixelRect area;
  if (m_changedMaxX >= m_changedMinX && m_changedMaxY >= m_changedMinY)
    area = {m_changedMinX, m_changedMinY, m_changedMaxX - m_changedMinX + 1, m_changedMaxY - m_changedMinY + 1};
  // The empty box is inside out, minimum at the size and maximum at -1, so the first mark sets all
  // four edges.
  m_changedMinX = m_width, m_changedMinY = m_height, m_changedMaxX = -1, m_changedMaxY = -1;
  return area;
}

void ColoringBoard::SetResult(Vec2i cell, Color32 color) {
  int index = Index(cell);
  // The old pixel must leave the counters before it is overwritten, or its share could no longer
  // be taken out.
  CountResult(m_result[index], -1);
  m_result[index] = color;
  CountResult(color, 1);
  MarkChanged(index);
}

Bitmap ColoringBoard::GetResPixels() const {
  if (!IsInited()) return {};
  Bitmap preview{m_width, m_height, m_result};
  // Open cells and wrong marks alike are stored clear: a wrong mark is not kept across saves.
  for (Color32& pixel : preview.pixels)
    if (pixel.a < 255) pixel.a = 0;
  return preview;
}

Bytes ColoringBoard::GetRes() const {
  if (!IsInited()) return {};
  return EncodePng(GetResPixels());
}

// Replaces the result with a saved preview of the same size. On failure it returns false with the
// board untouched. The per-colour counts are not refreshed here.
bool ColoringBoard::ApplyPreview(ByteView png) {
  std::optional<Bitmap> preview = DecodeImage(png);
  if (!preview || preview->width != m_width || preview->height != m_height) {
    Log::Warning(preview ? fmt::format("The saved preview of {} is {} x {}, not {} x {}; opening without it", m_imageId,
                                       preview->width, preview->height, m_width, m_height)
                         : fmt::format("The saved preview of {} does not decode; opening without it", m_imageId));
    return false;
  }
  // Every cell is replaced below, so the counters are rebuilt from zero rather than adjusted.
  m_percentCounted = m_percentColoured = m_cellsBelowComplete = 0;
  for (size_t i = 0; i < m_result.size(); ++i) {
    // A white cell of the picture takes no colour, whatever an older preview holds, or the work could not end.
    m_result[i] = m_cellColor[i] == kWhiteIndex ? board::kPureWhite : preview->pixels[i];
    CountResult(m_result[i], 1);
  }
  m_changedMinX = 0, m_changedMinY = 0, m_changedMaxX = m_width - 1, m_changedMaxY = m_height - 1;
  return true;
}

// Marks all cells of the colour in the picture, including those already coloured.
std::vector<Color32> ColoringBoard::HighlightPixels(int colorIndex) const {
  std::vector<Color32> pixels(m_pixels.size(), board::kOpenCell);
  for (size_t i = 0; i < pixels.size(); ++i)
    if (m_cellColor[i] == colorIndex) pixels[i] = kHighlighted;
  return pixels;
}

void ColoringBoard::SetupCheckLists() {
  // Pixels are opaque after Init, so a cell's palette index is the first colour equal to it in red, green and blue.
  std::unordered_map<uint32_t, int> firstByRgb;
  m_allPixInfos.clear();
  m_curPixInfos.clear();
  for (size_t k = 0; k < m_colors.size(); ++k) {
    // try_emplace keeps the first index for a repeated key, in line with the searches elsewhere
    // that stop at the first match.
    firstByRgb.try_emplace(board::RgbKey(m_colors[k]), static_cast<int>(k));
    m_allPixInfos.push_back({m_colors[k], 0});
    m_curPixInfos.push_back({m_colors[k], 0});
  }
  for (size_t i = 0; i < m_pixels.size(); ++i) {
    if (m_cellColor[i] != kWhiteIndex) ++m_allPixInfos[m_cellColor[i]].amount;
    Color32 result = m_result[i];
    // Leaves out open cells and faint marks. What remains is counted under the colour it shows,
    // without comparing it with the cell's own colour.
    if (result.a <= board::kColouredAlpha) continue;
    if (auto it = firstByRgb.find(board::RgbKey(result)); it != firstByRgb.end()) ++m_curPixInfos[it->second].amount;
  }
}

int ColoringBoard::PaletteIndex(Color32 color) const {
  auto it = std::find(m_colors.begin(), m_colors.end(), color);
  return it == m_colors.end() ? -1 : static_cast<int>(it - m_colors.begin());
}

// Returns true when the colour's coloured and total counts match. With byIndex the current colour
// is checked and `color` only travels with the completion event. Otherwise the reported index
// comes from an exact match and the counts from a red, green and blue match; an unknown colour
// returns false without an event. At 4 of 10, OnCheckColor gets 4 and 10.
bool ColoringBoard::CheckColor(Color32 color, bool byIndex, bool onStart) {
  int index = m_curColorIndex, counts = m_curColorIndex;
  if (!byIndex) {
    index = PaletteIndex(color);
    auto it = std::find_if(m_allPixInfos.begin(), m_allPixInfos.end(),
                           [&](const PixInfo& info) { return board::RgbEqual(info.color, color); });
    if (it == m_allPixInfos.end()) return false;
    counts = static_cast<int>(it - m_allPixInfos.begin());
  }
  if (counts < 0 || counts >= static_cast<int>(m_allPixInfos.size())) return false;
  int coloured = m_curPixInfos[counts].amount, total = m_allPixInfos[counts].amount;
  if (coloured != total) {
    OnCheckColor.Raise(index, coloured, total);
    return false;
  }
  // A colour found complete while loading must not pass for one finished by the current gesture.
  if (!onStart) gesture._isCompletedColor = true;
  OnColorComplete.Raise(Color(color), onStart);
  OnCheckColor.Raise(index, total, total);
  return true;
}

// Works from the running counters, so no cells are scanned: 3 coloured out of 4 that are not white
// give 0.75. Before Init the pixel totals are left as they were.
float ColoringBoard::Percent() {
  if (!IsInited()) return Completed ? 1 : 0;
  // Set even for a completed work, so that its next save does not write zeros to the index.
  AllPixelsCount = m_percentCounted;
  ColoredPixCount = m_percentColoured;
  if (Completed) return 1;
  return m_percentCounted == 0 ? 0 : static_cast<float>(m_percentColoured) / m_percentCounted;
}

int ColoringBoard::GetDoneColorCount() const {
  int done = 0;
  for (size_t k = 0; k < m_allPixInfos.size(); ++k) done += m_curPixInfos[k].amount == m_allPixInfos[k].amount;
  return done;
}

// Adds one without looking at any cell, so it must be called once per newly coloured cell; a
// repeat would push the count past the total and CheckColor would no longer see them equal.
void ColoringBoard::IncreaseColoredPix(Color32 color) {
  auto it = std::find_if(m_curPixInfos.begin(), m_curPixInfos.end(),
                         [&](const PixInfo& info) { return board::RgbEqual(info.color, color); });
  if (it != m_curPixInfos.end()) ++it->amount;
  ++ColoredPixCount;
  AnyProgressInSession = true;
}

// Returns true only when the selection moves: an unknown colour and the colour already selected
// both give false.
bool ColoringBoard::SetCurrentColorIndex(Color color) {
  Color32 bytes = board::ToBytes(color);
  auto it = std::find_if(m_colors.begin(), m_colors.end(), [&](Color32 c) { return board::RgbEqual(c, bytes); });
  if (it == m_colors.end()) return false;
  int index = static_cast<int>(it - m_colors.begin());
  bool changed = index != m_curColorIndex;
  if (changed) {
    // Records how far the colour being left had got, in whole percent rounded down: 1 of 3 cells
    // gives 33. It stays 0 when that colour has no counts.
    int used = 0;
    if (m_curColorIndex < static_cast<int>(m_allPixInfos.size()) && m_allPixInfos[m_curColorIndex].amount > 0) {
      float share = static_cast<float>(m_curPixInfos[m_curColorIndex].amount) / m_allPixInfos[m_curColorIndex].amount;
      used = static_cast<int>(std::floor(share * kPercentScale));
    }
    m_colorUse.push_back(used);
    // The cells already shown belong to the old colour, so the finder starts afresh.
    _cellFindersPixels.clear();
  }
  m_curColorIndex = index;
  m_currentColor = Color(m_colors[index]);
  return changed;
}

// The streak grows only when the index is exactly one above the last. From level 0 with last index
// 3, the indices 4, 5, 9 give levels 1, 2, 0, and the maximum keeps at least 2.
void ColoringBoard::ChangeSequenceLevel(int colorIndex, SequenceStreak& streak) {
  if (colorIndex - streak.LastSequenceIndex == 1) {
    ++streak.SequenceLevel;
    streak.MaxSequenceLevel = std::max(streak.MaxSequenceLevel, streak.SequenceLevel);
  } else {
    streak.SequenceLevel = 0;
  }
  streak.LastSequenceIndex = colorIndex;
}

// `shaded` tells apart the reasons for a false result: it is set for a cell already coloured
// right, and stays false for white cells and those outside the board.
bool ColoringBoard::IsPixelInteractable(Vec2i cell, bool* shaded) const {
  if (shaded) *shaded = false;
  if (!IsInited() || !Contains(cell)) return false;
  int index = Index(cell);
  Color32 right = m_pixels[index];
  if (SameColor(right, board::kPureWhite)) return false;  // White cells never take colour.
  if (!SameColor(m_result[index], right)) return true;
  if (shaded) *shaded = true;  // Already coloured right.
  return false;
}

bool ColoringBoard::IsCorrectPixel(Vec2i cell, bool* shaded) const {
  // The bounds are checked by the first call, so RightColor is reached only for a cell on the
  // board.
  return IsPixelInteractable(cell, shaded) && board::FloatEqual(RightColor(cell), CurrentColor());
}

// Searches the square around the position, cut to the board, and measures to cell centres, so a
// corner cell may lie farther off than the radius. From (5.2, 5.5) with radius 1 it covers cells 4
// to 6 each way; if (4, 5) and (6, 5) are accepted, (4.5, 5.5) wins at 0.7 against 1.3. On a tie
// the first cell scanned stays.
std::optional<Vec2> ColoringBoard::FindClosestCorrectPixel(Vec2 position, float radius,
                                                           const CellPredicate& accept) const {
  if (!IsInited()) return std::nullopt;
  int x0 = static_cast<int>(std::max(position.x - radius, 0.0f));
  int x1 = static_cast<int>(std::min(position.x + radius, static_cast<float>(m_width - 1)));
  int y0 = static_cast<int>(std::max(position.y - radius, 0.0f));
  int y1 = static_cast<int>(std::min(position.y + radius, static_cast<float>(m_height - 1)));
  std::optional<Vec2> best;
  float bestDistance = 0;
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      if (!accept({x, y})) continue;
      Vec2 centre(x + 0.5f, y + 0.5f);
      float distance = glm::distance(centre, position);
      if (!best || distance < bestDistance) best = centre, bestDistance = distance;
    }
  }
  return best;
}

// The colour is copied but the board is captured by pointer, so the predicate must not outlive it.
ColoringBoard::CellPredicate ColoringBoard::CreateRightExtendedZonePredicate() const {
  Color current = CurrentColor();
  return [this, current](Vec2i cell) { return board::FloatEqual(RightColor(cell), current) && IsCorrectPixel(cell); };
}

// Lets a held finger act once per cell: long taps on (2, 3), (2, 3), (2, 4) give true, false,
// true. An ordinary tap forgets the last cell.
bool ColoringBoard::FilterInput(Vec2i cell, bool isLongTap) {
  if (!isLongTap) {
    _lastLongtapPixel.reset();
    return true;
  }
  if (_lastLongtapPixel == cell) return false;
  _lastLongtapPixel = cell;
  return true;
}

// Turns a tap into the position to colour, or nothing. The cell's own match comes first, then the
// nearest fitting cell within the radius, and last the tapped cell itself, which will then take a
// wrong mark. Boosters skip the colour match.
std::optional<Vec2> ColoringBoard::ResolveTap(Vec2 position, bool isLongTap, bool boosterMode, float radius) {
  Vec2i cell(static_cast<int>(position.x), static_cast<int>(position.y));
  if (!Contains(cell)) return std::nullopt;
  if (!FilterInput(cell, isLongTap)) return std::nullopt;
  if (boosterMode) return IsPixelInteractable(cell) ? std::optional(position) : std::nullopt;
  bool shaded = false;
  if (IsCorrectPixel(cell, &shaded)) return position;
  // A tap on a finished cell does not spill over to its neighbours; it ends with nothing below.
  if (!shaded)
    if (auto near = FindClosestCorrectPixel(position, radius, CreateRightExtendedZonePredicate())) return near;
  return IsPixelInteractable(cell) ? std::optional(position) : std::nullopt;
}

ColoringBoard::CellOutcome ColoringBoard::SetPixelColorInternal(Vec2 position, Color c, bool isLongTap, bool plural,
                                                                Booster booster, bool boosterLeft) {
  Vec2i cell(static_cast<int>(position.x), static_cast<int>(position.y));
  if (!Contains(cell)) return CellOutcome::Nothing;
  Color32 right = m_pixels[Index(cell)], result = m_result[Index(cell)];
  if (SameColor(result, right)) return CellOutcome::Nothing;
  bool boosterTap = booster != Booster::None;
  Color32 paint = board::ToBytes(c);
  float alpha = c.a;
  if (!boosterTap || boosterLeft) {
    if (board::FloatEqual(c, right) || boosterTap) {
      HistoryStep step;
      step.Add(ShortVector2(cell.x, cell.y));
      AddTempHistoryStep(std::move(step));
      // The count must rise before SetResult below, while the old pixel can still show whether
      // this paint is new.
      if (!boosterTap && !SameColor(result, paint)) IncreaseColoredPix(paint);
    } else {
      Vec2 fraction = position - Vec2(cell);
      bool nearEdge = fraction.x > kPluralMarkMax || fraction.x < kPluralMarkMin || fraction.y > kPluralMarkMax ||
                      fraction.y < kPluralMarkMin;
      if (plural && nearEdge) {
        // Forgetting the cell lets the same long tap try it again once it has moved away from the
        // edge.
        _lastLongtapPixel.reset();
        return CellOutcome::Skipped;
      }
      alpha = kWrongAlpha;
    }
    // A booster's tap only adds its history step here; the cells themselves are written by
    // ColorStep.
    if (!boosterTap) SetResult(cell, board::ToBytes(c.WithAlpha(alpha)));
  }
  return alpha > board::kPercentAlpha ? CellOutcome::Right : CellOutcome::Wrong;
}

void ColoringBoard::AddTempHistoryStep(HistoryStep step) { m_tempHistorySteps.push_back(std::move(step)); }

// Hands the collected steps over in one batch and empties the list, so a second call adds nothing
// twice.
void ColoringBoard::SaveTempHistorySteps(History& history) {
  if (m_tempHistorySteps.empty()) return;
  history.AddSteps(m_tempHistorySteps);
  m_tempHistorySteps.clear();
}

// Lays the disc's middle on the cell and collects the covered cells not yet right. With side 11,
// half is 5, so for a tap at (0, 0) the indices 0 to 4 fall outside the board and are skipped.
HistoryStep ColoringBoard::CheckBombNeighbours(Vec2i cell) const {
  HistoryStep step;
  const auto& matrix = *current_bombMatrix;
  int side = static_cast<int>(matrix.size()), half = side / 2;
  for (int i = 0; i < side; ++i) {
    for (int j = 0; j < side; ++j) {
      Vec2i target(cell.x + i - half, cell.y + j - half);
      if (!Contains(target) || matrix[i][j] <= 0) continue;
      int index = Index(target);
      if (!SameColor(m_result[index], m_pixels[index])) step.Add(ShortVector2(target.x, target.y));
    }
  }
  return step;
}

HistoryStep ColoringBoard::CheckLassoNeighbours(Vec2i start) const {
  HistoryStep step;
  if (!Contains(start)) return step;
  Color32 lasso = m_pixels[Index(start)];
  std::vector<uint8_t> visited(m_pixels.size(), 0);
  std::vector<int> current{Index(start)}, next;
  constexpr Vec2i kNeighbours[] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
  bool first = true;
  // Layer by layer from the tapped cell; the last cell pushed is looked at first.
  while (!current.empty()) {
    while (!current.empty()) {
      int index = current.back();
      current.pop_back();
      // A cell can be queued by several neighbours before its turn, so the check here keeps it
      // from entering the step twice.
      if (!first && visited[index]) continue;
      first = false;
      visited[index] = 1;
      Vec2i cell(index % m_width, index / m_width);
      // Cells already right are left out of the step but still pass the search on, so the lasso
      // reaches open cells behind them.
      if (!SameColor(m_result[index], lasso)) step.Add(ShortVector2(cell.x, cell.y));
      for (const Vec2i& offset : kNeighbours) {
        Vec2i neighbour = cell + offset;
        if (!Contains(neighbour)) continue;
        int n = Index(neighbour);
        if (!visited[n] && board::RgbEqual(m_pixels[n], lasso)) next.push_back(n);
      }
    }
    std::swap(current, next);
  }
  return step;
}

// Each cell raises its colour's count unconditionally, so the step must hold only cells not yet
// right, without repeats. The bomb and lasso searches build their steps that way.
void ColoringBoard::ColorStep(const HistoryStep& step) {
  for (ShortVector2 v : step.Vectors) {
    Vec2i cell(v.X, v.Y);
    if (!Contains(cell)) continue;
    Color32 right = m_pixels[Index(cell)];
    SetResult(cell, right);
    IncreaseColoredPix(right);
  }
}

std::optional<ColoringBoard::FreeCell> ColoringBoard::GetNearFreePixelInColor() {
  if (!HasCheckLists()) return std::nullopt;
  // One pass over the palette from the current colour: when every colour is complete there is no cell to find.
  int count = static_cast<int>(m_colors.size()), index = m_curColorIndex;
  // With 4 colours and the current one at 2, the order is 2, 3, 0, 1. Each complete colour passed
  // over raises its completion events again.
  int tried = 0;
  while (tried < count && CheckColor(m_colors[index], false, false)) index = (index + 1) % count, ++tried;
  if (tried == count) return std::nullopt;
  // This has to precede reading the list of shown cells, since changing colour clears it.
  if (index != m_curColorIndex) SetCurrentColorIndex(Color(m_colors[index]));

  size_t shown = _cellFindersPixels.size();
  // The mask answers whether a cell was shown without searching the list, and stays fixed while
  // the list is edited during the scan.
  std::vector<uint8_t> inList(m_pixels.size(), 0);
  for (const Vec2i& cell : _cellFindersPixels) inList[Index(cell)] = 1;
  std::optional<Vec2i> chosen;
  for (int y = m_height - 1; y >= 0; --y) {
    for (int x = 0; x < m_width; ++x) {
      int i = x + y * m_width;
      if (inList[i]) {
        if (SameColor(m_result[i], m_pixels[i]))
          std::erase(_cellFindersPixels, Vec2i(x, y));  // Coloured since it was shown.
        continue;
      }
      if (m_cellColor[i] != index || SameColor(m_result[i], m_pixels[i])) continue;
      // Runs for the rest of the scan even after a cell is chosen, so one call clears the marks on
      // all cells of this colour not yet shown.
      if (m_result[i].a != 0) SetResult({x, y}, board::kOpenCell);  // Clears the colour's wrong marks.
      if (!chosen) {
        chosen = Vec2i(x, y);
        _cellFindersPixels.push_back(*chosen);
      }
    }
  }
  // Every free cell has been shown: start again from the first one still free.
  if ((shown != 0 && _cellFindersPixels.size() == shown) || (!chosen && !_cellFindersPixels.empty())) {
    // Keeping just the front lets the next call move on to the second cell: with A and B free,
    // repeated calls give A, B, A, B.
    _cellFindersPixels.resize(1);
    return FreeCell{_cellFindersPixels.front(), index};
  }
  if (!chosen) return std::nullopt;
  return FreeCell{*chosen, index};
}

// Maps the cell's centre to -1..1 on each axis separately: in a row of 4, cell 0 lies at -0.75 and
// cell 3 at 0.75.
Vec2 ColoringBoard::BoardPosition(Vec2i cell) const {
  return {(cell.x + 0.5f) / m_width * 2 - 1, (cell.y + 0.5f) / m_height * 2 - 1};
}

}  // namespace dotloom
