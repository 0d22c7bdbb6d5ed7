/*
 * Drives the choice sheet from Init to its closing, along with the picture-specific and
 * share-specific versions of its buttons and preview. Init stores the callback and lets the
 * subclass fill in buttons and preview; every tap then ends in CallActionAndClose, which answers
 * the callback first and asks for the close second. Both fades draw themselves through
 * SetShowAnimTime, and the end of the closing one raises OnClose, which makes the subclass drop
 * its material and animation. AnswerPictureSheet stands apart: it turns an answer into the actions
 * and analytics reports of a saved picture.
 */
#include "game/ui/windows/action_sheet_popup.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/coloring/mystery/mystery_view.h"
#include "game/core/my_system_info.h"
#include "game/menu/animated_view_element.h"
#include "game/sdk/ads_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

constexpr float kSlideSeconds = 0.3f;
constexpr float kPreviewSmallestScale = 0.5f;
constexpr float kOverlayAlpha = 0.6f;
// The filter pattern repeats every this many pixels of the picture.
constexpr float kFilterTile = 120;

}  // namespace

void AnswerPictureSheet(ActionSheetResult result, const PictureSheetActions& actions) {
  AnalyticsManager& analytics = AnalyticsManager::Instance();
  switch (result) {
    case ActionSheetResult::Restart:
      if (!actions.restart) break;
      analytics.PictureRestarted();
      actions.restart();
      break;
    case ActionSheetResult::Continue:
      // Exactly one report is sent whichever side of the action the flag puts it on, even when
      // continueWork is empty.
      if (actions.continueReportedFirst) analytics.PictureContinued();
      if (actions.continueWork) actions.continueWork();
      if (!actions.continueReportedFirst) analytics.PictureContinued();
      break;
    case ActionSheetResult::Delete:
      if (actions.remove) actions.remove();
      break;
    case ActionSheetResult::Cancel:
      analytics.PictureCanceled();
      if (actions.cancel) actions.cancel();
      break;
    // New, Share, Clean, Photo, Video and Close end here, with no action and no report.
    default: break;
  }
}

// ---- ActionSheetPopup

void ActionSheetPopup::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("cancelBtn", cancelBtn)("closeBtn", closeBtn)("previewImage", previewImage)(
      "previewCanvasGroup", previewCanvasGroup)("bgOverlay", bgOverlay)("actionSheetTransform", actionSheetTransform)(
      "animCurve", animCurve)("mysteryView", _mysteryView);
}

// AddListeners is virtual, so this one call also wires the subclass's buttons. The resting height
// has to be read before the first SetShowAnimTime moves the node, because every later position is
// computed from it.
void ActionSheetPopup::OnCreate() {
  WindowPopup::OnCreate();
  AddListeners();
  if (actionSheetTransform) _originalActionSheetPosY = actionSheetTransform->AnchoredPosition().y;
}

// ClearResources is pure virtual here, so it belongs in this hook and not in the destructor, where
// the subclass part is already gone. It may have run before through OnClose, so each override has
// to bear a second call.
void ActionSheetPopup::OnDestroy() {
  ClearResources();
  WindowPopup::OnDestroy();
}

void ActionSheetPopup::AddListeners() {
  if (cancelBtn) cancelBtn->OnClick.AddUnique(this, &ActionSheetPopup::OnCancelBtnClick);
  if (closeBtn) closeBtn->OnClick.AddUnique(this, &ActionSheetPopup::CloseButtonClick);
  OnClose.AddUnique(this, &ActionSheetPopup::ClearResources);
}

// Makes the sheet ready for one more answer, so the same sheet can be filled again. The mystery
// view is hidden before UpdatePreview because that call may bring it back for the new picture.
void ActionSheetPopup::Init(const ImagePreviewData& data, dotloom::Action<ActionSheetResult> callback, Mode mode) {
  Action = std::move(callback);
  _chosen = false;
  if (_mysteryView) _mysteryView->Hide();
  UpdateButtons(mode);
  UpdatePreview(data);
}

// The buttons still take taps while the sheet slides away; only the first choice counts.
void ActionSheetPopup::CallActionAndClose(ActionSheetResult result) {
  // The flag goes up before the callback runs, so a callback that leads back here cannot answer
  // twice.
  if (std::exchange(_chosen, true)) return;
  if (Action) Action(result);
  // Without a window manager the sheet still closes, but the banner handler is not called.
  if (const Handle<WindowManager> manager = WindowManager::Instance()) {
    manager->CloseMeWithoutUpdateBanner(this, [] { AdsWrapper::OpenedWindowsCountChangedHandler(); });
  } else {
    Close();
  }
}

// Answers Close and not Cancel: AnswerPictureSheet ignores the first, but reports the second and
// runs its cancel action.
void ActionSheetPopup::CloseButtonClick() { CallActionAndClose(ActionSheetResult::Close); }

void ActionSheetPopup::OnCancelBtnClick() { CallActionAndClose(ActionSheetResult::Cancel); }

// The curve turns t into the shown share that drives everything below. With a share of 0.5 the
// preview has alpha 0.5 and scale 0.5 + 0.5 * 0.5 = 0.75, and the overlay has alpha 0.3. A sheet
// 400 high that rests at y 0 stands at -200.
void ActionSheetPopup::SetShowAnimTime(float t) {
  const float shown = animCurve.Evaluate(t);
  if (previewCanvasGroup) {
    previewCanvasGroup->SetAlpha(shown);
    const float scale = kPreviewSmallestScale + (1 - kPreviewSmallestScale) * shown;
    previewCanvasGroup->GetNode()->SetLocalScale(Vec3(scale));
  }
  if (bgOverlay) bgOverlay->SetAlpha(kOverlayAlpha * shown);
  if (actionSheetTransform) {
    const float height = actionSheetTransform->SizeDelta().y;
    const float hidden = _originalActionSheetPosY - height;
    actionSheetTransform->SetAnchoredPosition(
        {actionSheetTransform->AnchoredPosition().x, hidden + (_originalActionSheetPosY - hidden) * shown});
  }
}

// Counts the frame's time from the second frame on, so that the first frame shows the sheet fully hidden.
Task<> ActionSheetPopup::OpenFadeRoutine() {
  float elapsed = 0;
  SetShowAnimTime(0);
  while (elapsed < kSlideSeconds) {
    co_await NextFrame();
    // With frames of 0.2 seconds the sheet is drawn at 0, then at about 0.67, then at 1, since 0.4
    // / 0.3 is clamped.
    elapsed += Time::Delta();
    SetShowAnimTime(std::clamp(elapsed / kSlideSeconds, 0.0f, 1.0f));
  }
  SetShowAnimTime(1);
  OnOpen.Raise();
}

Task<> ActionSheetPopup::CloseFadeRoutine() {
  float elapsed = 0;
  SetShowAnimTime(1);
  while (elapsed < kSlideSeconds) {
    co_await NextFrame();
    elapsed += Time::Delta();
    SetShowAnimTime(std::clamp(1 - elapsed / kSlideSeconds, 0.0f, 1.0f));
  }
  SetShowAnimTime(0);
  // Deactivation ends the window's routines, so no co_await may come between this line and the
  // report, or OnClose would never be raised.
  SetActive(false);
  ReportClosed();
}

// ---- ImageActionSheetPopup

void ImageActionSheetPopupButton::SetShown(bool shown) const {
  if (separator) separator->SetActive(shown);
  if (button) button->GetNode()->SetActive(shown);
}

void ImageActionSheetPopupButton::Describe(Fields& fields) { fields("separator", separator)("button", button); }

// Constructor and destructor are defined here because the unique_ptr member needs the complete
// AnimatedViewElement, which the header only declares.
ImageActionSheetPopup::ImageActionSheetPopup() = default;
ImageActionSheetPopup::~ImageActionSheetPopup() = default;

void ImageActionSheetPopup::Describe(Fields& fields) {
  ActionSheetPopup::Describe(fields);
  fields("continueBtn", continueBtn)("restartBtn1", restartBtn1)("restartBtn2", restartBtn2)("deleteBtn", deleteBtn)(
      "filteredImage", filteredImage);
}

void ImageActionSheetPopup::AddListeners() {
  ActionSheetPopup::AddListeners();
  using enum ActionSheetResult;
  for (const auto& [choice, result] :
       {std::pair{&continueBtn, Continue}, {&restartBtn1, Restart}, {&restartBtn2, Restart}, {&deleteBtn, Delete}}) {
    if (!choice->button) continue;
    // `result` is copied into the handler, as the list it comes from is gone after the loop. Both
    // restart buttons give the same answer.
    choice->button->OnClick.Add(this, [this, result] { CallActionAndClose(result); });
  }
}

// Default shows the first restart button and delete, WithoutDelete the second restart button
// alone, WithoutRestart delete alone; continue is there in each of them.
void ImageActionSheetPopup::UpdateButtons(Mode mode) {
  restartBtn1.SetShown(mode == Mode::Default);
  restartBtn2.SetShown(mode == Mode::WithoutDelete);
  deleteBtn.SetShown(mode != Mode::WithoutDelete);
  continueBtn.SetShown(true);
}

void ImageActionSheetPopup::UpdatePreview(const ImagePreviewData& data) {
  if (!previewImage) return;
  // An earlier mystery picture may have left the image disabled, so it is switched on before the
  // new picture decides.
  previewImage->SetEnabled(true);
  previewImage->SetTexture(nullptr);
  // Before `::` the lookup passes over the data member, so the right side names the class while
  // the left side is the member.
  Material = Material::Create(std::string(kPreviewShader));
  previewImage->GetNode()->SetActive(true);
  GlitterFacade::SetupGlitterOnActionSheetPreview(Material, data.IsGlitterEnabled, data.GlitterMask);

  if (data.GifTextures) {
    _animatedViewElement = std::make_unique<AnimatedViewElement>(previewImage, Material);
    _animatedViewElement->Reinit(data.GifTextures);
    Material->SetTexture(data.Texture);
    Material->SetTexture(ResTexId, nullptr);
    // An animated picture gets no result texture; the flag alone tells the shader whether the work
    // is completed. A still picture does the reverse: it passes the texture and leaves the flag at
    // 0.
    Material->SetFloat(ShowResultId, data.IsCompleted ? 1 : 0);
  } else {
    previewImage->SetMaterial(Material);
    Material->SetTexture(data.Texture);
    Material->SetTexture(ResTexId, data.ResTexture);
    // Drops the animation of an earlier picture, which OnUpdate would otherwise keep playing.
    _animatedViewElement.reset();
    Material->SetFloat(ShowResultId, 0);
    // The mystery view takes the place of the plain image and is given the source picture's
    // height, or 0 when there is no picture.
    if (_mysteryView && data.IsMysteryEnabled) {
      previewImage->SetEnabled(false);
      _mysteryView->Init(data.Texture ? data.Texture->Height() : 0);
    }
  }

  if (!filteredImage) return;
  if (data.FilterTexture) {
    filteredImage->SetTexture(data.FilterTexture);
    const Vec2 size = data.ResTexture ? Vec2(data.ResTexture->Size()) : Vec2(0);
    // A result of 600 by 360 pixels gives a UV rectangle of 5 by 3, so the pattern repeats five
    // times across and three times down. Without a result texture the rectangle is empty.
    filteredImage->SetUvRect(Rect::FromCorners({0, 0}, size / kFilterTile));
    filteredImage->SetEnabled(true);
  } else {
    filteredImage->SetEnabled(false);
  }
}

// The glitter is taken off while the material still exists. The null check lets the call from
// OnDestroy follow the one from OnClose.
void ImageActionSheetPopup::ClearResources() {
  ResTexture.reset();
  if (Material) {
    GlitterFacade::ClearGlitterForActionSheetPreview(Material);
    Material.reset();
  }
  _animatedViewElement.reset();
}

void ImageActionSheetPopup::OnUpdate() {
  if (_animatedViewElement) _animatedViewElement->Animate();
}

DOTLOOM_COMPONENT(ImageActionSheetPopup)

// ---- SharingActionSheetPopup

void SharingActionSheetPopup::Describe(Fields& fields) {
  ActionSheetPopup::Describe(fields);
  fields("shareButton", shareButton)("imageContainer", imageContainer);
}

void SharingActionSheetPopup::AddListeners() {
  ActionSheetPopup::AddListeners();
  if (shareButton) shareButton->OnClick.Add(this, [this] { CallActionAndClose(ActionSheetResult::Share); });
}

// On a tablet the container's side insets double, once for the sheet's whole life.
void SharingActionSheetPopup::Init(const ImagePreviewData& data, dotloom::Action<ActionSheetResult> callback,
                                   Mode mode) {
  ActionSheetPopup::Init(data, std::move(callback), mode);
  // Non-zero stored offsets mean the insets were doubled already, so a second Init does not double
  // them again.
  if (!MySystemInfo::IsTablet() || !imageContainer || _tabletOffsetX != 0 || _tabletOffsetY != 0) return;
  _tabletOffsetX = 2 * imageContainer->OffsetMin().x;
  // Despite its name this holds the right inset. OffsetMax().x is negative for an inset, so -40 is
  // kept as 80 and goes back as -80 below; the vertical offsets stay as they are.
  _tabletOffsetY = std::abs(2 * imageContainer->OffsetMax().x);
  imageContainer->SetOffsets({_tabletOffsetX, imageContainer->OffsetMin().y},
                             {-_tabletOffsetY, imageContainer->OffsetMax().y});
}

// Shows the source picture directly, with no material; the result, filter, glitter and mystery
// data are ignored.
void SharingActionSheetPopup::UpdatePreview(const ImagePreviewData& data) {
  if (!previewImage) return;
  previewImage->GetNode()->SetActive(true);
  previewImage->SetTexture(data.Texture);
}

void SharingActionSheetPopup::UpdateButtons(Mode mode) {
  if (shareButton) shareButton->GetNode()->SetActive(mode == Mode::ShareImage);
}

void SharingActionSheetPopup::ClearResources() {
  ResTexture.reset();
  Material.reset();
}

DOTLOOM_COMPONENT(SharingActionSheetPopup)

}  // namespace dotloom
