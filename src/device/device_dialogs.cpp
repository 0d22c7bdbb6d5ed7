// The phone's own dialogs, choice sheets, toasts and rating dialog, drawn in the window. A two-button dialog answers
// "0" for its second button, "1" for its first and "-1" when it is closed without a choice, to the listener object and
// method the game named; a sheet answers the index of the chosen button, or "-1" when the back key or a tap on the
// dimmed background closes it without a choice.
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "device/back_closes.h"
#include "device/device.h"
#include "device/device_texts.h"
#include "engine/scene/templates.h"
#include "engine/scene/time.h"
#include "engine/tasks/task.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"

namespace dotloom {
namespace {

// The first two names are the classes the game calls for dialogs and system messages, the third
// for the rating dialog; Start registers every answer under one of them.
constexpr char kDialogs[] = "com.helpers.DialogPlugin";
constexpr char kSystemTool[] = "com.helpers.SystemTool";
constexpr char kRate[] = "com.corvalune.rate.orrin.RateDialogPlugin";
constexpr char kDialogTemplate[] = "device/dialog";
constexpr char kSheetTemplate[] = "device/sheet";
constexpr char kToastTemplate[] = "device/toast";
constexpr char kRateTemplate[] = "device/rate_dialog";
constexpr char kChoiceTemplate[] = "ui/soft_button";
constexpr char kSheetScrim[] = "scrim";
constexpr char kSecondButtonAnswer[] = "0";
constexpr char kFirstButtonAnswer[] = "1";
constexpr char kNoChoiceAnswer[] = "-1";
// Seconds at full strength; the fade of kToastFade follows, so a toast lasts about 2.5 + 0.25 =
// 2.75 seconds.
constexpr float kToastSeconds = 2.5f;
constexpr float kToastFade = 0.25f;

// The path must lead to a node with a Text. The lookups are not checked here, nor in
// SetReadingOrderText and OnTap, so a node renamed in a template has to be renamed in the paths
// too.
void SetText(const Handle<Node>& node, const std::string& path, const std::string& text) {
  node->Find(path)->GetComponent<Text>()->SetText(text);
}

// The dialogs' texts and the sheets' choices come in reading order, as a phone's own dialogs take them, so their
// right-to-left words are joined and laid out here. Sheet titles and toasts come already laid out.
void SetReadingOrderText(const Handle<Node>& node, const std::string& path, const std::string& text) {
  const Handle<Text> label = node->Find(path)->GetComponent<Text>();
  label->SetShapesRightToLeft(true);
  label->SetText(text);
}

// Keeps one handle each for the dialog, the sheet, the toast and the rating dialog, and a new one
// of a kind replaces the one before. The handles are never cleared by hand: the tests on them rely
// on a handle turning false once its node is destroyed.
class Dialogs : public DevicePart {
 public:
  void Start(Device& device) override {
    m_device = &device;
    device.Answer(kDialogs, "ShowOneButtonDialog",
                  [this](const std::string& title, const std::string& message, const std::string& button) {
                    Handle<Node> dialog = ShowDialog(title, message);
                    // The lone button is the template's second one, and the first is switched off.
                    // The game names no listener in this call, so the button and the cross just
                    // close the dialog.
                    dialog->Find("box/content/buttons/first")->SetActive(false);
                    SetReadingOrderText(dialog, "box/content/buttons/second/row/label", button);
                    OnTap(dialog, "box/content/buttons/second", [this] { CloseDialog(); });
                    OnTap(dialog, "box/close", [this] { CloseDialog(); });
                  });
    device.Answer(kDialogs, "ShowDialog",
                  [this](const std::string& title, const std::string& message, const std::string& first,
                         const std::string& second, const std::string& listener, const std::string& method) {
                    Handle<Node> dialog = ShowDialog(title, message);
                    SetReadingOrderText(dialog, "box/content/buttons/first/row/label", first);
                    SetReadingOrderText(dialog, "box/content/buttons/second/row/label", second);
                    // Makes the tap handler for one answer. The index is held as a bare pointer,
                    // which works because the constants passed in live as long as the program. The
                    // dialog closes before the answer goes out, so that CloseDialog cannot take
                    // down a dialog opened in response.
                    const auto answer = [this, listener, method](const char* index) {
                      return [this, listener, method, index] {
                        CloseDialog();
                        m_device->SendTo(listener, method, index);
                      };
                    };
                    OnTap(dialog, "box/content/buttons/first", answer(kFirstButtonAnswer));
                    OnTap(dialog, "box/content/buttons/second", answer(kSecondButtonAnswer));
                    // Closing without a choice leaves it to the game to do what changes nothing.
                    OnTap(dialog, "box/close", answer(kNoChoiceAnswer));
                  });
    // Tells of the dialogs above only; an open sheet, toast or rating dialog does not count.
    device.Answer(kDialogs, "IsShowDialog", [this] { return static_cast<bool>(m_dialog); });
    // Takes down both the dialog and the sheet, and sends no answer to their listeners.
    device.Answer(kDialogs, "HideDialog", [this] {
      CloseDialog();
      if (m_sheet) m_sheet->Destroy();
    });
    device.Answer(kDialogs, "ShowActionSheet",
                  [this](const std::string& title, int style, const std::vector<std::string>& buttons,
                         const std::string& listener,
                         const std::string& method) { ShowSheet(title, buttons, listener, method); });
    device.Answer(kSystemTool, "Toast", [this](const std::string& message, bool isLong) { ShowToast(message); });
    device.Answer(kRate, "RateInit", [] {});
    // The delay is in milliseconds: {"show_delay_ms": 1500} waits 1.5 seconds. Options that do not
    // parse, are no object or lack the member give 0, which means no wait. The call returns true
    // once the routine is started, even if the dialog is still to come.
    device.Answer(kRate, "RateDialogShow", [this](const std::string& options) {
      const std::optional<Json> parsed = TryParseJson(options);
      const int delay = parsed && parsed->is_object() ? GetMember<int>(*parsed, "show_delay_ms").value_or(0) : 0;
      // A second call during the delay drops the first wait, so one dialog comes up, timed from
      // the latest call.
      m_rateRoutine.Stop();
      m_rateRoutine = Routine::Start(Owner(this), ShowRateDialog(delay / 1000.0f));
      return true;
    });
  }

 private:
  // Replaces a dialog still open, whose listener then gets no answer. An empty title switches its
  // node off. The callers set the button labels and taps on the node returned.
  Handle<Node> ShowDialog(const std::string& title, const std::string& message) {
    CloseDialog();
    m_dialog = Template::Load(kDialogTemplate).Instantiate(m_device->Overlay());
    m_dialog->Find("box/title")->SetActive(!title.empty());
    SetReadingOrderText(m_dialog, "box/title", title);
    SetReadingOrderText(m_dialog, "box/content/message", message);
    m_dialog->AddComponent<BackCloses>();
    return m_dialog;
  }

  void CloseDialog() {
    if (m_dialog) m_dialog->Destroy();
  }

  void OnTap(const Handle<Node>& root, const std::string& path, Action<> action) {
    root->Find(path)->GetComponent<Button>()->OnClick.Add(Owner(this), std::move(action));
  }

  void ShowSheet(const std::string& title, const std::vector<std::string>& buttons, const std::string& listener,
                 const std::string& method) {
    if (m_sheet) m_sheet->Destroy();
    m_sheet = Template::Load(kSheetTemplate).Instantiate(m_device->Overlay());
    m_sheet->Find("box/title")->SetActive(!title.empty());
    SetText(m_sheet, "box/title", title);
    const Handle<Node> choices = m_sheet->Find("box/choices");
    // The index is captured by value, so each button keeps its own: tapping the third of three
    // sends "2". An empty list gives a sheet without choices, which can still answer "-1".
    for (size_t index = 0; index < buttons.size(); ++index) {
      const Handle<Node> choice = Template::Load(kChoiceTemplate).Instantiate(choices);
      SetReadingOrderText(choice, "row/label", buttons[index]);
      choice->GetComponent<Button>()->OnClick.Add(
          Owner(this), [this, listener, method, index] { AnswerSheet(listener, method, std::to_string(index)); });
    }
    OnTap(m_sheet, kSheetScrim, [this, listener, method] { AnswerSheet(listener, method, kNoChoiceAnswer); });
    // The scrim is named as the sheet's cross, so the back key ends in the same "-1" answer as a
    // tap on it.
    m_sheet->AddComponent<BackCloses>()->SetCross(kSheetScrim);
  }

  void AnswerSheet(const std::string& listener, const std::string& method, const std::string& index) {
    if (m_sheet) m_sheet->Destroy();
    m_device->SendTo(listener, method, index);
  }

  void ShowToast(const std::string& message) {
    // When a newer toast replaces the one on show, the earlier FadeToast finds its own handle
    // false and ends by itself.
    if (m_toast) m_toast->Destroy();
    m_toast = Template::Load(kToastTemplate).Instantiate(m_device->Overlay());
    SetText(m_toast, "pill/text", message);
    Routine::Start(Owner(this), FadeToast(m_toast));
  }

  // Takes the handle by value, because the routine runs on after ShowToast returns and m_toast may
  // pass to a newer toast meanwhile; through a reference, the old routine would fade the new
  // toast.
  Task<> FadeToast(Handle<Node> toast) {
    const double shown = Time::UnscaledNow();
    while (toast && Time::UnscaledNow() - shown < kToastSeconds) {
      KeepOnTop(toast);
      co_await NextFrame();
    }
    const Handle<CanvasGroup> group = toast ? toast->GetComponent<CanvasGroup>() : nullptr;
    const double start = Time::UnscaledNow();
    while (group && Time::UnscaledNow() - start < kToastFade) {
      KeepOnTop(toast);
      // Falls from 1 towards 0: 0.1 seconds into the 0.25 gives 1 - 0.4 = 0.6.
      group->SetAlpha(1 - static_cast<float>((Time::UnscaledNow() - start) / kToastFade));
      co_await NextFrame();
    }
    if (toast) toast->Destroy();
  }

  // A toast says what just happened, so it stays above whatever the device draws after it, such as a page that the
  // same tap opened.
  static void KeepOnTop(const Handle<Node>& toast) {
    const Handle<Node> parent = toast->Parent();
    // The last of 4 children has index 3; a toast already there is left alone, so most frames
    // change nothing in the tree.
    if (parent && toast->SiblingIndex() != parent->ChildCount() - 1) toast->SetAsLastSibling();
  }

  Task<> ShowRateDialog(float delay) {
    if (delay > 0) co_await WaitUnscaledSeconds(delay);
    if (m_rate) m_rate->Destroy();
    m_rate = Template::Load(kRateTemplate).Instantiate(m_device->Overlay());
    SendRateState("shown");
    // Each way out sends two states in order, the choice and then "closed". The cross counts as
    // "canceled", just as the later button does.
    const auto answer = [this](const char* state) {
      return [this, state] {
        if (m_rate) m_rate->Destroy();
        SendRateState(state);
        SendRateState("closed");
      };
    };
    OnTap(m_rate, "box/content/rate", answer("rated"));
    OnTap(m_rate, "box/content/later", answer("canceled"));
    OnTap(m_rate, "box/close", answer("canceled"));
    m_rate->AddComponent<BackCloses>();
    DeviceTexts::TranslateAll(m_rate, m_device->Settings().systemLocale);
  }

  void SendRateState(const char* state) { m_device->Send("TRDialogStateChanged", Json{{"state", state}}); }

  Device* m_device = nullptr;
  Handle<Node> m_dialog;
  Handle<Node> m_sheet;
  Handle<Node> m_toast;
  Handle<Node> m_rate;
  Routine m_rateRoutine;
};
DOTLOOM_DEVICE_PART(Dialogs)

}  // namespace
}  // namespace dotloom
