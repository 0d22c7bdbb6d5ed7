/*
 * Lays out and paints a string in two cached stages: shaping turns the wording into glyphs, and
 * placement fits those into the node's rectangle. The setters that can change the size only store
 * a value and mark the layout dirty. The work is done when Layout(), a preferred size or Draw asks
 * for it, and each stage first compares its present inputs with those it last used. Measuring,
 * character rectangles and painting share these results, while LayoutOf works beside them.
 */
#include "engine/ui/text.h"

#include "engine/scene/fields.h"
#include "engine/scene/world.h"
#include "engine/text/arabic_shaper.h"
#include "engine/text/text_painter.h"

namespace dotloom {
namespace {

// In font sizes: how far ink may reach beyond the lines' boxes.
constexpr float kInkOverhang = 0.5f;

}  // namespace

// Each stage remembers what it was made from, so that fields written by a template need no notice.
struct Text::Cache {
  // The inputs of the shaping stage. Whatever else comes to influence ShapeText must be added here
  // and to the comparison in Shaped(), or a stale result is kept.
  struct Wording {
    std::string text;
    Font font;
    bool rich = false, shapesRightToLeft = false;
  };

  std::optional<Wording> wording;
  ShapedText shaped;
  bool isRightToLeft = false;
  bool holdsRightToLeft = false;  // Shaped here or before it was given.

  // Empty until the first layout, and again after each new shaping.
  std::optional<std::pair<TextSettings, Vec2>> placement;
  TextLayout layout;
  TextPainter painter;
};

DOTLOOM_COMPONENT(Text)

Text::Text() : Graphic(/*raycastTarget=*/false), m_cache(std::make_unique<Cache>()) {}

Text::~Text() = default;

void Text::SetText(std::string text) {
  if (Change(m_text, std::move(text))) NoteNewSize();
}

void Text::SetRichText(bool rich) {
  if (Change(m_rich, rich)) NoteNewSize();
}

void Text::SetShapesRightToLeft(bool shapes) {
  if (Change(m_shapesRightToLeft, shapes)) NoteNewSize();
}

void Text::SetFont(Font font) {
  if (Change(m_font, font)) NoteNewSize();
}

void Text::SetSettings(const TextSettings& settings) {
  if (Change(m_settings, settings)) NoteNewSize();
}

void Text::SetBestFitRange(float minSize, float maxSize) {
  SetSetting(&TextSettings::minSize, minSize);
  SetSetting(&TextSettings::maxSize, maxSize);
}

void Text::SetOutline(Color color, float width) {
  // Neither value enters the preferred sizes, so the layout is not marked dirty.
  Change(m_outlineColor, color);
  Change(m_outlineWidth, width);
}

// Goes past the cache, so a reference handed out by Layout() stays as it was.
TextLayout Text::LayoutOf(std::string_view text) const {
  return LayOutText(ShapeText(text, m_font, m_rich), m_settings, GetNode()->Size());
}

Rect Text::CharacterRect(int index) const {
  const Rect rect = Layout().CharacterRect(index);
  const Vec2 corner = GetNode()->GetRect().Min();
  return {corner.x + rect.x, corner.y + rect.y, rect.width, rect.height};
}

float Text::PreferredWidth() const { return PreferredTextWidth(Shaped(), SettingsInUse()); }

// The height follows from the width through wrapping, so the node's width has to be settled before
// this is asked.
float Text::PreferredHeight() const { return PreferredTextHeight(Shaped(), SettingsInUse(), GetNode()->Size().x); }

LayoutSizes Text::GetLayoutSizes(Axis axis) {
  return {.minimum = 0, .preferred = axis == Axis::Horizontal ? PreferredWidth() : PreferredHeight()};
}

void Text::Draw(const DrawContext& context) {
  const TextPaint paint{GetColor(), context.tint, m_shadowColor, m_shadowOffset, m_outlineColor, m_outlineWidth};
  const bool isSharp = m_cache->painter.Paint(context.batch, Layout(), GetNode()->GetRect().Min(), paint);
  // A paint that was not yet sharp asks for another frame, in which Draw tries again.
  if (!isSharp) World::RequestRedraw();
}

Rect Text::DrawBounds() const {
  const TextLayout& layout = Layout();
  const Vec2 corner = GetNode()->GetRect().Min() + layout.Bounds().Min();
  // The offset counts by its size, so the box grows on both sides whichever way the shadow falls.
  // With offset (0, -3), outline 3 and font size 40 the margin is (0 + 3 + 20, 3 + 3 + 20) = (23,
  // 26).
  const Vec2 margin = glm::abs(m_shadowOffset) + m_outlineWidth + layout.fontSize * kInkOverhang;
  return Rect::FromCorners(corner - margin, corner + layout.size + margin);
}

void Text::Describe(Fields& fields) {
  Graphic::Describe(fields);
  fields("text", m_text)("rich", m_rich)("shapeRightToLeft", m_shapesRightToLeft);
  fields("weight", m_font.weight)("region", m_font.region)("size", m_settings.size)("align", m_settings.alignment);
  fields("wrap", m_settings.wrap)("overflow", m_settings.overflow)("lineSpacing", m_settings.lineSpacing);
  fields("bestFit", m_settings.bestFit)("minSize", m_settings.minSize)("maxSize", m_settings.maxSize);
  fields("shadowColor", m_shadowColor)("shadowOffset", m_shadowOffset);
  fields("outlineColor", m_outlineColor)("outlineWidth", m_outlineWidth);
}

void Text::OnEnable() {
  Graphic::OnEnable();
  MarkLayoutDirty(*GetNode());
}

void Text::OnDisable() {
  Graphic::OnDisable();
  MarkLayoutDirty(*GetNode());
}

void Text::NoteNewSize() const {
  if (IsActiveAndEnabled()) MarkLayoutDirty(*GetNode());
}

const ShapedText& Text::Shaped() const {
  Cache& cache = *m_cache;
  const auto& was = cache.wording;
  if (was && std::tie(was->text, was->font, was->rich, was->shapesRightToLeft) ==
                 std::tie(m_text, m_font, m_rich, m_shapesRightToLeft)) {
    return cache.shaped;
  }
  cache.holdsRightToLeft = HasRightToLeft(m_text);
  cache.isRightToLeft = m_shapesRightToLeft && cache.holdsRightToLeft;
  cache.shaped = ShapeText(cache.isRightToLeft ? ShapeArabic(m_text) : m_text, m_font, m_rich);
  cache.wording = Cache::Wording{m_text, m_font, m_rich, m_shapesRightToLeft};
  // The layout was built from the old glyphs. With unchanged settings and size, Layout() would
  // otherwise go on returning it.
  cache.placement.reset();
  return cache.shaped;
}

bool Text::IsShapedRightToLeft() const {
  // Called for its effect: it brings isRightToLeft up to date with the present wording.
  Shaped();
  return m_cache->isRightToLeft;
}

TextSettings Text::SettingsInUse() const {
  TextSettings settings = m_settings;
  settings.wrapFromRight |= IsShapedRightToLeft();
  return settings;
}

const TextLayout& Text::Layout() const {
  // Has to come before the comparison: SettingsInUse() runs Shaped(), which drops the stored
  // placement when the wording has changed.
  const std::pair placement(SettingsInUse(), GetNode()->Size());
  if (m_cache->placement != placement) {
    m_cache->layout = LayOutText(Shaped(), placement.first, placement.second);
    // A paragraph set to the left starts from the right in a language that reads so; a single line keeps its place.
    if (const TextAlignment fromTheRight = FromTheRight(placement.first.alignment);
        fromTheRight != placement.first.alignment && m_cache->holdsRightToLeft && m_cache->layout.lines.size() > 1) {
      // The number of lines is known only after a first layout, so such a paragraph is laid out
      // twice.
      TextSettings settings = placement.first;
      settings.alignment = fromTheRight;
      m_cache->layout = LayOutText(m_cache->shaped, settings, placement.second);
    }
    // The settings are kept as they were before the alignment was turned. With the turned ones the
    // next comparison would fail, and every call would lay the text out anew.
    m_cache->placement = placement;
    m_cache->painter.Invalidate();
  }
  return m_cache->layout;
}

}  // namespace dotloom
