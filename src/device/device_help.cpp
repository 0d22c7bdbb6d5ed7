// The support desk as this device provides it: a help centre drawn in the window with answers on how to play, and a
// list of requests that stays empty, since nothing here reaches a help desk. The game's support class and the
// SDK's support utilities are both answered here.
#include <fmt/format.h>

#include "device/back_closes.h"
#include "device/device.h"
#include "device/device_texts.h"
#include "engine/scene/templates.h"
#include "engine/ui/text.h"

namespace dotloom {
namespace {

constexpr char kSupportClass[] = "com.helpers.ZendeskWrapper";
constexpr char kSdkUtils[] = "com.corvalune.orrin.OrrinUtils";
constexpr char kSupportObject[] = "ZenDeskWrapper";
constexpr char kHelpTemplate[] = "device/help";
constexpr char kRequestsTemplate[] = "device/requests";
constexpr char kAnswerTemplate[] = "device/help_answer";
// The reply to every question about updates or tickets that is answered by a message.
constexpr char kNoUnread[] = "0";

struct Answer {
  const char* question;
  const char* text;
};

constexpr Answer kHowToPlay[] = {
    {"How do I colour a picture?",
     "Pick a colour in the palette at the bottom. Every cell with its number turns darker; tap a cell to fill it, or "
     "hold and drag to fill many at once."},
    {"How do I find the cells I missed?",
     "Pinch or scroll to zoom in, and drag with two fingers or the right mouse button to move. The cell finder "
     "booster points you to a cell of the chosen colour that is still empty."},
    {"What do the bomb and the lasso do?",
     "The bomb fills every cell around the place you tap with its right colour. The lasso fills the whole connected "
     "area of the number you tap in one go."},
    {"Where are the pictures I started?",
     "Every picture you begin is saved as you go. Open My works in the menu to continue one, start it again or "
     "delete it."},
    {"How do I get coins?", "Finishing a picture earns coins. Spend them to open locked pictures and books."},
    {"Where is my progress kept?",
     "In the game's data folder on this computer. Turn on backup in the settings to keep a copy in your cloud folder "
     "as well."},
};

constexpr Answer kRequests[] = {
    {"No requests yet", "Messages to support and their answers appear here. You have none yet."},
};

// Ties a layout to its title and to the node that takes the rows, as the two layouts keep their
// lists at different paths.
struct Screen {
  const char* layout;
  const char* title;
  const char* answers;  // The path of the list in the layout.
};

constexpr Screen kHelpScreen = {kHelpTemplate, "Help centre", "box/content/view/answers"};
constexpr Screen kRequestsScreen = {kRequestsTemplate, "My requests", "box/content/answers"};

// Routes the calls of both classes to the same two screens through Show, which keeps one open at a
// time. Questions about tickets get a fixed answer: false where the call returns a value,
// kNoUnread where the answer goes out as a message.
class SupportDesk : public DevicePart {
 public:
  void Start(Device& device) override {
    m_device = &device;
    for (const char* field : {"SetSaveCount", "SetZendeskTUIDFields", "setABTestsString"}) {
      // The field is a pointer to a string literal, so the copy captured here still holds after
      // the loop. Each name serves both as the method answered and as the key in m_fields, where a
      // later value replaces the earlier one.
      device.Answer(kSupportClass, field, [this, field](const std::string& value) { m_fields[field] = value; });
    }
    device.Answer(kSupportClass, "Init", [] {});
    device.Answer(kSupportClass, "showHelpCenterActivity",
                  [this](const std::string& segment) { Show(kHelpScreen, kHowToPlay); });
    device.Answer(kSupportClass, "showRequestListActivity",
                  [this](const std::string& segment) { Show(kRequestsScreen, kRequests); });
    // With no ticket to open, neither argument matters, and the call shows the same screen as
    // showRequestListActivity.
    device.Answer(kSupportClass, "OpenTicket",
                  [this](const std::string& activity, const std::string& ticket) { Show(kRequestsScreen, kRequests); });
    // The reply goes to the fixed support object, under the same method name as the call. The
    // lambda holds the device by reference, so the device must outlive the answers registered on
    // it.
    device.Answer(kSupportClass, "getUpdatesForDevice",
                  [&device] { device.SendTo(kSupportObject, "getUpdatesForDevice", kNoUnread); });
    device.Answer(kSupportClass, "getAllRequest",
                  [&device] { device.SendTo(kSupportObject, "getAllRequest", kNoUnread); });
    device.Answer(kSupportClass, "IsExistTickets", [] { return false; });

    device.Answer(kSdkUtils, "ShowHelpCenter",
                  [this](const std::optional<std::string>& fields) { Show(kHelpScreen, kHowToPlay); });
    device.Answer(kSdkUtils, "ShowUserTickets",
                  [this](const std::optional<std::string>& fields) { Show(kRequestsScreen, kRequests); });
    // Here the game names the object and the method that hear the reply, where the support class
    // has a fixed object.
    device.Answer(kSdkUtils, "CheckTicketsInZendeskFromOrrin",
                  [&device](const std::string& receiver, const std::string& message) {
                    device.SendTo(receiver, message, kNoUnread);
                  });
  }

 private:
  // N is deduced from the table, so an entry added to kHowToPlay or kRequests gets its row with no
  // count to update. The screen's answers path must lead to the node that is to hold the rows.
  template <size_t N>
  void Show(const Screen& screen, const Answer (&answers)[N]) {
    // Opening the requests over the help centre, or the same screen twice, swaps the screen
    // instead of stacking a second one.
    if (m_screen) m_screen->Destroy();
    m_screen = Template::Load(screen.layout).Instantiate(m_device->Overlay());
    m_screen->Find("box/title")->GetComponent<Text>()->SetText(screen.title);
    const Handle<Node> list = m_screen->Find(screen.answers);
    for (const Answer& answer : answers) {
      const Handle<Node> row = Template::Load(kAnswerTemplate).Instantiate(list);
      row->Find("question")->GetComponent<Text>()->SetText(answer.question);
      row->Find("text")->GetComponent<Text>()->SetText(answer.text);
    }
    BackCloses::CloseNotice(m_screen, Owner(this));
    // Comes last, when the title and all rows are in place, so that it is handed the complete
    // screen; a row added after this call would not be part of it.
    DeviceTexts::TranslateAll(m_screen, m_device->Settings().systemLocale);
  }

  Device* m_device = nullptr;
  Handle<Node> m_screen;
  std::map<std::string, std::string> m_fields;  // What the game attaches to requests.
};
DOTLOOM_DEVICE_PART(SupportDesk)

}  // namespace
}  // namespace dotloom
