/*
 * Shows small states in two ways: the spinner and the caret advance on each frame update, while
 * the badge and the page dots change when a caller asks. The dots have no list of their own. The
 * container's children are read again on each call, and their order gives the page numbers.
 */
#include "game/ui/widgets/indicators.h"

#include "engine/scene/time.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace dotloom {

DOTLOOM_COMPONENT(ImageWaiterNew)
DOTLOOM_COMPONENT(TabBadge)
DOTLOOM_COMPONENT(Pagination)
DOTLOOM_COMPONENT(Caret)

void ImageWaiterNew::Describe(Fields& fields) { fields("background", m_background)("image", m_image); }

void ImageWaiterNew::SetActive(bool isShow) {
  if (GetNode()) Component::SetActive(isShow);
}

void ImageWaiterNew::ShowBackground(bool isShow) {
  if (m_background) m_background->SetColor(isShow ? Color::White() : Color::Clear());
}

void ImageWaiterNew::OnUpdate() {
  constexpr float kFullTurn = 360, kEasingAngle = 90, kLastAngle = 10;
  constexpr float kShareASecond = 3, kLongestStep = 0.05f;
  // Easing towards zero would never arrive, so the last ten degrees are skipped by adding a whole
  // turn, which looks the same on screen and brings back full speed.
  if (m_angle <= kLastAngle) m_angle += kFullTurn;
  // The speed is 270 degrees a second until 90 remain, then falls with the angle: 90 a second at
  // 30 degrees left. A slow frame counts as 0.05 s at most, so a step takes no more than 15% of
  // the angle and cannot pass zero.
  m_angle -= std::min(Time::Delta(), kLongestStep) * std::min(m_angle, kEasingAngle) * kShareASecond;
  m_image->SetLocalEulerAngles({0, 0, m_angle});
}

void TabBadge::Describe(Fields& fields) {
  fields("simpleImage", m_simpleImage)("textImage", m_textImage)("text", m_text);
}

void TabBadge::ShowSimpleBadge(bool isShow) {
  if (m_simpleImage) m_simpleImage->SetActive(isShow);
}

void TabBadge::ShowTextBadge(bool isShow, std::string text) {
  if (!m_textImage || !m_text) return;
  m_textImage->SetActive(isShow);
  m_text->SetText(std::move(text));
}

void Pagination::Describe(Fields& fields) {
  fields("dotsContainer", _dotsContainer)("dotPrefab", _dotPrefab);
  fields("defaultColor", _defaultColor)("selectedColor", _selectedColor);
}

// Looked up each time, so that a window can set its dots up before it is first shown.
std::vector<Handle<Image>> Pagination::Dots() const {
  std::vector<Handle<Image>> dots;
  for (const Handle<Node>& child : _dotsContainer->Children()) {
    if (const auto dot = child->GetComponent<Image>()) dots.push_back(dot);
  }
  return dots;
}

void Pagination::SetDotsCount(int count) {
  // Dots are added but not destroyed: going from five to three hides the last two, and going on to
  // four shows one again without a clone.
  for (auto have = std::ssize(Dots()); have < count; ++have) _dotPrefab->GetNode()->Clone(_dotsContainer);
  for (int index = 0; const Handle<Image>& dot : Dots()) {
    dot->SetActive(index++ < count);
    dot->SetColor(_defaultColor);
  }
}

void Pagination::SetPage(int index) {
  const std::vector<Handle<Image>> dots = Dots();
  const auto paint = [&](int page, Color color) {
    if (page >= 0 && page < std::ssize(dots)) dots[page]->SetColor(color);
  };
  // The old page is painted before the new one, so choosing the same page twice still leaves it
  // marked.
  paint(std::exchange(_currentPage, index), _defaultColor);
  paint(index, _selectedColor);
  PageChanged.Raise(index);
}

void Caret::OnUpdate() {
  constexpr float kBlinkSeconds = 0.5f;
  m_timer -= Time::Delta();
  if (m_timer > 0) return;
  // The timer starts at zero, so the first update already toggles the image.
  m_timer = kBlinkSeconds;
  const auto image = GetComponent<Image>();
  image->SetEnabled(!image->IsEnabled());
}

}  // namespace dotloom
