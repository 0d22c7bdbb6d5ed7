/*
 * Runs the holiday event from the player's request to the way out, as two states of one machine.
 * The loading state closes a cover, reads the stored bundle and the saved work, builds the scene
 * and hands it all over in one data object. The screen state holds that object until Exit,
 * refreshes the view a frame after entry and then plays the tutorial, a plain fade-in or the
 * opening of a pending gift. A cancellation source made anew on each Enter stops its animations,
 * and m_leaving blocks further presses once the player is on the way out.
 */
#include "game/liveops/holiday/pfh_event_screen.h"

#include <filesystem>

#include "base/log.h"
#include "engine/scene/node.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_paths_config.h"
#include "game/core/main_manager.h"
#include "game/core/navigation/back_button_manager.h"
#include "game/core/transition/scene_transition.h"
#include "game/liveops/holiday/event_progress_manager.h"
#include "game/liveops/holiday/pfh_balance.h"
#include "game/liveops/holiday/pfh_bundle_reader.h"
#include "game/liveops/holiday/pfh_event_progress.h"
#include "game/liveops/holiday/pfh_localization_keys.h"
#include "game/liveops/holiday/pfh_popups.h"
#include "game/liveops/popups/reward_popup.h"
#include "game/liveops/services/library_provider.h"
#include "game/liveops/services/services_container.h"
#include "game/liveops/services/small_services.h"
#include "game/saves/saved_work_data.h"
#include "game/sdk/ads_wrapper.h"
#include "game/services/action_sheet_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

constexpr char kScreen[] = "ge_screen";
constexpr int kLightStatusBar = 1;
constexpr int kDarkStatusBar = 4;
const Color kShadowColor(0, 0, 0, 1);

}  // namespace

// ---- Loading the screen

PfhLoadEventScreenState::PfhLoadEventScreenState(IStateMachine& machine, ServicesContainer& services)
    : LoadEventScreenState(machine, services),
      PfhStateBase(machine),
      bundleReader(services.Single<PfhBundleReader>()),
      savesService(services.Single<ISavesService>()),
      imageProvider(services.Single<IImageProvider>()),
      pfhInstaller(services.Single<IPrefabLoadService>()) {
  if (!bundleReader) bundleReader = std::make_shared<PfhBundleReader>();
}

void PfhLoadEventScreenState::Enter(LoadEventScreenStateData payload) {
  // Kept in a member because the payload is moved into the routine on the next step.
  requestedFrom = payload.RequestedFrom;
  // It has no cancellation, so the loading popup and the cover are always cleaned up.
  Routine::Start(Owner::Forever(), LoadAssetBundlesFromMemoryAsync(std::move(payload)));
}

// Tells the player and goes idle. It is used both for incomplete bundle data and for an exception,
// after the cover has closed.
void PfhLoadEventScreenState::OnLoadingErrorOccured() {
  if (const auto popup =
          UIManager::Instance().CreateNewUIElement<PfhSomethingWrongPopup>(UiElementType::PfhSomethingWrongPopup)) {
    popup->Init(PfhStateMachine::kBannerPlacement);
  }
  Machine().Enter<IdleState>();
}

// Has three ways out: no stored bundle leads to the state that loads the resources, incomplete
// data or an exception leads to the error popup and idle, and complete data leads to the event
// scene. All three meet at the clean-up at the end.
Task<> PfhLoadEventScreenState::LoadAssetBundlesFromMemoryAsync(LoadEventScreenStateData payload) {
  const Handle<PfhResourcesIsLoadingPopup> loadingPopup =
      UIManager::Instance().GetUiElement<PfhResourcesIsLoadingPopup>();
  const Handle<SceneTransition> cover = SceneTransition::Instance();
  // The cover closes while the stored bundle loads; each way on waits for it first.
  const Routine coverIn = cover ? Routine::Start(cover, cover->FadeInCoroutine(kCoverSeconds, nullptr)) : Routine();
  const auto covered = [coverIn] { return WaitWhile([coverIn] { return coverIn.IsRunning(); }); };
  Routine coverOut;
  // C++ allows no co_await inside a catch block, so the handler just notes the failure and the
  // waiting is done after it.
  bool failed = false;
  try {
    EventScreenStateData data;
    data.BalanceBundle = co_await LoadStoredBalanceBundle({});
    if (!data.BalanceBundle) {
      co_await covered();
      if (const auto popup =
              UIManager::Instance().CreateNewUIElement<PfhSomethingWrongPopup>(UiElementType::PfhSomethingWrongPopup)) {
        popup->Init(PfhStateMachine::kBannerPlacement);
      }
      Machine().Enter<LoadEventResourcesState>();
    } else {
      data.BalanceConfig = bundleReader->GetBalanceConfig(data.BalanceBundle);
      data.Settings = bundleReader->GetSettings(data.BalanceBundle);
      data.Ui = bundleReader->GetUiResources(data.BalanceBundle);
      data.ImagesInfo = Machine().Library();
      const PfhEventProgress& progress = Progress().EventProgress();
      // The conditional yields a temporary list, which the reference keeps alive to the end of the
      // block. Without a library it is empty, and the range test below then skips the level.
      const auto& levels = data.ImagesInfo ? data.ImagesInfo->Images() : std::vector<std::shared_ptr<ImageInfo>>{};
      // Only the level to be played next can have its work offered. With 12 levels an index of 12
      // means that all are done. While a completion is still pending nothing is loaded either, and
      // the level opens as new.
      if (!progress.PendingImageCompletion && progress.ThroughLevelIdx >= 0 &&
          progress.ThroughLevelIdx < static_cast<int>(levels.size()) && savesService) {
        const auto level = levels[progress.ThroughLevelIdx];
        data.LastImageSwd = savesService->Load(level);
        // The picture is loaded only when there is a saved work, for the sheet that asks whether
        // to continue it.
        if (data.LastImageSwd && imageProvider) {
          data.LastImageTex = co_await imageProvider->LoadImageAssetAsync(level);
          if (const auto work = std::dynamic_pointer_cast<SavedWorkData>(data.LastImageSwd)) {
            // One texel a cell: drawn blocky, as the work's other previews are.
            data.LastImagePreviewTex = Texture::Decode(work->Preview);
            if (data.LastImagePreviewTex) data.LastImagePreviewTex->SetFilter(TextureFilter::Point);
          }
        }
      }
      // Loaded ahead because ShowPendingRewardPopupIfRequired hands the picture to the popup
      // without waiting for it.
      if (progress.LastOpenedBonusImageId && !progress.LastOpenedBonusImageId->empty() && imageProvider) {
        data.LastOpenedBonusImageTex = co_await imageProvider->LoadImageAssetAsync(*progress.LastOpenedBonusImageId);
      }
      co_await covered();
      // The reader reports a failed part as none. From here on these four are used without a test,
      // so a single missing one must end the loading.
      if (!data.BalanceConfig || !data.Settings || !data.Ui || !data.ImagesInfo) {
        OnLoadingErrorOccured();
      } else {
        // Cleared only now that the data is complete: bad data leaves the menu in place with its
        // flag untouched.
        if (const Handle<MainManager> manager = MainManager::Instance()) manager->MenuFullLoaded = false;
        // The nodes looked up below belong to this scene, so nothing can be found or installed
        // before it has loaded.
        co_await World::LoadSceneAsync(PfhConstants::SceneName);
        if (cover) {
          cover->SetBlockPlane(false);
          // Nothing is awaited from here to the change of state, so the scene is built in one go
          // while the cover has hardly begun to lift.
          coverOut = Routine::Start(cover, cover->FadeOutCoroutine(kCoverSeconds, nullptr));
        }
        const Handle<Node> ui = World::Find("Canvas/ui");
        data.UiCanvas = pfhInstaller.InstallUiInstaller(ui)->InstallUiCanvas(ui);
        const Handle<Node> world = World::Find("environment");
        data.ChangeSceneAnimations = pfhInstaller.CreateChangeSceneAnimations(world);
        const auto background = pfhInstaller.CreateBackground(data.Settings->background, world);
        // The background is passed as the parent, so it must exist first, and the Resize below
        // scales the items with it.
        data.Elements = pfhInstaller.CreatePfhElements(data.Settings->items, background->GetNode());
        // Entered after the items, so this id leads to the background even if an item carries the
        // same one.
        data.Elements[PfhViewElement::BackgroundElementId] = background;
        PFHSceneZoom::Resize(background);
        data.EnteredFrom = requestedFrom;
        data.CurrentImageIsInvalid = payload.CurrentImageIsInvalid;
        data.PendingChangeSceneAnimation = payload.PendingChangeSceneAnimation;
        data.Placement = payload.Placement;
        // The data is moved away here, so nothing after this line may read it.
        Machine().Enter<EventScreenState<EventScreenStateData>>(std::move(data));
      }
    }
  } catch (const std::exception& failure) {
    Log::Error(std::string("[Catch] ") + failure.what());
    failed = true;
  }
  if (failed) {
    co_await covered();
    OnLoadingErrorOccured();
  }
  // Last, once the cover has lifted: a loading popup that is still there (a failure kept the menu) goes too.
  co_await WaitWhile([coverOut] { return coverOut.IsRunning(); });
  // On the failure paths no fade-out was started, so the wait above ends at once and this is what
  // clears the cover.
  if (cover) cover->SetAlphaZero();
  if (loadingPopup) UIManager::Instance().RemoveElement(loadingPopup);
}

// ---- The screen

PfhEventScreenState::PfhEventScreenState(IStateMachine& machine, ServicesContainer& services)
    : EventScreenState(machine, services),
      PfhStateBase(machine),
      bundleReader(services.Single<PfhBundleReader>()),
      savesService(services.Single<ISavesService>()),
      imageProvider(services.Single<IImageProvider>()),
      rewardPopupService(services.Single<IRewardPopupService>()) {
  if (!bundleReader) bundleReader = std::make_shared<PfhBundleReader>();
}

PfhEventScreenState::~PfhEventScreenState() = default;

// Takes over the loaded data and prepares everything that the first view needs. The cancellation
// source comes before the routine that uses its token, and the progress is settled before the view
// reads it a frame later.
void PfhEventScreenState::Enter(EventScreenStateData payload) {
  m_data = std::move(payload);
  m_leaving = false;
  SystemToolsWrapper::SetStatusBarStyle(m_data->Ui->isWhiteStatusBar ? kLightStatusBar : kDarkStatusBar, false);
  animationCancellationTokenSource.emplace();
  pendingChangeSceneAnimation = m_data->PendingChangeSceneAnimation;
  const Handle<PfhUiCanvas> canvas = m_data->UiCanvas;
  // The hint is made only until the colouring button has been pressed once. Later entries leave it
  // null, so each use tests it.
  if (!AppData::PfhFingerTutorialCompleted.Get() && canvas && canvas->ColorNowButton()) {
    _fingerTutorial = std::make_unique<FingerTutorial>(canvas->TutorialFinger(), canvas->ColorNowButton()->GetNode());
  }
  environmentStateManager = std::make_unique<EnvironmentStateManager>(m_data->Elements, m_data->BalanceConfig);
  _oneLanguageLockit = bundleReader->GetOneLanguageLockit(m_data->BalanceBundle);
  SubscribeUi();
  if (canvas) canvas->Destroy.Add(this, &PfhEventScreenState::OnCanvasDestroyed);
  ProcessEventProgressChanges();
  Routine::Start(this, DelayedUiUpdateAsync(animationCancellationTokenSource->Token()));
  AdsWrapper::Instance().HideBanner("pfhEventScreen");
  AnalyticsManager::Instance().SendPreparationScreen(kScreen, m_data->Placement);
  const PfhEventProgress& progress = Progress().EventProgress();
  const auto& levels = m_data->ImagesInfo->Images();
  // The level's picture proved unusable: its downloaded file is deleted, the player is told and
  // the picture is requested again. With all levels done there is no current picture to fetch.
  if (m_data->CurrentImageIsInvalid && progress.ThroughLevelIdx < static_cast<int>(levels.size())) {
    const auto level = levels[progress.ThroughLevelIdx];
    std::error_code error;
    // With an error_code the call reports a failure there instead of throwing, so a file that
    // cannot be removed does not stop the entry.
    std::filesystem::remove(AppPathsConfig::DownloadsPath() + level->Id + ".ast", error);
    if (const auto popup =
            UIManager::Instance().CreateNewUIElement<PfhSomethingWrongPopup>(UiElementType::PfhSomethingWrongPopup)) {
      popup->Init(kScreen);
    }
    if (imageProvider) imageProvider->ReloadImage(level);
  }
  if (progress.IsCompleted) Machine().RequestBannerRemoval();
  // The device's back action joins the button on the canvas in one handler, where m_leaving lets
  // the first of the two through.
  if (const Handle<BackButtonManager> back = BackButtonManager::Instance()) {
    back->BackButtonAction.Add(this, &PfhEventScreenState::OnBackButtonClicked);
  }
}

// AddUnique keeps one registration per handler, so a repeated call does not make one click act
// twice.
void PfhEventScreenState::SubscribeUi() {
  const Handle<PfhUiCanvas> canvas = m_data ? m_data->UiCanvas : nullptr;
  if (!canvas) return;
  canvas->BackButtonClicked.AddUnique(this, &PfhEventScreenState::OnBackButtonClicked);
  canvas->OpenTutorialButtonClicked.AddUnique(this, &PfhEventScreenState::OnOpenTutorialButtonClicked);
  canvas->ColorNowButtonClicked.AddUnique(this, &PfhEventScreenState::OnColorNowButtonClicked);
  canvas->GoToMainButtonClicked.AddUnique(this, &PfhEventScreenState::OnGoToMainButtonClicked);
}

// Called when the way to the menu begins and again from Exit; it simply returns once the canvas or
// the data is gone.
void PfhEventScreenState::UnSubscribeUi() {
  const Handle<PfhUiCanvas> canvas = m_data ? m_data->UiCanvas : nullptr;
  if (!canvas) return;
  for (Event<>* event : {&canvas->BackButtonClicked, &canvas->OpenTutorialButtonClicked, &canvas->ColorNowButtonClicked,
                         &canvas->GoToMainButtonClicked}) {
    event->RemoveAll(this);
  }
}

void PfhEventScreenState::ProcessEventProgressChanges() {
  const PfhEventProgress& progress = Progress().EventProgress();
  const auto& levels = m_data->ImagesInfo->Images();
  // ThroughLevelIdx is one past the last completed level: at 5 the finished level is index 4. At 0
  // this gives -1, which the range test rejects.
  const int finished = progress.ThroughLevelIdx - 1;
  // The finished level's work is deleted before the pending mark is settled below, while the mark
  // still tells that there is something to delete.
  if (progress.PendingImageCompletion && savesService && finished >= 0 && finished < static_cast<int>(levels.size())) {
    savesService->DeleteSave(levels[finished]);
  }
  Progress().ApplyPendingImageCompletion();
}

Task<> PfhEventScreenState::DelayedUiUpdateAsync(CancellationToken token) {
  co_await WaitFrames(1, token);
  // The screen may have been left during that frame; Exit drops the data and the state manager,
  // which the next calls use without a test.
  if (!m_data || !m_data->UiCanvas || !environmentStateManager) co_return;
  UpdateView();
  RunEnterAnimation();
}

MilestonesScrollView::ViewParams PfhEventScreenState::MilestoneParams(int milestone) const {
  const auto& milestones = m_data->BalanceConfig->milestones;
  // After the last milestone the index equals the count. With five milestones and an index of 5,
  // the level total is read from entry 4, while the strip still receives 5 as current. An empty
  // list gives -1 and a total of 0.
  const int shown = std::min(milestone, static_cast<int>(milestones.size()) - 1);
  const UiContainer& ui = *m_data->Ui;
  return {.Color = ui.activeColor,
          .MilestonesCount = static_cast<int>(milestones.size()),
          .CurrentMilestoneIdx = milestone,
          .CurrentMilestoneCompletedLevels = Progress().EventProgress().CompletedLevels,
          .CurrentMilestoneTotalLevels = shown >= 0 ? milestones[shown].LevelCount() : 0,
          .GiftIcon = ui.GetSprite(ui.presentIcon),
          .CompletedIcon = ui.GetSprite(ui.checkmarkIcon),
          .LockedIcon = ui.GetSprite(ui.lockIcon),
          .PendingChangeSceneAnimation = pendingChangeSceneAnimation};
}

void PfhEventScreenState::UpdateView() {
  const PfhEventProgress& progress = Progress().EventProgress();
  PfhUiCanvas::ViewParams params{.EventFinishTs = Machine().GetOpsServerConfig()->TimeToFinish,
                                 .IsEventCompleted = progress.IsCompleted,
                                 .Theme = {m_data->Ui->activeColor, m_data->Ui->inactiveColor},
                                 .LockitInfo = _oneLanguageLockit};
  // Left unset for a completed event without a gift to open, which makes SetView hide the strip.
  if (!progress.IsCompleted || pendingChangeSceneAnimation)
    params.MilestoneParams = MilestoneParams(progress.MilestoneIdx);
  m_data->UiCanvas->SetView(params);
  // With a gift to open, the scene first shows the state before its milestone.
  const bool beforeGift =
      progress.PendingMilestoneReward != PfhEventProgress::kNoPendingReward && pendingChangeSceneAnimation;
  // With three milestones done and the third gift unopened, state 2 is set; the gift animation
  // then brings in the changes of the third.
  environmentStateManager->SetState(progress.MilestoneIdx - (beforeGift ? 1 : 0));
}

// Until the tutorial has been closed once, it takes the place of the entry animations. Afterwards
// a pending gift decides between the two of them.
void PfhEventScreenState::RunEnterAnimation() {
  const CancellationToken token = animationCancellationTokenSource->Token();
  if (AppData::PfhTutorialCompleted.Get()) {
    if (!AppData::PfhFingerTutorialCompleted.Get() && _fingerTutorial) _fingerTutorial->StartTutorialFinger();
    Routine::Start(this, pendingChangeSceneAnimation ? RunEnterAnimationWithSceneChangeAsync(token)
                                                     : RunEnterAnimationWithoutSceneChangeAsync(token));
  } else {
    Routine::Start(this, ShowTutorialAsync(token));
  }
}

Task<> PfhEventScreenState::RunEnterAnimationWithoutSceneChangeAsync(CancellationToken token) {
  for (const auto& [id, element] : m_data->Elements) {
    // Hidden or fully transparent elements are passed over, since the fade to 1 would make them
    // appear.
    if (!element || !element->IsShown() || element->Alpha() <= 0) continue;
    element->SetAlpha(0);
    // The callback holds its own handle and tests it on each step, so an element destroyed in
    // mid-fade does no harm.
    Tweens::Value<float>(element, 0, 1, kFadeInSeconds, [element](float alpha) {
      if (element) element->SetAlpha(alpha);
    });
  }
  const PfhEventProgress& progress = Progress().EventProgress();
  // A completed event has no current milestone to scroll to, so 0 is passed.
  co_await m_data->UiCanvas->EnterAnimationAsync(progress.IsCompleted ? 0 : progress.MilestoneIdx, token);
}

Task<> PfhEventScreenState::RunEnterAnimationWithSceneChangeAsync(CancellationToken token) {
  const auto strip = m_data->UiCanvas->GetMilestonesScrollView();
  // Buttons and strip are locked while the gift opens, so that a press or a swipe cannot disturb
  // the steps that rely on their places. Both are released before the reward popup is asked for.
  m_data->UiCanvas->SetButtonsEnabled(false);
  if (strip) strip->DisableHorizontal();
  co_await ApplyGiftAnimationAsync(token);
  if (strip) strip->EnableHorizontal();
  m_data->UiCanvas->SetButtonsEnabled(true);
  ShowPendingRewardPopupIfRequired();
}

// Items to hide come first, then those to show. Each id must be present in the elements: at() does
// not create an empty entry for an unknown one, it fails.
std::vector<Handle<PfhViewElement>> PfhEventScreenState::GetChangeItems(const Milestone& milestone) const {
  std::vector<Handle<PfhViewElement>> items;
  for (const auto* ids : {&milestone.hideItemIds, &milestone.showItemIds}) {
    for (const std::string& id : *ids) items.push_back(m_data->Elements.at(id));
  }
  return items;
}

// Opens the gift, sends sparks to the items it changes, animates those items with a burst on each
// and then moves the strip on. The steps are awaited in this order because each one starts where
// the one before has ended.
Task<> PfhEventScreenState::ApplyGiftAnimationAsync(CancellationToken token) {
  const int reward = Progress().EventProgress().PendingMilestoneReward;
  const auto& milestones = m_data->BalanceConfig->milestones;
  // -1 stands for no pending reward, and an index past the list cannot be opened. Either way the
  // mark is cleared and the view redrawn, which brings the scene to its present state.
  if (reward < 0 || reward >= static_cast<int>(milestones.size())) {
    pendingChangeSceneAnimation = false;
    UpdateView();
    co_return;
  }
  const Handle<PfhUiCanvas> canvas = m_data->UiCanvas;
  const auto scroll = canvas->GetMilestonesScrollView();
  const auto item = scroll ? scroll->GetItemView(reward) : nullptr;
  // The gift's entry is given its full level count, so it opens as a finished milestone.
  if (item) item->SetAnimationsValues(milestones[reward].LevelCount(), m_data->Ui->activeColor);
  co_await WaitSeconds(kGiftDelay, token);
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayPfhPresentExplosion();
  if (item) co_await item->StartOpenAnimation(token);
  const auto animations = m_data->ChangeSceneAnimations;
  if (animations) {
    // The explosion is placed after the opening animation, at the gift's centre on the screen at
    // that moment.
    if (item) animations->MovePresentExplosionTo(item->PresentScreenCentre());
    animations->PlayPresentExplosion();
  }
  const std::vector<Handle<PfhViewElement>> items = GetChangeItems(milestones[reward]);
  if (animations) co_await animations->PlayPathToObjectAnimationAsync(items, token);
  // The items change together: each routine belongs to its own element, and none is awaited here.
  for (const auto& element : items) {
    if (element) Routine::Start(element, element->Animate(token));
  }
  // The animation may have been canceled while the sparks flew; the sound must not play over the
  // next scene.
  if (!token.IsCanceled()) {
    if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayPfhItemAppear();
  }
  const int count = static_cast<int>(milestones.size());
  // This counts completed milestones, so it equals the list's size exactly when the gift just
  // opened was the last one.
  const int current = Progress().EventProgress().MilestoneIdx;
  if (current < count) {
    if (animations) co_await animations->PlayObjectParticlesAsync(items, token);
  } else {
    // After the last gift the strip fades while the bursts play. Both are waited for, so that
    // UpdateView does not switch the strip off in mid-fade.
    Routine hiding = Routine::Start(canvas, canvas->HideMilestonesScrollAsync(token));
    if (animations) co_await animations->PlayObjectParticlesAsync(items, token);
    co_await WaitWhile([hiding] { return hiding.IsRunning(); }, token);
  }
  // Cleared before the next step, which reads it: MilestoneParams copies it, and UpdateView would
  // otherwise show the strip again and set the scene back by one milestone.
  pendingChangeSceneAnimation = false;
  if (current < count) {
    if (scroll) co_await scroll->RunOpenNextAnimation(MilestoneParams(current), token);
  } else {
    UpdateView();
  }
}

void PfhEventScreenState::ShowPendingRewardPopupIfRequired() {
  const int reward = Progress().EventProgress().PendingMilestoneReward;
  const auto& milestones = m_data->BalanceConfig->milestones;
  // The last milestone's reward waits for the closing popup.
  if (reward < 0 || reward + 1 >= static_cast<int>(milestones.size())) return;
  const auto& rewards = milestones[reward].rewards;
  if (!rewards || (rewards->picture < 0 && !rewards->HasBoosters())) return;
  if (rewardPopupService) {
    rewardPopupService->Show({.ButtonColor = m_data->Ui->activeColor,
                              .ButtonShadowColor = kShadowColor,
                              .Rewards = *rewards,
                              .PictureTex = m_data->LastOpenedBonusImageTex,
                              .IsEventComplete = false},
                             _oneLanguageLockit);
  }
  // Marked as seen when the popup is asked for, without waiting for the player to close it.
  Progress().SetPendingMilestoneRewardViewed();
}

Task<> PfhEventScreenState::ShowTutorialAsync(CancellationToken token) {
  co_await WaitFrames(1, token);
  const Handle<PfhTutorialPopup> popup = OpenTutorial();
  if (!popup) co_return;
  // The tutorial counts as done when it is closed, not when it opens, so a player who quits in the
  // middle sees it again. The finger hint waits for the same moment.
  popup->OnCloseButtonClick.Add(this, [this] {
    AppData::PfhTutorialCompleted.Set(true);
    if (!AppData::PfhFingerTutorialCompleted.Get() && _fingerTutorial) _fingerTutorial->StartTutorialFinger();
  });
}

// Gives null when no popup could be made, and the callers test for it. Each of them adds its own
// handler for the close, as the first showing and a later one treat the finger differently.
Handle<PfhTutorialPopup> PfhEventScreenState::OpenTutorial() {
  const auto popup = UIManager::Instance().CreateNewUIElement<PfhTutorialPopup>(UiElementType::PfhTutorialPopup);
  if (!popup || !m_data) return nullptr;
  LocalizationFabric texts(_oneLanguageLockit);
  const UiContainer& ui = *m_data->Ui;
  using Keys = PfhLocalizationKeys;
  // The first two pages lead on with the same button text; the last one has the closing text
  // instead.
  const std::vector<TutorialPageData> pages = {
      {ui.GetSprite(ui.checkmarkIcon), texts.GetString(Keys::TutorialSlide1Key, true),
       texts.GetString(Keys::ContinueKey, true)},
      {ui.GetSprite(ui.tutorialSlide2Icon), texts.GetString(Keys::TutorialSlide2Key, true),
       texts.GetString(Keys::ContinueKey, true)},
      {ui.GetSprite(ui.tutorialSlide3Icon), texts.GetString(Keys::TutorialSlide3Key, true),
       texts.GetString(Keys::ButtonOkKey, true)}};
  popup->Init(texts.GetString(Keys::TutorialTitleKey, true), pages, ui.GetSprite(ui.presentIcon),
              ui.GetSprite(ui.lockIcon), ui.activeColor);
  return popup;
}

void PfhEventScreenState::OnOpenTutorialButtonClicked() {
  const auto popup = OpenTutorial();
  // Without an unfinished finger hint there is nothing to pause, and the popup needs no handler.
  if (!popup || AppData::PfhFingerTutorialCompleted.Get() || !_fingerTutorial) return;
  _fingerTutorial->PauseFingerTutorial();
  popup->OnCloseButtonClick.Add(this, [this] {
    if (_fingerTutorial) _fingerTutorial->ResumeFingerTutorial();
  });
}

void PfhEventScreenState::OnColorNowButtonClicked() {
  const Handle<SceneTransition> cover = SceneTransition::Instance();
  if (m_leaving || (cover && cover->Alpha() > 0)) return;  // A second press must not start a second level.
  // Recorded on the press itself, so the hint counts as learnt even if the player then dismisses
  // the sheet.
  if (!AppData::PfhFingerTutorialCompleted.Get()) AppData::PfhFingerTutorialCompleted.Set(true);
  if (_fingerTutorial) _fingerTutorial->StopTutorialFinger();
  const CancellationToken token = animationCancellationTokenSource->Token();
  // While the sheet is open m_leaving stays false, so cancelling it leaves the buttons working. It
  // is set once StartLevelAsync runs.
  if (m_data->LastImageSwd) {
    ActionSheetWrapper::ShowSavedWorkActionSheetOps(
        {.Texture = m_data->LastImageTex, .ResTexture = m_data->LastImagePreviewTex},
        Bind(this, [this, token](ActionSheetResult result) {
          if (result == ActionSheetResult::Cancel || result == ActionSheetResult::Close) return;
          // Any answer besides cancel, close and continue means a restart, which passes no saved
          // work on.
          const bool keep = result == ActionSheetResult::Continue;
          Routine::Start(this, StartLevelAsync(keep ? m_data->LastImageSwd : nullptr,
                                               keep ? ImageOpenType::Continued : ImageOpenType::Restart, token));
        }));
    AnalyticsManager::Instance().SendPreparationScreenAction(kScreen, "play");
    return;
  }
  // A new level is reported once it is entered, behind the fade; a level the sheet offered, as the sheet opens.
  Routine::Start(this, StartLevelAsync(nullptr, ImageOpenType::New, token, true));
}

// Gathers all that the level needs, closes the cover and then changes state. The flag is set
// before the fade, so presses during it are refused.
Task<> PfhEventScreenState::StartLevelAsync(std::shared_ptr<ISavedWorkData> savedWork, ImageOpenType openType,
                                            CancellationToken token, bool reportPlay) {
  m_leaving = true;
  const PfhEventProgress& progress = Progress().EventProgress();
  const auto& milestones = m_data->BalanceConfig->milestones;
  const auto& levels = m_data->ImagesInfo->Images();
  const int milestone = progress.MilestoneIdx;
  // With no milestone or level left there is nothing to start; the flag is taken back so that the
  // way to the menu stays open.
  if (milestone >= static_cast<int>(milestones.size()) || progress.ThroughLevelIdx >= static_cast<int>(levels.size())) {
    m_leaving = false;
    co_return;
  }
  // Built before the fade, while the data is still held. The milestones are copied into objects of
  // their own, so they do not depend on this state's configuration, and NextMilestone is null on
  // the last one.
  LoadWorkbookStateData payload{.ImageInfo = levels[progress.ThroughLevelIdx],
                                .SavedWorkData = std::move(savedWork),
                                .ImageOpenType = openType,
                                .CurrentMilestone = std::make_shared<Milestone>(milestones[milestone]),
                                .NextMilestone = milestone + 1 < static_cast<int>(milestones.size())
                                                     ? std::make_shared<Milestone>(milestones[milestone + 1])
                                                     : nullptr,
                                .BonusPack = m_data->BalanceConfig->bonusPackKey,
                                .balanceBundle = m_data->BalanceBundle};
  if (const Handle<SceneTransition> cover = SceneTransition::Instance()) {
    co_await cover->FadeInCoroutine(SceneTransition::kFadeSeconds, nullptr);
  }
  // The canvas may have been destroyed during the fade, which cancels the token. The exception
  // then keeps this routine from entering a level after the screen has gone idle.
  token.ThrowIfCanceled();
  Machine().Enter<LoadWorkbookState<LoadWorkbookStateData>>(std::move(payload));
  if (reportPlay) AnalyticsManager::Instance().SendPreparationScreenAction(kScreen, "play");
}

void PfhEventScreenState::OnBackButtonClicked() {
  if (m_leaving) return;
  // The routine belongs to no scene object, because it must go on while the menu's loading removes
  // this scene and its canvas.
  Routine::Start(Owner::Forever(), GoToMainMenuAsync());
  AnalyticsManager::Instance().SendPreparationScreenAction(kScreen, "back");
}

void PfhEventScreenState::OnGoToMainButtonClicked() {
  if (m_leaving) return;
  AnalyticsManager::Instance().SendPreparationScreenAction(kScreen, "main");
  Routine::Start(Owner::Forever(), GoToMainMenuAsync());
}

// Starts the menu and goes idle once the cover hides the screen. The buttons are disconnected
// first, so that nothing more can be chosen on the way.
Task<> PfhEventScreenState::GoToMainMenuAsync() {
  m_leaving = true;
  UnSubscribeUi();
  const Handle<MainManager> manager = MainManager::Instance();
  if (manager)
    manager->StartLibrary(m_data ? m_data->EnteredFrom : MainMenuPage::None,
                          {.fromMetaGameScene = true, .delayBeforeStart = false});
  const Handle<SceneTransition> cover = SceneTransition::Instance();
  // Slightly below full alpha is accepted, so the wait does not depend on the fade reaching
  // exactly 1.
  if (cover) co_await WaitWhile([cover] { return cover && cover->Alpha() < 0.99f; });
  // The canvas may already have been destroyed and made the machine idle, so the change is made
  // only if this state is still active.
  if (Machine().ActiveState() == this) Machine().Enter<IdleState>();
}

void PfhEventScreenState::OnCanvasDestroyed() {
  if (_fingerTutorial) _fingerTutorial->StopTutorialFinger();
  CancelAnimations();
  IExitableState* active = Machine().ActiveState();
  // Only a state of the event itself is sent to idle. If a level has taken over, the loss of this
  // canvas is part of that change and the new state stays.
  if (dynamic_cast<PfhEventScreenState*>(active) || dynamic_cast<PfhLoadEventScreenState*>(active)) {
    Machine().Enter<IdleState>();
  }
}

// Canceling comes before the source is dropped, so that routines holding a token see it. After
// this no token can be taken until Enter makes a new source.
void PfhEventScreenState::CancelAnimations() {
  if (animationCancellationTokenSource) animationCancellationTokenSource->Cancel();
  animationCancellationTokenSource.reset();
}

// Animations are canceled before the data they read is dropped, and the canvas is released while
// the data still leads to it. Without the Destroy listener the later removal of the scene no
// longer calls this state.
void PfhEventScreenState::Exit() {
  if (const Handle<BackButtonManager> back = BackButtonManager::Instance()) back->BackButtonAction.RemoveAll(this);
  CancelAnimations();
  if (m_data && m_data->UiCanvas) {
    UnSubscribeUi();
    m_data->UiCanvas->Destroy.RemoveAll(this);
  }
  m_data.reset();
  environmentStateManager.reset();
  _fingerTutorial.reset();
  pendingChangeSceneAnimation = false;
  m_leaving = false;
}

void PfhEventScreenState::OnConfigUpdated() {
  // The count-down alone follows the new finish; the scene and the strip stay as they are, mid-animation or not.
  if (!m_data || !m_data->UiCanvas) return;
  if (const auto timer = m_data->UiCanvas->GetCountDownTimer())
    timer->Init(Machine().GetOpsServerConfig()->TimeToFinish);
}

// Running out of time or being withdrawn does not close the open screen; both just ask for the
// banner to go.
void PfhEventScreenState::OnTimedOut() { Machine().RequestBannerRemoval(); }
void PfhEventScreenState::OnUnpublish() { Machine().RequestBannerRemoval(); }

}  // namespace dotloom
