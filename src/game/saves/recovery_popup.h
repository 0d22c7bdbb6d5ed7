// The screens of the recovery of saved works from the server: the popup that runs a recovery and shows its progress,
// waiting by itself while there is no internet, and the popup that offers to try again after any other failure.
#pragma once

#include <exception>
#include <string>

#include "base/color.h"
#include "game/ui/windows/window_popup.h"

namespace dotloom {

class Button;
class Image;
class Slider;
class Text;
enum class NetworkReachability;

// Fields: wifiImage, hourglassImage, slider, sliderFill, activeSliderColor, disableSliderColor, percent, title,
// description.
class RecoveryPopupView : public Component {
 public:
  static constexpr char LOC_KEY_DESCRIPTION[] = "restoring_progress_updating_pics_waiting_text";
  static constexpr char LOC_KEY_TITLE[] = "restoring_progress_updating_pics_title";
  static constexpr char LOC_KEY_NO_INTERNET_TITLE[] = "restoring_progress_updating_pics_interrupted_title";
  static constexpr char LOC_KEY_NO_INTERNET_DESCRIPTION[] = "restoring_progress_verifying_files_internet_text";

  // Running (true) or waiting for a connection (false).
  void SetActiveState(bool active);
  // 0 to 1. The first progress after a wait shows the running look again.
  void SetProgress(float value);
  void RefreshDescription();

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnTextsChanged();

  Handle<Node> m_wifiImage;
  Handle<Node> m_hourglassImage;
  Handle<Slider> m_slider;
  Handle<Image> m_sliderFill;
  Color m_activeSliderColor{0.42f, 0.30f, 0.95f, 1};
  Color m_disableSliderColor{0.43f, 0.42f, 0.53f, 1};
  Handle<Text> m_percent;
  Handle<Text> m_title;
  Handle<Text> m_description;
  bool _activeState = true;
};

// Fields as WindowPopup's, and phoneView, tabletView.
class RecoveryPopup : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "RecoveryPopup";

  // Starts, or starts again, a recovery in this popup.
  void Init();
  void SetActiveState(bool active);
  void OnProgressChanged(float progress);
  Handle<RecoveryPopupView> View() const { return _view; }

  std::string WindowName() const override { return kWindowName; }
  void BackButtonClick() override {}  // A recovery is not left by the back key.
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Task<> Run();
  void HandleFailure(const std::exception_ptr& failure);
  void OnInternetStatusChanged(NetworkReachability status);
  void CloseFast();

  Handle<RecoveryPopupView> m_phoneView;
  Handle<RecoveryPopupView> m_tabletView;
  Handle<RecoveryPopupView> _view;
  Routine m_run;
};

// Fields as WindowPopup's, and tryAgainButton, withoutUpdatingButton.
class RecoveryInterruptedPopup : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "RecoveryInterruptedPopup";

  // Raised after the popup has closed itself.
  Event<> TryAgainClick;
  Event<> WithoutUpdatingClick;

  std::string WindowName() const override { return kWindowName; }
  void BackButtonClick() override { TryAgain(); }
  void CloseButtonClick() override { TryAgain(); }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void TryAgain();
  void ProceedWithoutUpdating();

  Handle<Button> m_tryAgainButton;
  Handle<Button> m_withoutUpdatingButton;
};

}  // namespace dotloom
