// The logo of the start screen, as this platform shows it.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

class UILogoSplash : public Component {
 public:
  // logoAndroid, logoIOS, text
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  Handle<Node> logoAndroid;
  Handle<Node> logoIOS;
  Handle<Node> text;
};

}  // namespace dotloom
