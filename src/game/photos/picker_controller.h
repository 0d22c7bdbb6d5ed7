// The gallery picker: the facade that the creation window asks for a photo, over a handler per platform. The
// device's handler asks for the gallery permission first (the settings instead, for a player who refused before),
// then opens the device's chooser, which answers with the chosen picture, at most 512 pixels on a side.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/event.h"
#include "base/object.h"
#include "engine/scene/sole.h"

namespace dotloom {

class Texture;

class IPicker {
 public:
  virtual ~IPicker() = default;
  virtual void Init(Action<bool> initComplete) = 0;
  virtual void GetAllGalleryImagePaths() = 0;
  virtual void OpenGallery(Action<bool> onComplete) = 0;
};

class AbstractPickerController : public Object, public IPicker {
 public:
  bool IsInit = false;
  Event<std::shared_ptr<Texture>> GetImagePathComplete;
  Event<std::vector<std::string>> GetImageListPathComplete;
  Event<std::string> GetImagePathError;  // What went wrong with the chosen file.
  Event<> GetImageListPathError;

  virtual void OnGetImagePathComplete(std::shared_ptr<Texture> texture) { GetImagePathComplete.Raise(texture); }
  virtual void OnGetImageListPathComplete(std::vector<std::string> paths) { GetImageListPathComplete.Raise(paths); }
  virtual void OnGetImagePathError(std::string error) { GetImagePathError.Raise(error); }
  virtual void OnGetImageListPathError() { GetImageListPathError.Raise(); }
};

// The phone's own picker, which the desktop device provides.
class PickerAndroid : public AbstractPickerController {
 public:
  static constexpr int kMaxImageSide = 512;
  static constexpr char kListener[] = "ImagePickerListener";

  PickerAndroid();
  void Init(Action<bool> initComplete) override;
  // The PNG and JPEG files of the gallery's image tables, shared storage first, each as a "file:///" address.
  void GetAllGalleryImagePaths() override;
  void OpenGallery(Action<bool> onComplete) override;
  void OpenGallery() { OpenGallery(Action<bool>()); }

 private:
  void InitPlugin() { m_pluginReady = true; }
  void OnMessage(const std::string& name, const std::string& data);

  bool m_pluginReady = false;
};

// Where there is no picker: nothing happens and nothing answers.
class PickerUnsupported : public AbstractPickerController {
 public:
  void Init(Action<bool>) override {}
  void GetAllGalleryImagePaths() override {}
  void OpenGallery(Action<bool>) override {}
};

class PickerController {
 public:
  static PickerController& Instance();

  Action<bool> InitComplete;

  void Initilized();
  void Subscribe(Owner owner, Action<std::shared_ptr<Texture>> getImageComplete,
                 Action<std::vector<std::string>> getImageListComplete = {}, Action<std::string> getImageError = {},
                 Action<> getImageListError = {});
  void UnSubscribe(const Owner& owner);
  void OpenGallery(Action<bool> onComplete);
  void GetAllGalleryImagePaths();
  bool IsInit() const;

  // Replaces the platform's handler, as a test does.
  void SetHandler(std::unique_ptr<AbstractPickerController> handler) { _handler = std::move(handler); }

 private:
  friend PickerController& PerProcess<PickerController>();
  PickerController();
  std::unique_ptr<AbstractPickerController> _handler;
};

}  // namespace dotloom
