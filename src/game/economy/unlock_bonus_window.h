// The notice shown after a link has unlocked a bonus pack or a bonus picture, with the way to the bonus tab.
#pragma once

#include <string>

#include "game/ui/windows/window_popup.h"

namespace dotloom {

class Button;
class Text;

// Fields as WindowPopup's, and text, goButton.
class UnlockBonusWindow : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "unlockBonusWindow";

  void Init(const std::string& packName, const std::string& pictureId);
  void GoToLibrary();
  void CloseButtonClick() override;
  bool EnableBanner() const override { return false; }
  std::string WindowName() const override { return kWindowName; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  void Fill();

  Handle<Text> m_text;
  Handle<Button> m_goButton;
  std::string m_packName;
  std::string m_pictureId;
};

}  // namespace dotloom
