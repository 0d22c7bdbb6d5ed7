// A number in a range, set by dragging along a horizontal track. Without raycast targets it serves as a progress bar.
//
// Fields: min, max, value, wholeNumbers, and any of
//   fill       a node that is stretched over that share of its parent
//   fillImage  an image whose fill amount is set, for round bars
//   handle     a node that is moved along its parent, which is then the track
#pragma once

#include "engine/ui/selectable.h"

namespace dotloom {

class Image;

class Slider : public Selectable, public PotentialDragHandler, public DragHandler {
 public:
  Event<float> OnValueChanged;

  float Value() const { return m_value; }
  // Clamped to the range, and rounded where only whole numbers are allowed.
  void SetValue(float value);
  void SetValueSilently(float value);
  float NormalizedValue() const { return InverseLerp(m_min, m_max, m_value); }

  float Min() const { return m_min; }
  float Max() const { return m_max; }
  void SetRange(float min, float max);
  void SetWholeNumbers(bool whole);
  Handle<Node> Fill() const { return m_fill; }

  void OnPointerDown(PointerEvent& event) override;
  void OnPotentialDrag(PointerEvent& event) override { event.useDragThreshold = false; }
  void OnDrag(PointerEvent& event) override;

  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;

 private:
  // The pointer's place as a share of the track; none when the slider does not take this pointer.
  std::optional<float> ShareAt(const PointerEvent& event) const;

  Handle<Node> m_fill;
  Handle<Image> m_fillImage;
  Handle<Node> m_handle;
  float m_min = 0;
  float m_max = 1;
  float m_value = 0;
  bool m_wholeNumbers = false;
  float m_grip = 0;  // How far from its middle the handle was taken, so that it does not jump under the finger.
};

}  // namespace dotloom
