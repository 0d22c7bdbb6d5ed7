// The paged scroll view: tutorial pages, reward cards, filters and palette pages.
//
// Put the elements under the content, call Reinit, then move it and listen to its events.
#pragma once

#include "game/ui/scroll/paged_strip.h"

namespace dotloom {

class SkeinScrollRect : public PagedStrip {
 public:
  Event<int> OnChangedIndex;

  bool Enable() const { return m_enable; }  // Whether finger and wheel move it.
  void SetEnable(bool enable) { m_enable = enable; }

  // Jumps. With DynamicSize it slides.
  void SetIndex(int index) override;
  // `onFinish` is not called when nothing moves: on a vertical strip, or while another move runs.
  void MoveToIndex(int index, Action<> onFinish = {}) { SlideTo(index, std::move(onFinish)); }
  // Reaches a far element in what looks like one step.
  void ShortMoveToPageWithIndex(int index);
  // While the strip moves these do nothing. Forced, they raise their events then too.
  void NextButtonClick(bool force = false);
  void PrevButtonClick(bool force = false);

 protected:
  bool TakesInput() const override { return m_enable; }
  void OnIndexChanged() override { OnChangedIndex.Raise(m_currentElement); }
  void StopMove() override;

 private:
  void ClickThrough(int direction, bool available);
  void ReturnBorrowed();

  bool m_enable = true;
  Handle<Node> m_borrowed;  // Stands beside the current element for the time of a short move.
  int m_borrowedFrom = 0;
};

}  // namespace dotloom
