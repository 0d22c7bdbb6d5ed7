/*
 * Drives a looping banner strip from three sides: the player's scrolling, a deadline that moves it
 * on by itself, and the enable, disable and pause events. Init only starts a delayed Start, and
 * until that has run to its end the strip neither takes input, advances nor reports. After that
 * OnLateUpdate compares the strip's element with m_currentIndex each frame and passes changes to
 * OnIndexChanged, which selects the banner, lights its point and restarts the wait.
 */
#include "game/menu/banners/banner_slider.h"

#include <cmath>
#include <limits>

#include "engine/render/screen.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "game/core/main_manager.h"
#include "game/menu/top_banner.h"
#include "game/ui/coroutine_controller.h"
#include "game/ui/window_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(BannerSlider)

void BannerSlider::Describe(Fields& fields) {
  SkeinScrollRectInfinity::Describe(fields);
  fields("deltaTimeNextBanner", m_deltaTimeNextBanner);
}

void BannerSlider::OnCreate() {
  SkeinScrollRectInfinity::OnCreate();
  OnValueChanged.Add(this, [this](Vec2) { SelectNearest(); });
  OnSlideToIndex.Add(this, [this](int) { m_lastAction = "swipe"; });
}

int BannerSlider::BannerCount() const { return m_controller ? static_cast<int>(m_controller->Banners.size()) : 0; }

void BannerSlider::PushDeadline() { m_timeNextBanner = Time::Now() + m_deltaTimeNextBanner; }

void BannerSlider::Init(const std::vector<Handle<TopBanner>>&) {
  m_initialized = false;
  const int start = ++m_starts;
  if (const Handle<RoutineController> host = RoutineController::Instance()) {
    // The slider and the number go in as parameters, not captures: a coroutine copies its
    // parameters into its frame, while captures would die with this temporary lambda at the first
    // wait.
    Routine::Start(host, [](Handle<BannerSlider> self, int start) -> Task<> {
      if (self) co_await self->Start(start);
    }(this, start));
  } else {
    StartRoutine(Start(start));
  }
}

// Two rebuilds a frame apart leave two starts waiting on the same row: only the last may take it, or the row would be
// looped twice and open on its last banner.
Task<> BannerSlider::Start(int start) {
  const Handle<BannerSlider> self = this;
  co_await NextFrame();
  if (!self || start != m_starts) co_return;
  UpdatePoint();
  co_await NextFrame();
  // The slider may be destroyed or started again during either wait, so both tests follow each
  // one. An empty row leaves m_initialized false.
  if (!self || start != m_starts || BannerCount() == 0) co_return;
  Reinit();
  m_initialized = true;
  OnIndexChanged(0, true);
}

void BannerSlider::SetIndex(int bannerIndex) {
  // Read before the base call, which can change the current banner. Only a change from one banner
  // to another is reported.
  const Handle<TopBanner> previous = CurrentBanner();
  SkeinScrollRectInfinity::SetIndex(bannerIndex);
  SendBannerOpenAnalytics(previous, CurrentBanner());
}

bool BannerSlider::MayReport() const {
  const Handle<MainManager> manager = MainManager::Instance();
  return !m_isDisable && !m_isPaused && m_initialized && m_controller && m_controller->IsOpened() && manager &&
         manager->MenuFullLoaded;
}

void BannerSlider::SendBannerOpenAnalytics(const Handle<TopBanner>& previous, const Handle<TopBanner>& next) {
  if (next && previous.Get() != next.Get() && MayReport()) next->ShowedAnalytics();
}

void BannerSlider::OnIndexChanged(int index, bool isForce) {
  if (index < 0 || index >= BannerCount() || (index == m_currentIndex && !isForce)) return;
  m_currentIndex = index;
  SelectNearest();
  if (const Handle<TopBanner> current = CurrentBanner()) current->OnSelected(false);
  UpdatePoint();
  PushDeadline();
}

void BannerSlider::SelectNearest() {
  if (!m_controller || m_currentIndex < 0 || m_currentIndex >= BannerCount() || !IsActiveAndEnabled() ||
      IsFullScreenPopupShown())
    return;
  const Handle<Node> container = m_controller->TopBannerContainer();
  if (!container) return;
  if (!m_nearestBanner) m_nearestBanner = m_controller->Banners[m_currentIndex];
  // The nearest banner is the one whose left edge lies closest to the scroll offset. With banners
  // 100 wide, pivot 0.5, at x 50, 150 and 250, the left edges are 0, 100 and 200; a container at
  // -120 is 120, 20 and 80 away from them, so the second wins.
  const float position = std::abs(container->AnchoredPosition().x);
  Handle<TopBanner> nearest;
  float best = std::numeric_limits<float>::max();
  for (const Handle<TopBanner>& banner : m_controller->Banners) {
    if (!banner) continue;
    const float distance = std::abs(banner->GetNode()->LocalPosition().x -
                                    banner->GetNode()->Size().x * banner->GetNode()->Pivot().x - position);
    if (distance < best) {
      best = distance;
      nearest = banner;
    }
  }
  if (nearest && nearest.Get() != m_nearestBanner.Get()) {
    m_nearestBanner = nearest;
    nearest->OnSelected(false);
  }
}

void BannerSlider::UpdatePoint() {
  if (!m_controller) return;
  const World::ConfinedRedraws confined(m_controller->PointsArea());
  const std::vector<Handle<Graphic>>& points = m_controller->Points();
  if (const Handle<Node> container = m_controller->PointsContainer()) container->SetActive(points.size() > 1);
  if (m_currentIndex < 0 || m_currentIndex >= BannerCount() || points.empty()) return;
  // The lit point is that of the banner in view, wherever the loop has moved it to.
  const int lit = std::min(CurrentBannerIndex(), static_cast<int>(points.size()) - 1);
  for (int k = 0; k < static_cast<int>(points.size()); ++k) {
    if (points[k]) points[k]->SetAlpha(k == lit ? kLitPoint : kDimPoint);
  }
}

// A slide moves only the banners, which pass under the strip's margins on their way in and out, so the strip's
// height across the whole screen holds everything that it changes.
std::optional<Rect> BannerSlider::MovingArea() const {
  const Handle<Node> strip = GetNode()->Parent();
  const Rect band = ScreenRect(strip ? *strip : *GetNode());
  return Rect{0, band.y, static_cast<float>(Screen::Width()), band.height};
}

void BannerSlider::OnLateUpdate() {
  SkeinScrollRectInfinity::OnLateUpdate();
  if (!IsActiveAndEnabled() || !m_controller) return;
  if (IsFullScreenPopupShown()) {
    m_fullPopupWasOpened = true;
    return;
  }
  if (m_fullPopupWasOpened) {
    m_fullPopupWasOpened = false;
    if (const Handle<TopBanner> current = CurrentBanner()) current->OnSelected(false);
  }
  // Pushing the deadline on while the strip moves makes the wait count from when it comes to rest.
  if (Moving()) return PushDeadline();
  if (m_currentIndex == CurrentElement()) {
    // The loop can put another banner in view under the same element index. The order reveals
    // this, and the change has to be forced because OnIndexChanged ignores an equal index.
    if (CurrentBannerIndex() != m_currentBannerOrder) {
      m_currentBannerOrder = CurrentBannerIndex();
      OnIndexChanged(m_currentIndex, true);
    }
  } else if (CurrentElement() >= 0 && CurrentElement() < BannerCount()) {
    OnIndexChanged(CurrentElement(), false);
  }
  // The first banner replaces no other, so it is reported here, once, as soon as MayReport allows.
  if (m_firstBanner && MayReport()) {
    if (const Handle<TopBanner> current = CurrentBanner()) current->ShowedAnalytics("none");
    m_firstBanner = false;
  }
  if (m_autoScrollEnabled && Time::Now() > m_timeNextBanner && BannerCount() > 0 && m_initialized) {
    PushDeadline();
    // On the last banner this steps past the end: of 4 banners, 3 becomes 4. SelectNearest and
    // UpdatePoint ignore such an index until OnIndexChanged sets one in range again.
    ++m_currentIndex;
    m_lastAction = "auto";
    MoveToIndex(m_currentIndex);
    UpdatePoint();
  }
}

void BannerSlider::OnEnable() {
  m_isDisable = false;
  SkeinScrollRectInfinity::OnEnable();
  if (!m_controller) return;
  m_currentIndex = CurrentElement();
  SetIndex(CurrentElement());
  PushDeadline();
  UpdatePoint();
}

void BannerSlider::OnDisable() {
  // Set before SetIndex below, so that MayReport turns down a report for a strip going out of
  // view. OnPause sets its flag ahead of SetIndex for the same reason.
  m_isDisable = true;
  SkeinScrollRectInfinity::OnDisable();
  if (!m_controller || BannerCount() == 0) return;
  m_currentIndex = CurrentElement();
  SetIndex(CurrentElement());
  UpdatePoint();
}

void BannerSlider::OnPause(bool paused) {
  SkeinScrollRectInfinity::OnPause(paused);
  m_isPaused = paused;
  if (!paused || !m_controller || BannerCount() == 0) return;
  m_currentIndex = CurrentElement();
  SetIndex(CurrentElement());
  PushDeadline();
  UpdatePoint();
}

}  // namespace dotloom
