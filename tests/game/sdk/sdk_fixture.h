// A world whose native side is the test: it answers the SDK's calls with what the test gives, records every call by
// its short class name, and delivers channel messages as the native side's thread would.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "engine/assets/preferences.h"
#include "engine/native/native_bridge.h"
#include "game/sdk/tern_native_android.h"
#include "support/world_fixture.h"

namespace dotloom {

class SdkTest : public WorldTest {
 protected:
  static constexpr char kPluginCore[] = "com.corvalune.modules.orrin.OrrinPlugin";

  SdkTest() {
    NativeBridge::Called().Add(
        Owner(&m_owner), [this](std::string_view className, std::string_view method, const NativeArguments&) {
          calls.push_back(std::string(className.substr(className.rfind('.') + 1)) + "." + std::string(method));
        });
    SetModuleVersion("4.17.0");
    Answer(kPluginCore, "OrrinInit", [](const std::string&, const std::string&) {});
  }
  ~SdkTest() override { Preferences::Close(); }

  template <class F>
  void Answer(const std::string& className, const std::string& method, F function) {
    NativeBridge::Register(Owner(&m_owner), className, method, std::move(function));
  }
  void SetModuleVersion(std::string version) {
    Answer(kPluginCore, "GetModuleVersion", [version] { return version; });
  }
  // Answers every call of a class that takes no arguments and returns nothing.
  void AnswerSilently(const std::string& className, std::initializer_list<const char*> methods) {
    for (const char* method : methods) Answer(className, method, [] {});
  }
  static void Deliver(const std::string& message, const std::string& data) {
    TernDispatcherAndroid::OnMessage(message, data);
  }
  int CountCalls(const std::string& call) const { return static_cast<int>(std::ranges::count(calls, call)); }

  std::vector<std::string> calls;

 private:
  Object m_owner;
};

}  // namespace dotloom
