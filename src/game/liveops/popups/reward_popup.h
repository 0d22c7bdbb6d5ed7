// The paged popup that shows what an event gives: a page with the rewarded picture, a page with the booster counts,
// the last page's button closing it. Also the base of the events' popups and their lookup of event texts.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/color.h"
#include "game/liveops/services/services_container.h"
#include "game/ui/windows/window_popup.h"

namespace dotloom {

class Button;
class Image;
class OneLanguageLockitInfo;
class RawImage;
class SkeinScrollRect;
class Text;
class Texture;

// A milestone's rewards.
struct Rewards {
  int picture = 0;
  int bomb = 0;
  int wand = 0;
  int cellsFinder = 0;

  bool HasBoosters() const { return bomb > 0 || wand > 0 || cellsFinder > 0; }
};

struct RewardPopupData {
  Color ButtonColor;
  Color ButtonShadowColor;
  Rewards Rewards;
  std::shared_ptr<Texture> PictureTex;
  bool IsEventComplete = false;
};

class ILocalizationFabric {
 public:
  virtual ~ILocalizationFabric() = default;
  // The key itself, trimmed, when there is no table or the key is missing.
  virtual std::string GetString(std::string_view key, bool fixArabic) = 0;
};

// The event's own text table for the current language.
class LocalizationFabric : public ILocalizationFabric {
 public:
  explicit LocalizationFabric(std::shared_ptr<OneLanguageLockitInfo> lockit) : _lockit(std::move(lockit)) {}
  std::string GetString(std::string_view key, bool fixArabic) override;

 private:
  std::shared_ptr<OneLanguageLockitInfo> _lockit;
};

class RewardPage : public Component {
 public:
  void Describe(Fields& fields) override;
  void Customize(const std::string& title, const std::string& description, const std::string& buttonText,
                 Color buttonColor, Color shadowColor);
  // One dot for each page, this page's lit; none for a single page.
  void SetPoints(int count, int index);
  Handle<Button> AcceptButton() const { return acceptButton; }

 protected:
  Color _activeColor{0.23137255f, 0.5647059f, 0.96862745f, 1};
  Color _inactiveColor{0.8352941f, 0.8352941f, 0.8352941f, 1};
  Handle<Text> title;
  Handle<Text> description;
  Handle<Node> pointPrefab;  // An inactive dot, copied once a page.
  Handle<Node> pointsParent;
  Handle<Image> buttonBackground;
  Handle<Image> buttonBackgroundShadow;
  Handle<Text> acceptButtonText;
  Handle<Button> acceptButton;
};

class ImageRewardPage : public RewardPage {
 public:
  void Describe(Fields& fields) override;
  void Set(std::shared_ptr<Texture> texture);

 protected:
  void OnDisable() override;

 private:
  Handle<RawImage> image;
};

class BoostersRewardPage : public RewardPage {
 public:
  void Describe(Fields& fields) override;
  void Set(int bombCount, int wandCount, int cellsFinderCount);

 private:
  Handle<Text> bombCountText;
  Handle<Text> wandCountText;
  Handle<Text> cellsFinderCountText;
  Handle<Node> emptyArt;  // Stands in for the boosters when none is given.
};

// The base of the events' popups; like every window it reports its screen with the in-game flag of its scene.
class OpsBaseWindow : public WindowPopup {};

class OpsRewardPopup : public OpsBaseWindow {
 public:
  void Describe(Fields& fields) override;
  std::string WindowName() const override { return "ops_reward_popup"; }
  void Init(std::vector<Handle<RewardPage>> pages, Rewards rewards, bool isCompleteEvent);
  int CurrentIndex() const { return _currentIndex; }
  const std::vector<Handle<RewardPage>>& Pages() const { return _rewardPages; }

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Gives every page the strip's width and the height of the tallest, so that the box keeps its size as they turn.
  void SizePages();
  Task<> ReinitStrip();
  void OnContinue();
  void OnClosePressed();

  Handle<SkeinScrollRect> skeinScrollRect;
  Handle<Node> content;
  std::vector<Handle<RewardPage>> _rewardPages;
  int _currentIndex = 0;
  Rewards _rewards;
  bool _isCompleteEvent = false;
};

class RewardsPagesFabric : public IService {
 public:
  static constexpr char kImagePage[] = "Ops/ImageRewardPage";
  static constexpr char kBoostersPage[] = "Ops/BoostersRewardPage";

  explicit RewardsPagesFabric(std::shared_ptr<IPrefabLoadService> prefabLoadService)
      : _prefabLoadService(std::move(prefabLoadService)) {}
  // The image page when a picture is given, the booster page when boosters are; a reward of neither still gets a
  // page, so that the popup always has a button that closes it.
  std::vector<Handle<RewardPage>> GetRewardPages(const RewardPopupData& data,
                                                 std::shared_ptr<OneLanguageLockitInfo> lockit, Handle<Node> parent);

 private:
  template <class T>
  Handle<T> MakePage(const char* name, Handle<Node> parent);

  std::shared_ptr<IPrefabLoadService> _prefabLoadService;
  std::unique_ptr<ILocalizationFabric> _localizationFabric;
};

class IRewardPopupService : public IService {
 public:
  // Callers wait for the popup's close event.
  virtual Handle<OpsRewardPopup> Show(const RewardPopupData& data, std::shared_ptr<OneLanguageLockitInfo> lockit) = 0;
};

class RewardPopupService : public IRewardPopupService {
 public:
  explicit RewardPopupService(std::shared_ptr<RewardsPagesFabric> fabric) : rewardsPagesFabric(std::move(fabric)) {}
  Handle<OpsRewardPopup> Show(const RewardPopupData& data, std::shared_ptr<OneLanguageLockitInfo> lockit) override;

 private:
  std::shared_ptr<RewardsPagesFabric> rewardsPagesFabric;
};

}  // namespace dotloom
