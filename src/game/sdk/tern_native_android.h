// What every SDK facade stands on: static calls into the SDK's native modules, the module version that chooses between
// call forms, the message channel that brings the native side's callbacks, and the queue that hands work to the frame.
#pragma once

#include <array>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum_names.h"
#include "engine/native/native_bridge.h"
#include "engine/scene/node.h"

namespace dotloom {

enum class AndroidModule : int32_t {
  Lifecycle,
  Consent,
  Ads,
  Ab,
  Analytics,
  Rate,
  OrrinUtils,
  CrossPromo,
  Config,
  OrrinPlugin,
  Id,
  Stability,
  TernUtils,
  Crashlytics,
};
DOTLOOM_ENUM_NAMES(AndroidModule, Lifecycle, Consent, Ads, Ab, Analytics, Rate, OrrinUtils, CrossPromo, Config,
                   OrrinPlugin, Id, Stability, TernUtils, Crashlytics)

class TernNativeAndroid {
 public:
  static constexpr size_t kModuleCount = 14;

  // Fails with std::invalid_argument "Wrong android module type: N" for a value outside the table. The first call for
  // a module makes its handle, which keeps the class name it was made with.
  static std::string GetClass(AndroidModule module);
  // std::out_of_range for "androidModule" outside the enumeration.
  static std::string GetModuleType(AndroidModule module);
  // The version text that the module reports, cut to its first "d.d[.d]".
  static std::string GetModuleVersion(AndroidModule module);
  // For the plug-in core's older class name, while no handle was made for it.
  static void ReplaceClassName(AndroidModule module, std::string name);

  // A method is a name, or an enumeration value called by its name. `isLog` has no effect.
  template <class Result = void, class... Args>
  static Result CallStatic(AndroidModule module, std::string_view method, bool isLog, Args&&... arguments) {
    return Finish<Result>(
        NativeBridge::Invoke(GetClass(module), method, {NativeValue(std::forward<Args>(arguments))...}));
  }
  // A method named by an enumeration value with one argument and no result goes through a handle of its own.
  template <class Result = void, NamedEnum Method, class... Args>
  static Result CallStatic(AndroidModule module, Method method, bool isLog, Args&&... arguments) {
    if constexpr (std::is_void_v<Result> && sizeof...(Args) == 1) {
      CallStaticOwnHandle(module, method, isLog, std::forward<Args>(arguments)...);
    } else {
      return CallStatic<Result>(module, std::string_view(EnumName(method)), isLog, std::forward<Args>(arguments)...);
    }
  }
  // The form with a handle of its own, made from the class name for this call alone.
  template <NamedEnum Method, class Arg>
  static void CallStaticOwnHandle(AndroidModule module, Method method, bool isLog, Arg&& argument) {
    NativeBridge::Invoke(GetModuleType(module), EnumName(method), {NativeValue(std::forward<Arg>(argument))});
  }

  static void ResetForTests();

 private:
  template <class Result>
  static Result Finish(const NativeValue& value) {
    if constexpr (!std::is_void_v<Result>) return value.As<Result>();
  }
};

// +1 when the first version is lower than the second, -1 when higher, 0 when equal. "At or above X" reads as
// CompareVersions(version, X) <= 0.
namespace ApplicationUtils {
int CompareVersions(std::string_view first, std::string_view second);
}

using TernMessageListener = std::function<void(const std::string& message, const std::string& data)>;

// What the native side is given as its handler: the receiver of its messages, which it calls by this name.
struct JavaMessageHandler {
  static constexpr char kName[] = "JavaMessageHandler";
  static void onMessage(const std::string& message, const std::string& data);
};

// The channel that the native side calls with a message name and a JSON text. Listeners run under one re-entrant
// lock, in the order they registered; one that throws ends that message's dispatch.
class TernDispatcherAndroid {
 public:
  static constexpr const char* kHandlerName = JavaMessageHandler::kName;
  static constexpr char kJavaHandlerInterface[] = "com.corvalune.orrin.JavaMessageHandler";
  static constexpr char kOldPluginClass[] = "com.corvalune.orrin.OrrinPlugin";
  static constexpr char kAltRegistrationClass[] = "com.corvalune.orrin.AltOrrinMessage";

  static std::string ModuleVersion();
  static bool IsInitialized();
  static void Initialize();
  // Registering the same owner and tag again keeps one entry.
  static void RegisterListener(Owner owner, std::string tag, TernMessageListener listener);
  static void UnregisterListener(const Owner& owner, const std::string& tag);
  static void OnMessage(const std::string& message, const std::string& data);

  static void ResetForTests();
};

// Actions queued from anywhere, run by the frame in the order they came.
class OrrinMainThreadDispatcher : public Component {
 public:
  static constexpr char kObjectName[] = "OrrinMainThreadDispatcher";

  static Handle<OrrinMainThreadDispatcher> Instance();
  static void Initialize();
  static bool IsInitialized();
  // Once the game quits no dispatcher is made again.
  static bool ApplicationQuitting();
  static void EnqueueStatic(std::function<void()> action);
  void Enqueue(std::function<void()> action) { EnqueueStatic(std::move(action)); }

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void OnQuit() override;
};

}  // namespace dotloom
