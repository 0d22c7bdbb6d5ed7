// The small developer aids around the console: a registry of debug text providers, the frame-time readout, the relay
// of the Android side's log lines, a logger and profiling markers that do nothing, and buttons that hide themselves.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/color.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"

namespace dotloom {

class Text;

namespace DebugGUITextController {

using Provider = std::function<std::string()>;
// Providers are told apart by the owner given with them.
void Register(const void* owner, Provider provider);
void RegisterUniq(const void* owner, Provider provider);
void UnRegister(const void* owner);
// Throws std::invalid_argument naming "output" when it is null.
void GetTexts(std::vector<std::string>* output);
size_t Count();

}  // namespace DebugGUITextController

// The smoothed frame time, shown only while the 3D test flag is set: a strip along the top of the screen, a fiftieth
// of its height, in type as tall as the strip.
class FPSDisplay : public Component {
 public:
  static inline bool isTest = false;
  static constexpr float kSmoothing = 0.1f;
  static constexpr int kScreenShare = 50;  // The strip's height, as a share of the screen's.
  static constexpr Color kInk{0, 0, 0.5f, 1};

  float deltaTime = 0;
  std::string Label() const;

 protected:
  void OnUpdate() override;
  void OnDisable() override { HideLabel(); }
  void OnDestroy() override;

 private:
  void ShowLabel();
  void HideLabel();

  Handle<Text> m_label;
};

class AndroidLogger : public Component {
 public:
  static void Log(const std::string& message);

 protected:
  void OnCreate() override { GetNode()->MakePersistent(); }
};

class CustomLogger {
 public:
  static CustomLogger& Instance();
  void Log(const std::string&) {}
};

namespace ProfilingTool {
inline void BeginSample(const std::string&) {}
inline void EndSample() {}
}  // namespace ProfilingTool

class CheatButton : public Component {
 protected:
  void OnCreate() override { GetNode()->SetActive(false); }
};

class DevButton : public Component {
 protected:
  void OnCreate() override { GetNode()->SetActive(false); }
};

}  // namespace dotloom
