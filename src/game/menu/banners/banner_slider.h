// The carousel of the library's banner strip: one banner fills the strip, the player swipes either way, it advances
// by itself every few seconds and loops without end. It keeps the pagination points in step, selects the banner in
// view and reports each banner that comes into view with how it got there.
// Fields, beside the looping strip's: deltaTimeNextBanner.
#pragma once

#include "game/menu/banners/top_banners_controller.h"
#include "game/ui/scroll/skein_scroll_rect_infinity.h"

namespace dotloom {

class BannerSlider : public SkeinScrollRectInfinity, public IBannerSlider {
 public:
  static constexpr float kLitPoint = 1;
  static constexpr float kDimPoint = 0.4f;

  std::string LastAction() const override { return m_lastAction; }
  bool AutoScrollEnabled() const override { return m_autoScrollEnabled; }
  void SetAutoScrollEnabled(bool enabled) override { m_autoScrollEnabled = enabled; }
  Handle<TopBanner> GetCurrentBanner() const override { return CurrentBanner(); }
  // Starts again from the content's children, whatever the list.
  void Init(const std::vector<Handle<TopBanner>>& banners) override;
  void SetController(Handle<TopBannersController> controller) override { m_controller = std::move(controller); }
  void Dispose() override { m_initialized = false; }

  void SetIndex(int bannerIndex) override;
  void OnIndexChanged(int index, bool isForce);
  void UpdatePoint();
  int CurrentIndex() const { return m_currentIndex; }
  int DeltaTimeNextBanner() const { return m_deltaTimeNextBanner; }
  bool IsInitialized() const { return m_initialized; }

  void Describe(Fields& fields) override;

 protected:
  std::optional<Rect> MovingArea() const override;
  bool StillDragTurnsPage() const override { return true; }
  using SkeinScrollRectInfinity::OnIndexChanged;
  // Until its start has measured the row, a drag or a wheel has nothing to move.
  bool TakesInput() const override { return m_initialized && SkeinScrollRectInfinity::TakesInput(); }
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPause(bool paused) override;
  void OnLateUpdate() override;

 private:
  // `start` numbers the Init that began it: a later Init supersedes it.
  Task<> Start(int start);
  int BannerCount() const;
  bool MayReport() const;
  void SendBannerOpenAnalytics(const Handle<TopBanner>& previous, const Handle<TopBanner>& next);
  void SelectNearest();
  void PushDeadline();

  Handle<TopBannersController> m_controller;
  std::string m_lastAction = "none";
  bool m_autoScrollEnabled = true;
  bool m_initialized = false;
  int m_starts = 0;  // Inits so far.
  Handle<TopBanner> m_nearestBanner;
  int m_currentBannerOrder = 0;
  bool m_fullPopupWasOpened = false;
  int m_currentIndex = 0;
  int m_deltaTimeNextBanner = 3;
  double m_timeNextBanner = -1;
  bool m_isDisable = false;
  bool m_isPaused = false;
  bool m_firstBanner = true;
};

}  // namespace dotloom
