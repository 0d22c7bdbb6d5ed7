// Components that size their own node where the engine's fitters fall short.
#pragma once

#include "engine/ui/layout/fitters.h"
#include "engine/ui/layout/layout_group.h"

namespace dotloom {

class Text;

// Fits for its first second only, and to a limited width. Fields: maxWidth, extra.
class CustomContentSizeFitter : public ContentSizeFitter {
 public:
  float MaxWidth = 0;  // Zero for none.
  float Extra = 20;    // Added to the preferred width where there is a maximum.

  // Fits again, for good.
  void DebugInit();
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  float FittedSize(Axis axis) override;
};

// Fields: dependType, onlyPreferred, oversize.
class HeightDependsOnWidth : public Component {
 public:
  enum class DependType { WidthMinus20Div2, Equal, Max };

  int Oversize = 200;  // What Max adds to the width.

  // Sets the height a frame later, when the width is known.
  void Init();
  void Describe(Fields& fields) override;

 private:
  float HeightFor(float width) const;
  void UpdateHeight();

  DependType m_dependType = DependType::Equal;
  bool m_onlyPreferred = false;
};
DOTLOOM_ENUM_NAMES(HeightDependsOnWidth::DependType, WidthMinus20Div2, Equal, Max)

// Keeps the preferred height of the node's layout element at another node's height. Field: child.
class SetPrefferedHeightByChild : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void OnUpdate() override;

 private:
  Handle<Node> m_child;
  float m_size = 0;
};

// Takes another node's rectangle, once. Field: target.
class SetRectAsTarget : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void OnFirstFrame() override;

 private:
  Handle<Node> m_target;
};

// A button that widens with its text up to a maximum, and from there shrinks the text. The text's pivot and anchors
// belong at the top left. Fields: padding, text, defaultTextSize, multiplier, useStaticMaxSize, maxSize,
// maxSizeCalculator (the node whose width is the maximum, when that is not static).
class ButtonWithMaxTextSize : public LayoutGroup {
 public:
  void ApplyLayout(Axis axis) override;
  void Describe(Fields& fields) override;

 protected:
  LayoutSizes Measure(Axis axis) override;

 private:
  float MaxWidth() const;

  Handle<Text> m_text;
  int m_defaultTextSize = 0;  // Zero keeps the text's own.
  float m_multiplierForTextGenerator = 1;
  bool m_useStaticMaxSize = true;
  float m_maxSize = 0;
  Handle<Node> m_maxSizeCalculator;
};

}  // namespace dotloom
