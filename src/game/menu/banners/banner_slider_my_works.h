// The carousel of the my-works page's banner strip: it advances on a looping timer, animates every move with a short
// tween, and loops by moving the banner at one end of the row to the other end just when it is needed.
#pragma once

#include <optional>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/ui/scroll_rect.h"
#include "game/liveops/services/update_service.h"
#include "game/menu/banners/top_banners_controller.h"

namespace dotloom {

class LinearLayoutGroup;

class BannerSliderMyWorks : public ScrollRect, public IBannerSlider {
 public:
  static constexpr float SwipeSpeed = 0.2f;           // Seconds of a full move to the next banner.
  static constexpr float DeltaTimeNextBanner = 3.2f;  // Seconds between auto-advances.
  static constexpr float kLitPoint = 1;
  static constexpr float kDimPoint = 0.4f;

  std::string LastAction() const override { return m_lastAction; }
  bool AutoScrollEnabled() const override { return m_autoScrollEnabled; }
  void SetAutoScrollEnabled(bool enabled) override { m_autoScrollEnabled = enabled; }
  Handle<TopBanner> GetCurrentBanner() const override { return _currentBanner; }
  void Init(const std::vector<Handle<TopBanner>>& banners) override;
  void SetController(Handle<TopBannersController> controller) override {
    _topBannersControllerPtr = std::move(controller);
  }
  void Dispose() override {}

  void MoveToNextBanner();
  Handle<TopBanner> GetNextBanner() const;
  Handle<TopBanner> GetPrevBanner() const;
  // Moves a banner to another place in the row, keeping the banner in view where it is.
  void SwapBanners(int fromSiblingIndex, int toSiblingIndex);
  void UpdatePoints();

  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;

 protected:
  void OnLateUpdate() override;

 private:
  int Count() const { return static_cast<int>(_banners.size()); }
  Handle<TopBanner> AtSibling(int sibling) const;
  void SwipeToBanner(const Handle<TopBanner>& banner, float duration, const char* action);
  void SetCurrent(const Handle<TopBanner>& banner);
  void SendBannerOpenAnalytics(const Handle<TopBanner>& previous, const Handle<TopBanner>& next);
  float PixelsToUnits(float pixels) const;

  bool _initialized = false;
  Handle<TopBanner> _currentBanner;
  std::string m_lastAction = "none";
  bool m_autoScrollEnabled = true;
  Handle<TopBannersController> _topBannersControllerPtr;
  std::vector<Handle<TopBanner>> _banners;
  Handle<LinearLayoutGroup> _layoutGroup;
  float _screenWidth = 0;
  Vec2 _startDragPos{};
  std::optional<Timer> _moveNextBannerTimer;  // Made at the first Init; ticked by the frame step.
  float _slideWidth = 0;
  Tween _movingTween;
  bool _isDragging = false;
  int _pointerId = -1;
};

}  // namespace dotloom
