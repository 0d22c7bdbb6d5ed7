// The state machine of one holiday event: it owns the progress keeper and the eleven states, decides at start whether
// the event has anything left to show, holds the closing popups' rules and plans the event's reminders. Nothing of
// it is stored: every start builds a new machine, and what must last is in the progress file and the event's folder.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/bundle.h"
#include "game/coloring/image_open_type.h"
#include "game/liveops/holiday/pfh_rules.h"
#include "game/liveops/states/base_states.h"
#include "game/menu/main_menu_page.h"

namespace dotloom {

class EventProgressManager;
class ILocalizationFabric;
class ILocalDataProvider;
class ImageInfo;
class ImagesInfo;
class ISavedWorkData;
class OneLanguageLockitInfo;
class PfhLoadEventResourcesState;
class PfhUiCanvas;
class PfhViewElement;
class ChangeSceneAnimations;
class Texture;
struct BalanceConfig;
struct EventPreparationItemsSettings;
struct Milestone;
struct UiContainer;

struct LoadEventScreenStateData {
  MainMenuPage RequestedFrom = MainMenuPage::None;
  bool CurrentImageIsInvalid = false;
  bool PendingChangeSceneAnimation = false;
  std::string Placement;
};

struct EventScreenStateData {
  BundlePtr BalanceBundle;
  Handle<PfhUiCanvas> UiCanvas;
  std::shared_ptr<BalanceConfig> BalanceConfig;
  std::map<std::string, Handle<PfhViewElement>> Elements;
  Handle<ChangeSceneAnimations> ChangeSceneAnimations;
  std::shared_ptr<EventPreparationItemsSettings> Settings;
  std::shared_ptr<UiContainer> Ui;
  MainMenuPage EnteredFrom = MainMenuPage::None;
  std::shared_ptr<ImagesInfo> ImagesInfo;
  std::shared_ptr<ISavedWorkData> LastImageSwd;
  std::shared_ptr<Texture> LastImageTex, LastImagePreviewTex, LastOpenedBonusImageTex;
  bool CurrentImageIsInvalid = false;
  bool PendingChangeSceneAnimation = false;
  std::string Placement;
};

struct LoadWorkbookStateData {
  std::shared_ptr<ImageInfo> ImageInfo;
  std::shared_ptr<ISavedWorkData> SavedWorkData;
  dotloom::ImageOpenType ImageOpenType = ImageOpenType::New;
  std::shared_ptr<const Milestone> CurrentMilestone;
  std::shared_ptr<const Milestone> NextMilestone;  // None after the last.
  std::string BonusPack;
  BundlePtr balanceBundle;
};

struct WorkbookStateData {
  std::shared_ptr<const Milestone> CurrentMilestone;
  std::shared_ptr<const Milestone> NextMilestone;
  std::string BonusPack;
};

struct PfhFinishWorkbookStateData {
  bool MilestoneWasCompleted = false;
};

class PfhStateMachine : public OpsStateMachine {
 public:
  static constexpr char EventProgressFileName[] = "progress.bin";
  // The placement of a visit that the banner started.
  static constexpr char kBannerPlacement[] = "g_event_banner_active";

  PfhStateMachine(ServicesContainer& services, std::shared_ptr<OpsServerConfig> config);
  ~PfhStateMachine() override;

  bool IsTimedOut() const override { return isTimedOut; }
  bool IsUnpublished() const override { return isUnpublished; }
  Event<>& Finished() override { return m_finished; }

  void Start() override;
  void SaveConfig() override;
  bool TryOpenOpsWindow() override;
  void GetNotificationsData(std::vector<LocalNotification::NotificationData>& output) override;
  void OnTimedOut() override;
  void OnConfigUpdated() override;
  void Unpublish() override;
  bool HasLevel(const std::string& imageId) const override;

  // None until the resource loading has it.
  std::shared_ptr<ImagesInfo> Library() const;
  void SetLockit(std::shared_ptr<OneLanguageLockitInfo> lockit);
  // The key itself while no texts are loaded.
  std::string GetLocalizedString(std::string_view key, bool fixArabic) const;

  bool IsNeedToShowAnyResultPopup() const;
  bool IsNeedToShowEventCompletedPopup() const;
  bool IsNeedToShowEventLostPopup() const;
  bool IsNeedToShowPendingRewardPopup() const;

  // The reminders that GetNotificationsData hands on; none while the event waits to start or lacks its texts.
  std::vector<PfhReminder> PlanReminders() const;

  EventProgressManager& ProgressManager() const { return *progressManager; }
  // The payload of a visit that the banner or a level asked for.
  static LoadEventScreenStateData VisitFrom(std::string placement, bool imageInvalid = false,
                                            bool pendingAnimation = false);

 private:
  PfhResultFacts Facts() const;
  void OnClearResourcesFinishedState();

  std::unique_ptr<EventProgressManager> progressManager;
  PfhLoadEventResourcesState* _loadEventResourcesState = nullptr;
  std::unique_ptr<ILocalizationFabric> _localizationFabric;
  std::shared_ptr<ILocalDataProvider> _localDataProvider;
  ServicesContainer* _servicesContainer;
  bool isTimedOut = false;
  bool isUnpublished = false;
  Event<> m_finished;
};

}  // namespace dotloom
