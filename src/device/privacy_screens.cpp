// The consent module's privacy screens, which a phone draws itself: privacy rights, the privacy policy, the terms and
// the privacy preferences. Each says plainly what this device does with the player's data.
#include <fmt/format.h>

#include "device/back_closes.h"
#include "device/device.h"
#include "device/device_texts.h"
#include "engine/scene/templates.h"
#include "engine/ui/text.h"

namespace dotloom {
namespace {

// ConsentModule in sdk_modules.cpp answers other methods under this same name, so a method added
// here must not clash with one there.
constexpr char kConsent[] = "com.corvalune.consent2.orrin.ConsentPlugin";
constexpr char kTemplate[] = "device/privacy";

// The title and message are also the keys of the translation tables. A text changed here but not
// in the tables stays in English for every language.
struct PrivacyPage {
  const char* method;
  const char* title;
  const char* message;
};

constexpr PrivacyPage kPages[] = {
    {"ShowPrivacySettings", "Your privacy rights",
     "Everything this game knows about you stays on this computer: your pictures, your progress, your settings and an "
     "anonymous player number. Nothing is sent anywhere. To remove it all, delete the game's data folder."},
    {"ShowPrivacyPolicy", "Privacy policy",
     "The game keeps its records in its data folder. What it would report to its makers is written to local files "
     "of limited size instead, and pictures go only where you save or share them."},
    {"ShowTerms", "Terms of use",
     "Colour the pictures for your own enjoyment. The pictures and the game's art may be shared for personal, "
     "non-commercial use."},
    {"ShowPrivacyPreferences", "Privacy preferences",
     "Adverts on this device are never personalised, and no advertising partner receives anything about you."},
};

class PrivacyScreens : public DevicePart {
 public:
  void Start(Device& device) override {
    m_device = &device;
    for (const PrivacyPage& page : kPages) {
      // The callback keeps a reference to the table's entry, which lives as long as the program.
      // The loop variable must stay a reference too, since a copy would be gone by the time the
      // game calls.
      device.Answer(kConsent, page.method, [this, &page] { Show(page); });
    }
  }

 private:
  void Show(const PrivacyPage& page) {
    if (m_screen) m_screen->Destroy();
    m_screen = Template::Load(kTemplate).Instantiate(m_device->Overlay());
    // These node paths must match the template's own; a node renamed there has to be renamed here.
    m_screen->Find("box/title")->GetComponent<Text>()->SetText(page.title);
    m_screen->Find("box/content/message")->GetComponent<Text>()->SetText(page.message);
    BackCloses::CloseNotice(m_screen, Owner(this));
    // Comes after both SetText calls because it looks up the text that each node holds at that
    // moment. Run earlier, it would leave the page's title and message in English.
    DeviceTexts::TranslateAll(m_screen, m_device->Settings().systemLocale);
  }

  Device* m_device = nullptr;
  // The screen shown last, kept so that opening another page removes it first and pages do not
  // pile up.
  Handle<Node> m_screen;
};
DOTLOOM_DEVICE_PART(PrivacyScreens)

}  // namespace
}  // namespace dotloom
