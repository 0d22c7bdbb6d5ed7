/*
 * Moves a row of banners by timer or by finger and loops it by carrying a banner from one end of
 * the row to the other. Timer and drag both finish in SwipeToBanner, and the current banner and
 * the points change only when its move arrives. Neighbours are found by sibling order, which the
 * loop rearranges. Until Init has succeeded, drags, the timer and reports are all ignored.
 */
#include "game/menu/banners/banner_slider_my_works.h"

#include <cmath>

#include "engine/render/screen.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout/linear_layout_group.h"
#include "game/core/main_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(BannerSliderMyWorks)

void BannerSliderMyWorks::Init(const std::vector<Handle<TopBanner>>& banners) {
  _initialized = false;
  if (banners.empty() || !banners.front() || !GetNode()->IsActiveInTree() || !Content()) return;
  _banners = banners;
  _layoutGroup = Content()->GetComponent<LinearLayoutGroup>();
  const float spacing = _layoutGroup ? _layoutGroup->Spacing() : 0;
  _screenWidth = banners.front()->GetNode()->Size().x;
  _slideWidth = _screenWidth + spacing;
  // Three banners 300 wide with spacing 20 give a content width of 40 + 900 = 940 and a slide step
  // of 320. The step comes from the first banner alone, so the row counts on equal widths.
  float width = spacing * (Count() - 1);
  for (const Handle<TopBanner>& banner : banners) width += banner ? banner->GetNode()->Size().x : 0;
  Content()->SetSizeAlong(0, width);
  SetEnabled(true);
  Content()->SetAnchoredPosition({0, Content()->AnchoredPosition().y});
  _currentBanner = banners.front();  // Not reported: the carousel is not ready yet.
  UpdatePoints();
  // Made once and kept by later Inits, so that MoveToNextBanner is not added to the tick twice.
  if (!_moveNextBannerTimer) {
    _moveNextBannerTimer.emplace(DeltaTimeNextBanner, true);
    _moveNextBannerTimer->OnTick.Add(this, &BannerSliderMyWorks::MoveToNextBanner);
    _moveNextBannerTimer->Start();
  }
  _initialized = true;
}

Handle<TopBanner> BannerSliderMyWorks::AtSibling(int sibling) const {
  if (!Content() || sibling < 0 || sibling >= Content()->ChildCount()) return nullptr;
  return Content()->Child(sibling)->GetComponent<TopBanner>();
}

Handle<TopBanner> BannerSliderMyWorks::GetNextBanner() const {
  if (!_currentBanner || Count() == 0) return nullptr;
  const int c = _currentBanner->GetNode()->SiblingIndex();
  return AtSibling(c == Count() - 1 ? 0 : c + 1);
}

Handle<TopBanner> BannerSliderMyWorks::GetPrevBanner() const {
  if (!_currentBanner || Count() == 0) return nullptr;
  const int c = _currentBanner->GetNode()->SiblingIndex();
  return AtSibling(c == 0 ? Count() - 1 : c - 1);
}

void BannerSliderMyWorks::SwapBanners(int fromSiblingIndex, int toSiblingIndex) {
  const Handle<TopBanner> banner = AtSibling(fromSiblingIndex);
  if (!banner || banner.Get() == _currentBanner.Get()) return;
  banner->GetNode()->SetSiblingIndex(toSiblingIndex);
  // Taking a banner from one end shifts the others by one slot, and the content is put where the
  // banner from the other end now lies. Of 4 banners, moving 0 to 3 leaves the old last one at 2,
  // and moving 3 to 0 leaves the old first one at 1.
  const int aligned = fromSiblingIndex < toSiblingIndex ? toSiblingIndex - 1 : toSiblingIndex + 1;
  Content()->SetAnchoredPosition({-_slideWidth * aligned, Content()->AnchoredPosition().y});
}

void BannerSliderMyWorks::MoveToNextBanner() {
  const Handle<TopBanner> next = GetNextBanner();
  if (!next) return;
  // Must come before the swipe, which reads the sibling index for its target. The next banner then
  // lies ahead of the current one instead of a whole row back. A lone banner is its own next, and
  // SwapBanners leaves it alone.
  if (next->GetNode()->SiblingIndex() == 0) SwapBanners(0, Count() - 1);
  SwipeToBanner(next, SwipeSpeed, "auto");
}

void BannerSliderMyWorks::SwipeToBanner(const Handle<TopBanner>& banner, float duration, const char* action) {
  if (!banner) return;
  const float target = -_slideWidth * banner->GetNode()->SiblingIndex();
  const Handle<BannerSliderMyWorks> self = this;
  // Runs after the slide, perhaps when the slider is gone, hence the handle. The action is kept as
  // a bare pointer, so pass string literals.
  const auto arrive = [self, banner, action] {
    if (!self) return;
    self->m_lastAction = action;
    self->SetCurrent(banner);
    self->UpdatePoints();
  };
  _movingTween.Kill();
  if (duration <= 0) {
    Content()->SetAnchoredPosition({target, Content()->AnchoredPosition().y});
    return arrive();
  }
  _movingTween = Tweens::MoveAnchoredAlong(Content(), 0, target, duration).OnComplete(arrive);
}

void BannerSliderMyWorks::SetCurrent(const Handle<TopBanner>& banner) {
  const Handle<TopBanner> previous = _currentBanner;
  _currentBanner = banner;
  SendBannerOpenAnalytics(previous, banner);
}

void BannerSliderMyWorks::SendBannerOpenAnalytics(const Handle<TopBanner>& previous, const Handle<TopBanner>& next) {
  const Handle<MainManager> manager = MainManager::Instance();
  if (!next || previous.Get() == next.Get() || !_initialized || !_topBannersControllerPtr ||
      !_topBannersControllerPtr->IsOpened() || !manager || !manager->MenuFullLoaded)
    return;
  next->ShowedAnalytics();
}

void BannerSliderMyWorks::UpdatePoints() {
  if (!_currentBanner || !_topBannersControllerPtr) return;
  // The banner's own index, not its sibling index, because the loop reorders the siblings while
  // the points stay put.
  const int index = _currentBanner->Index();
  if (index < 0 || index >= Count()) return;
  const auto& points = _topBannersControllerPtr->Points();
  if (const Handle<Node> container = _topBannersControllerPtr->PointsContainer())
    container->SetActive(points.size() > 1);
  for (int k = 0; k < static_cast<int>(points.size()); ++k) {
    if (points[k]) points[k]->SetAlpha(k == index ? kLitPoint : kDimPoint);
  }
}

float BannerSliderMyWorks::PixelsToUnits(float pixels) const {
  const auto screen = static_cast<float>(Screen::Width());
  // On a screen 1080 pixels wide with banners 300 units wide, a drag of 54 pixels moves the
  // content 15 units.
  return screen > 0 ? pixels / screen * _screenWidth : 0;
}

void BannerSliderMyWorks::OnBeginDrag(PointerEvent& event) {
  if (!_initialized || !IsActiveAndEnabled() || _isDragging) return;
  _isDragging = true;
  _pointerId = event.pointerId;
  _startDragPos = event.position;
  Content()->SetAnchoredPosition(Content()->AnchoredPosition() + Vec2{PixelsToUnits(event.delta.x), 0});
  _movingTween.Kill();  // Left where it is.
  if (_moveNextBannerTimer) _moveNextBannerTimer->Pause();
}

void BannerSliderMyWorks::OnDrag(PointerEvent& event) {
  if (!_initialized || !_isDragging || event.pointerId != _pointerId || !IsActiveAndEnabled()) return;
  const float position = NormalizedPosition(Axis::Horizontal);
  // At either end, a drag that pulls further out first brings the banner from the far end round.
  // The movement below is then added to the position that the swap has set.
  if (position <= 0 && event.delta.x > 0) SwapBanners(Count() - 1, 0);
  if (position >= 1 && event.delta.x < 0) SwapBanners(0, Count() - 1);
  Content()->SetAnchoredPosition(Content()->AnchoredPosition() + Vec2{PixelsToUnits(event.delta.x), 0});
}

void BannerSliderMyWorks::OnEndDrag(PointerEvent& event) {
  if (!_initialized || event.pointerId != _pointerId) return;
  const float moved = event.position.x - _startDragPos.x;
  const Handle<TopBanner> target = moved < 0 ? GetNextBanner() : GetPrevBanner();
  // The drag's length in pixels against the banner's width in units: a longer drag leaves a shorter move.
  const float travelled = _screenWidth > 0 ? std::abs(moved) * SwipeSpeed / _screenWidth : 0;
  // With a width of 300, a drag of 150 pixels leaves half of SwipeSpeed. One of 300 or more leaves
  // zero or less, and SwipeToBanner then jumps straight to the target.
  SwipeToBanner(target, SwipeSpeed - travelled, "swipe");
  if (_moveNextBannerTimer) _moveNextBannerTimer->Start();
  _isDragging = false;
}

void BannerSliderMyWorks::OnLateUpdate() {
  if (!GetNode()->IsActiveInTree() || !_initialized) return;
  ScrollRect::OnLateUpdate();
  // The timer stands still while a full-screen popup covers the strip, as it does while a finger drags (paused).
  if (_moveNextBannerTimer && !IsFullScreenPopupShown()) _moveNextBannerTimer->Update();
}

}  // namespace dotloom
