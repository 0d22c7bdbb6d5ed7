// One banner of the strip at the top of the library: its identity, show condition and tap, the impressions and taps
// it reports, and the look that it gives the status bar and the pagination points when it is in view.
// Fields: isActive, bannerId, analyticName, header, description, headerString, descriptionString, isDarkBanner,
// order, platformVersion (androidMin, androidMax, iosMin, iosMax), isTabletVersion, and index, which the strip sets.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/scene/node.h"

namespace dotloom {

class Button;
class Text;
class TopBannersController;

enum class TopBannerTypes : uint8_t {
  Url = 1,
  OtherApp = 2,
  FbBonus = 3,
  Daily = 4,
  Book = 5,
  Event = 6,
  DailyForDailyTab = 7,
  DailyForDailyTabWide = 8,
  DailyForDailyTabTablet = 11,
  MetaGame = 12,
  MetaGameTablet = 13,
  MetaGameTabletMyWorks = 14,
  Pfh = 15
};

// The app versions, as `SessionData::GetCurrentAppVersion` counts them, for which a banner is shown. A maximum of 0
// sets no upper bound.
struct PlatformVersion {
  int32_t AndroidMinVersion = 0;
  int32_t AndroidMaxVersion = 0;
  int32_t IosMinVersion = 0;
  int32_t IosMaxVersion = 0;

  bool Admits(int version) const;
  void Describe(Fields& fields);
};

// Whether a full-screen popup, such as the book window, covers the strip.
bool IsFullScreenPopupShown();

class TopBanner : public Component {
 public:
  static constexpr int kNoUpperVersion = 999999;

  virtual TopBannerTypes BannerType() const = 0;
  virtual std::string BannerId() const { return m_bannerId; }
  virtual bool IsNeedToShow() = 0;
  virtual std::string AnalyticName() const { return m_analyticName; }
  virtual void ShowedAnalytics(const std::string& lastActionOverride = {});
  virtual void DebugInit() { TranslateTexts(); }
  virtual void TranslateTexts();
  // Publishes what the banner offers elsewhere, whether it is shown or not.
  virtual void FindActualBonusPack() {}

  bool IsActive() const { return m_isActive; }
  bool IsTabletVersion() const { return m_isTabletVersion; }
  int Order() const { return m_order; }
  int Index() const { return m_index; }
  void SetIndex(int index) { m_index = index; }
  Handle<TopBannersController> BannersController() const { return m_controller; }
  void SetBannersController(Handle<TopBannersController> controller) { m_controller = std::move(controller); }

  // The tap: reports it, plays the click and runs the banner's action.
  void Click();
  void ClickWithoutAnalitics();
  void OnSelected(bool isForce);
  bool CheckAppVersion() const;
  // Re-breaks the lines of an Arabic title and subtitle once they are laid out.
  void FixArabicLinesIfNeed();
  std::array<Handle<Text>, 2> GetLocalizableTexts() const { return _localizableTexts; }
  bool IsArabicFixCompleted() const { return _arabicFixCompleted; }
  // For editing templates: a white background needs the child "separator" shown, any other hides it.
  virtual void OnTemplateUpdatedHandler();

  void Describe(Fields& fields) override;

 protected:
  virtual void ClickInternal() = 0;

  void OnCreate() override;
  void OnDestroy() override;
  Handle<Button> ButtonPtr();
  Task<> FixArabicLines();
  Task<> FixArabicText(Handle<Text> text);

  bool m_isActive = true;
  std::string m_bannerId;
  std::string m_analyticName;
  Handle<Text> m_header;
  Handle<Text> m_description;
  std::string m_headerString;
  std::string m_descriptionString;
  bool m_isDarkBanner = true;
  int m_order = 0;
  PlatformVersion m_platformVersion;
  bool m_isTabletVersion = false;

 private:
  Handle<TopBannersController> m_controller;
  Handle<Button> m_button;
  std::array<Handle<Text>, 2> _localizableTexts;
  bool _arabicFixCompleted = true;
  int m_index = 0;
};

}  // namespace dotloom
