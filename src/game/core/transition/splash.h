// The window that covers the game while it starts again after a long absence, or while an interstitial shows.
#pragma once

#include "game/ui/windows/base_window.h"

namespace dotloom {

class Graphic;

// Fields: logo, text.
class Splash : public BaseWindow {
 public:
  static constexpr char kWindowName[] = "SpalshWindow";

  std::string WindowName() const override { return kWindowName; }
  bool EnableBanner() const override { return false; }

  void Describe(Fields& fields) override;

 protected:
  // Nothing to set up: the splash has no commands, so its close button does nothing.
  void OnCreate() override {}

 private:
  Handle<Graphic> logo;
  Handle<Graphic> text;  // The caption is drawn text.
};

}  // namespace dotloom
