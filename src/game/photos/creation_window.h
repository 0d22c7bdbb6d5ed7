// The window that turns a photo into a colourable pixel picture. In capture mode it shows the camera live; the
// shutter, or a photo from the gallery, switches it to confirm mode, where the player frames a square by dragging,
// pinching or turning the wheel and picks the picture's size and colour count with the quality slider. OK reduces
// the colours, stores the picture as a PNG, records it in the photo list and hands it to the caller.
//
// Fields: image, cameraPlugin, firstButtonsBlock, okButtonsBlock, qualitySlider, inputReceiver, flash, status,
// photoButton, changeCameraButton, galleryButton, okButton, retakeButton, noCamera, maxSize, maxZoom.
#pragma once

#include <memory>
#include <string>

#include "engine/input/pointer_event.h"
#include "game/photos/photo_crop.h"
#include "game/saves/photo_info.h"
#include "game/ui/windows/base_window.h"

namespace dotloom {

class Button;
class CamFlash;
class CameraPlugin;
class RawImage;
class Slider;
class Text;
class Texture;

// Drag, pinch and wheel over the preview. Pinches come from two touches, or the right button's pair.
class CreationWindowInputReceiver : public Component,
                                    public PointerDownHandler,
                                    public PointerUpHandler,
                                    public PotentialDragHandler,
                                    public DragHandler,
                                    public ScrollHandler {
 public:
  enum class TapState { None = 0, Drag = 2, Multitouch = 3 };

  Event<float> OnScrolled;
  Event<float> OnZoomed;
  Event<Vec2> OnDragged;

  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPotentialDrag(PointerEvent& event) override { event.useDragThreshold = false; }
  void OnDrag(PointerEvent& event) override;
  void OnScroll(PointerEvent& event) override;

 protected:
  // Two fingers pinch the preview while it shows, though the menu under it takes one.
  void OnEnable() override;
  void OnDisable() override;
  void OnUpdate() override;

 private:
  static float TouchDistance();

  Vec2 m_pos;
  TapState m_currentTapState = TapState::None;
  float m_touchesDelta = -3.4028235e38f;
};

class CreationWindow : public BaseWindow {
 public:
  Action<std::shared_ptr<PhotoInfo>> OnCreate;

  std::string WindowName() const override { return "createImageWindow"; }

  void Init(Action<std::shared_ptr<PhotoInfo>> onCreate);
  void PhotoButtonClicked();
  void ChangeCameraButtonCLicked();
  void GalleryButtonClicked();
  void OkButtonClick();
  void Retake() { Close(); }
  void QualitySliderValueChanged(float value);
  bool Close() override;

  // What a test reads.
  bool IsConfirmMode() const;
  const PhotoCrop::Rect& Crop() const { return m_rect; }
  float Zoom() const { return m_currentImageZoom; }
  std::shared_ptr<Texture> PreviewTexture() const;
  std::shared_ptr<Texture> FullTexture() const { return m_fullTexture; }
  PhotoSource CurrentSource() const { return m_currentSource; }
  // The gallery's image, as the picker hands it over.
  void GetImageFromGallery(std::shared_ptr<Texture> texture);

  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnPause(bool paused) override;
  void OnDestroy() override;

 private:
  void OnWindowOpened();
  void OnUpdateTextureHandler(std::shared_ptr<Texture> frame, int angle);
  void OnScrolledImageHandler(float delta);
  void OnZoomedImageHandler(float ratio);
  void OnImageDraggedHandler(Vec2 delta);
  void AfterInitPicker(bool ok);
  void OnGalleryError(const std::string& error);
  void OnCameraInitialized(bool ok);
  void UpdateTextureScale();
  void UpdateTexture(bool force);
  void SetConfirmMode(bool confirm);
  void SetPreviewAngle(float degrees);
  void ShowStatus(const std::string& key);
  float SliderMiddle() const;
  bool StorePicture(const std::string& id);
  Task<> ChangeCameraRoutine();
  Task<> ResumeFlashRoutine();

  bool isClickOkButton = false;
  bool isbtnClick = false;
  std::shared_ptr<Texture> m_fullTexture;
  PhotoCrop::Rect m_rect;
  PhotoCrop::Rect m_lastRect;
  float m_maxZoom = PhotoCrop::kMaxZoom;
  float m_currentImageZoom = 1;
  float m_previewAngle = 0;
  bool m_subscribed = false;
  int m_maxSize = PhotoCrop::kMaxPhotoSide;
  PhotoSource m_currentSource = PhotoSource::Unknown;
  Handle<RawImage> m_image;
  Handle<CameraPlugin> m_cameraPlugin;
  Handle<Node> m_firstButtonsBlock;
  Handle<Node> m_okButtonsBlock;
  Handle<Slider> m_qualitySlider;
  Handle<CreationWindowInputReceiver> m_inputReceiver;
  Handle<CamFlash> flash;
  Handle<Text> m_status;
  Handle<Node> m_noCamera;  // Stands in the frame while there is no picture from a camera.
  Handle<Button> m_photoButton, m_changeCameraButton, m_galleryButton, m_okButton, m_retakeButton;
};

}  // namespace dotloom
