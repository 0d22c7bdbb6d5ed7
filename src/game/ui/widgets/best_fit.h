// Shrinks the font of the Text on its node until the text fits its box. Fields: timer, minSize, maxSize.
//
// Every font can be drawn at any size, so this only hands its range to the text's own best fit, which then follows
// changes of text and box by itself.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

class BestFit : public Component {
 public:
  int MinSize = 16, MaxSize = 16;

  // Works after the component has switched itself off, too.
  void Refit();
  void Describe(Fields& fields) override;

 private:
  void OnUpdate() override;

  float m_timer = 1;  // For this many seconds on a shown canvas, a new range takes effect without Refit.
};

}  // namespace dotloom
