// Small developer panels: the screenshot options with their stored switches, the message board that also saves a
// screenshot of the localised screen, the A/B test option panel, and the crash tests.
//
// Fields: DebugPanel: closeButton. ScreenShotPanel: switcher, text, button. ScreenshotDebugWindow: closeButton,
// panelPref, goButton. DebugControllerGUI: text. DebugAbChanger: buttonDuration, currentText.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/enum_names.h"
#include "engine/scene/component.h"

namespace dotloom {

class Button;
class Image;
class Switcher;
class Text;

// A developer panel that its close button removes.
class DebugPanel : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  Handle<Button> m_closeButton;
};

// The screens that the screenshot tool can visit: none are listed yet.
enum class EScreenshotTypes : int32_t {};

class ScreenShotPanel : public Component {
 public:
  Event<bool> OnValueChanged;

  std::string Text() const;
  void SetText(const std::string& text);
  bool Value() const;
  void SetValue(bool value);

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Handle<Switcher> _switcher;
  Handle<dotloom::Text> _text;
  Handle<Button> _button;
};

class ScreenshotDebugWindow : public Component {
 public:
  static constexpr char KEY[] = "screenshot_debug_window_data";

  // The stored switches by the type's name; a damaged text is logged, removed and read as none.
  static std::map<std::string, bool> ReadOptions();
  void StoreOptions();
  size_t RowCount() const { return _panels.size(); }

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Handle<Button> _closeButton;
  Handle<ScreenShotPanel> _panelPref;
  Handle<Button> _goButton;
  std::map<int32_t, Handle<ScreenShotPanel>> _panels;
};

class ScreenshotDebugManager : public Component {};

class DebugControllerGUI : public Component {
 public:
  static constexpr size_t kKeptMessages = 20;

  static Handle<DebugControllerGUI> Instance();
  void AddToConsole(const std::string& message);
  // Saves the screen to screenShots/<locale>.jpg in the data folder, and answers the path.
  std::filesystem::path MakeScreenShow();

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  std::string allMessage;
  std::vector<std::string> messages;
  Handle<dotloom::Text> m_text;
};

class DebugAbChanger : public Component {
 public:
  bool Confirmed = false;
  static inline int32_t DebugDuration = 0;

  void Confirm() { Confirmed = true; }
  void ChangeAbGroup();
  void SetDebugDuration();
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  std::string m_currentDebugGroup;
  Handle<Button> buttonDuration;
  Handle<dotloom::Text> m_currentText;
  Handle<Button> m_confirmButton, m_changeButton, m_closeButton;
};

// Crash-report tests: an uncaught crash that ends the run, a hang, and an error that the frame loop logs.
namespace DebugSimulator {

class TestCrash : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Logs the test error, then ends the process through the handler of uncaught errors.
[[noreturn]] void SimulateCrash();
// The activity's hang test.
void SimulateANR();
// A null handle followed, which the engine logs as an exception.
[[noreturn]] void SimulateNonFatal();

}  // namespace DebugSimulator

}  // namespace dotloom
