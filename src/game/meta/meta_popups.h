// The meta game's popups: the welcome of a new season, the congratulations on a finished zone and on the finished
// world, the pages of boosters a zone gives, the paged colour tutorial of the first visit, the end of a season's time,
// and a not-enough-coins notice that nothing opens.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/color.h"
#include "engine/scene/component.h"
#include "game/ui/windows/ui_element_type.h"
#include "game/ui/windows/window_popup.h"

namespace dotloom {

class Button;
class ImageInfo;
class SkeinScrollRect;
class Image;
class RawImage;
class Text;
struct Sprite;

// The congratulations and the notice. Every default popup takes the one name set last. Fields: title, icon, textInfo.
class MetaDefaultWindow : public WindowPopup {
 public:
  static constexpr char kCongratulations[] = "CongratulationsPopup";
  static constexpr char kCongratulationsEnd[] = "CongratulationsEndMetaPopup";
  static constexpr char kNotEnoughCoins[] = "MetaNotEnoughCoins";

  static void FillUIInfo(const std::string& windowName) { s_windowName = windowName; }
  void FillUIInfo(const std::string& title, std::shared_ptr<Sprite> sprite, const std::string& text);
  void FillUIInfo(const std::string& title, const std::string& text) { FillUIInfo(title, nullptr, text); }
  void DebugInit(int param) override;
  std::string WindowName() const override { return s_windowName; }
  void Describe(Fields& fields) override;

 private:
  static inline std::string s_windowName;
  Handle<Text> _title;
  Handle<Image> _icon;
  Handle<Text> _textInfo;
};

// The season's time has run out. Fields: icon.
class MetaEndTimePopup : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "MetaEndTimePopup";

  void FillUIInfo(std::shared_ptr<Sprite> sprite);
  std::string WindowName() const override { return kWindowName; }
  void SendScreenOpened() override;
  void Describe(Fields& fields) override;

 private:
  Handle<Image> _icon;
};

// The dots under paged popups; the current one takes the active colour.
class MetaPageDots {
 public:
  void SetPoints(Handle<Node> point, Handle<Node> rootPoint, Color activeColor, int count, int current);

 private:
  std::vector<Handle<Node>> _points;
};

// One page of boosters. Fields: point, rootPoint, activeColor, imageReward, countLabel, btnClose, btnCloseLabel.
class UIPopupMetaRewardPage : public Component {
 public:
  void SetCount(int count);
  // A picture as the reward, loaded again once the internet is back when it could not be.
  void InitImage(std::shared_ptr<ImageInfo> picture);
  void SetPoints(int count, int current) { m_dots.SetPoints(point, rootPoint, activeColor, count, current); }
  Handle<Button> BtnClose;
  void Describe(Fields& fields) override;

 private:
  Handle<Node> point;
  Handle<Node> rootPoint;
  Color activeColor = Color::White();
  Handle<RawImage> imageReward;
  Handle<Text> countLabel;
  Handle<Text> BtnCloseLabel;
  MetaPageDots m_dots;
  std::shared_ptr<ImageInfo> m_picture;
};

// Lays a popup's pages side by side in its paged strip, each as wide as the strip and the strip as high as its highest
// page, and then hands the strip over: a frame for the box to give the strip its width, one for the pages to measure
// their heights at it, and one for the strip to take the highest.
class MetaPagesLayout {
 public:
  void Start(Handle<SkeinScrollRect> strip, std::vector<Handle<Node>> pages, Action<> ready);
  // Once a frame, from the popup's update: a popup's routines stop as it opens.
  void Step();
  // Runs the action now, or once the strip is handed over: a button pressed in the first frames turns it then.
  void WhenReady(Action<> action);

 private:
  Handle<SkeinScrollRect> m_strip;
  std::vector<Handle<Node>> m_pages;
  Action<> m_ready;
  std::vector<Action<>> m_waiting;
  int m_frame = -1;
};

// The boosters that a finished zone gave, a page for bombs and one for lassos, in a paged strip. Fields: scrollRect,
// multiPageBoomb, multiPageWand, multiReward.
class UIPopupMetaRewards : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "MetaReward";

  Event<UiElementType> PopupHide;

  void Init(int wands, int bombs, int zone);
  // The page shown; 0 for the first.
  int PageIndex() const { return _pagesInd; }
  int PageCount() const { return static_cast<int>(pages.size()); }
  void ShowPage(int index);
  void ClosePopup();
  void BackButtonClick() override { ClosePopup(); }
  void CloseButtonClick() override { ClosePopup(); }
  void DebugInit(int param) override;
  std::string WindowName() const override { return kWindowName; }
  virtual void OnPopupHide(UiElementType type) { PopupHide.Raise(type); }
  void Describe(Fields& fields) override;

 protected:
  void OnUpdate() override { m_layout.Step(); }

 private:
  void OnPagesReady();
  void OnSelectIndex(int index) { _pagesInd = index; }

  Handle<SkeinScrollRect> m_skeinScrollRect;
  MetaPagesLayout m_layout;
  Handle<UIPopupMetaRewardPage> multiPageBoomb;
  Handle<UIPopupMetaRewardPage> multiPageWand;
  Handle<Node> multiReward;
  int _pagesInd = 0;
  std::vector<Handle<UIPopupMetaRewardPage>> pages;
  int _zone = 0;
};

// One page of the colour tutorial. Fields: point, rootPoint, activeColor, btnClose.
class UIPopupMetaTutorialPage : public Component {
 public:
  Handle<Button> BtnClose;
  void SetPoints(int count, int current) { m_dots.SetPoints(point, rootPoint, activeColor, count, current); }
  void Describe(Fields& fields) override;

 private:
  Handle<Node> point;
  Handle<Node> rootPoint;
  Color activeColor = Color::White();
  MetaPageDots m_dots;
};

// How the meta game is played, shown on the first visit, in a paged strip. Fields: scrollRect, tutorial, pages.
class UIPopupMetaTutorial : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "MetaTutorial";
  static constexpr char kTutorType[] = "meta";

  Event<UiElementType> PopupHide;

  void Init(UiElementType type);
  int PageIndex() const { return _pagesInd; }
  int PageCount() const { return static_cast<int>(pages.size()); }
  // As a swipe or a button would: reports the move and shows the page.
  void OnPageChanged(int index);
  bool Close() override;
  bool Close(WindowOpenStyle style) override;
  void CloseButtonClick() override;
  void DebugInit(int param) override;
  std::string WindowName() const override { return kWindowName; }
  virtual void InvokePopupHide(UiElementType type) { PopupHide.Raise(type); }
  void Describe(Fields& fields) override;

 protected:
  void OnUpdate() override { m_layout.Step(); }

 private:
  void ShowPage(int index);
  void ReportClosing();
  void OnPagesReady();

  Handle<SkeinScrollRect> m_skeinScrollRect;
  MetaPagesLayout m_layout;
  Handle<Node> tutorial;
  std::vector<Handle<UIPopupMetaTutorialPage>> pages;
  int _pagesInd = 0;
  UiElementType _popupType = UiElementType::MetaColorTutorial;
};

// The completed state of the coins popup after a finished picture: the congratulation and what it paid. Fields:
// congratulationText, coinsReward, claimButton.
class MetaCoinsPopupStateComplete : public Component {
 public:
  void InitState(int reward);
  // While the coins fly: the claim waits, in that colour.
  void SetAnimatingState(Color disabled);
  std::string GetText() const;
  Handle<Text> CongratilationText() const { return m_congratulationText; }
  Handle<Text> RewardText() const { return m_coinsReward; }
  void Describe(Fields& fields) override;

 private:
  Handle<Text> m_congratulationText;
  Handle<Text> m_coinsReward;
  Handle<Button> m_claimButton;
};

// The welcome of a new season. Fields: mainImage, daysText (a format of the season's days), playButton, laterButton.
class MetaWelcomeWindow : public WindowPopup {
 public:
  static constexpr char kWindowName[] = "metawelcomewindow";

  void Init();
  void PlayClick();
  void LaterClick();
  std::string WindowName() const override { return kWindowName; }
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  Handle<Image> m_mainImage;
  Handle<Text> m_daysText;
  Handle<Button> m_playButton;
  Handle<Button> m_laterButton;
};

}  // namespace dotloom
