// Shrinks the font of the Text on its node until the text fits its box. Fields: timer, minSize, maxSize,
// enableAfterRefit.
//
// Every font of the engine is drawn at any size, so a fit hands the range to the text's own best fit; a font drawn at
// one size only would be fitted by FixedSizeFit instead. For `timer`
// seconds of a shown canvas the component also refits when the text changes or the box grows or moves.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

class Canvas;
class Text;

class BestFit : public Component {
 public:
  int MinSize = 16, MaxSize = 16;

  // Works after the component has switched itself off, too.
  void Refit();
  void Describe(Fields& fields) override;

 private:
  void OnFirstFrame() override { Start(); }
  void OnUpdate() override;
  void Start();
  Task<> FindCanvas();
  bool IsCanvasShown() const;
  void HideAndRefit();

  float m_timer = 1;
  bool m_enableAfterRefit = false;
  bool m_started = false;
  Handle<Text> m_text;
  std::string m_textText;
  bool m_textEnabled = true;
  Rect m_rect;
  Handle<Canvas> m_parentCanvas;
};

}  // namespace dotloom
