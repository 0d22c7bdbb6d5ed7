// The phone's gallery picker, on a desktop: the file chooser of the desktop (zenity) or, for tests and kiosks, the
// file the device facts name. The chosen photo is read, turned upright and fitted within the size the game asks for,
// and the game is told; it then takes the picture as PNG bytes. A cancelled choice tells nothing, as a phone's does.
#include <fmt/format.h>

#include "base/log.h"
#include "device/device.h"
#include "device/device_texts.h"
#include "device/file_chooser_image.h"
#include "engine/native/programs.h"
#include "engine/tasks/workers.h"

namespace dotloom {
namespace {

constexpr char kPicker[] = "com.helpers.ImagePicker";
constexpr char kPickedMessage[] = "OnImagePicked";
constexpr char kErrorMessage[] = "OnImageError";
constexpr char kChooser[] = "zenity";
constexpr char kPhotoPatterns[] = " | *.png *.PNG *.jpg *.JPG *.jpeg *.JPEG";  // After the filter's name.

// The answers of OnImageError.
const char* ErrorName(PhotoFileError error) {
  switch (error) {
    case PhotoFileError::TooLarge: return "too_large";
    case PhotoFileError::NotAnImage: return "not_image";
    default: return "unreadable";
  }
}

class FileChooser : public DevicePart {
 public:
  void Start(Device& device) override {
    m_device = &device;
    device.Answer(kPicker, "OpenGallery",
                  [this](const std::string& listener, int maxSide) { Open(listener, maxSide); });
    device.Answer(kPicker, "TakeImage", [this] { return std::exchange(m_image, {}); });
  }

 private:
  void Open(const std::string& listener, int maxSide) {
    if (m_device->FactOr("file_chooser/cancel", false)) return;
    const std::string path = m_device->FactOr("file_chooser/path", std::string());
    if (!path.empty()) {
      m_routine = Routine::Start(Owner(this), Deliver(listener, path, maxSide));
    } else if (Programs::IsInstalled(kChooser)) {
      m_routine = Routine::Start(Owner(this), Choose(listener, maxSide));
    } else {
      Log::Warning("There is no file chooser to pick a photo with");
      m_device->SendTo(listener, kErrorMessage, "no_chooser");
    }
  }

  Task<> Choose(std::string listener, int maxSide) {
    const std::string& locale = m_device->Settings().systemLocale;
    const std::optional<ProgramResult> result = co_await Programs::Run(
        kChooser, {"--file-selection", "--title=" + DeviceTexts::Translate("Choose a photo", locale),
                   "--file-filter=" + DeviceTexts::Translate("Photos", locale) + kPhotoPatterns});
    if (!result || result->exitCode != 0) co_return;  // Cancelled.
    std::string path = result->output;
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();
    if (path.empty()) co_return;
    co_await Deliver(std::move(listener), std::move(path), maxSide);
  }

  Task<> Deliver(std::string listener, std::string path, int maxSide) {
    PhotoFile photo = co_await RunOnWorker([path, maxSide] { return ReadPhotoFile(path, maxSide); });
    if (!photo.bitmap) {
      Log::Warning(fmt::format("The chosen photo {} does not load: {}", path, ErrorName(photo.error)));
      m_device->SendTo(listener, kErrorMessage, ErrorName(photo.error));
      co_return;
    }
    m_image = EncodePng(*photo.bitmap);
    m_device->SendTo(listener, kPickedMessage, fmt::format("{}x{}", photo.bitmap->width, photo.bitmap->height));
  }

  Device* m_device = nullptr;
  Bytes m_image;
  Routine m_routine;
};
DOTLOOM_DEVICE_PART(FileChooser)

}  // namespace
}  // namespace dotloom
