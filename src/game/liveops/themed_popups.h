// The themed event's single-panel popups: the ones that greet its start, cheer its completion and say that it is
// over, and its tutorial.
#pragma once

#include "base/color.h"
#include "engine/tasks/task.h"
#include "game/ui/windows/window_popup.h"

namespace dotloom {

class Button;
class Gradient;
class Graphic;
class SkeinScrollRect;
class RawImage;
class Text;
class Texture;
struct EventInfo;

// Shades a popup's gradient with the event's own colours, the lower one below; a colour that does not read stays
// white.
void PaintEventGradient(Gradient& gradient, const EventInfo& info);
// Shows the event's icon picture over the stock art beneath it; without a picture the stock art stays.
void ShowEventIcon(const Handle<RawImage>& icon, const std::shared_ptr<Texture>& texture);

// Fields as WindowPopup's, and textInfo, icon, gradient, okButton.
class UIPopupEventOver : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "EventOver";
  // The window type whose name keys the popup's bookkeeping.
  static constexpr char kPopupKey[] = "EventIsOver";

  // Shows the words for a finished event, or for one that ran out, whatever the event's state.
  void DebugView(bool complete);
  void CloseButtonClick() override;
  void BackButtonClick() override { CloseButtonClick(); }
  std::string WindowName() const override { return kWindowName; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  std::string PopupType() const;

  Handle<Text> m_textInfo;
  Handle<RawImage> m_icon;
  Handle<Gradient> m_gradient;
  Handle<Button> m_okButton;
  bool m_complete = false;
};

// Fields as WindowPopup's, and skeinScrollRect, pages, points, activeColor, BtnContTutor1 and BtnContTutor2 (lead on
// to the second and third page), okButton (closes it on the last).
class UIPopupEventTutor : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "EventTutor";

  // Opens the tutorial the first time the player meets the event's tab in its first stage.
  static void OpenIfDue();

  void Init();
  // A developer's preview of one page, from 0, shown at once and reported to nobody.
  void DebugInit(int page) override;
  // The page now shown, from 0.
  int CurrentIndex() const { return m_currentIndex; }
  void CloseButtonClick() override;
  void BackButtonClick() override {}  // Only its own buttons close it.
  std::string WindowName() const override { return kWindowName; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  void SizePages();
  Task<> ReinitScroller();
  Task<> ShowPreviewPage(int page);
  void SelectPage(int index);
  void ContinueTo(int index);
  void ShowPoints();

  Handle<SkeinScrollRect> m_skeinScrollRect;
  std::vector<Handle<Node>> m_pages;
  std::vector<Handle<Graphic>> m_points;
  Color m_activeColor = Color::White();
  std::vector<Color> m_pointColors;
  Handle<Button> BtnContTutor1;
  Handle<Button> BtnContTutor2;
  Handle<Button> m_okButton;
  int m_currentIndex = 0;
  bool _reinit = false;
};

// Fields as WindowPopup's, and icon, gradient, okButton. An icon that arrives while it shows still appears.
class UIPopupEventComplete : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "EventComplete";
  static constexpr char kPopupType[] = "g_event_complete";

  // Opens it once for a completed event; one that ended 30 days ago or more only counts as seen. Whether the popup
  // was due.
  static bool TryShow();

  void CloseButtonClick() override;
  void BackButtonClick() override { CloseButtonClick(); }
  std::string WindowName() const override { return kWindowName; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  Handle<RawImage> m_icon;
  Handle<Gradient> m_gradient;
  Handle<Button> m_okButton;
};

// Fields as WindowPopup's, and btnStart, titleEvent, timeEvent, info, icon, gradient.
class UIPopupEventStart : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "EventStart";
  static constexpr float kChineseInfoMinSize = 38;

  // How long a developer's preview says is left of the event.
  static constexpr double kPreviewHoursLeft = 20;
  static constexpr double kPreviewMinutesLeft = 44;

  void Fill();
  void StartClick();
  // A developer's preview: the time left reads as a fixed span, with no event running.
  void DebugInit(int param) override;
  void BackButtonClick() override {}  // Only its own button closes it.
  std::string WindowName() const override { return kWindowName; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override {
    WindowPopup::OnFirstFrame();
    Fill();
  }
  void OnDestroy() override;

 private:
  void OnUpdatedTime(const std::string& left, const std::string& banner);

  Handle<Button> m_btnStart;
  Handle<Text> m_titleEvent;
  Handle<Text> m_timeEvent;
  Handle<Text> m_info;
  Handle<RawImage> m_icon;
  Handle<Gradient> m_gradient;
};

// Tints an event window's grey backdrop with the window's own colour. Fields: backGrey, colorBack.
class UIEventWindow : public Component {
 public:
  void Init();
  void Describe(Fields& fields) override;

 private:
  Handle<Graphic> backGrey;
  Color colorBack = Color::White();
};

}  // namespace dotloom
