// The other platform's message channel. This build never creates it, and its native calls answer nothing, so every
// caller gets its type's default; it stays for the facades that address that platform.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/event.h"
#include "base/strings.h"

namespace dotloom {

using TernNativeMessageDelegate = std::function<void(const std::string& message, const std::string& data)>;
using TernNativeDataDelegate = std::function<void(const std::string& data)>;

class TernDispatcherIos {
 public:
  static constexpr char kFallbackVersion[] = "2.23";
  // The versions its callers compare with.
  static constexpr const char* kVersions[] = {"2.22", "2.23", "3.16", "4.2.2", "4.17"};

  // "2.23" when the native side says nothing, as it always does here.
  static std::string ModuleVersion();
  static void RegisterListener(Owner owner, std::string tag, TernNativeMessageDelegate listener);
  static void UnregisterListener(const Owner& owner, const std::string& tag);
  // Hands the message to a copy of the listeners, on the main thread.
  static void OnMessage(const std::string& message, const std::string& data);
  // Nothing answers on this platform.
  static std::optional<std::string> CallNativeMethod(const std::string& method, const std::string& data = {});
  template <class T>
  static T CallNativeMethod(const std::string& method, const std::string& data = {}) {
    return DispatcherExtensions::ConvertValue<T>(CallNativeMethod(method, data).value_or(""));
  }

  // The conversion of a native answer: the default for an empty text, else the invariant form.
  struct DispatcherExtensions {
    template <class T>
    static T ConvertValue(const std::string& text) {
      if (text.empty()) return T{};
      if constexpr (std::is_same_v<T, std::string>) {
        return text;
      } else if constexpr (std::is_same_v<T, bool>) {
        return ToLowerAscii(text) == "true";
      } else {
        return ParseNumber<T>(text).value_or(T{});
      }
    }
  };
};

// Holds one text callback for that platform's native side.
class DataUpdaterIos {
 public:
  virtual ~DataUpdaterIos() = default;
  void Initialize(TernNativeDataDelegate callback) {
    m_callback = std::move(callback);
    OnInitialize();
  }
  void OnDataReceived(const std::string& data) {
    if (m_callback) m_callback(data);
  }

 protected:
  virtual void OnInitialize() = 0;

 private:
  TernNativeDataDelegate m_callback;
};

}  // namespace dotloom
