/*
 * Shows adverts through the Android SDK and reports their states back to the game. Requests go
 * from AdsManager to a provider picked by the SDK module's version, which turns them into native
 * calls by method name. Answers return as named messages; the provider parses their payloads and
 * queues its handlers for the main thread, where AdsManager updates its shown flags, raises its
 * events and calls the requester's callback. AdsManager::Initialize has to come first, since
 * Provider() throws until then.
 */
#include "game/sdk/ads_manager.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <stdexcept>

#include "base/json.h"
#include "base/log.h"
#include "engine/net/network.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "game/sdk/screen_utils.h"
#include "game/sdk/sdk_infrastructure.h"
#include "game/sdk/tern_native_android.h"

namespace dotloom {

namespace {

// Registration and removal of the listener must use the same tag.
constexpr char kListenerTag[] = "ads";
// Thresholds that CreateProvider holds against the module's version to pick a provider class.
constexpr char kVersionOfReadyCall[] = "4.12";
constexpr char kVersionOfBannerHeight[] = "4.12.1";
constexpr char kVersionOfUserActions[] = "4.5.0";

// The enumerator names are the message names themselves: OnMessage finds the value by parsing the
// message text, so renaming one here stops its message from being recognised.
enum class Callbacks {
  TASdkInitialized,
  TAInterstitialStateChanged,
  TARewardedStateChanged,
  TCrossPromoCallbackChanged,
  TAOpenAdStateChanged
};
DOTLOOM_ENUM_NAMES(Callbacks, TASdkInitialized, TAInterstitialStateChanged, TARewardedStateChanged,
                   TCrossPromoCallbackChanged, TAOpenAdStateChanged)

template <class Result = void, class... Args>
Result Ads(std::string_view method, Args&&... arguments) {
  return TernNativeAndroid::CallStatic<Result>(AndroidModule::Ads, method, false, std::forward<Args>(arguments)...);
}

template <class Result = void>
Result CrossPromo(std::string_view method) {
  return TernNativeAndroid::CallStatic<Result>(AndroidModule::CrossPromo, method, false);
}

// The payload of a state message, such as {"state":"closed"}.
struct SimpleStateMessage {
  std::string state;

  // Gives nothing for text that is not JSON, for JSON that is not an object, such as [], and for
  // an object from which no "state" text can be read.
  static std::optional<SimpleStateMessage> Read(const std::string& data) {
    const std::optional<Json> payload = TryParseJson(data);
    if (!payload || !payload->is_object()) return std::nullopt;
    const std::optional<std::string> state = GetMember<std::string>(*payload, "state");
    if (!state) return std::nullopt;
    return SimpleStateMessage{*state};
  }
};

// The state a payload names; nothing when it does not read or names no state of the kind.
template <class State>
std::optional<State> ReadState(const std::string& data) {
  const std::optional<SimpleStateMessage> message = SimpleStateMessage::Read(data);
  return message ? ParseEnum<State>(message->state) : std::nullopt;
}

std::string CapitalName(TernBannerPosition position) { return position == TernBannerPosition::top ? "TOP" : "BOTTOM"; }

}  // namespace

// ---- Provider

TernAdsProviderAndroidBase::~TernAdsProviderAndroidBase() {
  // The listener captures this, so it has to be removed before the object is gone.
  TernDispatcherAndroid::UnregisterListener(Owner(this), kListenerTag);
}

void TernAdsProviderAndroidBase::Initialize(bool isLog) {
  // Registered before AdsInit is called, so a message sent during that call already finds its
  // listener.
  TernDispatcherAndroid::RegisterListener(
      Owner(this), kListenerTag,
      [this](const std::string& message, const std::string& data) { OnMessage(message, data); });
  Ads("AdsInit", fmt::format("{{\"logs\":{}}}", isLog ? "True" : "False"));
}

// Turns a native message into a queued call of the matching handler. Handlers do not run inside
// this method. A message is dropped without a word when its name is unknown, its handler is unset
// or its payload names no known state.
void TernAdsProviderAndroidBase::OnMessage(const std::string& message, const std::string& data) {
  const std::optional<Callbacks> callback = ParseEnum<Callbacks>(message);
  if (!callback) return;  // Every module's listener hears every message.
  // Both arguments are taken by value, so the queued action owns its copies and does not depend on
  // the data string or on the provider's handler fields when it runs.
  const auto post = [](auto handler, auto state) {
    OrrinMainThreadDispatcher::EnqueueStatic([handler, state] { handler(state); });
  };
  switch (*callback) {
    case Callbacks::TASdkInitialized:
      if (Initialized) OrrinMainThreadDispatcher::EnqueueStatic(Initialized);
      return;
    case Callbacks::TCrossPromoCallbackChanged:
      if (!CrossPromoStateChanged) return;
      if (const auto state = ReadState<CrossPromoState>(data)) post(CrossPromoStateChanged, *state);
      return;
    default: break;
  }
  // The two other callbacks have returned above, so what is neither interstitial nor rewarded must
  // be the open ad. A new Callbacks value needs its own case in the switch, or it would be
  // reported as an open ad state.
  const AdStateEventHandler& handler = *callback == Callbacks::TAInterstitialStateChanged ? InterstitialStateChanged
                                       : *callback == Callbacks::TARewardedStateChanged   ? RewardedStateChanged
                                                                                          : OpenAdStateChanged;
  if (!handler) return;
  if (const auto state = ReadState<AdState>(data)) post(handler, *state);
}

// Keeps a local flag and the SDK in step, calling the SDK only when the value changes. Setting
// true twice therefore sends one enable call.
void TernAdsProviderAndroidBase::Switch(bool& flag, bool value, const char* enableCall, const char* disableCall) {
  if (flag == value) return;
  flag = value;
  Ads(value ? enableCall : disableCall);
}

void TernAdsProviderAndroidBase::SetBannerEnable(bool value) {
  Switch(_isBannerEnable, value, "EnableBanner", "DisableBanner");
}
void TernAdsProviderAndroidBase::SetInterstitialEnable(bool value) {
  Switch(_isInterstitialEnable, value, "EnableInterstitial", "DisableInterstitial");
}
void TernAdsProviderAndroidBase::SetRewardedEnable(bool value) {
  Switch(_isRewardedEnable, value, "EnableRewarded", "DisableRewarded");
}
void TernAdsProviderAndroidBase::SetOpenAdEnable(bool value) {
  Switch(_isOpenAdEnable, value, "EnableOpenAd", "DisableOpenAd");
}

// Unlike the other switches, this one has no disable call: turning it off changes only the flag.
// The native module is initialised at the first enabling and not again, so on, off, on makes one
// CrossPromoInit call.
void TernAdsProviderAndroidBase::SetCrossPromoEnable(bool value) {
  if (_isCrossPromoEnable == value) return;
  _isCrossPromoEnable = value;
  if (value && !std::exchange(_isCrossPromoInitialized, true)) CrossPromo("CrossPromoInit");
}

// Asks the SDK which banner height it gives for the wanted one and keeps the answer for
// GetBannerHeight. The rect is in fractions of the screen, and only its height counts: 0.1 on a
// screen 2000 pixels high asks for 200. Other generations ignore the call.
void TernAdsProviderAndroidBase::SetBannerNormalizedRect(Rect rect, bool force) {
  if (!m_generation.keepsBannerHeight) return;
  const int wanted = RoundToInt(static_cast<double>(rect.height) * Screen::Height());
  _maxBannerHeight = Ads<int>("GetBannerHeight", wanted);
}

int TernAdsProviderAndroidBase::GetBannerHeight() {
  // A kept height wins over a new question to the SDK. Zero or less means that none has been kept,
  // and then the SDK is asked without a wanted height.
  if (m_generation.keepsBannerHeight && _maxBannerHeight > 0) return _maxBannerHeight;
  return Ads<int>("GetBannerHeight");
}

void TernAdsProviderAndroidBase::ShowBanner(TernBannerPosition position, const std::string& placement) {
  // Generations that do not keep the height get the two-argument native call, without an offset.
  if (!m_generation.keepsBannerHeight) return Ads("ShowBanner", placement, CapitalName(position));
  // This generation places the banner itself: at the bottom it sits on the safe area.
  const int offset =
      position == TernBannerPosition::bottom ? static_cast<int>(std::ceil(ScreenUtils::SafeArea().y)) : 0;
  Ads("ShowBanner", placement, CapitalName(position), offset);
}

void TernAdsProviderAndroidBase::ShowBanner(TernBannerPosition position, const std::string& placement,
                                            int verticalOffset) {
  // The caller's offset is passed as it is; the safe area is not added to it.
  Ads("ShowBanner", placement, CapitalName(position), verticalOffset);
}

void TernAdsProviderAndroidBase::ShowBannerWithPosition(Rect, BannerAlignment, const std::string&) {
  throw std::logic_error("ios 4.3+ only");
}

void TernAdsProviderAndroidBase::ShowBanner(const std::string& placement, BannerAlignment alignment) {
  ShowBanner(alignment == BannerAlignment::top ? TernBannerPosition::top : TernBannerPosition::bottom, placement);
}

void TernAdsProviderAndroidBase::HideBanner() { Ads("HideBanner"); }

bool TernAdsProviderAndroidBase::IsInterstitialReady(const std::string& placement) {
  // The name of the native method differs between generations, so it comes from the generation's
  // description.
  return Ads<bool>(m_generation.interstitialReadyCall, placement);
}
bool TernAdsProviderAndroidBase::ShowInterstitial(const std::string& placement) {
  return Ads<bool>("ShowInterstitial", placement);
}
bool TernAdsProviderAndroidBase::IsRewardedReady(const std::string& placement) {
  return Ads<bool>("IsRewardedCached", placement);
}
bool TernAdsProviderAndroidBase::ShowRewardedVideo(const std::string& placement) {
  return Ads<bool>("ShowRewarded", placement);
}
bool TernAdsProviderAndroidBase::ShowCrossPromo() { return CrossPromo<bool>("CrossPromoShow"); }
bool TernAdsProviderAndroidBase::IsOpenAdCached() { return Ads<bool>("IsOpenAdCached"); }
bool TernAdsProviderAndroidBase::ShowOpenAd() { return Ads<bool>("ShowOpenAd"); }
void TernAdsProviderAndroidBase::SetLevelAttempt(int count) { Ads("SetLevelAttempt", count); }

void TernAdsProviderAndroidBase::TrackUserAction() {
  // Without this support in the generation the call does nothing, so callers need not check the
  // version.
  if (m_generation.hasUserActions) Ads("TrackUserAction");
}
void TernAdsProviderAndroidBase::ShowMaxMediationDebugger() {
  if (m_generation.hasUserActions) Ads("ShowMaxMediationDebugger");
}

// ---- Module

AdsManager::~AdsManager() = default;

bool AdsManager::IsLog() { return TLog::IsLog(kTag); }

bool AdsManager::IsInternetAvailable() { return Network::IsReachable(); }

// Tries the thresholds from the highest down and takes the first that matches, so the order of
// these lines matters: a lower threshold placed first would also catch the versions meant for a
// higher one. The last class serves versions that match none.
std::unique_ptr<TernAdsProviderAndroidBase> AdsManager::CreateProvider(std::string_view version) {
  const auto atLeast = [version](std::string_view threshold) {
    return ApplicationUtils::CompareVersions(version, threshold) <= 0;
  };
  if (atLeast(kVersionOfBannerHeight)) return std::make_unique<TernAdsProviderAndroid_v4_12_1>();
  if (atLeast(kVersionOfReadyCall)) return std::make_unique<TernAdsProviderAndroid_v4_12>();
  if (atLeast(kVersionOfUserActions)) return std::make_unique<TernAdsProviderAndroid>();
  return std::make_unique<TernAdsProviderAndroid_3_16>();
}

void AdsManager::Initialize(bool isLog) {
  // A second call changes nothing, not even the logging choice, because the first provider is
  // kept.
  if (_provider) return;
  _provider = CreateProvider(TernDispatcherAndroid::ModuleVersion());
  // Queued actions may outrun the module, so each checks that it is still there.
  const Handle<Object> alive(this);
  _provider->InterstitialStateChanged = [alive, this](AdState state) {
    if (alive) OnInterstitialStateChanged(state);
  };
  _provider->RewardedStateChanged = [alive, this](AdState state) {
    if (alive) OnRewardedStateChanged(state);
  };
  _provider->CrossPromoStateChanged = [alive, this](CrossPromoState state) {
    if (alive) OnCrossPromoStateChanged(state);
  };
  _provider->OpenAdStateChanged = [alive, this](AdState state) {
    if (alive) OnOpenAdStateChanged(state);
  };
  _provider->Initialized = [alive, this] {
    if (alive) OnInitialized();
  };
  // Comes after all handlers are set, since OnMessage drops a message whose handler is still
  // empty.
  _provider->Initialize(isLog);
}

ITernAdsProvider& AdsManager::Provider() const {
  if (!_provider) throw std::logic_error("The ads module is used before it was initialised");
  return *_provider;
}

void AdsManager::OnInitialized() {
  // Set before the event, so a listener that looks at the flag already sees it true.
  m_isInitialized = true;
  Initialized.Raise();
}

// The common path for the three advert kinds: first the screen rotator, then the kind's event,
// then the requester's callback. The caller passes the shown flag, event and callback slot that
// belong to the kind. The flag pairs the events: showing raises it, and a close lowers it and is
// announced only if it was up.
void AdsManager::OnAdStateChanged(AdState state, bool& shown, Event<AdState>& event, AdStateEventHandler& callback) {
  if (_screenRotator) _screenRotator->OnAdsStateChanged(state);
  if (state == AdState::closed) {
    // A close for an advert the module never saw open is not news to anyone but its requester.
    if (std::exchange(shown, false)) event.Raise(state);
  } else {
    if (state == AdState::showing) shown = true;
    event.Raise(state);
  }
  if (callback) {
    // On a close the slot is emptied before the call, so the callback can ask for the next advert
    // from inside itself. For other states a copy is called, which stays valid even if the slot
    // changes during the call.
    AdStateEventHandler call = state == AdState::closed ? std::exchange(callback, nullptr) : callback;
    call(state);
  }
}

// Interstitial and rewarded adverts share one callback slot, so a close of either kind ends the
// pending request. Their shown flags and events stay separate.
void AdsManager::OnInterstitialStateChanged(AdState state) {
  OnAdStateChanged(state, _isInterstitialShown, InterstitialStateChanged, _currentAdsCallback);
}
void AdsManager::OnRewardedStateChanged(AdState state) {
  OnAdStateChanged(state, _isRewardedShown, RewardedStateChanged, _currentAdsCallback);
}
// Open ads have a slot of their own, so a pending one does not block an interstitial or rewarded
// request.
void AdsManager::OnOpenAdStateChanged(AdState state) {
  OnAdStateChanged(state, _isOpenAdShown, OpenAdStateChanged, _openAdsCallback);
}

// Raises the event for every state, closes included, as there is no shown flag here. The callback
// stays in its slot until the close, and is taken out before that last call.
void AdsManager::OnCrossPromoStateChanged(CrossPromoState state) {
  CrossPromoStateChanged.Raise(state);
  if (!_currentCrossPromoCallback) return;
  CrossPromoEventHandler call = state == CrossPromoState::closed ? std::exchange(_currentCrossPromoCallback, nullptr)
                                                                 : _currentCrossPromoCallback;
  call(state);
}

// ---- Show requests

bool AdsManager::ShowInterstitial(const std::string& placement) {
  // The rotator is told before the SDK is asked, so it also hears of requests that the SDK then
  // refuses.
  if (_screenRotator) _screenRotator->BeforeShowCall();
  if (!Provider().ShowInterstitial(placement)) return false;
  // Reports showing at once instead of waiting for the SDK's message, so the shown flag is up by
  // the time this method returns and a later close will be announced.
  OnInterstitialStateChanged(AdState::showing);
  return true;
}

bool AdsManager::ShowRewardedVideo(const std::string& placement) {
  if (_screenRotator) _screenRotator->BeforeShowCall();
  if (!Provider().ShowRewardedVideo(placement)) return false;
  OnRewardedStateChanged(AdState::showing);
  return true;
}

bool AdsManager::ShowOpenAd() {
  if (_screenRotator) _screenRotator->BeforeShowCall();
  if (!Provider().ShowOpenAd()) return false;
  OnOpenAdStateChanged(AdState::showing);
  return true;
}

// Runs a show request whose states go to one callback. It is turned down when the kind is disabled
// or another callback still holds the slot; then, as when the SDK refuses, the callback gets noads
// before the method returns false. A null callback leaves the slot empty and so blocks no later
// request.
bool AdsManager::ShowWithCallback(bool enabled, AdStateEventHandler& slot, AdStateEventHandler callback,
                                  const std::function<bool()>& show) {
  if (!slot && enabled) {
    // Filled before show(), because an accepted request reports showing from within that call. The
    // callback then hears showing, any later states, and closed, which empties the slot. It is
    // copied, not moved, since the refusal path below still needs it.
    slot = callback;
    if (show()) return true;
    slot = nullptr;
  }
  if (callback) callback(AdState::noads);
  return false;
}

bool AdsManager::ShowInterstitial(const std::string& placement, AdStateEventHandler callback) {
  // The inner call picks the overload without a callback. Capturing by reference works because
  // ShowWithCallback runs the function before it returns and does not store it.
  return ShowWithCallback(IsInterstitialEnable(), _currentAdsCallback, std::move(callback),
                          [&] { return ShowInterstitial(placement); });
}

bool AdsManager::ShowRewardedVideo(const std::string& placement, AdStateEventHandler callback) {
  return ShowWithCallback(IsRewardedEnable(), _currentAdsCallback, std::move(callback),
                          [&] { return ShowRewardedVideo(placement); });
}

bool AdsManager::ShowOpenAd(AdStateEventHandler callback) {
  return ShowWithCallback(IsOpenAdEnable(), _openAdsCallback, std::move(callback), [&] { return ShowOpenAd(); });
}

bool AdsManager::ShowCrossPromo() {
  if (_screenRotator) _screenRotator->BeforeShowCall();
  // No state is reported here, unlike for the adverts above: cross-promo states come only from the
  // SDK's messages.
  return Provider().ShowCrossPromo();
}

// Follows the same steps as ShowWithCallback, with a separate slot and state type: a refused
// request answers noAds at once, an accepted one keeps the callback until the close.
bool AdsManager::ShowCrossPromo(CrossPromoEventHandler callback) {
  if (!_currentCrossPromoCallback && IsCrossPromoEnable()) {
    _currentCrossPromoCallback = callback;
    if (ShowCrossPromo()) return true;
    _currentCrossPromoCallback = nullptr;
  }
  if (callback) callback(CrossPromoState::noAds);
  return false;
}

bool AdsManager::IsInterstitialReady(const std::string& placement) {
  // While interstitials are switched off the answer is false without asking the SDK.
  return IsInterstitialEnable() && Provider().IsInterstitialReady(placement);
}
bool AdsManager::IsRewardedReady(const std::string& placement) { return Provider().IsRewardedReady(placement); }
bool AdsManager::IsOpenAdCached() { return Provider().IsOpenAdCached(); }

// ---- Banner

int AdsManager::GetBannerHeight() { return Provider().GetBannerHeight(); }

void AdsManager::ShowBanner(TernBannerPosition position, const std::string& placement) {
  _isBannerShown = true;
  Provider().ShowBanner(position, placement);
}

void AdsManager::ShowBanner(TernBannerPosition position, const std::string& placement, int verticalOffset) {
  _isBannerShown = true;
  Provider().ShowBanner(position, placement, verticalOffset);
}

void AdsManager::ShowBannerWithPosition(Rect rect, BannerAlignment alignment, const std::string& placement) {
  _isBannerShown = true;
  Provider().ShowBannerWithPosition(rect, alignment, placement);
}

void AdsManager::ShowBanner(const std::string& placement, BannerAlignment alignment) {
  Provider().ShowBanner(placement, alignment);
}

void AdsManager::HideBanner() {
  _isBannerShown = false;
  Provider().HideBanner();
}

void AdsManager::SetBannerNormalizedRect(Rect rect, bool force) { Provider().SetBannerNormalizedRect(rect, force); }
void AdsManager::SetLevelAttempt(int count) { Provider().SetLevelAttempt(count); }
void AdsManager::TrackUserAction() { Provider().TrackUserAction(); }
void AdsManager::ShowMaxMediationDebugger() { Provider().ShowMaxMediationDebugger(); }

// Turns an element's rectangle into fractions of the screen, with y measured down from the top
// edge. On a 1000 by 2000 screen, an element spanning x 0 to 1000 and y 0 to 200 from the bottom
// gives x 0, y 0.9, width 1 and height 0.1.
Rect AdsManager::GetNativeAdPos(const Node& element) {
  const Rect local = element.GetRect();
  // From the top left of an unrotated element, round the corners.
  const Vec2 corners[] = {LocalToScreen(element, {local.x, local.y}),
                          LocalToScreen(element, {local.x, local.y + local.height}),
                          LocalToScreen(element, {local.x + local.width, local.y + local.height}),
                          LocalToScreen(element, {local.x + local.width, local.y})};
  // Both searches start from corner 1, the top left of an unrotated element.
  Vec2 topLeft = corners[1], bottomRight = corners[1];
  for (int i = 1; i <= 4; ++i) {
    // The remainder brings index 4 back to corner 0, so the order is 1, 2, 3, 0. A corner replaces
    // the current one only if it is at least as far out on both axes.
    const Vec2 corner = corners[i % 4];
    if (corner.x <= topLeft.x && corner.y >= topLeft.y) topLeft = corner;
    if (corner.x >= bottomRight.x && corner.y <= bottomRight.y) bottomRight = corner;
  }
  const float width = static_cast<float>(Screen::Width()), height = static_cast<float>(Screen::Height());
  const float x = topLeft.x / width, w = std::abs(bottomRight.x - topLeft.x) / width;
  constexpr float kHalf = 0.5f;
  // Horizontal values are coarse on purpose of the two limits: a left edge beyond the middle
  // becomes 0 and a width under half becomes the full width. An element at 0.6 with width 0.3 thus
  // yields 0 and 1. Vertical values are not adjusted.
  return {x > kHalf ? 0 : x, 1 - topLeft.y / height, w < kHalf ? 1 : w, std::abs(bottomRight.y - topLeft.y) / height};
}

void BannerRectHandler::Apply(const Node& element, AdsManager& module) {
  // For the Android provider this settles the banner height, as it reads nothing but the rect's
  // height.
  module.SetBannerNormalizedRect(AdsManager::GetNativeAdPos(element), false);
}

}  // namespace dotloom
