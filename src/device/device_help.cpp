// The support desk as this device provides it: a help centre drawn in the window with answers on how to play, and a
// list of requests that stays empty, since nothing here reaches a help desk. The game's support class and the
// SDK's support utilities are both answered here.
#include <fmt/format.h>

#include "device/back_closes.h"
#include "device/device.h"
#include "device/device_texts.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace dotloom {
namespace {

constexpr char kSupportClass[] = "com.helpers.ZendeskWrapper";
constexpr char kSdkUtils[] = "com.corvalune.orrin.OrrinUtils";
constexpr char kSupportObject[] = "ZenDeskWrapper";
constexpr char kHelpTemplate[] = "device/help";
constexpr char kRequestsTemplate[] = "device/requests";
constexpr char kAnswerTemplate[] = "device/help_answer";
constexpr char kNoUnread[] = "0";

// Keys of the device's texts.
struct Answer {
  const char* question;
  const char* text;
};

constexpr Answer kHowToPlay[] = {
    {"device_help_q1", "device_help_a1"}, {"device_help_q2", "device_help_a2"}, {"device_help_q3", "device_help_a3"},
    {"device_help_q4", "device_help_a4"}, {"device_help_q5", "device_help_a5"}, {"device_help_q6", "device_help_a6"},
};

constexpr Answer kRequests[] = {
    {"device_requests_none", "device_requests_none_text"},
};

struct Screen {
  const char* layout;
  const char* title;
  const char* answers;  // The path of the list in the layout.
};

constexpr Screen kHelpScreen = {kHelpTemplate, "device_help_title", "box/content/view/answers"};
constexpr Screen kRequestsScreen = {kRequestsTemplate, "device_requests_title", "box/content/answers"};
constexpr char kClose[] = "device_help_ok";

class SupportDesk : public DevicePart {
 public:
  void Start(Device& device) override {
    m_device = &device;
    for (const char* field : {"SetSaveCount", "SetZendeskTUIDFields", "setABTestsString"}) {
      device.Answer(kSupportClass, field, [this, field](const std::string& value) { m_fields[field] = value; });
    }
    device.Answer(kSupportClass, "Init", [] {});
    device.Answer(kSupportClass, "showHelpCenterActivity",
                  [this](const std::string& segment) { Show(kHelpScreen, kHowToPlay); });
    device.Answer(kSupportClass, "showRequestListActivity",
                  [this](const std::string& segment) { Show(kRequestsScreen, kRequests); });
    device.Answer(kSupportClass, "OpenTicket",
                  [this](const std::string& activity, const std::string& ticket) { Show(kRequestsScreen, kRequests); });
    device.Answer(kSupportClass, "getUpdatesForDevice",
                  [&device] { device.SendTo(kSupportObject, "getUpdatesForDevice", kNoUnread); });
    device.Answer(kSupportClass, "getAllRequest",
                  [&device] { device.SendTo(kSupportObject, "getAllRequest", kNoUnread); });
    device.Answer(kSupportClass, "IsExistTickets", [] { return false; });

    device.Answer(kSdkUtils, "ShowHelpCenter",
                  [this](const std::optional<std::string>& fields) { Show(kHelpScreen, kHowToPlay); });
    device.Answer(kSdkUtils, "ShowUserTickets",
                  [this](const std::optional<std::string>& fields) { Show(kRequestsScreen, kRequests); });
    device.Answer(kSdkUtils, "CheckTicketsInZendeskFromOrrin",
                  [&device](const std::string& receiver, const std::string& message) {
                    device.SendTo(receiver, message, kNoUnread);
                  });
  }

 private:
  template <size_t N>
  void Show(const Screen& screen, const Answer (&answers)[N]) {
    if (m_screen) m_screen->Destroy();
    m_screen = Template::Load(screen.layout).Instantiate(m_device->Overlay());
    SetDeviceText(*m_device, m_screen->Find("box/title"), screen.title);
    SetDeviceText(*m_device, m_screen->Find("box/content/ok/row/label"), kClose);
    const Handle<Node> list = m_screen->Find(screen.answers);
    for (const Answer& answer : answers) {
      const Handle<Node> row = Template::Load(kAnswerTemplate).Instantiate(list);
      SetDeviceText(*m_device, row->Find("question"), answer.question);
      SetDeviceText(*m_device, row->Find("text"), answer.text);
    }
    const auto close = [this] {
      if (m_screen) m_screen->Destroy();
    };
    m_screen->Find("box/content/ok")->GetComponent<Button>()->OnClick.Add(Owner(this), close);
    m_screen->Find("box/close")->GetComponent<Button>()->OnClick.Add(Owner(this), close);
    m_screen->AddComponent<BackCloses>();
  }

  Device* m_device = nullptr;
  Handle<Node> m_screen;
  std::map<std::string, std::string> m_fields;  // What the game attaches to requests.
};
DOTLOOM_DEVICE_PART(SupportDesk)

}  // namespace
}  // namespace dotloom
