/*
 * Finds the cameras through the native bridge, gets the permission and turns raw frames into a
 * centred square texture for listeners. Initialize leads through Preparation to
 * InitializeInternal, at once, after the system's request, or on return from the settings. From
 * then on OnUpdate polls for a frame and raises OnUpdateTexture while _isPlaying is set.
 * _webcamPlaying tracks the device's own feed separately, so that Start and Stop reach the device
 * in pairs. The flash is a separate component that shows a white image and fades it out.
 */
#include "game/photos/camera_plugin.h"

#include <span>

#include "base/log.h"
#include "engine/native/native_bridge.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "engine/ui/image.h"
#include "game/core/app_data/app_data.h"
#include "game/photos/photo_crop.h"
#include "game/photos/photo_permissions.h"
#include "game/services/dialog_tool_wrapper.h"

namespace dotloom {

DOTLOOM_COMPONENT(CameraPlugin)
DOTLOOM_COMPONENT(CamFlash)

namespace {

using PhotoPermissions::kCameraClass;
constexpr Color32 kBlack{0, 0, 0, 255};

template <class T = void, class... Args>
T CameraCall(std::string_view method, Args&&... arguments) {
  return NativeBridge::Call<T>(kCameraClass, method, std::forward<Args>(arguments)...);
}

}  // namespace

std::optional<CameraDevice> CameraPlugin::CurrentDevice() const {
  if (!IsInited || _camIndex < 0 || _camIndex >= static_cast<int>(_devices.size())) return std::nullopt;
  return _devices[_camIndex];
}

void CameraPlugin::Initialize(bool play) {
  if (IsInited) return;
  // Kept for OnPause, which starts again with the same wish after the settings detour.
  _playOnInit = play;
  StartRoutine(Preparation(play));
}

Task<> CameraPlugin::Preparation(bool play) {
  if (PhotoPermissions::IsGranted(PhotoPermissions::kCamera)) {
    InitializeInternal(play);
    co_return;
  }
  // Set by an earlier refusal: from then on the player is offered the settings instead of another
  // system request.
  if (AppData::NoPermitionCamera.Get()) {
    // The dialog may outlive the component, so the callback holds a handle and checks it before
    // use.
    DialogToolWrapper::ShowGPPermitions([self = Handle<CameraPlugin>(this)](bool settings) {
      if (!self || !settings) return;
      self->_isShowSettings = true;
      PhotoPermissions::ShowSettings();
    });
    co_return;
  }
  PhotoPermissions::Request(this, PhotoPermissions::kCamera, [self = Handle<CameraPlugin>(this), play](bool granted) {
    if (!self) return;
    if (granted) return self->InitializeInternal(play);
    self->Initialized.Raise(false);
    AppData::NoPermitionCamera.Set(true);
  });
}

void CameraPlugin::OnPause(bool paused) {
  // The flag is taken and cleared in one step, so only the first resume after the settings were
  // opened tries again.
  if (paused || !std::exchange(_isShowSettings, false)) return;
  if (PhotoPermissions::IsGranted(PhotoPermissions::kCamera)) Initialize(_playOnInit);
}

void CameraPlugin::InitializeInternal(bool play) {
  if (IsInited) return;
  std::optional<CameraDevice> front, back;
  for (const std::string& name : CameraCall<std::vector<std::string>>("GetDevices")) {
    if (name.empty()) continue;
    const bool isFront = CameraCall<bool>("IsFrontFacing", name);
    std::optional<CameraDevice>& slot = isFront ? front : back;
    // The first camera found on each side wins. From a back, a front and another back camera,
    // _devices becomes the front one and then the first back one, so index 0 is the front camera
    // if there is one.
    if (!slot) slot = CameraDevice{name, isFront};
  }
  std::vector<CameraDevice> devices;
  for (const std::optional<CameraDevice>& device : {front, back}) {
    if (device) devices.push_back(*device);
  }
  if (devices.empty()) return;  // No camera: the window says so, and the gallery still works.
  _devices = std::move(devices);
  _camIndex = 0;
  // IsInited is still false here, so SetCamera only stops and blackens; the feed is started by
  // PlayInternal below. If that fails, IsInited stays false and a later Initialize can try again.
  SetCamera(0);
  if (!play || PlayInternal()) {
    IsInited = true;
    Initialized.Raise(true);
  }
}

bool CameraPlugin::Play() {
  if (!IsInited) return false;
  return PlayInternal();
}

bool CameraPlugin::PlayInternal() {
  // A feed that already runs is not started twice; only the polling is switched back on.
  if (!_webcamPlaying) {
    try {
      _webcamPlaying = CameraCall<bool>("Start", _devices.at(_camIndex).name);
    } catch (const std::exception& error) {
      Log::Error(std::string("The camera does not start: ") + error.what());
      return false;
    }
    if (!_webcamPlaying) return false;
  }
  _isPlaying = true;
  return true;
}

void CameraPlugin::Stop() {
  if (!IsInited) return;
  _isPlaying = false;
  if (std::exchange(_webcamPlaying, false)) CameraCall("Stop");
}

void CameraPlugin::ChangeCamera() {
  if (!IsInited) return;
  // Wraps round to the first camera; with a single camera the same one is restarted.
  if (++_camIndex >= static_cast<int>(_devices.size())) _camIndex = 0;
  SetCamera(_camIndex);
}

// PlayInternal opens the device at _camIndex, so callers set that field before they call this.
// Whether the feed ran is read first, because the flag is cleared before the stop.
void CameraPlugin::SetCamera(int index) {
  const bool wasPlaying = _isPlaying;
  _isPlaying = false;
  if (std::exchange(_webcamPlaying, false)) CameraCall("Stop");
  if (_texture) _texture->Fill(kBlack);
  if (wasPlaying && IsInited) PlayInternal();
}

void CameraPlugin::Dispose() {
  _isPlaying = false;
  IsInited = false;
  _devices.clear();
  // The bridge is asked only when a feed runs, so a second Dispose, as on closing and then
  // destroying, calls nothing.
  if (std::exchange(_webcamPlaying, false) && NativeBridge::HasMethod(kCameraClass, "Stop")) CameraCall("Stop");
  _texture.reset();
}

bool CameraPlugin::RefreshTextureIfNeed(int width, int height) {
  // The shorter side decides: a 640 by 480 frame gives a 480 by 480 texture.
  const int side = std::min(width, height);
  if (_texture && _texture->Width() == side && _texture->Height() == side) return false;
  _texture = Texture::Create(side, side);
  _texture->SetFilter(TextureFilter::Point);
  return true;
}

void CameraPlugin::OnUpdate() {
  if (!_isPlaying) return;
  const std::optional<Bytes> frame = CameraCall<std::optional<Bytes>>("Frame");
  if (!frame) return;
  const int width = CameraCall<int>("FrameWidth"), height = CameraCall<int>("FrameHeight");
  // The size must match exactly, since the copy below writes frame->size() bytes into a buffer of
  // width times height pixels.
  if (width <= 0 || height <= 0 || frame->size() != static_cast<size_t>(width) * height * sizeof(Color32)) return;
  const int angle = PhotoCrop::OutputAngle(CameraCall<int>("RotationAngle"));
  PhotoCrop::Pixels pixels{width, height, std::vector<Color32>(static_cast<size_t>(width) * height)};
  std::memcpy(pixels.data.data(), frame->data(), frame->size());
  const std::optional<CameraDevice> device = CurrentDevice();
  if (CameraCall<bool>("VerticallyMirrored") && !(device && device->isFrontFacing)) {
    // A mirrored back camera is set right along the axis that the turn on screen leaves upright.
    const bool horizontal = angle % 180 == 0;
    PhotoCrop::Pixels flipped = pixels;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        // In a row 4 pixels wide, x 0 reads from 3 and x 1 from 2. At 90 or 270 degrees the rows
        // are swapped instead.
        const int sx = horizontal ? width - 1 - x : x, sy = horizontal ? y : height - 1 - y;
        flipped.data[static_cast<size_t>(y) * width + x] = pixels.data[static_cast<size_t>(sy) * width + sx];
      }
    }
    pixels = std::move(flipped);
  }
  RefreshTextureIfNeed(width, height);
  const PixelRect square = PhotoCrop::CentredSquare(width, height);
  std::vector<Color32> cut;
  cut.reserve(static_cast<size_t>(square.width) * square.height);
  for (int y = square.y; y < square.y + square.height; ++y) {
    const auto row = pixels.data.begin() + static_cast<ptrdiff_t>(y) * width + square.x;
    cut.insert(cut.end(), row, row + square.width);
  }
  // The same texture is overwritten with each frame of this size, so a listener that wants to keep
  // a picture must copy it.
  _texture->SetPixels(cut);
  OnUpdateTexture.Raise(_texture, angle);
}

// ---- The flash

void CamFlash::Describe(Fields& fields) { fields("image", m_image)("animationSeconds", m_seconds); }

void CamFlash::SetViewImageFlash(bool state) {
  if (!m_image) return;
  m_image->SetColor({1, 1, 1, 1});
  m_image->GetNode()->SetActive(state);
}

void CamFlash::StartFlash() {
  SetViewImageFlash(true);
  // An older fade is stopped first, or it would go on changing the alpha and hide the cover early.
  m_animation.Stop();
  m_animation = StartRoutine(Fade());
}

void CamFlash::StopFlash() {
  m_animation.Stop();
  SetViewImageFlash(false);
}

Task<> CamFlash::Fade() {
  // With 0.35 seconds, alpha is 0.8 after 0.07 seconds. A duration of 0 skips the loop, and with
  // it the division, and hides the cover at once. Unscaled time keeps the fade going while the
  // game's time is stopped.
  for (float passed = 0; passed < m_seconds; passed += Time::UnscaledDelta()) {
    if (m_image) m_image->SetColor({1, 1, 1, 1 - passed / m_seconds});
    co_await NextFrame();
  }
  SetViewImageFlash(false);
}

}  // namespace dotloom
