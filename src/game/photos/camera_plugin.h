// The camera of the creation window: a live, upright, square picture each frame from the front or the back camera,
// the switch between them, and the camera permission with the settings detour for a player who refused it. The
// flash is the white cover that blinks when a photo is taken and hides the picture while the camera switches.
//
// Fields of CamFlash: image, animationSeconds.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace dotloom {

class Image;
class Texture;

struct CameraDevice {
  std::string name;
  bool isFrontFacing = false;
};

class CameraPlugin : public Component {
 public:
  float Quality = 1;
  bool IsInited = false;
  Event<std::shared_ptr<Texture>, int> OnUpdateTexture;  // The square picture and its angle on screen.
  Event<bool> Initialized;

  std::optional<CameraDevice> CurrentDevice() const;
  const std::vector<CameraDevice>& Devices() const { return _devices; }
  bool IsPlaying() const { return _isPlaying; }

  void Initialize(bool play);
  bool Play();
  void Stop();
  void ChangeCamera();
  void Dispose();
  void LogCameraInfo() {}

 protected:
  void OnUpdate() override;
  void OnPause(bool paused) override;
  void OnDestroy() override { Dispose(); }

 private:
  Task<> Preparation(bool play);
  void InitializeInternal(bool play);
  void SetCamera(int index);
  bool PlayInternal();
  bool RefreshTextureIfNeed(int width, int height);

  bool _playOnInit = false;
  bool _isShowSettings = false;
  bool _webcamPlaying = false;  // The device's feed runs.
  std::shared_ptr<Texture> _texture;
  std::vector<CameraDevice> _devices;
  int _camIndex = 1;
  bool _isPlaying = false;
};

class CamFlash : public Component {
 public:
  void StartFlash();
  void StopFlash();
  void SetViewImageFlash(bool state);

  void Describe(Fields& fields) override;

 private:
  Task<> Fade();

  Handle<Image> m_image;
  float m_seconds = 0.35f;
  Routine m_animation;
};

}  // namespace dotloom
