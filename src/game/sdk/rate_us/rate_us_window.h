// The game's own rate prompt: a title, a line of text, and the buttons to rate the game in the store or not now.
#pragma once

#include "game/ui/windows/window_popup.h"

namespace dotloom {

class Button;
class Text;

// Fields: btnRateUs, btnCloseRate, title, description, btnYes, btnNo.
class RateUsWindow : public WindowPopup {
 public:
  static constexpr char kScreen[] = "rateuswindow";

  std::string WindowName() const override { return "RateUsWindow"; }
  void OnClickRateUs();
  void OnCloseRate();
  void Describe(Fields& fields) override;

 protected:
  void InitUIHandlers() override;

 private:
  void CloseThis();

  Handle<Button> BtnRateUs;
  Handle<Button> BtnCloseRate;
  Handle<Text> title, description, btnYes, btnNo;
};

}  // namespace dotloom
