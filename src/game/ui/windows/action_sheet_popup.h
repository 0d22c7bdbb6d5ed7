// Sheets of choices that slide up from the bottom over a dimmed screen, with a preview of the picture they are about.
// The choice goes to the caller's callback, then the sheet closes itself.
#pragma once

#include <memory>
#include <vector>

#include "engine/assets/image_codec.h"
#include "engine/tween/curve.h"
#include "game/ui/windows/window_popup.h"

namespace dotloom {

class AnimatedViewElement;
class Image;
class Material;
class MysteryView;
class RawImage;
class Texture;

enum class ActionSheetResult : int32_t {
  New = 0,
  Restart = 1,
  Continue = 2,
  Share = 3,
  Delete = 4,
  Clean = 5,
  Cancel = 6,
  Photo = 7,
  Video = 8,
  Close = 9,
};
DOTLOOM_ENUM_NAMES(ActionSheetResult, New, Restart, Continue, Share, Delete, Clean, Cancel, Photo, Video, Close)

// What a saved picture's sheet does with each answer. Restart, Continue and Cancel are reported to analytics with
// the action: a restart and a cancel before it, a continue before or after it as the list's own order has it. An
// empty restart or remove leaves its answer alone, analytics included; a cancel is reported even with no action.
struct PictureSheetActions {
  Action<> restart;
  Action<> continueWork;
  Action<> remove;
  Action<> cancel;
  bool continueReportedFirst = true;
};
void AnswerPictureSheet(ActionSheetResult result, const PictureSheetActions& actions);

// What the caller knows of the picture to preview.
struct ImagePreviewData {
  std::shared_ptr<dotloom::Texture> Texture;     // The grey or source picture.
  std::shared_ptr<dotloom::Texture> ResTexture;  // The coloured cells of the work.
  std::shared_ptr<dotloom::Texture> FilterTexture;
  std::shared_ptr<const std::vector<AnimationFrame>> GifTextures;
  bool IsCompleted = false;
  bool IsGlitterEnabled = false;
  std::shared_ptr<dotloom::Texture> GlitterMask;
  bool IsMysteryEnabled = false;
};

// Fields: cancelBtn, closeBtn, previewImage, previewCanvasGroup, bgOverlay, actionSheetTransform, animCurve,
// mysteryView.
class ActionSheetPopup : public WindowPopup {
 public:
  enum class Mode : int32_t { Default = 0, WithoutDelete = 1, WithoutRestart = 2, ShareImage = 3 };

  static constexpr std::string_view ResTexId = "_ResTex";
  static constexpr std::string_view ShowResultId = "_ShowResult";
  static constexpr std::string_view kPreviewShader = "My/GrayAndResComposeShader";

  virtual void Init(const ImagePreviewData& data, dotloom::Action<ActionSheetResult> callback, Mode mode);
  void CloseButtonClick() override;
  void OnCancelBtnClick();
  // Shows the sheet at a point of its show animation, from 0 (gone) to 1 (up).
  void SetShowAnimTime(float t);

  void Describe(Fields& fields) override;

  dotloom::Action<ActionSheetResult> Action;
  std::shared_ptr<dotloom::Material> Material;
  std::shared_ptr<Texture> ResTexture;

 protected:
  virtual void ClearResources() = 0;
  virtual void UpdatePreview(const ImagePreviewData& data) = 0;
  virtual void UpdateButtons(Mode mode) = 0;
  virtual void AddListeners();

  void OnCreate() override;
  void OnDestroy() override;
  Task<> OpenFadeRoutine() override;
  Task<> CloseFadeRoutine() override;
  // Reports the choice, then closes; the banner is decided again once the sheet is gone.
  void CallActionAndClose(ActionSheetResult result);

  Handle<Button> cancelBtn;
  Handle<Button> closeBtn;
  Handle<RawImage> previewImage;
  Handle<CanvasGroup> previewCanvasGroup;
  Handle<Image> bgOverlay;
  Handle<Node> actionSheetTransform;
  Curve animCurve = Curve::Linear();
  Handle<MysteryView> _mysteryView;
  float _originalActionSheetPosY = 0;

 private:
  bool _chosen = false;  // Since the last Init.
};
DOTLOOM_ENUM_NAMES(ActionSheetPopup::Mode, Default, WithoutDelete, WithoutRestart, ShareImage)

// A choice of the saved-picture sheet, with the line above it.
struct ImageActionSheetPopupButton {
  Handle<Node> separator;
  Handle<Button> button;

  void SetShown(bool shown) const;
  void Describe(Fields& fields);
};

// Continue, restart or delete a saved picture. Fields: continueBtn, restartBtn1, restartBtn2, deleteBtn, filteredImage.
class ImageActionSheetPopup : public ActionSheetPopup {
 public:
  ImageActionSheetPopup();
  ~ImageActionSheetPopup() override;

  std::string WindowName() const override { return "ActionSheet"; }
  void Describe(Fields& fields) override;

 protected:
  void ClearResources() override;
  void UpdatePreview(const ImagePreviewData& data) override;
  void UpdateButtons(Mode mode) override;
  void AddListeners() override;
  void OnUpdate() override;

 private:
  ImageActionSheetPopupButton continueBtn;
  ImageActionSheetPopupButton restartBtn1;
  ImageActionSheetPopupButton restartBtn2;
  ImageActionSheetPopupButton deleteBtn;
  Handle<RawImage> filteredImage;
  std::unique_ptr<AnimatedViewElement> _animatedViewElement;
};

// A single share choice. Fields: shareButton, imageContainer.
class SharingActionSheetPopup : public ActionSheetPopup {
 public:
  std::string WindowName() const override { return "streak_share"; }
  void Init(const ImagePreviewData& data, dotloom::Action<ActionSheetResult> callback, Mode mode) override;
  void Describe(Fields& fields) override;

 protected:
  void ClearResources() override;
  void UpdatePreview(const ImagePreviewData& data) override;
  void UpdateButtons(Mode mode) override;
  void AddListeners() override;

 private:
  Handle<Button> shareButton;
  Handle<Node> imageContainer;
  float _tabletOffsetX = 0;
  float _tabletOffsetY = 0;
};

}  // namespace dotloom
