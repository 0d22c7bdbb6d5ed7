#include "bake/pictures/painter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bake/art/palette.h"
#include "bake/art/pixel_art.h"
#include "bake/art/svg.h"

namespace dotloom::bake {
namespace {

constexpr size_t kMaxColors = 60;
constexpr int kFrames = 12;
constexpr int kReach = 2;  // The farthest a motion moves a cell.
constexpr int kProbeSize = 128;

// The share of the picture that a centred subject spans, outline included.
constexpr double kSpanOnWhite = 0.93;
constexpr double kSpanOnBackdrop = 0.76;

// Smaller subjects have no cells to spare for these.
constexpr int kMinOutlinedSize = 12;
constexpr int kMinShadedSize = 34;

// The size at which to draw a subject, whose drawing has margins of its own, so that it just fills the picture.
int FittingSize(const Recipe& recipe, const Layer& layer, const std::string& svg) {
  const Raster probe = Trimmed(RenderSvg(svg, kProbeSize, kProbeSize, Edges::Crisp));
  const double span = recipe.backdrop.empty() ? kSpanOnWhite : kSpanOnBackdrop;
  const int border = 1 + (layer.motion == Motion::None ? 0 : kReach);
  const auto scale = [&](int side, int drawn) { return (side * span - 2 * border) / std::max(1, drawn); };
  const int size = kProbeSize * std::min(scale(recipe.width, probe.width), scale(recipe.height, probe.height));
  return size - (size + recipe.width) % 2;  // Then the subject's middle falls on the picture's.
}

// How far the cell at (across, down), both 0 to 1 within its sprite, has moved. Nothing has at phase 0.
std::pair<long, long> Shift(Motion motion, double phase, double across, double down) {
  const double angle = 2 * std::numbers::pi * phase;
  const double ripple = 2 * std::numbers::pi * across;
  switch (motion) {
    case Motion::None: return {0, 0};
    case Motion::Hop: return {0, -std::lround(kReach * std::abs(std::sin(angle)))};
    case Motion::Sway: return {std::lround(kReach * std::sin(angle) * (1 - down)), 0};
    case Motion::Swim: return {0, std::lround(kReach * (std::sin(ripple - angle) - std::sin(ripple)) / 2)};
    case Motion::Float: return {0, std::lround(kReach * std::sin(angle))};
  }
  return {0, 0};
}

Raster OnWhite(const Raster& drawing) {
  Raster picture(drawing.width, drawing.height, kWhite);
  picture.Draw(drawing, 0, 0);
  return picture;
}

}  // namespace

Painter::Painter(const Recipe& recipe, std::string_view backdropSvg, const IconSet& subjects)
    : m_backdrop(backdropSvg.empty() ? Raster(recipe.width, recipe.height)
                                     : Pixelate(backdropSvg, recipe.width, recipe.height)) {
  for (const auto& layer : recipe.layers) m_sprites.push_back(MakeSprite(recipe, layer, subjects.Svg(layer.subject)));
}

Painter::Sprite Painter::MakeSprite(const Recipe& recipe, const Layer& layer, const std::string& svg) {
  const auto& place = layer.placement;
  const int size = std::max(1, place ? recipe.width * place->size / 100 : FittingSize(recipe, layer, svg));
  Raster cells = Trimmed(Pixelate(svg, size, size));
  if (layer.mirrored) cells = Mirrored(cells);
  const Raster flat = cells;
  if (size >= kMinShadedSize) cells = Shaded(flat);
  if (size >= kMinOutlinedSize) {
    Raster outlined = Outlined(flat);
    outlined.Draw(cells, 1, 1);
    cells = outlined;
  }
  const int left = place ? recipe.width * place->centre / 100 - cells.width / 2 : (recipe.width - cells.width) / 2;
  const int top = place ? recipe.height * place->foot / 100 - cells.height : (recipe.height - cells.height) / 2;
  return {std::move(cells), left, top, layer.motion};
}

// Leaves the background clear.
Raster Painter::Compose(double phase) const {
  Raster drawing = m_backdrop;
  for (const auto& [cells, left, top, motion] : m_sprites) {
    for (int y = 0; y < cells.height; ++y) {
      for (int x = 0; x < cells.width; ++x) {
        const auto [dx, dy] = Shift(motion, phase, 1.0 * x / cells.width, 1.0 * y / cells.height);
        const int toX = left + x + dx;
        const int toY = top + y + dy;
        if (cells.Get(x, y).a != 0 && drawing.Contains(toX, toY)) drawing.At(toX, toY) = cells.Get(x, y);
      }
    }
  }
  ReserveWhite(drawing);
  return drawing;
}

Raster Painter::Picture() const {
  Raster drawing = Compose(0);
  MergeColors(drawing, kMaxColors);
  return OnWhite(drawing);
}

std::vector<Raster> Painter::Frames() const {
  std::vector<Raster> frames = {Picture()};
  auto palette = CountColors(frames[0]);
  std::erase_if(palette, [](const ColorUse& use) { return use.color == kWhite; });
  for (int i = 1; i < kFrames; ++i) {
    Raster drawing = Compose(1.0 * i / kFrames);
    ApplyPalette(drawing, palette);
    frames.push_back(OnWhite(drawing));
  }
  return frames;
}

}  // namespace dotloom::bake
