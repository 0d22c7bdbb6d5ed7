// The paged how-to-colour windows (2D and 3D, and the onboarding variant), their pages, the popup that introduces a
// new booster, and the small controllers that the page animations drive to paint their sample pictures.
#pragma once

#include <string>
#include <vector>

#include "base/color.h"
#include "engine/render/render_assets.h"
#include "game/ui/windows/base_window.h"
#include "game/ui/windows/window_popup.h"

namespace dotloom {

class Animator;
class AspectRatioFitter;
class Graphic;
class Image;
class RawImage;
class SkeinScrollRect;
class Text;
class TranslatableText;
struct Sprite;

class TutorialPageBase : public Component {
 public:
  static constexpr float kRatio = 0.5624f, kTallRatio = 0.51f, kTallScreen = 2.29f;

  virtual void Init() = 0;
  virtual std::string WindowName() const { return "tutorial"; }
  virtual void OnSelectPage() {}
  virtual void OnDeselectPage() {}
  void Play();
  void Stop();
  void Describe(Fields& fields) override;  // animator, ratio

 protected:
  void OnFirstFrame() override;

  Handle<Animator> m_animator;
  Handle<AspectRatioFitter> ratio;
};

// A page with a phone frame around its animation.
class TutorialPage : public TutorialPageBase {
 public:
  void Init() override {}
  std::shared_ptr<Sprite> PhoneSprite() const { return m_phoneAndroid; }
  void Describe(Fields& fields) override;  // and phoneImage

 protected:
  void OnCreate() override;

  Handle<Image> m_phoneImage;
  std::shared_ptr<Sprite> m_phoneAndroid;
};

// Describes the long press or the swipe, whichever the player's setting makes colour.
class LongTapTutorialPage final : public TutorialPage {
 public:
  void Init() override;
  void Describe(Fields& fields) override;  // and header, description

 private:
  Handle<TranslatableText> _header, _description;
};

class TutorialWindow : public BaseWindow {
 public:
  static constexpr float kSelectedAlpha = 1, kDeselectedAlpha = 0.3f;

  std::string WindowName() const override { return "tutorialWindow"; }
  void Describe(Fields& fields) override;  // scrollRect, pages, points, image, closeButton, startButton

  // Where it was opened from ("picture", "settings") and for what ("2D" or "3D").
  void Init(const std::string& placement, const std::string& type);
  void DebugInit(int page) override;
  bool Close() override;
  void CloseButtonClick() override;
  void BackButtonClick() override { CloseButtonClick(); }
  void StartButtonClick();
  int PagesCount() const { return static_cast<int>(m_pages.size()); }
  int CurrentIndex() const { return m_currentIndex; }
  const std::string& Type() const { return m_type; }

  virtual void OnSelectIndexHandler(int index);

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  virtual void OnSelectPoint(int i);
  virtual void OnDeselectPoint(int i);
  void UpdatePoints();
  void SendCloseEvent(bool forceFinished = false);
  void ReleaseTextures();

  int m_currentIndex = 0;
  std::string m_placement, m_type;
  bool _closeEventSent = false;
  bool _isTutorPage = true;
  Handle<SkeinScrollRect> m_skeinScrollRect;
  std::vector<Handle<TutorialPageBase>> m_pages;
  std::vector<Handle<Graphic>> m_points;
  Handle<RawImage> image;
  Handle<Button> m_startButton;
};

// The first-start variant: a continue button walks the pages.
class TutorialWindowAtStart final : public TutorialWindow {
 public:
  void Describe(Fields& fields) override;  // and button, tutorialText
  void OnSelectIndexHandler(int index) override;
  void CloseButtonClick() override;

 protected:
  void OnFirstFrame() override;
  void OnPause(bool paused) override;
  void OnSelectPoint(int i) override;
  void OnDeselectPoint(int i) override;

 private:
  void Continue();

  Handle<Button> m_button;
  Handle<Node> m_tutorialText;
  Color m_selectPointColor = Color32{111, 115, 119, 255};
  Color m_deselectPointColor = Color32{236, 236, 236, 255};
};

enum class BoosterType { Lasso = 0, Bomb = 1, CellFinder = 2 };
DOTLOOM_ENUM_NAMES(BoosterType, Lasso, Bomb, CellFinder)

struct TutorialNewBoosterModel {
  BoosterType Type = BoosterType::Lasso;
  std::shared_ptr<Sprite> Icon;
  std::string WindowName, HeaderKey, DescriptionKey;

  void Describe(Fields& fields);
};

class TutorialNewBoosterConfig final : public Component {
 public:
  const TutorialNewBoosterModel* GetModelByType(BoosterType type) const;
  void Describe(Fields& fields) override;  // models

 private:
  std::vector<TutorialNewBoosterModel> m_models;
};

class TutorialNewBoosterPopup final : public WindowPopup {
 public:
  std::string WindowName() const override { return _windowName; }
  void Describe(Fields& fields) override;  // iconBooster, config, headerText, descriptionText
  void Open() override;
  void FastOpen(bool sendAnalytics) override;
  void Init(BoosterType type);
  void CloseButtonClick() override;
  void BackButtonClick() override { CloseButtonClick(); }

 protected:
  void InitUIHandlers() override;

 private:
  Handle<Image> _iconBooster;
  Handle<TutorialNewBoosterConfig> _config;
  Handle<Text> _headerText, _descriptionText;
  std::string _windowName;
  BoosterType _type = BoosterType::Lasso;
};

// Paints the sample picture of a page one cell at a time, as the page animation reaches its events ("-1" resets).
class TutorResImageAnimationController : public Component {
 public:
  void Describe(Fields& fields) override;  // resImage, animator
  void AnimationEventHandler(int index);

 protected:
  struct Step {
    int x, y;
  };
  static const std::vector<Step>& FlowerHead();
  static const std::vector<Step>& FlowerStem();
  virtual Color PaintColor() const;
  virtual const std::vector<Step>& Steps() const { return FlowerHead(); }
  void OnCreate() override;
  void Reset();

  Handle<Image> m_resImage;
  Handle<Animator> m_animator;
  std::shared_ptr<dotloom::Texture> m_startTex, m_texture;
};

// The same for the brush page, whose magnifier shows the same picture.
class TutorBrushResImageAnimationController final : public TutorResImageAnimationController {
 public:
  void Describe(Fields& fields) override;  // and loupeResImage

 protected:
  Color PaintColor() const override;
  const std::vector<Step>& Steps() const override { return FlowerStem(); }
  void OnCreate() override;

 private:
  Handle<Image> m_loupeResImage;
};

// Fades the grey picture of a page: the page animation moves `alpha`.
class TutorGrayImageAnimationController final : public Component {
 public:
  void Describe(Fields& fields) override;  // image, alpha

 private:
  void OnUpdate() override;

  Handle<Graphic> m_image;
  float m_alpha = 1;
};

}  // namespace dotloom
