// The consent module's privacy screens, which a phone draws itself: privacy rights, the privacy policy, the terms and
// the privacy preferences. Each says plainly what this device does with the player's data.
#include <fmt/format.h>

#include "device/back_closes.h"
#include "device/device.h"
#include "device/device_texts.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace dotloom {
namespace {

constexpr char kConsent[] = "com.corvalune.consent2.orrin.ConsentPlugin";
constexpr char kTemplate[] = "device/privacy";

struct PrivacyPage {
  const char* method;
  const char* title;
  const char* message;
};

// The title and the message are keys of the device's texts.
constexpr PrivacyPage kPages[] = {
    {"ShowPrivacySettings", "device_privacy_rights_title", "device_privacy_rights"},
    {"ShowPrivacyPolicy", "device_privacy_policy_title", "device_privacy_policy"},
    {"ShowTerms", "device_terms_title", "device_terms"},
    {"ShowPrivacyPreferences", "device_privacy_preferences_title", "device_privacy_preferences"},
};
constexpr char kClose[] = "device_privacy_ok";

class PrivacyScreens : public DevicePart {
 public:
  void Start(Device& device) override {
    m_device = &device;
    for (const PrivacyPage& page : kPages) {
      device.Answer(kConsent, page.method, [this, &page] { Show(page); });
    }
  }

 private:
  void Show(const PrivacyPage& page) {
    if (m_screen) m_screen->Destroy();
    m_screen = Template::Load(kTemplate).Instantiate(m_device->Overlay());
    SetDeviceText(*m_device, m_screen->Find("box/title"), page.title);
    SetDeviceText(*m_device, m_screen->Find("box/content/message"), page.message);
    SetDeviceText(*m_device, m_screen->Find("box/content/ok/row/label"), kClose);
    const auto close = [this] {
      if (m_screen) m_screen->Destroy();
    };
    m_screen->Find("box/content/ok")->GetComponent<Button>()->OnClick.Add(Owner(this), close);
    m_screen->Find("box/close")->GetComponent<Button>()->OnClick.Add(Owner(this), close);
    m_screen->AddComponent<BackCloses>();
  }

  Device* m_device = nullptr;
  Handle<Node> m_screen;
};
DOTLOOM_DEVICE_PART(PrivacyScreens)

}  // namespace
}  // namespace dotloom
