// Components that size their own node.
#pragma once

#include "engine/ui/layout/layout_controller.h"

namespace dotloom {

enum class FitMode { Unconstrained, Minimum, Preferred };
DOTLOOM_ENUM_NAMES(FitMode, Unconstrained, Minimum, Preferred)

// Gives the node the size that its text, image or group asks for. Fields: horizontal, vertical.
class ContentSizeFitter : public LayoutController {
 public:
  FitMode GetFit(Axis axis) const { return m_fit[Index(axis)]; }
  void SetFit(Axis axis, FitMode fit) { SetAndMark(m_fit[Index(axis)], fit); }

  void ApplyLayout(Axis axis) override;
  void Describe(Fields& fields) override;

 protected:
  // Asked only for a constrained axis.
  virtual float FittedSize(Axis axis);

 private:
  std::array<FitMode, 2> m_fit{};
};

enum class AspectMode { None, WidthControlsHeight, HeightControlsWidth, FitInParent, CoverParent };
DOTLOOM_ENUM_NAMES(AspectMode, None, WidthControlsHeight, HeightControlsWidth, FitInParent, CoverParent)

// Keeps the node's width over its height at a ratio. Fields: mode, ratio.
class AspectRatioFitter : public LayoutController, public LayoutSource {
 public:
  AspectMode Mode() const { return m_mode; }
  // A ratio that is not a positive number, as that of an empty picture, leaves the node alone.
  void SetRatio(float ratio) { SetAndMark(m_ratio, ratio); }

  void ApplyLayout(Axis axis) override;
  // Tells a group above the height that follows from the width.
  LayoutSizes GetLayoutSizes(Axis axis) override;
  int LayoutPriority() const override { return 1; }
  void Describe(Fields& fields) override;

 private:
  bool HasRatio() const { return std::isfinite(m_ratio) && m_ratio > 0; }
  void FitToParent();

  AspectMode m_mode = AspectMode::None;
  float m_ratio = 1;
};

}  // namespace dotloom
