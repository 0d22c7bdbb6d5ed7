/*
 * Takes a picture from the camera or the gallery, lets the player crop it and set its quality, and
 * stores it as a new photo. The window has two modes, told apart by whether the OK buttons are
 * active: live, where camera frames replace the preview, and confirm, where m_fullTexture stays
 * fixed and gestures move m_rect over it. Each preview is cut afresh from m_fullTexture and scaled
 * to the slider's size, and that preview is what OK writes to disk. Init must run before the
 * window opens, as it adds the open handler and gives the preview its first texture.
 */
#include "game/photos/creation_window.h"

#include <fmt/format.h>
#include <cmath>

#include "base/files.h"
#include "base/guid.h"
#include "base/log.h"
#include "engine/assets/image_codec.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/app_paths_config.h"
#include "game/core/main_manager.h"
#include "game/photos/camera_plugin.h"
#include "game/photos/picker_controller.h"
#include "game/photos/texture_colors_reducer.h"
#include "game/saves/cloud_manager.h"
#include "game/saves/saved_works_list.h"
#include "game/ui/localization/arabic_support_helper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/localization/translatable_text.h"

namespace dotloom {

DOTLOOM_COMPONENT(CreationWindowInputReceiver)
DOTLOOM_COMPONENT(CreationWindow)

namespace {

constexpr float kQuarterTurn = 90;
constexpr float kSwitchSeconds = 1.2f;
constexpr float kResumeFlashSeconds = 0.1f;
constexpr char kPictureSuffix[] = ".ast";
constexpr char kPhotosCloudType[] = "Photos";
constexpr Color32 kBlack{0, 0, 0, 255};
constexpr char kRetakeKey[] = "photo_retake";
constexpr char kChooseAnotherKey[] = "photo_choose_another";

// Copies the pixels out, so the result does not change when the texture is overwritten later.
PhotoCrop::Pixels PixelsOf(const Texture& texture, PixelRect area) {
  return {area.width, area.height, texture.GetPixels(area)};
}

std::shared_ptr<Texture> TextureOf(const PhotoCrop::Pixels& pixels) {
  auto texture = Texture::Create(pixels.width, pixels.height);
  // Point filtering keeps the picture's pixels hard-edged when it is shown enlarged.
  texture->SetFilter(TextureFilter::Point);
  texture->SetPixels(pixels.data);
  return texture;
}

}  // namespace

// ---- Input over the preview

float CreationWindowInputReceiver::TouchDistance() {
  const std::vector<Touch>& touches = Input::Touches();
  // Fewer than two touches give 0, which OnDrag takes as no distance to compare with.
  return touches.size() < 2 ? 0 : glm::distance(touches[0].position, touches[1].position);
}

void CreationWindowInputReceiver::OnEnable() { Input::SetMultiTouchEnabled(true); }
void CreationWindowInputReceiver::OnDisable() { Input::SetMultiTouchEnabled(false); }

void CreationWindowInputReceiver::OnUpdate() {
  // A second finger turns a drag into a pinch. The starting distance is taken here, so the first
  // zoom step is measured from where the fingers landed.
  if (m_currentTapState != TapState::Multitouch && Input::TouchCount() >= 2) {
    m_touchesDelta = TouchDistance();
    m_pos = Input::PointerPosition();
    m_currentTapState = TapState::Multitouch;
  }
  // The pinch ends only when the pointer is up as well, so a finger left on the screen does not
  // start to drag the picture.
  if (m_currentTapState == TapState::Multitouch && Input::TouchCount() < 2 && !Input::PointerIsDown()) {
    m_currentTapState = TapState::None;
  }
}

void CreationWindowInputReceiver::OnPointerDown(PointerEvent& event) {
  if (m_currentTapState == TapState::Multitouch) return;
  m_currentTapState = TapState::Drag;
  m_pos = event.position;
}

void CreationWindowInputReceiver::OnPointerUp(PointerEvent&) {
  if (Input::TouchCount() <= 1) m_currentTapState = TapState::None;
}

void CreationWindowInputReceiver::OnDrag(PointerEvent& event) {
  if (m_currentTapState == TapState::Multitouch) {
    if (Input::TouchCount() < 2) return;
    const float distance = TouchDistance();
    // Each step is the ratio to the last distance: going from 200 to 220 raises 1.1. The checks
    // for 0 avoid a division by zero and a zoom of nothing.
    if (m_touchesDelta > 0 && distance > 0) OnZoomed.Raise(distance / m_touchesDelta);
    m_touchesDelta = distance;
  } else if (m_currentTapState == TapState::Drag) {
    OnDragged.Raise(event.position - m_pos);
    // Moved along each time, so listeners get the step since the last event and not the whole way
    // from the press.
    m_pos = event.position;
  }
}

void CreationWindowInputReceiver::OnScroll(PointerEvent& event) { OnScrolled.Raise(event.scrollDelta.y); }

// ---- The window

void CreationWindow::Describe(Fields& fields) {
  BaseWindow::Describe(fields);
  fields("image", m_image)("cameraPlugin", m_cameraPlugin)("firstButtonsBlock", m_firstButtonsBlock)(
      "okButtonsBlock", m_okButtonsBlock)("qualitySlider", m_qualitySlider)("inputReceiver", m_inputReceiver)(
      "flash", flash)("status", m_status)("photoButton", m_photoButton)("changeCameraButton", m_changeCameraButton)(
      "galleryButton", m_galleryButton)("okButton", m_okButton)("retakeButton", m_retakeButton)("noCamera", m_noCamera)(
      "maxSize", m_maxSize)("maxZoom", m_maxZoom);
}

void CreationWindow::OnEnable() {
  BaseWindow::OnEnable();
  const std::pair<Handle<Button>, void (CreationWindow::*)()> buttons[] = {
      {m_photoButton, &CreationWindow::PhotoButtonClicked},
      {m_changeCameraButton, &CreationWindow::ChangeCameraButtonCLicked},
      {m_galleryButton, &CreationWindow::GalleryButtonClicked},
      {m_okButton, &CreationWindow::OkButtonClick},
      {m_retakeButton, &CreationWindow::Retake}};
  for (const auto& [button, method] : buttons) {
    // OnEnable can run many times for one window; AddUnique keeps a click from calling its method
    // more than once.
    if (button) button->OnClick.AddUnique(this, method);
  }
  if (m_qualitySlider) m_qualitySlider->OnValueChanged.AddUnique(this, &CreationWindow::QualitySliderValueChanged);
}

float CreationWindow::SliderMiddle() const {
  // Without a slider the quality counts as 1, the same value the other readers of the slider fall
  // back to.
  return m_qualitySlider ? (m_qualitySlider->Min() + m_qualitySlider->Max()) / 2 : 1;
}

// The mode has no field of its own: the active state of the OK block is the mode, so a window
// without that block stays in live mode.
bool CreationWindow::IsConfirmMode() const { return m_okButtonsBlock && m_okButtonsBlock->IsActiveSelf(); }

std::shared_ptr<Texture> CreationWindow::PreviewTexture() const { return m_image ? m_image->GetTexture() : nullptr; }

void CreationWindow::Init(Action<std::shared_ptr<PhotoInfo>> onCreate) {
  OnCreate = std::move(onCreate);
  // Makes OK usable again; after a stored photo it stays locked until the next Init.
  isClickOkButton = false;
  // These handlers are added with plain Add, so the flag is what prevents doubles when Init runs
  // again before Close has removed them.
  if (!m_subscribed) {
    if (m_inputReceiver) {
      m_inputReceiver->OnScrolled.Add(this, &CreationWindow::OnScrolledImageHandler);
      m_inputReceiver->OnDragged.Add(this, &CreationWindow::OnImageDraggedHandler);
      m_inputReceiver->OnZoomed.Add(this, &CreationWindow::OnZoomedImageHandler);
    }
    OnOpen.Add(this, &CreationWindow::OnWindowOpened);
    m_subscribed = true;
  }
  if (m_qualitySlider) m_qualitySlider->SetValueSilently(SliderMiddle());
  if (!m_image) return;
  // The camera handler drops frames while the preview has no texture, so one black pixel is enough
  // to let them in. Close takes the texture away, which is why this is needed for each new
  // opening.
  if (!m_image->GetTexture()) {
    auto blank = Texture::Create(1, 1);
    blank->SetFilter(TextureFilter::Point);
    blank->Fill(kBlack);
    m_image->SetTexture(std::move(blank));
  } else {
    m_image->GetTexture()->Fill(kBlack);
  }
  // The mode is set before the status, because ShowStatus reads it to decide on the picture sign.
  SetConfirmMode(false);
  ShowStatus({});
}

void CreationWindow::OnWindowOpened() {
  if (!m_cameraPlugin) return;
  // Both handlers are in place before Initialize, so that neither its result nor the first frame
  // can be missed.
  m_cameraPlugin->OnUpdateTexture.AddUnique(this, &CreationWindow::OnUpdateTextureHandler);
  m_cameraPlugin->Initialized.AddUnique(this, &CreationWindow::OnCameraInitialized);
  m_cameraPlugin->Initialize(true);
  if (m_qualitySlider) m_qualitySlider->SetValueSilently(SliderMiddle());
  m_cameraPlugin->Quality = SliderMiddle();
  // A machine without a camera says so at once; the gallery still works.
  if (!m_cameraPlugin->IsInited && !IsConfirmMode()) ShowStatus("photo_no_camera");
}

void CreationWindow::OnCameraInitialized(bool ok) {
  // The answer to a permission request may come after a gallery photo was chosen; it must not
  // write over the confirm view then.
  if (IsConfirmMode()) return;
  ShowStatus(ok ? std::string() : "photo_camera_denied");
}

// The key names a localized line, and an empty key hides the line. The picture sign and the camera
// buttons are brought up to date on each call, even when there is no text field.
void CreationWindow::ShowStatus(const std::string& key) {
  // Without a live camera the frame keeps its picture sign, whatever the line under it says: never a black box. Its
  // shutter and switch are shown off, since they have nothing to take a picture with.
  const bool live = m_cameraPlugin && m_cameraPlugin->IsInited;
  if (m_noCamera) m_noCamera->SetActive(!IsConfirmMode() && !live);
  for (const Handle<Button>& button : {m_photoButton, m_changeCameraButton}) {
    if (button) button->SetInteractable(live);
  }
  if (!m_status) return;
  m_status->GetNode()->SetActive(!key.empty());
  if (key.empty()) return;
  // A line set here, not through a translatable text, is laid out again for right-to-left reading.
  ArabicFixer::SetText(*m_status, LocalizationManager::Instance().GetString(key));
}

void CreationWindow::SetConfirmMode(bool confirm) {
  // The blocks are switched first, since the ShowStatus call at the end asks IsConfirmMode.
  if (m_okButtonsBlock) m_okButtonsBlock->SetActive(confirm);
  if (m_firstButtonsBlock) m_firstButtonsBlock->SetActive(!confirm);
  // The way back is to take another shot or to choose another photo, as the shown one came.
  if (m_retakeButton && confirm) {
    if (const Handle<Node> label = m_retakeButton->GetNode()->Find("row/label")) {
      if (const Handle<TranslatableText> text = label->GetComponent<TranslatableText>())
        text->SetKey(m_currentSource == PhotoSource::Album ? kChooseAnotherKey : kRetakeKey);
    }
  }
  // Going back to live mode leaves the status alone; the caller or the next camera frame sets it.
  if (confirm) ShowStatus({});
}

void CreationWindow::SetPreviewAngle(float degrees) {
  // Only the shown node is turned. The angle is remembered so that PhotoButtonClicked can turn the
  // pixels themselves by the same amount.
  m_previewAngle = degrees;
  if (m_image) m_image->GetNode()->SetLocalRotation(Quat(Vec3(0, 0, glm::radians(degrees))));
}

void CreationWindow::OnUpdateTextureHandler(std::shared_ptr<Texture> frame, int angle) {
  // A frame that arrives after the shutter or a gallery choice is dropped, or it would replace the
  // picture being confirmed.
  if (!m_image || !m_image->GetTexture() || !frame || IsConfirmMode()) return;
  const PhotoCrop::Pixels pixels = PixelsOf(*frame, frame->Bounds());
  // A copy at full size, because the plugin overwrites its texture with the next frame. The
  // shutter works from this copy and not from the small preview.
  m_fullTexture = TextureOf(pixels);
  const float quality = m_qualitySlider ? m_qualitySlider->Value() : 1;
  const int side = PhotoCrop::PictureSide(quality);
  m_image->SetTexture(TextureOf(PhotoCrop::PointScale(pixels, side, side)));
  SetPreviewAngle(static_cast<float>(angle));
  ShowStatus({});
}

void CreationWindow::PhotoButtonClicked() {
  // Without m_fullTexture no frame has arrived yet, so there is nothing to take.
  if (!GetNode()->IsActiveInTree() || !m_fullTexture || !m_cameraPlugin || !m_cameraPlugin->IsInited) return;
  if (flash) flash->StartFlash();
  PhotoCrop::Pixels pixels = PixelsOf(*m_fullTexture, m_fullTexture->Bounds());
  // A preview angle of 270 gives 3 quarter turns. The turn is worked into the pixels here, which
  // is why the node goes back to 0 at the end.
  pixels = PhotoCrop::Rotate(pixels, static_cast<int>(m_previewAngle) / static_cast<int>(kQuarterTurn), false);
  const Vec2i capped = PhotoCrop::CappedSize(pixels.width, pixels.height, m_maxSize);
  // The picture is rescaled only when the cap changes its size; a smaller one keeps its pixels as
  // they are.
  if (capped != Vec2i(pixels.width, pixels.height)) pixels = PhotoCrop::PointScale(pixels, capped.x, capped.y);
  m_fullTexture = TextureOf(pixels);
  m_currentImageZoom = 1;
  // A new photo starts from a fresh crop at zoom 1, not from the one left by the photo before.
  m_rect = {};
  UpdateTextureScale();
  UpdateTexture(true);
  m_currentSource = PhotoSource::Camera;
  if (const std::optional<CameraDevice> device = m_cameraPlugin->CurrentDevice()) {
    if (device->isFrontFacing) m_currentSource = PhotoSource::Selfie;
    m_cameraPlugin->Stop();
  }
  SetConfirmMode(true);
  SetPreviewAngle(0);
}

void CreationWindow::ChangeCameraButtonCLicked() {
  // Taps during the switch are ignored; the routine clears the flag when the cover goes.
  if (isbtnClick) return;
  isbtnClick = true;
  StartRoutine(ChangeCameraRoutine());
}

Task<> CreationWindow::ChangeCameraRoutine() {
  if (flash) flash->SetViewImageFlash(true);
  // One frame is let through so that the white cover is on screen before the camera is stopped and
  // started.
  co_await NextFrame();
  if (m_cameraPlugin) m_cameraPlugin->ChangeCamera();
  co_await WaitSeconds(kSwitchSeconds);
  // The window's parts may be gone after the wait, so the handle is checked again.
  if (flash) flash->SetViewImageFlash(false);
  isbtnClick = false;
}

void CreationWindow::GalleryButtonClicked() {
  PickerController& picker = PickerController::Instance();
  // One subscription for the window, which ends with it: a second tap does not take the next image twice.
  picker.Subscribe(
      this,
      [self = Handle<CreationWindow>(this)](std::shared_ptr<Texture> texture) {
        if (self) self->GetImageFromGallery(std::move(texture));
      },
      {},
      [self = Handle<CreationWindow>(this)](std::string error) {
        if (self) self->OnGalleryError(error);
      });
  if (picker.IsInit()) return picker.OpenGallery([](bool) {});
  // Set before the picker is started, so that its answer finds the callback. The handle covers a
  // window destroyed while the player still decides.
  picker.InitComplete = [self = Handle<CreationWindow>(this)](bool ok) {
    if (self) self->AfterInitPicker(ok);
  };
  picker.Initilized();
}

void CreationWindow::AfterInitPicker(bool ok) {
  // The callback is for one answer only and is dropped before the gallery opens.
  PickerController::Instance().InitComplete = {};
  if (ok) return PickerController::Instance().OpenGallery([](bool) {});
  if (!IsConfirmMode()) ShowStatus("photo_gallery_denied");
}

void CreationWindow::OnGalleryError(const std::string& error) { ShowStatus("photo_error_" + error); }

void CreationWindow::GetImageFromGallery(std::shared_ptr<Texture> texture) {
  // A missing image changes nothing: the camera goes on and the subscription stays for another
  // try.
  if (!texture || !m_image) return;
  if (m_cameraPlugin) m_cameraPlugin->Stop();
  PickerController::Instance().UnSubscribe(this);
  // A copy again, so the crop does not depend on what the picker does with its texture afterwards.
  m_fullTexture = TextureOf(PixelsOf(*texture, texture->Bounds()));
  SetPreviewAngle(0);
  m_currentImageZoom = 1;
  UpdateTextureScale();
  // Always drawn anew: a second photo must never keep the first one's crop unrendered, or be stored unscaled.
  UpdateTexture(true);
  // Set before SetConfirmMode, which picks the label of the way back by it.
  m_currentSource = PhotoSource::Album;
  SetConfirmMode(true);
}

void CreationWindow::UpdateTextureScale() {
  if (!m_fullTexture) return;
  // The limited value is written back, so zooming past the end does not pile up. With a maximum of
  // 4, a zoom of 3 doubled is held at 4, and halving it next gives 2 at once.
  m_currentImageZoom = std::clamp(m_currentImageZoom, PhotoCrop::kMinZoom, m_maxZoom);
  m_rect = PhotoCrop::UpdateTextureScale(m_rect, m_currentImageZoom, m_fullTexture->Width(), m_fullTexture->Height());
}

void CreationWindow::UpdateTexture(bool force) {
  // Gestures at the edge often leave the crop as it was, and then the cutting and scaling are
  // saved. Force is for changes that the crop does not show: a new source picture or another
  // quality.
  if (!force && m_rect == m_lastRect) return;
  m_lastRect = m_rect;
  if (!m_image || !m_image->GetTexture() || !m_fullTexture) return;
  // Cut from the full picture each time, so zooming in and out again loses no detail.
  const PixelRect area = PhotoCrop::CropPixels(m_rect, m_fullTexture->Width(), m_fullTexture->Height());
  const int side = PhotoCrop::PictureSide(m_qualitySlider ? m_qualitySlider->Value() : 1);
  m_image->SetTexture(TextureOf(PhotoCrop::PointScale(PixelsOf(*m_fullTexture, area), side, side)));
}

void CreationWindow::OnImageDraggedHandler(Vec2 delta) {
  if (!IsConfirmMode() || !m_image) return;
  // A drag across the whole canvas moves the crop by its own width, on both axes.
  const Handle<Canvas> canvas = m_image->GetNode()->GetComponentInParents<Canvas>();
  // Without a canvas above the image, the screen's width serves as the measure.
  m_rect = PhotoCrop::Drag(m_rect, delta, canvas ? canvas->PixelRect().width : Screen::Bounds().width);
  UpdateTexture(false);
}

void CreationWindow::OnZoomedImageHandler(float ratio) {
  if (!IsConfirmMode()) return;
  m_currentImageZoom *= ratio;
  UpdateTextureScale();
  UpdateTexture(false);
}

void CreationWindow::OnScrolledImageHandler(float delta) {
  if (!IsConfirmMode()) return;
  // Wheel steps multiply: 2 notches apply the step squared, and 2 notches back undo it unless a
  // limit was reached in between.
  m_currentImageZoom *= std::pow(PhotoCrop::kWheelZoomStep, delta);
  UpdateTextureScale();
  UpdateTexture(false);
}

void CreationWindow::QualitySliderValueChanged(float value) {
  if (m_cameraPlugin) m_cameraPlugin->Quality = value;
  // In live mode the next frame reads the slider itself. In confirm mode no frame comes and the
  // crop is unchanged, so drawing has to be forced.
  if (IsConfirmMode()) UpdateTexture(true);
}

// Stores what the preview shows, at its current size. Returns false when there is no preview or
// when encoding or writing fails.
bool CreationWindow::StorePicture(const std::string& id) {
  const std::shared_ptr<Texture> preview = PreviewTexture();
  if (!preview) return false;
  const float quality = m_qualitySlider ? m_qualitySlider->Value() : 1;
  const int limit = PhotoCrop::ColorLimit(quality, m_qualitySlider ? m_qualitySlider->Min() : quality,
                                          m_qualitySlider ? m_qualitySlider->Max() : quality);
  // The colours are reduced in the preview texture itself, so the player sees the same picture
  // that is written.
  if (TextureColoring::CheckToNeedConverColor(*preview, limit)) TextureColorsReducer::Process(*preview, limit);
  try {
    WriteFileAtomically(AppPathsConfig::DownloadsPath() + id + kPictureSuffix, EncodePng(preview->ToBitmap()));
  } catch (const std::exception& error) {
    Log::Error(fmt::format("The photo picture {} was not stored: {}", id, error.what()));
    return false;
  }
  return true;
}

void CreationWindow::OkButtonClick() {
  if (isClickOkButton) return;
  // Blocks a second press, which would store the picture again under another id. It is released
  // only on failure.
  isClickOkButton = true;
  const std::string id = NewGuid();
  // A picture that could not be written is recorded nowhere: the preview stays and OK may be pressed again.
  if (!StorePicture(id)) {
    isClickOkButton = false;
    ShowStatus("photo_save_failed");
    return;
  }
  // The file exists by now, so the cloud record and the list of works refer to a picture that was
  // written. Both are optional here, and the callback comes last, when the photo is already
  // listed.
  if (CloudManager* cloud = CloudManager::Instance()) {
    cloud->SaveRecord(AppPathsConfig::DownloadsPath(), id + kPictureSuffix, kPhotosCloudType);
  }
  auto photo = std::make_shared<PhotoInfo>(id, m_currentSource);
  if (const Handle<MainManager> manager = MainManager::Instance()) {
    if (const std::shared_ptr<SavedWorksList> works = manager->GetSavedWorksList()) works->AddPhoto(photo);
  }
  if (OnCreate) OnCreate(photo);
}

bool CreationWindow::Close() {
  // The first Close in confirm mode only leads back to the camera and returns false; the window
  // really closes on a call in live mode.
  if (IsConfirmMode()) {
    SetConfirmMode(false);
    // Play does nothing when the camera was never initialized; the status line then says why the
    // view stays empty.
    if (m_cameraPlugin) m_cameraPlugin->Play();
    if (m_cameraPlugin && !m_cameraPlugin->IsInited) ShowStatus("photo_no_camera");
    return false;
  }
  if (m_subscribed) {
    if (m_inputReceiver) {
      m_inputReceiver->OnScrolled.RemoveAll(this);
      m_inputReceiver->OnDragged.RemoveAll(this);
      m_inputReceiver->OnZoomed.RemoveAll(this);
    }
    OnOpen.RemoveAll(this);
    m_subscribed = false;
  }
  PickerController::Instance().UnSubscribe(this);
  if (m_cameraPlugin) m_cameraPlugin->Dispose();
  // The textures are let go before UnloadUnusedAssets, so that it does not find them still in use.
  m_fullTexture.reset();
  if (m_image) m_image->SetTexture(nullptr);
  MainManager::UnloadUnusedAssets();
  return BaseWindow::Close();
}

void CreationWindow::OnPause(bool paused) {
  if (!flash) return;
  if (paused) {
    // StopFlash ends a running fade but also hides the cover, so the cover is shown again after
    // it. The other order would leave the camera picture bare during the pause.
    flash->StopFlash();
    flash->SetViewImageFlash(true);
  } else if (GetNode()->IsActiveInTree()) {
    StartRoutine(ResumeFlashRoutine());
  }
}

Task<> CreationWindow::ResumeFlashRoutine() {
  flash->SetViewImageFlash(true);
  co_await NextFrame();
  // The cover stays fully white for 0.1 seconds while the camera picture comes back, and then
  // StartFlash fades it.
  co_await WaitSeconds(kResumeFlashSeconds);
  if (flash) flash->StartFlash();
}

void CreationWindow::OnDestroy() {
  // Covers a window that is destroyed without being closed. After a Close the camera has nothing
  // left to stop.
  PickerController::Instance().UnSubscribe(this);
  if (m_cameraPlugin) m_cameraPlugin->Dispose();
  BaseWindow::OnDestroy();
}

}  // namespace dotloom
