// The looping paged scroll view, for the carousel of top banners. After each snap the element at the far end is moved
// to the near one, so three or more can be swiped for ever either way.
#pragma once

#include "game/ui/scroll/paged_strip.h"

namespace dotloom {

class TopBanner;

class SkeinScrollRectInfinity : public PagedStrip {
 public:
  Handle<TopBanner> CurrentBanner() const { return m_currentBanner; }
  int CurrentBannerIndex() const { return m_currentBannerIndex; }

  // Wraps round and aligns the current element again. The argument is only checked for its range.
  void SetIndex(int bannerIndex) override;
  void MoveToIndex(int index);
  // Does nothing: places change as the strip loops, so there is no fixed one to jump to.
  void MoveToIndexFast(int index) {}
  // When the current element is at an end, brings the one from the other end beside it.
  void ChangeSiblingIndex();

 protected:
  void OnElementsTaken() override;

 private:
  void Realign();
  void TakeBanner();

  Handle<TopBanner> m_currentBanner;
  int m_currentBannerIndex = 0;
};

}  // namespace dotloom
