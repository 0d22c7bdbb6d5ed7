/*
 * Runs several small developer panels and the crash tests, each wired to its buttons on creation.
 * A click on a screenshot row updates its switcher and raises the row's event; the window listens
 * and writes the state of its rows back to the preferences, from which the next window fills its
 * rows. The message board keeps recent lines and can save the screen as a picture, while the crash
 * tests end the process, call the activity or throw to their caller.
 */
#include "game/debug/debug_panels.h"

#include <nlohmann/json.hpp>

#include <exception>

#include "base/files.h"
#include "base/log.h"
#include "base/object.h"
#include "engine/assets/image_codec.h"
#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "engine/render/graphics_device.h"
#include "engine/scene/fields.h"
#include "engine/scene/sole.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/core/extensions/json_converter.h"
#include "game/services/helpers.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/widgets/switcher.h"

namespace dotloom {

DOTLOOM_COMPONENT(DebugPanel)
DOTLOOM_COMPONENT(ScreenShotPanel)
DOTLOOM_COMPONENT(ScreenshotDebugWindow)
DOTLOOM_COMPONENT(ScreenshotDebugManager)
DOTLOOM_COMPONENT(DebugControllerGUI)
DOTLOOM_COMPONENT(DebugAbChanger)

namespace {

constexpr char kScreenshotsFolder[] = "screenShots";
constexpr int kDebugDurationSeconds = 10;
constexpr int kScreenshotQuality = 90;

// The names of EScreenshotTypes; it has none yet.
const std::vector<std::pair<int32_t, std::string>>& ScreenshotTypes() {
  static const std::vector<std::pair<int32_t, std::string>> types;
  return types;
}

// Options are stored by the type's name.
std::string NameOf(int32_t type) {
  // A type without a listed name is stored under its number: 3 becomes "3".
  for (const auto& [value, name] : ScreenshotTypes()) {
    if (value == type) return name;
  }
  return std::to_string(type);
}

}  // namespace

void DebugPanel::Describe(Fields& fields) { fields("closeButton", m_closeButton); }

void DebugPanel::OnCreate() {
  if (m_closeButton) m_closeButton->OnClick.Add(this, [this] { GetNode()->Destroy(); });
}

// ---- A row of the screenshot options

void ScreenShotPanel::Describe(Fields& fields) { fields("switcher", _switcher)("text", _text)("button", _button); }

void ScreenShotPanel::OnCreate() {
  if (!_button) return;
  // The switcher's value is read after UpdadeStateClick, so listeners hear the state that the
  // click leaves behind.
  _button->OnClick.Add(this, [this] {
    if (!_switcher) return;
    _switcher->UpdadeStateClick();
    OnValueChanged.Raise(_switcher->Value());
  });
}

void ScreenShotPanel::OnDestroy() {
  // The click handler captures this panel, so it must be off the button before the panel goes.
  if (_button) _button->OnClick.RemoveAll(this);
  OnValueChanged.Clear();
}

std::string ScreenShotPanel::Text() const { return _text ? _text->GetText() : std::string(); }
void ScreenShotPanel::SetText(const std::string& text) {
  if (_text) _text->SetText(text);
}
bool ScreenShotPanel::Value() const { return _switcher && _switcher->Value(); }
// Does not raise OnValueChanged itself; that comes from the click handler. Code can therefore fill
// a row without its listeners taking it for a choice of the user.
void ScreenShotPanel::SetValue(bool value) {
  if (_switcher) _switcher->UpdateState(value, /*fast=*/true);
}

// ---- The screenshot options

void ScreenshotDebugWindow::Describe(Fields& fields) {
  fields("closeButton", _closeButton)("panelPref", _panelPref)("goButton", _goButton);
}

// A key that was never stored gives an empty map, which the window reads as every switch being
// off. Removing a damaged text keeps the same error from coming back at the next opening.
std::map<std::string, bool> ScreenshotDebugWindow::ReadOptions() {
  const std::optional<std::string> stored = PlayerPrefsWrapper::FindString(KEY);
  if (!stored) return {};
  try {
    return JsonConverterWrapper::DeserializeObject<std::map<std::string, bool>>(*stored);
  } catch (const std::exception& error) {
    Log::Error(std::string("[No Crashlytics] ") + error.what());
    PlayerPrefsWrapper::DeleteKey(KEY);
    return {};
  }
}

// Writes the whole map anew from the rows on hand, so a stored name that has no row is dropped by
// the first change.
void ScreenshotDebugWindow::StoreOptions() {
  std::map<std::string, bool> options;
  for (const auto& [type, row] : _panels) {
    if (row) options[NameOf(type)] = row->Value();
  }
  PlayerPrefsWrapper::SetString(KEY, JsonConverterWrapper::SerializeObject(options));
}

void ScreenshotDebugWindow::OnCreate() {
  // Both buttons do the same here: they remove the window. Nothing needs saving at that point,
  // since each change was stored as it happened.
  for (const Handle<Button>& button : {_closeButton, _goButton}) {
    if (button) button->OnClick.Add(this, [this] { GetNode()->Destroy(); });
  }
  const std::map<std::string, bool> stored = ReadOptions();
  if (!_panelPref) return;
  // The row in the layout serves as a pattern and stays hidden. A copy is shown once its text and
  // value are set, and with no types listed the loop makes none.
  _panelPref->GetNode()->SetActive(false);
  for (const auto& [type, name] : ScreenshotTypes()) {
    const Handle<Node> copy = _panelPref->GetNode()->Clone(_panelPref->GetNode()->Parent());
    const Handle<ScreenShotPanel> row = copy->GetComponent<ScreenShotPanel>();
    row->SetText(name);
    const auto found = stored.find(name);
    row->SetValue(found != stored.end() && found->second);
    copy->SetActive(true);
    // Subscribed after the stored value is set, so that filling the rows cannot write the options
    // back while some rows are still missing from _panels.
    row->OnValueChanged.Add(this, [this](bool) { StoreOptions(); });
    _panels[type] = row;
  }
}

void ScreenshotDebugWindow::OnDestroy() {
  for (const Handle<Button>& button : {_closeButton, _goButton}) {
    if (button) button->OnClick.RemoveAll(this);
  }
  // A row may be gone before its window, hence the test of the handle.
  for (const auto& [type, row] : _panels) {
    if (row) row->OnValueChanged.RemoveAll(this);
  }
}

// ---- The message board

Handle<DebugControllerGUI> DebugControllerGUI::Instance() { return Sole<DebugControllerGUI>::Get(); }

void DebugControllerGUI::Describe(Fields& fields) { fields("text", m_text); }

void DebugControllerGUI::OnCreate() { Sole<DebugControllerGUI>::Register(this, IfOneLives::Replace); }

void DebugControllerGUI::AddToConsole(const std::string& message) {
  if (messages.size() > kKeptMessages) messages.erase(messages.begin());
  messages.push_back(message + "\n");
  // The text is rebuilt from the kept lines rather than appended to, so a line that was dropped
  // above also leaves the screen.
  allMessage.clear();
  for (const std::string& each : messages) allMessage += each;
  if (m_text) m_text->SetText(allMessage);
}

std::filesystem::path DebugControllerGUI::MakeScreenShow() {
  const std::filesystem::path folder = Application::DataFolder() / kScreenshotsFolder;
  std::filesystem::create_directories(folder);
  // One file for each locale: a second picture in the same locale goes to the same path.
  const std::filesystem::path path = folder / (LocalizationManager::Instance().CurrentLocale() + ".jpg");
  // Without a graphics device nothing is written, yet the path is still returned, so a caller
  // cannot take it as proof that the file exists.
  if (GraphicsDevice* graphics = GraphicsDevice::Current()) {
    WriteFileAtomically(path, EncodeJpeg(graphics->ReadScreen(), kScreenshotQuality));
  }
  return path;
}

// ---- The A/B option panel

void DebugAbChanger::Describe(Fields& fields) {
  fields("buttonDuration", buttonDuration)("currentText", m_currentText)("confirmButton", m_confirmButton)(
      "changeButton", m_changeButton)("closeButton", m_closeButton);
}

void DebugAbChanger::OnCreate() {
  if (buttonDuration) buttonDuration->OnClick.Add(this, &DebugAbChanger::SetDebugDuration);
  if (m_confirmButton) m_confirmButton->OnClick.Add(this, &DebugAbChanger::Confirm);
  if (m_changeButton) m_changeButton->OnClick.Add(this, &DebugAbChanger::ChangeAbGroup);
  if (m_closeButton) m_closeButton->OnClick.Add(this, [this] { GetNode()->Destroy(); });
}

void DebugAbChanger::ChangeAbGroup() {
  if (m_currentText) m_currentText->SetText(m_currentDebugGroup);
}

void DebugAbChanger::SetDebugDuration() {
  if (buttonDuration) {
    if (const Handle<Image> image = buttonDuration->GetComponent<Image>()) image->SetColor({0, 1, 0, 1});
  }
  // The duration is static: it outlasts this panel and is shared by all of them. The green button
  // is the sign that it was set.
  DebugDuration = kDebugDurationSeconds;
}

// ---- Crash tests

// Nothing on the way catches the error: the run ends as an uncaught crash does, once the log has it.
void DebugSimulator::SimulateCrash() {
  // Thrown and caught on the spot because std::current_exception has something to give only while
  // an exception is being handled. Terminating inside the handler keeps the error current, so a
  // terminate handler can still read it.
  try {
    throw TestCrash("This is a test crash, ignore.");
  } catch (...) {
    Log::Exception(std::current_exception(), "crash test");
    std::terminate();
  }
}

void DebugSimulator::SimulateANR() {
  // An activity without the method makes this a no-op instead of a failed call.
  if (NativeBridge::HasMethod(Helpers::Activity, "ANR")) NativeBridge::Call(Helpers::Activity, "ANR");
}

// Nothing is caught or logged here; the error travels up to whoever called.
void DebugSimulator::SimulateNonFatal() { throw NullHandleError(); }

}  // namespace dotloom
