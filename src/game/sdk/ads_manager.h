// The SDK's ads module: the bottom banner, interstitials, rewarded videos, app-open adverts and the maker's
// cross-promotion, each kind switched on and off, with the native plug-in's state messages turned into events on the
// main thread. Every native call goes through a provider chosen once by the plug-in core's version.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/enum_names.h"
#include "base/event.h"
#include "base/math.h"

namespace dotloom {

class Node;

enum class AdState : int32_t { noads, showing, shown, cached, clicked, completed, closed, idle };
DOTLOOM_ENUM_NAMES(AdState, noads, showing, shown, cached, clicked, completed, closed, idle)
enum class CrossPromoState : int32_t { noAds, shown, closed };
DOTLOOM_ENUM_NAMES(CrossPromoState, noAds, shown, closed)
enum class TernBannerPosition : int32_t { top, bottom };
DOTLOOM_ENUM_NAMES(TernBannerPosition, top, bottom)
enum class BannerAlignment : int32_t { bottom, center, top };
DOTLOOM_ENUM_NAMES(BannerAlignment, bottom, center, top)

using AdStateEventHandler = Action<AdState>;
using CrossPromoEventHandler = Action<CrossPromoState>;

// Told about adverts by the module, for screens that turn while one shows.
class IAdsScreenRotator {
 public:
  virtual ~IAdsScreenRotator() = default;
  virtual void BeforeShowCall() = 0;
  virtual void OnAdsStateChanged(AdState state) = 0;
};

// The native calls of one generation of the ads plug-in.
class ITernAdsProvider {
 public:
  virtual ~ITernAdsProvider() = default;

  AdStateEventHandler InterstitialStateChanged;
  AdStateEventHandler RewardedStateChanged;
  AdStateEventHandler OpenAdStateChanged;
  CrossPromoEventHandler CrossPromoStateChanged;
  Action<> Initialized;

  virtual bool IsBannerEnable() const = 0;
  virtual void SetBannerEnable(bool value) = 0;
  virtual bool IsInterstitialEnable() const = 0;
  virtual void SetInterstitialEnable(bool value) = 0;
  virtual bool IsRewardedEnable() const = 0;
  virtual void SetRewardedEnable(bool value) = 0;
  virtual bool IsCrossPromoEnable() const = 0;
  virtual void SetCrossPromoEnable(bool value) = 0;
  virtual bool IsOpenAdEnable() const = 0;
  virtual void SetOpenAdEnable(bool value) = 0;

  virtual void Initialize(bool isLog) = 0;
  virtual void SetBannerNormalizedRect(Rect rect, bool force) = 0;
  virtual int GetBannerHeight() = 0;
  virtual void ShowBanner(TernBannerPosition position, const std::string& placement) = 0;
  virtual void ShowBanner(TernBannerPosition position, const std::string& placement, int verticalOffset) = 0;
  virtual void ShowBannerWithPosition(Rect rect, BannerAlignment alignment, const std::string& placement) = 0;
  virtual void ShowBanner(const std::string& placement, BannerAlignment alignment) = 0;
  virtual void HideBanner() = 0;
  virtual bool IsInterstitialReady(const std::string& placement) = 0;
  virtual bool ShowInterstitial(const std::string& placement) = 0;
  virtual bool IsRewardedReady(const std::string& placement) = 0;
  virtual bool ShowRewardedVideo(const std::string& placement) = 0;
  virtual bool ShowCrossPromo() = 0;
  virtual bool IsOpenAdCached() = 0;
  virtual bool ShowOpenAd() = 0;
  virtual void SetLevelAttempt(int count) = 0;
  virtual void TrackUserAction() = 0;
  virtual void ShowMaxMediationDebugger() = 0;
};

// How the generations of the plug-in differ; everything else is the same.
struct TernAdsGeneration {
  const char* interstitialReadyCall;
  bool hasUserActions;     // TrackUserAction and the mediation debugger reach the native side.
  bool keepsBannerHeight;  // The banner height is asked for the rectangle's height and kept.
};

// The provider of the Android plug-in; the four generations are this class with their own TernAdsGeneration.
class TernAdsProviderAndroidBase : public ITernAdsProvider, public Object {
 public:
  static constexpr char kNativeClass[] = "com.corvalune.ads.orrin.AdsPlugin";

  explicit TernAdsProviderAndroidBase(TernAdsGeneration generation) : m_generation(generation) {}
  ~TernAdsProviderAndroidBase() override;
  virtual std::string_view Name() const = 0;

  bool IsBannerEnable() const override { return _isBannerEnable; }
  void SetBannerEnable(bool value) override;
  bool IsInterstitialEnable() const override { return _isInterstitialEnable; }
  void SetInterstitialEnable(bool value) override;
  bool IsRewardedEnable() const override { return _isRewardedEnable; }
  void SetRewardedEnable(bool value) override;
  bool IsCrossPromoEnable() const override { return _isCrossPromoEnable; }
  void SetCrossPromoEnable(bool value) override;
  bool IsOpenAdEnable() const override { return _isOpenAdEnable; }
  void SetOpenAdEnable(bool value) override;

  void Initialize(bool isLog) override;
  void SetBannerNormalizedRect(Rect rect, bool force) override;
  int GetBannerHeight() override;
  void ShowBanner(TernBannerPosition position, const std::string& placement) override;
  void ShowBanner(TernBannerPosition position, const std::string& placement, int verticalOffset) override;
  void ShowBannerWithPosition(Rect rect, BannerAlignment alignment, const std::string& placement) override;
  void ShowBanner(const std::string& placement, BannerAlignment alignment) override;
  void HideBanner() override;
  bool IsInterstitialReady(const std::string& placement) override;
  bool ShowInterstitial(const std::string& placement) override;
  bool IsRewardedReady(const std::string& placement) override;
  bool ShowRewardedVideo(const std::string& placement) override;
  bool ShowCrossPromo() override;
  bool IsOpenAdCached() override;
  bool ShowOpenAd() override;
  void SetLevelAttempt(int count) override;
  void TrackUserAction() override;
  void ShowMaxMediationDebugger() override;

 private:
  void Switch(bool& flag, bool value, const char* enableCall, const char* disableCall);
  void OnMessage(const std::string& message, const std::string& data);

  TernAdsGeneration m_generation;
  bool _isBannerEnable = false;
  bool _isCrossPromoEnable = false;
  bool _isCrossPromoInitialized = false;
  bool _isInterstitialEnable = false;
  bool _isOpenAdEnable = false;
  bool _isRewardedEnable = false;
  int _maxBannerHeight = -1;
};

// 4.12.1 and later.
class TernAdsProviderAndroid_v4_12_1 : public TernAdsProviderAndroidBase {
 public:
  TernAdsProviderAndroid_v4_12_1() : TernAdsProviderAndroidBase({"IsInterstitialReady", true, true}) {}
  std::string_view Name() const override { return "TernAdsProviderAndroid_v4_12_1"; }
};
// From 4.12 up to 4.12.1.
class TernAdsProviderAndroid_v4_12 : public TernAdsProviderAndroidBase {
 public:
  TernAdsProviderAndroid_v4_12() : TernAdsProviderAndroidBase({"IsInterstitialReady", true, false}) {}
  std::string_view Name() const override { return "TernAdsProviderAndroid_v4_12"; }
};
// From 4.5.0 up to 4.12.
class TernAdsProviderAndroid : public TernAdsProviderAndroidBase {
 public:
  TernAdsProviderAndroid() : TernAdsProviderAndroidBase({"IsInterstitialCached", true, false}) {}
  std::string_view Name() const override { return "TernAdsProviderAndroid"; }
};
// Below 4.5.0.
class TernAdsProviderAndroid_3_16 : public TernAdsProviderAndroidBase {
 public:
  TernAdsProviderAndroid_3_16() : TernAdsProviderAndroidBase({"IsInterstitialCached", false, false}) {}
  std::string_view Name() const override { return "TernAdsProviderAndroid_3_16"; }
};

class AdsManager : public Object {
 public:
  static constexpr char kTag[] = "[ads]";

  AdsManager() = default;
  explicit AdsManager(std::shared_ptr<IAdsScreenRotator> screenRotator) : _screenRotator(std::move(screenRotator)) {}
  ~AdsManager() override;

  // Chooses the provider by the plug-in core's version, once.
  void Initialize(bool isLog);
  // The provider for a module version.
  static std::unique_ptr<TernAdsProviderAndroidBase> CreateProvider(std::string_view moduleVersion);
  bool IsInitialized() const { return m_isInitialized; }
  static bool IsLog();
  static bool IsInternetAvailable();

  int GetBannerHeight();
  void ShowBanner(TernBannerPosition position, const std::string& placement);
  void ShowBanner(TernBannerPosition position, const std::string& placement, int verticalOffset);
  void ShowBannerWithPosition(Rect rect, BannerAlignment alignment, const std::string& placement);
  void ShowBanner(const std::string& placement, BannerAlignment alignment);
  void HideBanner();
  bool IsInterstitialReady(const std::string& placement);
  bool ShowInterstitial(const std::string& placement, AdStateEventHandler callback);
  bool ShowInterstitial(const std::string& placement);
  bool IsRewardedReady(const std::string& placement);
  bool ShowRewardedVideo(const std::string& placement, AdStateEventHandler callback);
  bool ShowRewardedVideo(const std::string& placement);
  bool ShowCrossPromo();
  bool ShowCrossPromo(CrossPromoEventHandler callback);
  bool IsOpenAdCached();
  bool ShowOpenAd();
  bool ShowOpenAd(AdStateEventHandler callback);
  // A rectangle in fractions of the screen from the top left; `force` is not used.
  void SetBannerNormalizedRect(Rect rect, bool force);
  void SetLevelAttempt(int count);
  void TrackUserAction();
  void ShowMaxMediationDebugger();

  bool IsBannerEnable() const { return _provider && _provider->IsBannerEnable(); }
  void SetBannerEnable(bool value) { Provider().SetBannerEnable(value); }
  bool IsInterstitialEnable() const { return _provider && _provider->IsInterstitialEnable(); }
  void SetInterstitialEnable(bool value) { Provider().SetInterstitialEnable(value); }
  bool IsRewardedEnable() const { return _provider && _provider->IsRewardedEnable(); }
  void SetRewardedEnable(bool value) { Provider().SetRewardedEnable(value); }
  bool IsCrossPromoEnable() const { return _provider && _provider->IsCrossPromoEnable(); }
  void SetCrossPromoEnable(bool value) { Provider().SetCrossPromoEnable(value); }
  bool IsOpenAdEnable() const { return _provider && _provider->IsOpenAdEnable(); }
  void SetOpenAdEnable(bool value) { Provider().SetOpenAdEnable(value); }

  bool IsInterstitialShown() const { return _isInterstitialShown; }
  bool IsRewardedShown() const { return _isRewardedShown; }
  bool IsBannerShown() const { return _isBannerShown; }
  bool IsOpenAdShown() const { return _isOpenAdShown; }

  // The screen rectangle of a node as the native side reads it: fractions of the screen from the top left.
  static Rect GetNativeAdPos(const Node& element);

  Event<AdState> InterstitialStateChanged;
  Event<AdState> RewardedStateChanged;
  Event<AdState> OpenAdStateChanged;
  Event<CrossPromoState> CrossPromoStateChanged;
  Event<> Initialized;

  // The provider's handlers; public so that a provider can be driven without the native side.
  void OnInitialized();
  void OnOpenAdStateChanged(AdState state);
  void OnRewardedStateChanged(AdState state);
  void OnCrossPromoStateChanged(CrossPromoState state);
  void OnInterstitialStateChanged(AdState state);

 private:
  ITernAdsProvider& Provider() const;
  // The shared bookkeeping of one kind's state.
  void OnAdStateChanged(AdState state, bool& shown, Event<AdState>& event, AdStateEventHandler& callback);
  bool ShowWithCallback(bool enabled, AdStateEventHandler& slot, AdStateEventHandler callback,
                        const std::function<bool()>& show);

  std::unique_ptr<TernAdsProviderAndroidBase> _provider;
  bool _isInterstitialShown = false;
  bool _isRewardedShown = false;
  bool _isBannerShown = false;
  bool _isOpenAdShown = false;
  AdStateEventHandler _currentAdsCallback;
  AdStateEventHandler _openAdsCallback;
  CrossPromoEventHandler _currentCrossPromoCallback;
  std::shared_ptr<IAdsScreenRotator> _screenRotator;
  bool m_isInitialized = false;
};

// Passes a screen element's rectangle to the ads module as the banner's place.
namespace BannerRectHandler {
void Apply(const Node& element, AdsManager& module);
}

}  // namespace dotloom
