// The phone that the game runs on, as a desktop provides it: it answers the game's native calls and sends the SDK's
// messages, on the main thread, in order, one frame or more after the call that caused them.
//
// Each concern is a DevicePart that registers itself in its own source file and answers its calls there:
//
//   class Torch : public DevicePart {
//     void Start(Device& device) override {
//       device.Answer("com.helpers.Torch", "IsOn", [this] { return m_on; });
//     }
//     bool m_on = false;
//   };
//   DOTLOOM_DEVICE_PART(Torch)
#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/json.h"
#include "engine/native/native_bridge.h"
#include "engine/scene/node.h"

namespace dotloom {

class Device;

// One concern of the device. Parts are made and started in the order their files register them, and live as long as
// the device.
class DevicePart : public Object {
 public:
  ~DevicePart() override = default;
  virtual void Start(Device& device) = 0;
  // The window was minimised (true) or came back (false); `seconds` is how long it was away, 0 when it leaves.
  virtual void OnPause(bool paused, double seconds) {}
  // The program is about to end.
  virtual void OnQuit() {}
};

struct DevicePartType {
  std::string name;
  std::function<std::unique_ptr<DevicePart>()> create;
};

namespace DeviceParts {
bool Add(DevicePartType type);
const std::vector<DevicePartType>& All();
}  // namespace DeviceParts

#define DOTLOOM_DEVICE_PART(Type)                        \
  [[maybe_unused]] static const bool kDevicePart##Type = \
      ::dotloom::DeviceParts::Add({#Type, [] { return std::unique_ptr<::dotloom::DevicePart>(new Type()); }});

// The window has a tablet's proportions; the device answers as a tablet then.
bool IsTabletScreen();

// The themed event's definition as the remote configuration hands it over: the configured one, or else, when the
// device runs the shipped event by the calendar, that event dated to the current month. Empty for none.
std::string ThemedEventConfig(const Device& device);

struct DeviceSettings {
  std::filesystem::path factsFile;  // Merged over the shipped facts; empty for none.
  std::string systemLocale = "en-US";
  bool headless = false;  // No window: nothing is shown to a person, but screens are still built.
};

class Device : public Object {
 public:
  // The receiver of the SDK's message channel, as the game registers it.
  static constexpr char kSdkChannel[] = "JavaMessageHandler";

  // Throws std::runtime_error, in one line that names the key, when the facts do not load.
  explicit Device(const DeviceSettings& settings);
  ~Device() override;

  // Null when there is none.
  static Device* Current();

  const DeviceSettings& Settings() const { return m_settings; }
  // device.json with the --device file merged over it.
  const Json& Facts() const { return *m_facts; }
  // A fact by its path of members, such as "ads/rewarded/fill"; null when absent.
  const Json* Fact(std::string_view path) const;
  template <class T>
  T FactOr(std::string_view path, T fallback) const {
    const Json* fact = Fact(path);
    if (!fact) return fallback;
    return JsonAs<T>(*fact).value_or(std::move(fallback));
  }

  // Answers a native method while the device lives; the arguments are checked against the function's parameters.
  template <class F>
  void Answer(std::string className, std::string method, F function);
  // The same, unless another part answers that method: a plain answer for a module whose own part may come later.
  template <class F>
  void AnswerUnlessAnswered(std::string className, std::string method, F function);
  // Sends a message on the SDK's channel; it arrives at the start of the next frame.
  void Send(std::string name, std::string data = {});
  void Send(std::string name, const Json& data);
  // Sends a message to a listener object that the game named in its call.
  void SendTo(std::string receiver, std::string name, std::string data = {});

  // A persistent layer above the game's screens, for what the device draws; made on first use.
  Handle<Node> Overlay();

  // For the frame loop's owner.
  void Pause(bool paused);
  void Quit();

 private:
  DeviceSettings m_settings;
  std::unique_ptr<Json> m_facts;
  std::vector<std::unique_ptr<DevicePart>> m_parts;
  struct Fallback {
    std::string className, method;
    std::function<void()> answer;
  };
  std::vector<Fallback> m_fallbacks;
  Handle<Node> m_overlay;
  std::optional<DateTime> m_pausedAt;
};

template <class F>
void Device::Answer(std::string className, std::string method, F function) {
  NativeBridge::Register(Owner(static_cast<const Object*>(this)), std::move(className), std::move(method),
                         std::move(function));
}

template <class F>
void Device::AnswerUnlessAnswered(std::string className, std::string method, F function) {
  m_fallbacks.push_back({className, method, [this, className, method, function = std::move(function)]() mutable {
                           Answer(className, method, std::move(function));
                         }});
}

}  // namespace dotloom
