// The app's own analytics class: every event the game sends goes to the device's capped analytics file, one JSON
// line each, with its parameters in the order they were sent. Nothing leaves the machine.
#include "device/device.h"
#include "device/device_files.h"

namespace dotloom {
namespace {

constexpr char kAppWrapper[] = "com.my.CorvaLuneWrapper";

class AppAnalytics : public DevicePart {
 public:
  void Start(Device& device) override {
    device.Answer(kAppWrapper, "SendAnalyticEvent",
                  [](const std::string& event, const std::optional<std::string>& parameters) {
                    DeviceFiles::AppendAnalytics(DeviceFiles::AnalyticsEvent(event, parameters));
                  });
  }
};
DOTLOOM_DEVICE_PART(AppAnalytics)

}  // namespace
}  // namespace dotloom
