/*
 * Shows and hides the marks laid over picture cells, with smaller marks on tablets. Child nodes
 * are optional: a missing one is skipped, while the lock flags are still recorded for others to
 * read.
 */
#include "game/menu/lists/cell_marks.h"

#include "engine/scene/fields.h"
#include "engine/ui/animator.h"
#include "engine/ui/text.h"
#include "game/core/my_system_info.h"
#include "game/sdk/ab_switches.h"

namespace dotloom {

DOTLOOM_COMPONENT(LockedView)
DOTLOOM_COMPONENT(BookBadge)
DOTLOOM_COMPONENT(AnimatedBadgeController)

namespace {

constexpr float kTabletMarkScale = 0.8f;
constexpr float kTabletBookNameSize = 40;

}  // namespace

void LockedView::Describe(Fields& fields) { fields("locked", m_locked)("lockedSegment", m_lockedSegment); }

void LockedView::Activate(bool locked) {
  IsLocked = locked;
  if (!m_locked) return;
  m_locked->SetActive(locked);
  // The scale is set on locking alone, since an unlocked overlay is hidden and its size does not
  // matter.
  if (locked && MySystemInfo::IsTablet()) m_locked->SetLocalScale(Vec3(kTabletMarkScale));
}

void LockedView::BlockSegment(bool value) {
  IsSegmentLocked = value;
  if (m_lockedSegment) m_lockedSegment->SetActive(value);
}

void BookBadge::Describe(Fields& fields) {
  fields("counterGroup", m_counterGroup)("firstNumber", m_firstNumber)("secondNumber", m_secondNumber)("bookName",
                                                                                                       m_bookName);
}

void BookBadge::SetupText(int firstNumber, int secondNumber, const std::string& bookName) {
  if (m_firstNumber) m_firstNumber->SetText(std::to_string(firstNumber));
  if (m_secondNumber) m_secondNumber->SetText(std::to_string(secondNumber));
  if (m_bookName) m_bookName->SetText(bookName);
  // From here on it is tablets only; phones keep the sizes they were set up with.
  if (!MySystemInfo::IsTablet()) return;
  if (m_counterGroup) m_counterGroup->SetLocalScale(Vec3(kTabletMarkScale));
  if (m_bookName) {
    m_bookName->SetFontSize(kTabletBookNameSize);
    // The upper bound of the fitted size has to move with the font size, or fitting would go on
    // using the old limit. The lower bound is kept.
    m_bookName->SetBestFitRange(m_bookName->Settings().minSize, kTabletBookNameSize);
  }
}

void BookBadge::SetActiveCounter(bool shown) {
  if (m_counterGroup) m_counterGroup->SetActive(shown);
}

void AnimatedBadgeController::Describe(Fields& fields) { fields("animation", _animation); }

void AnimatedBadgeController::OnEnable() {
  constexpr auto kAnimatedGroup = AbAnimatedImages::AnimatedImageType::after;  // Group value 1.
  // Decided again at each enabling; in other groups the animator is switched off, so the badge
  // stands still.
  if (_animation) _animation->SetEnabled(AbAnimatedImages::Instance().Type() == kAnimatedGroup);
}

}  // namespace dotloom
