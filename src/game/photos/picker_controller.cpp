/*
 * Brings a picture from the phone's gallery to the game: PickerController passes calls to its
 * handler, and PickerAndroid obtains the permission, starts the native chooser and turns its
 * messages into events. Init has to succeed before OpenGallery does anything, and the picture
 * comes back later through OnMessage, not as a return value. Listeners should therefore subscribe
 * before the gallery is opened.
 */
#include "game/photos/picker_controller.h"

#include <algorithm>
#include <filesystem>

#include "base/strings.h"
#include "engine/native/native_bridge.h"
#include "engine/render/texture.h"
#include "engine/scene/sole.h"
#include "game/core/app_data/app_data.h"
#include "game/photos/photo_permissions.h"
#include "game/services/dialog_tool_wrapper.h"
#include "game/services/system_tools_wrapper.h"

namespace dotloom {

// OpenGallery hands the same kListener name to the native class; if the two differed, the
// chooser's messages would not reach OnMessage.
PickerAndroid::PickerAndroid() {
  NativeBridge::Messages(kListener).Add(
      Owner(static_cast<const Object*>(this)),
      [this](const std::string& name, const std::string& data) { OnMessage(name, data); });
}

void PickerAndroid::Init(Action<bool> initComplete) {
  if (IsInit) return;
  const std::string permission = PhotoPermissions::GalleryPermission(SystemToolsWrapper::GetAndroidApiLevel());
  if (PhotoPermissions::IsGranted(permission)) {
    InitPlugin();
    if (initComplete) initComplete(true);
    return;
  }
  if (AppData::NoPermitionGallery.Get()) {
    DialogToolWrapper::ShowGPPermitionsGallery([](bool settings) {
      if (settings) PhotoPermissions::ShowSettings();
    });
    return;
  }
  PhotoPermissions::Request(Owner(static_cast<const Object*>(this)), permission,
                            [this, initComplete = std::move(initComplete)](bool granted) {
                              IsInit = granted;
                              if (granted) InitPlugin();
                              if (initComplete) initComplete(granted);
                              // The next Init finds this mark and offers the settings dialog in
                              // place of another request.
                              if (!granted) AppData::NoPermitionGallery.Set(true);
                            });
}

namespace {

constexpr char kMediaImages[] = "android.provider.MediaStore$Images$Media";
constexpr const char* kMediaTables[] = {"EXTERNAL_CONTENT_URI", "INTERNAL_CONTENT_URI"};
constexpr char kPathColumn[] = "_data";
constexpr char kFileScheme[] = "file:///";
constexpr std::string_view kImageEndings[] = {".png", ".jpg", ".jpeg"};

// Lower-casing lets "IMG.JPG" match ".jpg"; a path with another ending, or none, is left out.
bool IsGalleryImage(const std::string& path) {
  const std::string ending = ToLowerAscii(std::filesystem::path(path).extension().string());
  return std::ranges::find(kImageEndings, ending) != std::end(kImageEndings);
}

}  // namespace

// A failing table still answers, with the paths found before it.
void PickerAndroid::GetAllGalleryImagePaths() {
  if (!IsInit) OnGetImageListPathError();
  std::vector<std::string> paths;
  // One try spans both tables, so a throw from the first also skips the second. The error event is
  // then raised before the list event.
  try {
    for (const char* table : kMediaTables) {
      for (const std::string& path : NativeBridge::Call<std::vector<std::string>>(
               kMediaImages, "managedQuery", std::string(table), std::string(kPathColumn))) {
        if (IsGalleryImage(path)) paths.push_back(kFileScheme + path);
      }
    }
  } catch (const std::exception&) {
    OnGetImageListPathError();
  }
  OnGetImageListPathComplete(std::move(paths));
}

// The outcome does not come through the argument but as a message to kListener. Before InitPlugin
// has run the call does nothing.
void PickerAndroid::OpenGallery(Action<bool>) {
  if (!m_pluginReady) return;
  NativeBridge::Call(PhotoPermissions::kPickerClass, "OpenGallery", std::string(kListener), kMaxImageSide);
}

void PickerAndroid::OnMessage(const std::string& name, const std::string& data) {
  if (name == "OnImageError") return OnGetImagePathError(data);
  if (name != "OnImagePicked") return;
  // The message only says that a picture is waiting; its bytes are fetched by this second call.
  const Bytes png = NativeBridge::Call<Bytes>(PhotoPermissions::kPickerClass, "TakeImage");
  std::shared_ptr<Texture> texture = Texture::Decode(png);
  // Bytes that do not decode become an error event, so GetImagePathComplete never carries a null
  // texture from here.
  if (!texture) return OnGetImagePathError("not_image");
  OnGetImagePathComplete(std::move(texture));
}

PickerController& PickerController::Instance() { return PerProcess<PickerController>(); }

// Every device here has the phone's picker; PickerUnsupported stands in on a platform without one.
PickerController::PickerController() : _handler(std::make_unique<PickerAndroid>()) {}

// The callback is passed by value, so InitComplete must be assigned before this call to be heard.
void PickerController::Initilized() { _handler->Init(InitComplete); }

// The subscriptions live in the handler's events, so those made before SetHandler do not carry
// over to the new handler.
void PickerController::Subscribe(Owner owner, Action<std::shared_ptr<Texture>> getImageComplete,
                                 Action<std::vector<std::string>> getImageListComplete,
                                 Action<std::string> getImageError, Action<> getImageListError) {
  // One subscription an owner: a second replaces the first, so that an image is never taken twice.
  UnSubscribe(owner);
  // Empty callbacks are not added. As UnSubscribe has cleared all four events, an owner that
  // subscribes again must pass every callback it still wants, not just the new one.
  if (getImageComplete) _handler->GetImagePathComplete.Add(owner, std::move(getImageComplete));
  if (getImageListComplete) _handler->GetImageListPathComplete.Add(owner, std::move(getImageListComplete));
  if (getImageError) _handler->GetImagePathError.Add(owner, std::move(getImageError));
  if (getImageListError) _handler->GetImageListPathError.Add(owner, std::move(getImageListError));
}

void PickerController::UnSubscribe(const Owner& owner) {
  _handler->GetImagePathComplete.RemoveAll(owner);
  _handler->GetImageListPathComplete.RemoveAll(owner);
  _handler->GetImagePathError.RemoveAll(owner);
  _handler->GetImageListPathError.RemoveAll(owner);
}

void PickerController::OpenGallery(Action<bool> onComplete) { _handler->OpenGallery(std::move(onComplete)); }
void PickerController::GetAllGalleryImagePaths() { _handler->GetAllGalleryImagePaths(); }
bool PickerController::IsInit() const { return _handler->IsInit; }

}  // namespace dotloom
