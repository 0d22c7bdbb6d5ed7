/*
 * Draws a box or a sprite in layers: shadow, face, then border. DrawFace picks the way by fill
 * method, amount and sprite: a sector for a partial radial fill, patches for a sprite, a sliding
 * or whole shape for the rest. For patches, CutIntoStrips divides each axis on its own and
 * DrawPatch fills the crossings of rows and columns. The layers are laid out from ShownRect, which
 * fits the image into the node's rectangle.
 */
#include "engine/ui/image.h"

#include "engine/render/render_assets.h"
#include "engine/ui/paint.h"

namespace dotloom {
namespace {

// Tiles grow where more than this many would be needed along one axis.
constexpr float kMostTiles = 128;

// A stretch of an image along one axis, and the shares of the sprite that it shows.
struct Strip {
  float from, to;
  float shareFrom, shareTo;
};

// One axis of a sprite, in canvas units.
struct SpriteAxis {
  float size, leadingBorder, trailingBorder;
};

std::vector<Strip> CutIntoStrips(float from, float to, SpriteAxis sprite, ImageType type) {
  if (type == ImageType::Simple || !(sprite.size > 0)) return {{from, to, 0, 1}};
  const float borders = sprite.leadingBorder + sprite.trailingBorder;
  // Borders that do not fit shrink together: two of 20 on a stretch of 30 become 15 each, and the
  // middle closes up.
  const float squeeze = borders > to - from ? (to - from) / borders : 1;
  const Strip middle{from + sprite.leadingBorder * squeeze, to - sprite.trailingBorder * squeeze,
                     sprite.leadingBorder / sprite.size, 1 - sprite.trailingBorder / sprite.size};
  std::vector<Strip> strips{{from, middle.from, 0, middle.shareFrom}, {middle.to, to, middle.shareTo, 1}};
  const float span = middle.to - middle.from;
  // Sliced takes one tile as long as the span. Tiled with a size of 100 and borders of 20 takes
  // tiles of 60. A span of 1280 at 4 a tile would need 320, so there the tiles grow to 10.
  const float tile = type == ImageType::Tiled ? std::max(sprite.size - borders, span / kMostTiles) : span;
  for (int index = 0; tile > 0 && index * tile < span; ++index) {
    const float start = middle.from + index * tile;
    strips.push_back({start, start + tile, middle.shareFrom, middle.shareTo});
  }
  // The last tile is cut short where the border begins.
  if (Strip& last = strips.back(); tile > 0 && span > 0 && last.to > middle.to) {
    // With tiles of 60 that show shares 0.2 to 0.8, a span of 260 ends in a fifth tile with room
    // for 20. It keeps a third of its share, 0.2 to 0.4, so the pattern is cut and not squeezed.
    last.shareTo = Lerp(last.shareFrom, last.shareTo, InverseLerp(last.from, last.to, middle.to));
    last.to = middle.to;
  }
  return strips;
}

void DrawPatch(const Paint& paint, const Strip& column, const Strip& row, const Rect& crop, UiShape shape) {
  const Rect patch = Rect::FromCorners({column.from, row.from}, {column.to, row.to});
  shape.rect = patch.Intersection(crop);
  if (shape.rect.IsEmpty()) return;
  // Shares are worked out again from the cropped corners: a patch of 0 to 100 cropped at 40 shows
  // 0 to 0.4 of its share, so a fill uncovers the sprite without stretching it.
  const auto shareAt = [&](Vec2 point) {
    return glm::mix(Vec2(column.shareFrom, row.shareFrom), Vec2(column.shareTo, row.shareTo),
                    (point - patch.Min()) / patch.Size());
  };
  paint.FillShape(shape, Rect::FromCorners(shareAt(shape.rect.Min()), shareAt(shape.rect.Max())));
}

}  // namespace

DOTLOOM_COMPONENT(Image)

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  if (Change(m_sprite, std::move(sprite)) && IsActiveAndEnabled()) MarkLayoutDirty(*GetNode());
}

void Image::SetNativeSize() {
  if (m_sprite) GetNode()->SetSize(NativeSize());
}

// NaN would differ from itself in Change and ask for a redraw on every call, so it counts as
// empty.
void Image::SetFillAmount(float amount) { Change(m_fillAmount, std::isnan(amount) ? 0 : Clamp01(amount)); }

// Needs a sprite; callers check for one first.
Vec2 Image::NativeSize() const { return m_sprite->Size() * (Sprite::kDefaultPixelsPerUnit / m_sprite->pixelsPerUnit); }

Rect Image::ShownRect() const {
  const Rect& rect = GetNode()->GetRect();
  if (!m_preserveAspect || !m_sprite || m_sprite->Size().x * m_sprite->Size().y == 0) return rect;
  const Vec2 ratio = rect.Size() / m_sprite->Size();
  const Vec2 size = m_sprite->Size() * std::min(ratio.x, ratio.y);
  // The pivot shares out the spare room: a square sprite in 200 by 100 is 100 wide, and a pivot of
  // 0.5 leaves 50 on each side.
  const Vec2 min = rect.Min() + (rect.Size() - size) * GetNode()->Pivot();
  return Rect::FromCorners(min, min + size);
}

Rect Image::ShadowRect() const {
  const Rect rect = ShownRect();
  return Rect::FromCorners(rect.Min() + m_shadow.offset, rect.Max() + m_shadow.offset);
}

Rect Image::FilledPart(const Rect& rect) const {
  const Vec2 covered = rect.Size() * (1 - Clamp01(m_fillAmount));
  Vec2 min = rect.Min(), max = rect.Max();
  if (m_fillMethod == FillMethod::FromLeft) max.x -= covered.x;
  if (m_fillMethod == FillMethod::FromRight) min.x += covered.x;
  if (m_fillMethod == FillMethod::FromBottom) max.y -= covered.y;
  if (m_fillMethod == FillMethod::FromTop) min.y += covered.y;
  return Rect::FromCorners(min, max);
}

Rect Image::DrawBounds() const {
  const Rect& rect = GetNode()->GetRect();
  // Opposite sides grow alike, whichever way the shadow falls: an offset of -3 and a blur of 10
  // give 13.
  const Vec2 reach = glm::abs(m_shadow.offset) + m_shadow.blur;
  return Rect::FromCorners(rect.Min() - reach, rect.Max() + reach);
}

void Image::Draw(const DrawContext& context) {
  const Rect rect = ShownRect();
  const Paint paint = m_sprite ? Paint(*this, context, m_sprite->texture, m_sprite->Uv()) : Paint(*this, context);
  if (rect.IsEmpty() || paint.IsClear()) return;
  // Shadow and border fade with the image but do not take on its colour.
  const Color fade = context.tint.WithAlpha(context.tint.a * GetColor().a);
  if (m_shadow.color.a > 0) {
    context.batch.AddShape({ShadowRect(), Vec4(m_radius), 0, m_shadow.blur}, m_shadow.color * fade);
  }
  DrawFace(context.batch, rect, paint);
  if (m_border > 0) context.batch.AddShape({rect, Vec4(m_radius), m_border}, m_borderColor * fade);
}

void Image::DrawFace(UiBatch& batch, const Rect& rect, const Paint& paint) const {
  const UiShape shape{rect, Vec4(m_radius), m_ring};
  const float amount = m_fillMethod == FillMethod::None ? 1 : Clamp01(m_fillAmount);
  if (amount <= 0) return;
  if (IsRadial() && amount < 1) {
    // In turns from the top: a quarter is 0 to 0.25 clockwise and 0.75 to 1 anticlockwise.
    const float from = m_fillMethod == FillMethod::Clockwise ? 0 : 1 - amount;
    paint.FillSector(shape, from, from + amount);
  } else if (m_sprite && !IsRadial()) {
    DrawPatches(rect, paint);
  } else if (amount < 1) {
    DrawSliding(batch, shape, paint);
  } else {
    paint.FillShape(shape);
  }
}

// A rounded bar slides in from outside its own outline, so that it has a round head at any amount.
void Image::DrawSliding(UiBatch& batch, const UiShape& shape, const Paint& paint) const {
  const Rect filled = FilledPart(shape.rect);
  if (m_radius <= 0) return paint.FillShape({filled, {}, m_ring});
  // The centre moves by half of what is covered, so doubled it is the whole slide: a bar of 200
  // filled to 50 from the left shifts by (25 - 100) * 2 = -150, and its head ends at 50.
  const Vec2 shift = (filled.Center() - shape.rect.Center()) * 2.0f;
  batch.PushClip(shape.rect, m_radius);
  paint.FillShape({Rect::FromCorners(shape.rect.Min() + shift, shape.rect.Max() + shift), shape.radii, m_ring});
  batch.PopClip();
}

void Image::DrawPatches(const Rect& rect, const Paint& paint) const {
  const Vec2 size = NativeSize();
  const Vec4 border = m_sprite->border * (Sprite::kDefaultPixelsPerUnit / m_sprite->pixelsPerUnit);
  const auto columns = CutIntoStrips(rect.x, rect.Max().x, {size.x, border[0], border[2]}, m_type);
  // Rows run from bottom to top, so the bottom border, border[3], leads.
  const auto rows = CutIntoStrips(rect.y, rect.Max().y, {size.y, border[3], border[1]}, m_type);
  // Cut sprites get a plain shape, or every patch would have round corners of its own.
  const UiShape shape = m_type == ImageType::Simple ? UiShape{rect, Vec4(m_radius), m_ring} : UiShape{};
  const Rect crop = FilledPart(rect);
  for (const Strip& row : rows) {
    for (const Strip& column : columns) DrawPatch(paint, column, row, crop, shape);
  }
}

LayoutSizes Image::GetLayoutSizes(Axis axis) {
  if (!m_sprite || m_type != ImageType::Simple) return {};
  return {.preferred = NativeSize()[Index(axis)]};
}

void Image::Describe(Fields& fields) {
  Graphic::Describe(fields);
  fields("sprite", m_sprite)("type", m_type)("preserveAspect", m_preserveAspect);
  fields("fill", m_fillMethod)("fillAmount", m_fillAmount);
  fields("radius", m_radius)("border", m_border)("borderColor", m_borderColor)("ring", m_ring);
  fields("shadowColor", m_shadow.color)("shadowBlur", m_shadow.blur)("shadowOffset", m_shadow.offset);
}

void Image::OnEnable() {
  Graphic::OnEnable();
  if (m_sprite) MarkLayoutDirty(*GetNode());
}

void Image::OnDisable() {
  Graphic::OnDisable();
  if (m_sprite) MarkLayoutDirty(*GetNode());
}

}  // namespace dotloom
