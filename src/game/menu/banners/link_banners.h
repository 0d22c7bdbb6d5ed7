// The banners that lead out of the game: another app (launched when installed, else its link, after an optional
// tracking request), a bonus pack on the social page (which goes once the pack is opened in the game), and a web
// link. Every link and app id is data of the banner bundle.
// Fields, beside a banner's: TopBannerOtherApp settings (ios, android: appId, appLink, noAppLinks, analyticsLink,
// hideIfInstalled, and for android isOpenAppById), isOpenOnlyIfAnalyticsSent, actualBanner;
// TopBannerFbBonus bonusPack; TopBannerUrl urlIos, urlAndroid.
#pragma once

#include "game/menu/top_banner.h"

namespace dotloom {

class TopBannerOtherApp : public TopBanner {
 public:
  static constexpr float kTrackingTimeout = 3;
  static constexpr size_t kTrackingAnswerBytes = size_t{64} << 10;  // Its answer is not read.

  struct BaseSettings {
    std::string AppId;
    std::string AppLink;
    std::string NoAppLinks;
    std::string AnalyticsLink;
    bool HideIfInstalled = false;
    void Describe(Fields& fields);
  };
  struct AndroidSettings : BaseSettings {
    bool IsOpenAppById = false;
    void Describe(Fields& fields);
  };
  struct Settings {
    BaseSettings Ios;
    AndroidSettings Android;
    void Describe(Fields& fields);
  };

  TopBannerTypes BannerType() const override { return TopBannerTypes::OtherApp; }
  bool IsNeedToShow() override;
  const AndroidSettings& PlatformSettings() const { return m_settings.Android; }
  bool IsOpening() const { return m_pending; }

  void Describe(Fields& fields) override;

 protected:
  void ClickInternal() override;

  Settings m_settings;
  bool m_actualBanner = false;

 private:
  Task<> OpenLink(std::string link, std::string analyticsLink);
  Task<> SendTracking(std::string analyticsLink);

  bool m_isOpenOnlyIfAnalyticsSent = false;
  bool m_isAnalyticsSent = false;
  bool m_pending = false;
};

class TopBannerFbBonus : public TopBannerOtherApp {
 public:
  TopBannerTypes BannerType() const override { return TopBannerTypes::FbBonus; }
  bool IsNeedToShow() override;
  void FindActualBonusPack() override;
  const std::string& BonusPak() const { return m_bonusPack; }
  void Describe(Fields& fields) override;

 private:
  std::string m_bonusPack;
};

class TopBannerUrl : public TopBanner {
 public:
  TopBannerTypes BannerType() const override { return TopBannerTypes::Url; }
  bool IsNeedToShow() override { return true; }
  void Describe(Fields& fields) override;

 protected:
  void ClickInternal() override;

 private:
  std::string m_urlIos;
  std::string m_urlAndroid;
};

}  // namespace dotloom
