/*
 * Classifies the screen by its side ratio and lets each component apply its override when the
 * class fits, leaving the node as authored otherwise. Most of the work happens once at creation or
 * on the first frame; the components that size by canvas look up the enclosing one first and do
 * nothing without it. Density conversions serve the point-based sizes.
 */
#include "game/ui/layout/screen_format.h"

#include "engine/input/event_system.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout/fitters.h"
#include "engine/ui/layout/linear_layout_group.h"
#include "engine/ui/text.h"
#include "game/core/my_system_info.h"
#include "game/services/screen_tool_wrapper.h"
#include "game/ui/window_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(ScreenFontSize)
DOTLOOM_COMPONENT(ScreenFormatAspectRatioFitter)
DOTLOOM_COMPONENT(ScreenFormatScaler)
DOTLOOM_COMPONENT(ScreenFormatLayoutGroup)
DOTLOOM_COMPONENT(ScreenFormatPos)
DOTLOOM_COMPONENT(ScreenFormatRectSize)
DOTLOOM_COMPONENT(ScreenFormatLayoutElement3_2)
DOTLOOM_COMPONENT(ScreenFormatTransform3_2)
DOTLOOM_COMPONENT(ScreenFormatScale)
DOTLOOM_COMPONENT(ScreenLayoutElement)
DOTLOOM_COMPONENT(ScreenSizer)
DOTLOOM_COMPONENT(PixelSize)
DOTLOOM_COMPONENT(DynamicDragThreshold)

namespace {

// Of the longer side to the shorter.
constexpr float kLongest3x4 = 1.45f;
// A narrow band round 1.5 replaces an exact comparison, which rounding of real screen sizes would
// defeat.
constexpr float kShortest2x3 = 1.49f;
constexpr float kLongest2x3 = 1.51f;
constexpr float kLongestSquat = 1.55f;
constexpr float kRatio3x4 = 1.33f;
constexpr float kRatio9x16 = 1.78f;

// Depends on orientation, unlike Proportion: 1200 by 800 gives 0.67 here and 1.5 there.
float HeightRatio() { return Screen::Bounds().height / Screen::Bounds().width; }

float Proportion() {
  const Vec2 size = Screen::Bounds().Size();
  return std::max(size.x, size.y) / std::min(size.x, size.y);
}

bool Is3x4() { return Proportion() < kLongest3x4; }
// True in portrait only, since a landscape screen has a ratio below 1.
bool Is2x3() { return HeightRatio() > kShortest2x3 && HeightRatio() < kLongest2x3; }
// Takes in 4:3 (1.33) and 3:2 (1.5), but not 16:9 (1.78).
bool IsSquat() { return Proportion() < kLongestSquat; }
bool IsTabletLike() { return Proportion() < kLongest2x3 || MySystemInfo::IsTablet(); }

// Setting both sizes alike leaves a layout no range between minimum and preferred.
void FixSize(LayoutElement& element, Axis axis, float size) {
  element.SetPreferred(axis, size);
  element.SetMinimum(axis, size);
}

std::optional<Vec2> CanvasSizeAbove(const Node& node) {
  const auto canvas = node.GetComponentInParents<Canvas>();
  if (!canvas) return std::nullopt;
  canvas->Root()->FitToScreen();  // It may have been created in this very frame.
  return canvas->GetNode()->Size();
}

}  // namespace

void ScreenFontSize::OnCreate() {
  if (Is3x4()) GetComponent<Text>()->SetFontSize(m_fontSize_3x4);
}

void ScreenFormatAspectRatioFitter::OnCreate() {
  if (Is3x4()) GetComponent<AspectRatioFitter>()->SetRatio(m_aspectRation4_3);
}

void ScreenFormatScaler::OnCreate() {
  if (Is3x4()) GetNode()->SetLocalScale({m_forceScaleX, m_forceScaleY, 1});
}

void ScreenFormatLayoutGroup::OnCreate() {
  if (IsSquat()) GetComponent<LinearLayoutGroup>()->SetSpacing(m_spacing4_3);
}

void ScreenFormatPos::OnCreate() {
  if (IsTabletLike()) GetNode()->SetAnchoredPosition(m_pos_4x3);
}

void ScreenFormatRectSize::Describe(Fields& fields) {
  fields("forceWidth4_3", m_forceWidth4_3)("forceHeight4_3", m_forceHeight4_3)("takts", m_takts);
}

void ScreenFormatRectSize::OnUpdate() {
  // With takts at 2, two updates only count and the third applies the size.
  if (m_taktsCounter < m_takts) {
    ++m_taktsCounter;
    return;
  }
  // Comes before the shape test, so the updates stop on every screen, fitting or not.
  SetEnabled(false);
  if (!IsTabletLike()) return;
  GetNode()->SetSizeDelta({m_forceWidth4_3, m_forceHeight4_3});
  if (const auto element = GetComponent<LayoutElement>()) {
    FixSize(*element, Axis::Horizontal, m_forceWidth4_3);
    FixSize(*element, Axis::Vertical, m_forceHeight4_3);
  }
}

void ScreenFormatLayoutElement3_2::OnCreate() {
  if (Is2x3()) FixSize(*GetComponent<LayoutElement>(), Axis::Vertical, m_newHeight);
}

void ScreenFormatTransform3_2::OnCreate() {
  if (!Is2x3()) return;
  GetNode()->SetAnchoredPosition(m_ancPosition);
  GetNode()->SetSizeAlong(Index(Axis::Vertical), m_height);
}

void ScreenFormatScale::OnFirstFrame() {
  // At a ratio of 1.5 the blend is (1.5 - 1.33) / 0.45, about 0.38, so scales of 0.8 and 1 give
  // about 0.88.
  const float scale = Lerp(m_3x4Scale, m_9x16Scale, InverseLerp(kRatio3x4, kRatio9x16, HeightRatio()));
  GetNode()->SetLocalScale({scale, scale, 1});
}

void CanvasSideSizer::Describe(Fields& fields) {
  fields("extends", m_extends)("onlyWidth", m_onlyWidth);
  fields("heightDependsOnWidth", m_heightDependsOnWidth)("extraHeight", m_extraHeight);
}

void ScreenLayoutElement::OnCreate() {
  const std::optional<Vec2> canvas = CanvasSizeAbove(*GetNode());
  if (!canvas) return;
  // A canvas of 1080 by 1920 with a margin of 40 gives a width of 1000.
  const float width = std::min(canvas->x, canvas->y) - 2 * m_extends;
  LayoutElement& element = *GetComponent<LayoutElement>();
  FixSize(element, Axis::Horizontal, width);
  // Height starts from the width after margins: 1000 plus an extra 100 gives 1100.
  if (!m_onlyWidth) FixSize(element, Axis::Vertical, m_heightDependsOnWidth ? width + m_extraHeight : width);
}

void ScreenSizer::Describe(Fields& fields) {
  CanvasSideSizer::Describe(fields);
  fields("extraHeight3x4", m_extraHeight3x4);
}

void ScreenSizer::OnFirstFrame() {
  Node& node = *GetNode();
  const std::optional<Vec2> canvas = CanvasSizeAbove(node);
  if (!canvas) return;
  const float side = std::min(canvas->x, canvas->y);
  // The squat-screen value applies only when it has been set; -1 means use the common one.
  const float extra = IsSquat() && m_extraHeight3x4 != kUnset ? m_extraHeight3x4 : m_extraHeight;
  // Here the dependent height starts from the side before margins: 1080 plus 100 gives 1180, even
  // if the width is 1000. Without either flag the node takes the canvas's full height.
  const float height = m_onlyWidth ? node.Size().y : m_heightDependsOnWidth ? side + extra : canvas->y;
  node.SetSize({side - 2 * m_extends, height});
  node.SetAnchoredPosition({0, node.AnchoredPosition().y});
}

void PixelSize::OnCreate() {
  StartDelayed(0, [this] {
    constexpr float kPhoneRatio = 16.0f / 9;
    const std::optional<Vec2> canvas = m_canvas ? m_canvas->Size() : CanvasSizeAbove(*GetNode());
    if (!canvas || canvas->y <= 0) return;
    // With density 3 and 10 points, a 1080 by 1920 canvas gives a factor of 1 and a side of 30. On
    // 1536 by 2048 the factor is 4/3 and the side 40. The height check above prevents a division
    // by zero.
    GetNode()->SetSize(Vec2(ScreenToolWrapper::Density() * m_pixels * kPhoneRatio * canvas->x / canvas->y));
  });
}

void DynamicDragThreshold::OnCreate() {
  // The fraction is dropped: density 2.625 with 10 points gives 26 pixels.
  EventSystem::SetDragThreshold(std::trunc(ScreenToolWrapper::Density() * m_threshold));
}

void DynamicDragThreshold::OnDestroy() { EventSystem::SetDragThreshold(std::nullopt); }

int DimensionTool::DpToCanvasPx(float dp, const Canvas& canvas) {
  // Points become screen pixels, then canvas units: 20 points at density 3 are 60 pixels, or 40
  // units at a scale factor of 1.5.
  return RoundToInt(ScreenToolWrapper::Density() * dp / canvas.ScaleFactor());
}

// Needs a window manager that already has its canvas.
int DimensionTool::DpToCanvasPx(float dp) { return DpToCanvasPx(dp, *WindowManager::Instance()->GetCanvas()); }

}  // namespace dotloom
