// The ads plug-in as this device runs it: house adverts drawn in the window. A kind is cached only once the game has
// switched it on and the facts give it fill; a shown interstitial or video always ends with "closed", a reward is
// "completed" first, and a request the device cannot serve answers false. Frames keep running while one shows.
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "base/log.h"
#include "device/device.h"
#include "device/device_texts.h"
#include "engine/net/network.h"
#include "engine/render/screen.h"
#include "engine/scene/templates.h"
#include "engine/scene/time.h"
#include "engine/tasks/task.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace dotloom {
namespace {

// Keeps a small state for each kind of advert and moves it round a loop: Load starts Arrive,
// Arrive marks the kind cached, a successful show call spends it through Use, and the play routine
// ends in Close, which calls Load again. Nothing loads until AdsInit was called and its delay has
// passed, so switching a kind on earlier only records the wish. The interstitial and the rewarded
// video share m_screen and m_showing, so one of them runs at a time. The banner stays outside the
// loop: it needs only its enabled flag and fill, and has its own node.
constexpr char kAds[] = "com.corvalune.ads.orrin.AdsPlugin";
constexpr char kAppWrapper[] = "com.my.CorvaLuneWrapper";
constexpr char kCrossPromo[] = "com.corvalune.crosspromo.orrin.CrossPromoPlugin";
constexpr char kInterstitialTemplate[] = "device/interstitial";
constexpr char kRewardedTemplate[] = "device/rewarded";
constexpr char kBannerTemplate[] = "device/banner";
constexpr char kRewardCountdown[] = "Reward in {} s";  // The seconds left; translated in device_texts.json.
constexpr float kBannerDp = 50;
constexpr float kTabletBannerDp = 90;  // A tablet's banner is the taller one, as the game reserves for it.
constexpr float kPointsPerInch = 160;
constexpr float kInterstitialCloseAfter = 1.0f;  // Seconds before its cross may be tapped.

enum class Kind { Banner, Interstitial, Rewarded, OpenAd };

struct KindFacts {
  Kind kind;
  const char* fact;          // Under "ads/".
  const char* enableCall;    // And its "Disable" twin.
  const char* stateMessage;  // Empty for the banner, which has no states.
};

// The rows must stand in the order of Kind, because SendState, Fact and Close index this table by
// the enum's value. The banner must stay first, since its fill is read through kKinds[0].
constexpr KindFacts kKinds[] = {
    {Kind::Banner, "banner", "Banner", ""},
    {Kind::Interstitial, "interstitial", "Interstitial", "TAInterstitialStateChanged"},
    {Kind::Rewarded, "rewarded", "Rewarded", "TARewardedStateChanged"},
    {Kind::OpenAd, "open_ad", "OpenAd", "TAOpenAdStateChanged"},
};

class Adverts : public DevicePart {
 public:
  void Start(Device& device) override {
    m_device = &device;
    device.Answer(kAds, "AdsInit", [this](const std::string& options) {
      // The exchange sets the flag and returns its old value, so a repeated AdsInit starts no
      // second routine and the game gets one TASdkInitialized.
      if (std::exchange(m_initRequested, true)) return;
      m_routines.emplace_back(Routine::Start(Owner(this), ReportInitialized()));
    });
    for (const KindFacts& kind : kKinds) {
      // The reference to the row may be kept by the answers, because kKinds is static and outlives
      // them.
      device.Answer(kAds, fmt::format("Enable{}", kind.enableCall), [this, &kind] { SetEnabled(kind, true); });
      device.Answer(kAds, fmt::format("Disable{}", kind.enableCall), [this, &kind] { SetEnabled(kind, false); });
    }
    const auto interstitialReady = [this](const std::string& placement) { return IsInterstitialReady(); };
    device.Answer(kAds, "IsInterstitialReady", interstitialReady);
    // Cached means the same as ready here, so an interstitial that has arrived is still reported
    // as not cached while the gap since the last one runs.
    device.Answer(kAds, "IsInterstitialCached", interstitialReady);
    device.Answer(kAds, "ShowInterstitial", [this](const std::string& placement) { return ShowInterstitial(); });
    device.Answer(kAds, "IsRewardedCached",
                  [this](const std::string& placement) { return Slot(Kind::Rewarded).cached; });
    device.Answer(kAds, "ShowRewarded", [this](const std::string& placement) { return ShowRewarded(); });
    device.Answer(kAds, "IsOpenAdCached", [this] { return Slot(Kind::OpenAd).cached; });
    device.Answer(kAds, "ShowOpenAd", [] { return false; });  // The desktop starts without an app-open advert.
    device.Answer(kAds, "ShowBanner",
                  [this](const std::string& placement, const std::string& position) { ShowBanner(position, 0); });
    device.Answer(kAds, "ShowBanner", [this](const std::string& placement, const std::string& position, int offset) {
      ShowBanner(position, offset);
    });
    device.Answer(kAds, "HideBanner", [this] { HideBanner(); });
    // Without fill there is no banner to measure, and a banner that never loaded is 0 high.
    device.Answer(kAds, "GetBannerHeight", [this] { return FilledBannerHeight(); });
    device.Answer(kAds, "GetBannerHeight", [this](int wanted) {
      m_wantedBannerHeight = wanted;
      return FilledBannerHeight();
    });
    device.Answer(kAds, "SetLevelAttempt", [](int count) {});
    device.Answer(kAds, "TrackUserAction", [] {});
    device.Answer(kAds, "ShowMaxMediationDebugger", [] { Log::Info("The device's adverts come from no network"); });
    device.Answer(kAds, "SetAppScreen", [](const std::string& screen) {});
    device.Answer(kAds, "GetLastAnrTimeInterval", [] { return int64_t{-1}; });
    device.Answer(kAds, "GetLastCrashTimeInterval", [] { return int64_t{-1}; });
    // The house adverts make no sound, so muting them changes nothing.
    device.Answer(kAppWrapper, "ClAdsSetSoundMuted", [](bool muted) {});
    device.Answer(kCrossPromo, "CrossPromoInit", [] {});
    device.Answer(kCrossPromo, "CrossPromoShow", [] { return false; });
  }

 private:
  struct State {
    bool enabled = false;
    bool cached = false;
    bool loading = false;
  };

  State& Slot(Kind kind) { return m_states[static_cast<size_t>(kind)]; }
  // A missing fact counts as no fill, so a kind serves nothing until the facts name it. The fact
  // is looked up at each call and not stored.
  bool HasFill(const KindFacts& kind) const { return m_device->FactOr(fmt::format("ads/{}/fill", kind.fact), false); }
  float Fact(Kind kind, const char* name, float fallback) const {
    return m_device->FactOr(fmt::format("ads/{}/{}", kKinds[static_cast<size_t>(kind)].fact, name), fallback);
  }

  // Not for the banner, whose message name is empty: Load turns the banner away, so Arrive never
  // runs for it, and the other callers name full-screen kinds.
  void SendState(Kind kind, const char* state) {
    m_device->Send(kKinds[static_cast<size_t>(kind)].stateMessage, Json{{"state", state}});
  }

  Task<> ReportInitialized() {
    co_await WaitUnscaledSeconds(m_device->FactOr("ads/ready_after_seconds", 1.0f));
    // The flag must be set before the loop below, because Load returns at once without it. The
    // loop picks up the kinds that the game enabled during the wait.
    m_initialized = true;
    m_device->Send("TASdkInitialized", Json::object());
    for (const KindFacts& kind : kKinds) Load(kind);
  }

  // Switching off drops the cached advert but stops neither an advert on screen nor a running
  // Arrive, which checks the flag itself. If the kind is switched on again before that Arrive
  // ends, the loading flag keeps Load from starting a second one.
  void SetEnabled(const KindFacts& kind, bool enabled) {
    State& state = Slot(kind.kind);
    state.enabled = enabled;
    if (!enabled) {
      state.cached = false;
      if (kind.kind == Kind::Banner) HideBanner();
      return;
    }
    Load(kind);
  }

  // An advert comes in a moment after its kind is switched on, or after the last one was used.
  void Load(const KindFacts& kind) {
    State& state = Slot(kind.kind);
    if (!m_initialized || !state.enabled || state.cached || state.loading || kind.kind == Kind::Banner) return;
    if (!HasFill(kind)) return;
    // Set for the whole wait, so that further calls to Load return early and one advert arrives
    // instead of several.
    state.loading = true;
    m_routines.emplace_back(Routine::Start(Owner(this), Arrive(kind.kind)));
  }

  Task<> Arrive(Kind kind) {
    co_await WaitUnscaledSeconds(Fact(kind, "refill_seconds", 1.0f));
    State& state = Slot(kind);
    // Cleared before the enabled check: a kind switched off during the wait would otherwise stay
    // loading, and Load would refuse it for good.
    state.loading = false;
    if (!state.enabled) co_return;
    state.cached = true;
    SendState(kind, "cached");
  }

  // The gap counts from the start of the last interstitial, not from its end. With the default of
  // 30 seconds, one shown at 100 allows the next at 130, if it is cached by then. Before the first
  // one there is no gap to keep.
  bool IsInterstitialReady() {
    if (!Slot(Kind::Interstitial).cached) return false;
    // The network keeps its own spacing between two interstitials.
    return !m_lastInterstitial || static_cast<float>(Time::UnscaledNow()) - *m_lastInterstitial >=
                                      Fact(Kind::Interstitial, "min_gap_seconds", 30.0f);
  }

  bool ShowInterstitial() {
    // The refusals all come before Use, so a refused call spends no cached advert and sends no
    // message. A true answer means only that the advert has begun; its end is told by "closed".
    if (m_showing || !IsInterstitialReady() || !Network::IsReachable()) return false;
    Use(Kind::Interstitial);
    m_lastInterstitial = static_cast<float>(Time::UnscaledNow());
    m_routines.emplace_back(Routine::Start(Owner(this), PlayInterstitial()));
    return true;
  }

  bool ShowRewarded() {
    if (m_showing || !Slot(Kind::Rewarded).cached || !Network::IsReachable()) return false;
    Use(Kind::Rewarded);
    m_routines.emplace_back(Routine::Start(Owner(this), PlayRewarded()));
    return true;
  }

  // Runs before the play routine starts, so that another show call is refused from here on and
  // "showing" is sent ahead of the routine's "shown".
  void Use(Kind kind) {
    Slot(kind).cached = false;
    m_showing = true;
    SendState(kind, "showing");
  }

  // Ends a shown advert: "closed" always comes, whatever became of the screen.
  void Close(Kind kind) {
    if (m_screen) m_screen->Destroy();
    m_showing = false;
    SendState(kind, "closed");
    // The refill counts from the close: with the default refill_seconds of 1, the kind is cached
    // again about a second later. A kind that was switched off while its advert showed gets none.
    Load(kKinds[static_cast<size_t>(kind)]);
  }

  Task<> PlayInterstitial() {
    m_screen = Template::Load(kInterstitialTemplate).Instantiate(m_device->Overlay());
    DeviceTexts::TranslateAll(m_screen, m_device->Settings().systemLocale);
    SendState(Kind::Interstitial, "shown");
    const auto ends = static_cast<float>(Time::UnscaledNow()) + Fact(Kind::Interstitial, "seconds", 5.0f);
    // The click handler holds its own share of the flag, so the flag outlives whichever of the
    // handler and this routine goes first.
    auto closed = std::make_shared<bool>(false);
    const Handle<Node> cross = m_screen->Find("close");
    cross->SetActive(false);
    cross->GetComponent<Button>()->OnClick.Add(Owner(this), [closed] { *closed = true; });
    co_await WaitUnscaledSeconds(kInterstitialCloseAfter);
    // The screen may have gone during the wait, and the cross with it, so the handle is tested
    // again before use.
    if (m_screen) cross->SetActive(true);
    // Ends on a tap, on a lost screen or when the time is up. With the defaults the cross can be
    // tapped from second 1 and the advert closes itself at second 5. A length under a second still
    // lasts one, as this check comes after the wait above.
    co_await WaitUntil(
        [this, closed, ends] { return *closed || !m_screen || static_cast<float>(Time::UnscaledNow()) >= ends; });
    Close(Kind::Interstitial);
  }

  Task<> PlayRewarded() {
    m_screen = Template::Load(kRewardedTemplate).Instantiate(m_device->Overlay());
    DeviceTexts::TranslateAll(m_screen, m_device->Settings().systemLocale);
    SendState(Kind::Rewarded, "shown");
    auto skipped = std::make_shared<bool>(false);
    m_screen->Find("skip")->GetComponent<Button>()->OnClick.Add(Owner(this), [skipped] { *skipped = true; });
    const Handle<Image> fill = m_screen->Find("stage/fill")->GetComponent<Image>();
    const Handle<Image> bar = m_screen->Find("bar/done")->GetComponent<Image>();
    const Handle<Text> count = m_screen->Find("count")->GetComponent<Text>();
    const std::string countdown = DeviceTexts::Translate(kRewardCountdown, m_device->Settings().systemLocale);
    const float length = Fact(Kind::Rewarded, "seconds", 5.0f);
    const float start = static_cast<float>(Time::UnscaledNow());
    // No countdown value is -1, so the first pass always writes the text.
    int shownSeconds = -1;
    while (!*skipped && m_screen) {
      const float played = static_cast<float>(Time::UnscaledNow()) - start;
      if (played >= length) break;
      fill->SetFillAmount(played / length);
      bar->SetFillAmount(played / length);
      // Rounds up, and sets the text only when the number changes. With a length of 5, 0.1 seconds
      // played leaves 4.9 and shows 5, and 4.2 played shows 1. Zero never shows, because the loop
      // breaks once the full length has played.
      if (const int left = static_cast<int>(std::ceil(length - played)); left != shownSeconds) {
        shownSeconds = left;
        // The pattern is a translation known only at run time, hence fmt::runtime; a translation
        // must keep a placeholder that fits one integer.
        count->SetText(fmt::format(fmt::runtime(countdown), left));
      }
      co_await NextFrame();
    }
    // The loop also ends on a skip or a lost screen, and neither earns the reward. "completed" has
    // to go out before Close sends "closed".
    if (!*skipped && m_screen) SendState(Kind::Rewarded, "completed");
    Close(Kind::Rewarded);
  }

  // The banner's height for the screen, in pixels, unless the game asked for an adaptive one.
  static int BannerHeight() {
    // At 320 dpi the density is 2, which gives 100 pixels, or 180 on a tablet. Below 160 dpi the
    // density is held at 1, so a 96 dpi monitor still gets 50 or 90.
    const float density = Screen::Dpi() / kPointsPerInch;
    return RoundToInt((IsTabletScreen() ? kTabletBannerDp : kBannerDp) * std::max(density, 1.0f));
  }

  int FilledBannerHeight() const { return HasFill(kKinds[0]) ? BannerHeight() : 0; }

  void ShowBanner(const std::string& position, int offset) {
    if (!Slot(Kind::Banner).enabled || !HasFill(kKinds[0])) return;
    // The node is made once and kept: HideBanner only deactivates it, and later calls place the
    // same node again.
    if (!m_banner) {
      m_banner = Template::Load(kBannerTemplate).Instantiate(m_device->Overlay());
      DeviceTexts::TranslateAll(m_banner, m_device->Settings().systemLocale);
    }
    m_banner->SetActive(true);
    // The overlay's units are canvas units; the banner's size and offset come in screen pixels.
    const Handle<Canvas> canvas = m_device->Overlay()->GetComponent<Canvas>();
    // Without a canvas or a positive scale, one unit counts as one pixel, which also avoids
    // dividing by zero. At a scale of 2, a banner of 100 pixels becomes 50 units high.
    const float unitsPerPixel = canvas && canvas->ScaleFactor() > 0 ? 1 / canvas->ScaleFactor() : 1;
    const int height = m_wantedBannerHeight > 0 ? m_wantedBannerHeight : BannerHeight();
    m_banner->SetSizeDelta({0, height * unitsPerPixel});
    m_banner->SetAnchoredPosition({0, offset * unitsPerPixel});
    if (position == "TOP") Log::Info("The device's banner always sits at the bottom");
  }

  void HideBanner() {
    if (m_banner) m_banner->SetActive(false);
  }

  Device* m_device = nullptr;
  std::array<State, std::size(kKinds)> m_states;
  std::vector<Routine> m_routines;
  Handle<Node> m_screen;
  Handle<Node> m_banner;
  // The unscaled time, in seconds, at which the last interstitial started; empty until the first.
  std::optional<float> m_lastInterstitial;
  // In pixels; zero or less leaves the height to BannerHeight.
  int m_wantedBannerHeight = 0;
  bool m_initRequested = false;
  bool m_initialized = false;
  bool m_showing = false;
};
DOTLOOM_DEVICE_PART(Adverts)

}  // namespace
}  // namespace dotloom
