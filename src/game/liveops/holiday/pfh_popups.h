// The holiday event's own popups: the waits of its resource loading (still loading, no connection, something went
// wrong), its three-page tutorial and the window that tells a player the event is over.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/color.h"
#include "game/liveops/popups/reward_popup.h"
#include "game/ui/windows/window_popup.h"

namespace dotloom {

class Button;
class Image;
class SkeinScrollRect;
class Text;
struct Sprite;

class PfhResourcesIsLoadingPopup : public WindowPopup {
 public:
  std::string WindowName() const override { return ""; }

 protected:
  void OnFirstFrame() override;
};

// The name it returns serves both its opening report and the "ok" sent when it is closed, so
// changing it changes both.
class PfhNoInternetConnectionPopup : public WindowPopup {
 public:
  std::string WindowName() const override { return "g_event_no_connection"; }
  void SendScreenOpened() override;

 protected:
  void OnFirstFrame() override;
};

// Offers a way to support besides closing. Call Init with the placement it is shown from, as that
// sends its opening report.
class PfhSomethingWrongPopup : public WindowPopup {
 public:
  void Describe(Fields& fields) override;
  std::string WindowName() const override { return "g_event_smth_wrong"; }
  void Init(const std::string& placement);

 protected:
  void InitUIHandlers() override;
  void OnFirstFrame() override;

 private:
  void OnContactUs();

  Handle<Button> contactUsBtn;
};

class PfhEventOverWindow : public OpsBaseWindow {
 public:
  void Describe(Fields& fields) override;
  // Differs from the "g_event_time_out" under which the window reports its opening and its close.
  std::string WindowName() const override { return "pfh_event_over_window"; }
  void Init(const std::string& title, const std::string& description, const std::string& timeIsUp,
            const std::string& button, std::shared_ptr<Sprite> icon, Color color);
  void CloseButtonClick() override;
  Handle<Button> AcceptButton() const { return acceptButton; }

 protected:
  void OnCreate() override;

 private:
  Handle<Text> titleText, descriptionText, timeIsUpText, acceptButtonText;
  Handle<Image> icon;
  Handle<Button> acceptButton;
  Handle<Image> buttonBg, buttonShadow;
};

// What differs from page to page; the title and colour are shared and go to the popup's Init
// separately.
struct TutorialPageData {
  // The member has the same name as its type, so the type is written with its namespace to keep
  // the two apart.
  std::shared_ptr<dotloom::Sprite> Sprite;
  std::string Description;
  std::string ButtonText;
};

class PfhTutorialPage : public Component {
 public:
  static constexpr float kShadowAlpha = 0.4f;

  void Describe(Fields& fields) override;
  void Init(std::shared_ptr<Sprite> iconSprite, const std::string& titleText, const std::string& description,
            const std::string& button);
  // Virtual because the popup colours its pages through base handles, and a page with more
  // coloured parts has to add them.
  virtual void SetColor(Color color);
  Handle<Button> AcceptButton() const { return acceptButton; }

 protected:
  Handle<Text> title;
  Handle<Button> acceptButton;
  Handle<Image> buttonBg, buttonShadow, icon;
  Handle<Text> descriptionText, buttonText;
};

// The first page, which also shows a milestone: its progress, an open box and a locked one.
class PfhTutorialPageWithLevels : public PfhTutorialPage {
 public:
  void Describe(Fields& fields) override;
  void SetColor(Color color) override;
  void SetMilestonesIcons(std::shared_ptr<Sprite> open, std::shared_ptr<Sprite> locked);

 private:
  Handle<Image> progressBar, unlockedBoxIcon, lockedBoxIcon;
};

// Expects Init after creation: OnCreate wires the buttons and the strip, Init supplies the content
// and resets the state.
class PfhTutorialPopup : public OpsBaseWindow {
 public:
  static constexpr char kTutorType[] = "liveops";
  static constexpr char kPlacement[] = "ge_screen";

  void Describe(Fields& fields) override;
  std::string WindowName() const override { return "pfh_tutorial"; }
  void Init(const std::string& title, const std::vector<TutorialPageData>& pages, std::shared_ptr<Sprite> openBox,
            std::shared_ptr<Sprite> lockedBox, Color activeColor);
  void CloseButtonClick() override;
  // Left empty so that the base's report is not sent; the opening is reported by OnOpened instead,
  // with the tutorial's type and page count.
  void SendScreenOpened() override {}
  void DebugInit(int index) override;
  // Counted from zero, while the analytics reports add one.
  int CurrentIndex() const { return _currentIndex; }

  // Each subscriber runs once: the close clears them.
  Event<> OnCloseButtonClick;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnContinue();
  void OnSelect(int index);
  void OnOpened();
  Task<> ReinitStrip();

  Handle<SkeinScrollRect> skeinScrollRect;
  // Order matters: the last one's button closes the popup, the others' lead on, and only the first
  // is given the box icons.
  std::vector<Handle<PfhTutorialPage>> pages;
  Handle<Node> content;
  // Changes in OnSelect after Init, so a move still under way does not count as the new page until
  // the strip reports it or finishes.
  int _currentIndex = 0;
  // Set by the first close and cleared by Init.
  bool _closed = false;
};

}  // namespace dotloom
