// The meta scene's overlay: the zone's progress bar and picture, the season's timer, the coin counter, the close
// button, and the queue that opens the meta popups one after another. Also the progress bar itself and a
// self-updating balance label for templates.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "base/event.h"
#include "engine/scene/component.h"

namespace dotloom {

class BaseWindow;
class Button;
class Image;
class Slider;
class Text;
struct Sprite;

// The zone's progress. Fields: slider, text.
class MetaSlider : public Component {
 public:
  void SetValue(float min, float max, float value);
  void Describe(Fields& fields) override;

 private:
  Handle<Slider> _slider;
  Handle<Text> _text;
};

// The coin balance less what is still flying in; shown only while coins are on. Fields: coinsText.
class MetaCoinsPanel : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void Refresh();

  Handle<Text> m_coinsText;
};

// Fields: slider, progressBar, coinsText, coinsPanel, closeButton, topPanel, bottomPanel, workSpace, canvas,
// zonePreviewImage, timeObject, timerText.
class MetaGameUiView : public Component {
 public:
  static constexpr char kCompleteZoneInfoText[] = "meta_complete_zone_info";
  static constexpr char kCompleteInfoText[] = "meta_complete_info";
  static constexpr char kCongratulationTitle[] = "meta_complete_title";
  using PopupOpener = std::function<Handle<BaseWindow>()>;

  Action<> ActionAfterPopups;   // Runs once when the queue has run empty.
  Action<> OnCloseButtonClick;  // Runs once, by the close button or the back key.

  // Shares of the camera's size that the panels cover.
  float TopIndent() const;
  float BottomIndent() const;
  float VerticalIndent() const { return TopIndent() + BottomIndent(); }
  // Half the height that the world's camera shows.
  static float CameraOrthographicSize();

  void OnInitialize();
  void Unsubscribe();
  void SetSliderValue(float min, float max, float value);
  void UpdateCoinValue(int coins);
  void ChangeZonePreview(std::shared_ptr<Sprite> sprite);
  void HideProgressBarAndCoinsPanel();
  void OnUpdateTime(const std::string& text);
  void SetToOpenCongratulationsPopup(int stage, int stageCount, std::shared_ptr<Sprite> sprite);
  void SetToOpenCongratulationsEndMetaPopup(std::shared_ptr<Sprite> sprite);
  void SetToOpenMetaRewardPopup(int wands, int bombs, int zone);
  void SetToOpenTutorialColor(Action<> callback);
  void SetToOpenMetaNotEnoughCoins();
  // Queues a popup; it opens once those before it have closed.
  void SetToOpenPopup(PopupOpener open);

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void OpenNextPopup();
  Handle<BaseWindow> OpenDefaultPopup(const std::string& windowName, const std::string& title, const std::string& text,
                                      std::shared_ptr<Sprite> sprite);
  void Close();
  float IndentOf(bool top) const;

  Handle<MetaSlider> _slider;
  Handle<Node> _progressBar;
  Handle<Text> _coinsText;
  Handle<Node> _coinsPanel;
  Handle<Button> _closeButton;
  Handle<Node> _topPanel;
  Handle<Node> _bottomPanel;
  Handle<Node> _workSpace;
  Handle<Node> _canvas;
  Handle<Image> _zonePreviewImage;
  Handle<Node> _timeObject;
  Handle<Text> _timerText;
  bool _openPopup = false;
  std::deque<PopupOpener> _popups;
};

}  // namespace dotloom
