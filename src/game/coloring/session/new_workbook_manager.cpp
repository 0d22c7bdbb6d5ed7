/*
 * Runs one colouring session, from asking for the picture to leaving the scene. Init stores the
 * picture and starts a request that waits until StartInterRoutine clears m_stopInit; the texture
 * then goes through OnPictureAnswer and BoardRoutine to OpenImage, which restores progress, queues
 * the opening popups, opens the game screen and starts the autosave. Saves of coloured progress go
 * through SaveWork, which replaces m_savedWorkData with the record the store returns, so other
 * methods read the current work from there. Exit saves first and then picks the next scene in
 * LeaveRoutine.
 */
#include "game/coloring/session/new_workbook_manager.h"
#include "engine/scene/sole.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/core/scene_names.h"
#include "game/core/storage/saves_in_order.h"

#include <algorithm>

#include "base/log.h"
#include "engine/assets/image_codec.h"
#include "engine/input/event_system.h"
#include "engine/input/input.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/scene/world.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/coloring/palette/colors_panel.h"
#include "game/coloring/session/new_workbook.h"
#include "game/coloring/tutorial/tutorial_double_tap.h"
#include "game/coloring/tutorial/tutorial_mystery_picture.h"
#include "game/coloring/tutorial/tutorial_window.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/main_manager.h"
#include "game/core/storage/serializer.h"
#include "game/core/transition/scene_transition.h"
#include "game/economy/coin_reward_popups.h"
#include "game/economy/coins_manager.h"
#include "game/economy/helper_coins.h"
#include "game/menu/main_menu.h"
#include "game/saves/history.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_work_info.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/ads_wrapper.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/pre_inter/start_inter_anim_popup.h"
#include "game/services/analytics_manager.h"
#include "game/services/dialog_tool_wrapper.h"
#include "game/services/local_notification_wrapper.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/ui_element_type.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(NewWorkbookManager)

namespace {

constexpr char kGameScreen[] = "gamescreen";
constexpr int kColorPageIndex = 2;  // The second colour page: the palette has been scrolled.
constexpr int kBoosterPageIndex = 0;

bool Contains(const std::vector<std::string>& list, const std::string& id) {
  return std::find(list.begin(), list.end(), id) != list.end();
}

// Null when there is no main manager, so callers test the result before they use it.
std::shared_ptr<SavedWorksList> Store() {
  const Handle<MainManager> main = MainManager::Instance();
  return main ? main->GetSavedWorksList() : nullptr;
}

}  // namespace

Handle<NewWorkbookManager> NewWorkbookManager::Instance() { return Sole<NewWorkbookManager>::Get(); }

void NewWorkbookManager::Describe(Fields& fields) {
  Component::Describe(fields);
  fields("numberColoring", m_numberColoring)("cameraManager", m_cameraManager)("meditate", IsMeditateMode_);
}

void NewWorkbookManager::OnCreate() {
  Input::SetMultiTouchEnabled(true);  // A pinch zooms the picture.
  Sole<NewWorkbookManager>::Register(this, IfOneLives::Replace);
  // The model has to exist before the next statement, which subscribes on its instance. OnDestroy
  // takes the two apart in the opposite order.
  WorkbookModel::Init();
  WorkbookModel::Instance()->currentColorModel.OnStateChanged.Add(this,
                                                                  &NewWorkbookManager::OnCurrentColorChangedHandler);
}

// Expects a picture that is not null, since its Id is read at once; savedWorkData may be null,
// which stands for a picture with no save yet.
void NewWorkbookManager::Init(std::shared_ptr<ImageInfo> imageInfo, ImageOpenType imageOpenType,
                              std::shared_ptr<ISavedWorkData> savedWorkData, bool isStartFromStartScene) {
  _isStartFromStartScene = isStartFromStartScene;
  // The two lists hold the pictures whose palette or booster page has already been reported, so a
  // picture opened again does not send the same event twice.
  isPalette_scroll = Contains(AppData::Palette_scroll.Get(), imageInfo->Id);
  isBoosters_show = Contains(AppData::Boosters_show.Get(), imageInfo->Id);
  // The game screen is part of the scene; it opens later, once the board is built.
  if (const Handle<NewWorkbook> screen = NewWorkbook::Current()) _colorPanel = screen->ColorsPanel();
  // Where the screen is not found yet, _colorPanel stays null and OpenImage makes the subscription
  // instead.
  if (_colorPanel) _colorPanel->OnColorPageIndexOpened.Add(this, &NewWorkbookManager::OnColorPageIndexOpened);
  m_imageInfo = std::move(imageInfo);
  m_savedWorkData = std::move(savedWorkData);
  m_imageOpenType = imageOpenType;
  m_timer = 0;
  AnalyticsManager& analytics = AnalyticsManager::Instance();
  m_startedFromScreen = analytics.LastInfo.LastWindow();
  analytics.LastInfo.ImageInfo = m_imageInfo;
  analytics.LastInfo.Continued = m_imageOpenType;
  // Everything the routine reads, m_imageInfo above all, is set by now. The routine holds back
  // while m_stopInit is set, so the request cannot overtake the opening advert.
  StartRoutine(PictureRequestRoutine());
}

void NewWorkbookManager::OnFirstFrame() {
  AppData::LevelAttempt.Set(AppData::LevelAttempt.Get() + 1);
  AnalyticsManager::Instance().LastInfo.SetCurrentWindowForGameScreen();
  StartRoutine(StartInterRoutine());
}

// Every way out of this routine must clear m_stopInit: PictureRequestRoutine polls that flag, and
// a path that left it set would keep the picture from ever being requested.
Task<> NewWorkbookManager::StartInterRoutine() {
  if (!World::IsActiveScene(scenes::kWorkbook)) {
    m_stopInit = false;
    co_return;
  }
  // A session that began from the start scene skips the delay, the popup and the advert, and goes
  // straight to releasing the picture request.
  if (!_isStartFromStartScene) {
    co_await WaitSeconds(kStartInterDelay);
    AdsWrapper& ads = AdsWrapper::Instance();
    const bool ready = ads.IsInterstitialReady(InterstitialPlacementType::Preview);
    const Handle<SceneTransition> transition = SceneTransition::Instance();
    // The block plane is lifted while the popup runs and put back before the advert is asked for,
    // whether or not a popup was created.
    if (transition) transition->SetBlockPlane(false);
    // The popup tells of the advert only when one is ready, and closes itself after its time.
    if (StartInterAnimPopup::IsEnabled()) {
      if (const auto popup = UIManager::Instance().CreateNewUIElement<StartInterAnimPopup>(
              UiElementType::StartInterAnimPopup, {}, UIConfig{.Fast = true})) {
        co_await popup->InitTimerAndClose(ready, {});
      }
    }
    if (transition) transition->SetBlockPlane(true);
    // The extra pause is taken only when ShowInter reports true; with no advert the picture
    // request is released at once.
    if (ads.ShowInter(InterstitialPlacementType::Preview, true)) co_await WaitSeconds(kAfterStartInter);
  }
  CorvaLunePluginWrapper::Instance().SetActiveScreen(kGameScreen);
  m_stopInit = false;
}

// Checks once a frame and asks for the picture only when the opening advert step is over and no
// advert is on screen.
Task<> NewWorkbookManager::PictureRequestRoutine() {
  while (m_stopInit || CorvaLunePluginWrapper::Instance().IsAdShown()) co_await NextFrame();
  DataManager::Instance().GetImageAsset(
      m_imageInfo,
      [session = Handle<NewWorkbookManager>(this)](bool, std::optional<std::string>, std::shared_ptr<Texture> texture) {
        // The answer can come after the player has left, so the session is held by a handle and
        // tested before it is used.
        if (session) session->OnPictureAnswer(std::move(texture));
      },
      kPictureTimeLimit);
  // The flag is set along with the event, so the first picture is reported once, and not at all
  // where UpdateTo4_3 is set.
  if (!AppData::UpdateTo4_3.Get() && !AppData::FirstPicture.Get()) {
    AppData::FirstPicture.Set(true);
    AnalyticsManager::Instance().SendFirstPicture();
  }
}

// A null texture means the picture could not be had. The session then ends here: no board is
// built, and since AutosaveRoutine has not started, m_enableSave has not been set by it.
void NewWorkbookManager::OnPictureAnswer(std::shared_ptr<Texture> texture) {
  if (!texture) {
    // Nothing is saved: the work never started.
    if (ExitOverrideAction.ListenerCount() > 0) {
      // A listener on ExitOverrideAction takes over the way out entirely, so neither the library
      // nor the dialog is opened from here.
      ExitOverrideAction.Raise(ExitStatus::Error);
      return;
    }
    if (const Handle<MainManager> main = MainManager::Instance()) {
      main->StartLibrary(MainMenu::LastPage, kLibraryFromMenu);
    }
    DialogToolWrapper::ShowNoInternetDialog();
    return;
  }
  m_tex = std::move(texture);
  StartRoutine(BoardRoutine());
}

// The board is built from the texture first and gets one frame before OpenImage applies progress
// to it and shows the screen.
Task<> NewWorkbookManager::BoardRoutine() {
  if (!m_numberColoring) throw std::runtime_error("The workbook scene has no board");
  m_numberColoring->Init(m_imageInfo, m_imageOpenType, m_tex, _isStartFromStartScene);
  co_await NextFrame();
  OpenImage();
}

void NewWorkbookManager::OpenImage() {
  if (!m_tex) throw std::runtime_error("m_tex is null");
  // Get hands out the live set, so the insert changes it in place; Set then passes the changed set
  // back as the new value. Inserting an id that is already there changes nothing.
  AppData::UnlockedImages.Get().insert(m_imageInfo->Id);
  AppData::UnlockedImages.Set(AppData::UnlockedImages.Get());
  if (m_savedWorkData && m_imageOpenType != ImageOpenType::New) {
    m_savedWorkData->Apply(*m_numberColoring);
  } else {
    m_numberColoring->SetNoProgress();
  }
  if (m_cameraManager) m_cameraManager->Init(m_tex->Width(), m_tex->Height());
  // Must come before the screen's Init below: it sets m_doubleTapQueued, and a booster popup that
  // opens at once sets m_newBoosterPopupShown, and both are passed to the screen.
  EnqueueStartPopups();

  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<NewWorkbook> screen = windows ? windows->OpenWorkbook() : nullptr;
  if (!screen) throw std::runtime_error("WorkBook is null");
  // With the double-tap lesson on its way the palette starts with no colour, whether the lesson opened at once or
  // waits behind another popup: picking one is what the lesson teaches.
  const bool deactivateColor = m_doubleTapQueued;
  screen->Init(m_numberColoring->GetColors(), GlitterFacade::GetGlitterType(m_imageInfo, !m_savedWorkData),
               m_newBoosterPopupShown, deactivateColor);
  // Covers a session whose Init found no screen. The null test keeps the handler from being added
  // a second time when Init has already subscribed.
  if (!_colorPanel) {
    _colorPanel = screen->ColorsPanel();
    if (_colorPanel) _colorPanel->OnColorPageIndexOpened.Add(this, &NewWorkbookManager::OnColorPageIndexOpened);
  }
  // Saving begins here and not sooner: SaveWork returns without writing until this routine has set
  // m_enableSave, by which time the board holds the restored progress.
  StartRoutine(AutosaveRoutine());
  StartRoutine(KeepIndexCopyRoutine());
}

// Chooses the popups by what the player has already seen. For a player who has not finished the
// main tutorial and opens a new ordinary picture, TutorialWindow is queued, tutorialQueued becomes
// true and rules out the double-tap lesson, and the cell finder flag set on the way rules out the
// booster popup too.
void NewWorkbookManager::EnqueueStartPopups() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  if (!windows) return;
  bool tutorialQueued = false;
  const bool completedWork = m_savedWorkData && m_savedWorkData->Completed;
  if (m_imageInfo->IsMysteryPicture && !AppData::MysteryTutorialCompleted.Get() &&
      AbMysteryPic::Instance().IsNeedToShowMystery()) {
    windows->EnqueuePopup<TutorialMysteryPicture>(UiElementType::MysteryTutorialWindow,
                                                  [](Handle<TutorialMysteryPicture> window) {
                                                    if (!window) return Log::Error("Tutor window is null");
                                                    window->Init();
                                                  });
    tutorialQueued = true;
  }
  if (!AppData::TutorialCompleted.Get() && !completedWork) {
    // Set before the booster check further down in this same method, so that the main tutorial and
    // the booster popup are not both queued for one picture.
    AppData::IsCellFinderBoosterTutorialShown.Set(true);
    windows->EnqueuePopup<TutorialWindow>(UiElementType::Tutorial2D, [](Handle<TutorialWindow> window) {
      if (!window) return Log::Error("Tutor window is null");
      window->Init("picture", "2D");
    });
    tutorialQueued = true;
  }
  // The double-tap lesson needs a picture without a save and a player who has had the zoom lesson,
  // and gives way to either tutorial above.
  if (!tutorialQueued && AbColorSwitcher::Instance().IsEnabled() && !m_savedWorkData &&
      AppData::IsShowZoomTutorial.Get() && !AppData::IsShowDoubleTapTutorial.Get()) {
    // Noted when the lesson is queued, while _isShowedTutorialDoubleTap is set only when its
    // window opens. OpenImage needs the earlier of the two.
    m_doubleTapQueued = true;
    windows->EnqueuePopup<dotloom::TutorialDoubleTap>(
        UiElementType::DoubleTapTutorialWindow,
        [session = Handle<NewWorkbookManager>(this)](Handle<dotloom::TutorialDoubleTap> window) {
          if (session) session->OnDoubleTapTutorialOpened(window);
        });
  }
  if (!AppData::IsCellFinderBoosterTutorialShown.Get() && AppData::IsOldUser.Get()) {
    if (AppData::IsShowBoosterTutorial.Get()) {
      // Noted when it opens: behind another popup it is not showing yet when the game screen opens.
      windows->EnqueuePopup<TutorialNewBoosterPopup>(UiElementType::TutorialNewBooster, UIConfig{.Fast = true},
                                                     Bind(this, [this](Handle<TutorialNewBoosterPopup> window) {
                                                       if (!window) return Log::Error("Tutor window is null");
                                                       m_newBoosterPopupShown = true;
                                                       window->Init(BoosterType::CellFinder);
                                                     }));
    } else {
      // An old user for whom the booster tutorial is switched off is marked as having seen it, so
      // this branch is not entered again for later pictures.
      AppData::IsCellFinderBoosterTutorialShown.Set(true);
    }
  }
  if (!m_savedWorkData && AbCoins2::Instance().Type() == AbCoins2::Coins2Type::lockstartx2 &&
      !_isShowedTutorialDoubleTap) {
    windows->EnqueuePopup<CoinsAtStartPopup>(UiElementType::CoinsAtStart,
                                             Bind(this, [this](Handle<CoinsAtStartPopup> popup) {
                                               // The popup may open well after it was queued, so
                                               // the picture and the board are tested again at that
                                               // moment.
                                               if (popup && m_imageInfo && m_numberColoring)
                                                 popup->Init(m_imageInfo, m_numberColoring->MHeight(), [] {});
                                             }));
  }
}

// Starts the lesson with board input, double tap and palette all blocked.
// TryToZoomEventOnDoubleTapTutorial opens the double tap after the zoom step, and the finishing
// callback below lifts every block.
void NewWorkbookManager::OnDoubleTapTutorialOpened(Handle<dotloom::TutorialDoubleTap> window) {
  if (!window) return Log::Error("Tutor window is null");
  _isShowedTutorialDoubleTap = true;
  if (m_numberColoring) m_numberColoring->DisableHighlightedTextureOnDoubleTapTutorial();
  IsBlockedInput = true;
  IsBlockedDoubleTapInput = true;
  if (_colorPanel) _colorPanel->BlockColorPanel(true);
  _tutorialDoubleTap = window;
  window->Init(Bind(this,
                    [this] {
                      // Set on finishing only. A player who leaves through the second callback
                      // does not pass here, so the lesson can be queued again for another picture.
                      AppData::IsShowDoubleTapTutorial.Set(true);
                      IsBlockedInput = IsBlockedZoomInput_ = IsBlockedDoubleTapInput = false;
                      if (_colorPanel) _colorPanel->BlockColorPanel(false);
                      _tutorialDoubleTap = nullptr;
                    }),
               Bind(this, [this] { Exit(true, true, MainMenuPage::None); }));
}

// Returns true just once in a lesson, for the zoom that completes its first step.
// IsBlockedZoomInput_ then turns further calls away until the lesson ends, after which the stored
// flag does the same.
bool NewWorkbookManager::TryToZoomEventOnDoubleTapTutorial() {
  if (AppData::IsShowDoubleTapTutorial.Get() || IsBlockedZoomInput_ || !_tutorialDoubleTap) return false;
  IsBlockedZoomInput_ = true;
  IsBlockedDoubleTapInput = false;
  _tutorialDoubleTap->OnZoom();
  if (m_cameraManager) m_cameraManager->DoubleTapZoomCamera();
  return true;
}

void NewWorkbookManager::OnWorkbookWindowOpened() {
  const auto type = AbCoins2::Instance().Type();
  // The comparison relies on the order of the enumerators: types after lockstartx2 get this tip,
  // while lockstartx2 itself gets CoinsAtStartPopup in EnqueueStartPopups, so one picture is not
  // offered both. Reordering the enum would change who sees what.
  if (_isShowedTutorialDoubleTap || m_savedWorkData || type <= AbCoins2::Coins2Type::lockstartx2) return;
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    windows->EnqueuePopup<CoinsTipAtStartPopup>(
        UiElementType::CoinsTipAtStart, Bind(this, [this](Handle<CoinsTipAtStartPopup> popup) {
          // Comes before the null test so that input is switched on even when the popup could not
          // be created.
          EventSystem::SetEnabled(true);
          if (!popup || !m_imageInfo || !m_numberColoring) return;
          const int height = m_numberColoring->MHeight();
          const int reward = CoinsManager::Instance().GetRewardOfCoins(*m_imageInfo, height);
          popup->Init(reward);
          AnalyticsManager::Instance().GameMessage(*m_imageInfo, "coins", reward, HelperCoins::GetDifficulty(height));
        }));
  }
}

// Reports each page at most once per picture. The first opening of page 2 adds the id and sends
// the event, a second finds isPalette_scroll set and does nothing, and page 1 matches neither
// branch.
void NewWorkbookManager::OnColorPageIndexOpened(int index) {
  const std::string& id = m_imageInfo ? m_imageInfo->Id : std::string();
  if (index == kColorPageIndex && !isPalette_scroll) {
    isPalette_scroll = true;
    AppData::Palette_scroll.Get().push_back(id);  // Held in memory; the session does not store it.
    AnalyticsManager::Instance().Palette_scroll();
  } else if (index == kBoosterPageIndex && !isBoosters_show) {
    isBoosters_show = true;
    AppData::Boosters_show.Get().push_back(id);
    AnalyticsManager::Instance().Boosters_show();
  }
}

void NewWorkbookManager::OnCurrentColorChangedHandler(CurrentColorModel& model, bool) {
  if (m_numberColoring) m_numberColoring->SetColor(model.color);
}

// Loops for as long as the session lives. Whether to save is settled before the wait: after a
// restart with nothing coloured, the first turn is skipped even if the player colours meanwhile,
// and the next turn saves.
Task<> NewWorkbookManager::AutosaveRoutine() {
  m_enableSave = true;
  while (true) {
    // A restart in which nothing is coloured yet must not replace the picture's last save.
    const bool willSave =
        !(m_numberColoring && m_numberColoring->ColoredPixCount() == 0 && m_imageOpenType == ImageOpenType::Restart);
    co_await WaitSeconds(kAutosaveSeconds);
    if (willSave) SaveUnwaited(false);
  }
}

// The autosave's copy of the index is kept up to date over the frames between autosaves.
Task<> NewWorkbookManager::KeepIndexCopyRoutine() {
  while (true) {
    co_await NextFrame();
    if (const std::shared_ptr<SavedWorksList> store = Store()) store->RefreshIndexCopy();
  }
}

// A changed filter counts as well as colouring, since it alters the work without adding a coloured
// cell.
bool NewWorkbookManager::IsNeedToSave() const {
  return (m_numberColoring && m_numberColoring->AnyProgressInSession()) || FilterChanged;
}

bool NewWorkbookManager::IsSavedWorkCompleted() const { return m_savedWorkData && m_savedWorkData->Completed; }

// Each early return hands back the record as it stands, which may be null, so a result that is not
// null does not prove that anything was written just now.
std::shared_ptr<ISavedWorkData> NewWorkbookManager::SaveWork(bool force, bool onExit, bool isUpdatePush,
                                                             bool previewNow) {
  if (!m_enableSave || !m_numberColoring) return m_savedWorkData;
  // With nothing changed, force matters only for a work that has no record yet: force with no
  // record creates the first save, force with an existing record writes nothing, and no force
  // writes nothing.
  if (!IsNeedToSave() && (!force || m_savedWorkData)) return m_savedWorkData;
  const std::shared_ptr<SavedWorksList> store = Store();
  if (!store) return m_savedWorkData;
  m_numberColoring->SaveTempHistorySteps();
  // An autosave encodes the preview on the thread that writes; a save whose preview is shown at once, here.
  Bitmap pixels = m_numberColoring->GetResPixels();
  // With no pixels to make a preview from, the last good save is left as it is.
  if (pixels.pixels.empty()) return m_savedWorkData;
  WorkPreview preview = previewNow ? WorkPreview(EncodePng(pixels)) : WorkPreview(std::move(pixels));
  bool emptyProgress = m_numberColoring->ColoredPixCount() == 0;
  if (m_savedWorkData) {
    // A completed work is not treated as empty even when the board reports no coloured cells.
    emptyProgress = emptyProgress && !m_savedWorkData->Completed;
    m_savedWorkData->ColorUse = m_numberColoring->ColorUse();
  }
  std::shared_ptr<SavedWorkData> work = std::dynamic_pointer_cast<SavedWorkData>(m_savedWorkData);

  // The picture's previous save goes only once the new one is written, so that a failed write loses nothing.
  if (m_imageOpenType == ImageOpenType::Restart && !isSendRestartEvent) {
    // Done once per session. After the first save the newest save of this picture may be the
    // session's own, and looking it up again could mark the current work for deletion.
    isSendRestartEvent = true;
    const std::optional<std::string> last = store->LastSaveOfImageIdWithCompleted(m_imageInfo->Id);
    const std::shared_ptr<SavedWorkInfo> row = last ? store->GetSwi(m_imageInfo->Id, *last) : nullptr;
    // The record is created ahead of the save so that there is somewhere to carry over
    // WasCompleted: a picture finished once stays marked as finished after a restart.
    if (!work) work = store->CreateNewSwdBeforeSave(m_imageInfo);
    if (row) {
      work->WasCompleted = row->IsWasCompleted || work->WasCompleted;
      m_replacedSave = last;
    }
  }

  const std::shared_ptr<SavedWorkData> saved =
      store->Save(m_imageInfo, std::move(preview), m_timer, work, m_numberColoring->Completed(), onExit, emptyProgress);
  // A failed save leaves m_timer alone, so the play time gathered so far is handed over with the
  // next save that succeeds.
  if (!saved) return m_savedWorkData;
  m_savedWorkData = saved;
  m_timer = 0;
  // A work's first save opens its step log: the steps coloured before it, and all after, go there.
  if (!m_numberColoring->GetHistory() && saved->SharedHistory()) {
    m_numberColoring->AdoptHistory(saved->SharedHistory());
    m_numberColoring->SaveTempHistorySteps();
  }
  // The picture's previous save goes once this one is written, and stays for the next save where the write failed.
  if (m_replacedSave) {
    // Emptied before the delete is asked for, because the callback puts the id back when the old
    // save had to be kept, and does so only if the member is still empty.
    const std::string replaced = *std::exchange(m_replacedSave, std::nullopt);
    // If the store wrote over the same save, the old id is the new one, and deleting it would
    // remove the work just written.
    if (replaced != saved->Id) {
      store->DeleteReplaced(replaced, m_imageInfo, saved->FullFileName(),
                            [owner = Owner(this), this](const std::string& kept) {
                              if (owner.IsAlive() && !m_replacedSave) m_replacedSave = kept;
                            });
    }
  }
  if (isUpdatePush) {
    // The reminders take the work's picture from its file, which an autosave has yet to write.
    const auto update = [] { LocalNotificationWrapper::Instance().UpdateSavedWork(); };
    // Inside an Unwaited scope the write is still queued, so the update is queued behind it;
    // otherwise the file is already there and the update can run now.
    if (SavesInOrder::Unwaited::Active()) {
      SavesInOrder::AfterAll(update);
    } else {
      update();
    }
  }
  return m_savedWorkData;
}

std::shared_ptr<ISavedWorkData> NewWorkbookManager::SaveUnwaited(bool force) {
  // The scope object must outlive the SaveWork call, which asks Unwaited::Active() to decide when
  // the reminders are updated. It needs its name: an unnamed temporary would end at this line.
  const SavesInOrder::Unwaited unwaited;
  return SaveWork(force, false, true);
}

// As SaveUnwaited, but the preview is encoded before the call returns, for a caller that shows it
// straight away while the file is still being written.
std::shared_ptr<ISavedWorkData> NewWorkbookManager::SaveShown(bool force, bool onExit) {
  const SavesInOrder::Unwaited unwaited;
  return SaveWork(force, onExit, true, true);
}

// The saved argument tells that there was no record on entry, not that a write succeeded. The
// result can still be null, for instance before the autosave has enabled saving.
std::shared_ptr<ISavedWorkData> NewWorkbookManager::GetSavedWork(bool& saved, bool isNeedSave) {
  saved = m_savedWorkData == nullptr;
  if (saved && isNeedSave) SaveWork({.force = true});
  return m_savedWorkData;
}

// Returns whether the new count should be saved at once. A save that creates the work runs before
// the increment and so lacks this use, hence true; after that, counts up to
// kBoosterUsesSavedAtOnce give true and later ones are left to the regular saves.
bool NewWorkbookManager::CountBoosterUse(bool bomb) {
  bool created = false;
  {
    const SavesInOrder::Unwaited unwaited;  // A booster used in play creates the work without a wait.
    GetSavedWork(created, true);
  }
  if (!m_savedWorkData) return false;
  int32_t& uses = bomb ? m_savedWorkData->CountUsedBomb : m_savedWorkData->CountUsedLasso;
  ++uses;
  return created || uses <= kBoosterUsesSavedAtOnce;
}

void NewWorkbookManager::AddEventAttempt() {
  if (!m_savedWorkData) return;
  ++m_savedWorkData->AttemptsCount;
  // With coloured changes waiting, an ordinary save carries the raised count along with them, and
  // the separate write below is not needed.
  if (m_enableSave && IsNeedToSave()) {
    SaveWork({.force = true, .onExit = true, .isUpdatePush = false});
    return;
  }
  // The picture is only being opened, and no save of the work may follow if the player leaves without colouring: the
  // count is written now, from a copy of the record, after the saves before it. Nobody waits for it.
  const auto work = std::dynamic_pointer_cast<SavedWorkData>(m_savedWorkData);
  if (!work || work->FileName.empty() || !work->ImageInfo()) return;
  // The write happens later while play goes on changing the record, so the writer gets its own
  // copy, with the picture's record copied too and not shared.
  auto copy = std::make_shared<SavedWorkData>(*work);
  copy->SetImageInfo(CopyOfRecord(*work->ImageInfo()));
  // Taken before the copy is moved into the call below, after which it can no longer be read.
  const std::string file = copy->FullFileName();
  SavesInOrder::Save(file, std::shared_ptr<const SavedWorkData>(std::move(copy)));
}

NewWorkbookManager::WorkFigures NewWorkbookManager::GetWorkFigures() const {
  if (!m_savedWorkData) return {};
  return {m_savedWorkData->CountUsedBomb, m_savedWorkData->CountUsedLasso, m_savedWorkData->TimeToWork};
}

// Gives a copy, empty when there is no work or it has no colour counts, so the caller's list does
// not follow later changes.
std::vector<int> NewWorkbookManager::SavedColorUse() const {
  if (!m_savedWorkData || !m_savedWorkData->ColorUse) return {};
  return {m_savedWorkData->ColorUse->begin(), m_savedWorkData->ColorUse->end()};
}

void NewWorkbookManager::CacheLastUncompletedSave() {
  if (const std::shared_ptr<SavedWorksList> store = Store()) store->SetLastUncomplitedSave(m_savedWorkData.get());
}

void NewWorkbookManager::ForceOpenBoost() {
  if (_colorPanel) _colorPanel->ToBoostPanel();
}

void NewWorkbookManager::Exit(bool isNeedFadeIn, bool isShowInter, MainMenuPage forcePage) {
  // Asked before the save below, while the session's changes still count as unsaved. The two work
  // pages go back to the top only when this exit has something to write.
  if (IsNeedToSave()) {
    MainMenu::PageLastPositions[MainMenuPage::MyWorks] = Vec2(0);
    MainMenu::PageLastPositions[MainMenuPage::InProgress] = Vec2(0);
  }
  SaveShown(false, true);
  StartRoutine(LeaveRoutine(isNeedFadeIn, isShowInter, forcePage));
}

// An ExitOverrideAction listener comes first, then the meta game for its own pictures, then the
// library; the page worked out here matters only for the last. With None as forcePage, a fade
// gives the last page and no fade gives Library.
Task<> NewWorkbookManager::LeaveRoutine(bool isNeedFadeIn, bool isShowInter, MainMenuPage forcePage) {
  RemoveHandlers();
  if (isNeedFadeIn && isShowInter) AdsWrapper::Instance().ShowInter(InterstitialPlacementType::GameScreenExit, true);
  MainMenuPage page = forcePage;
  if (page == MainMenuPage::None) page = isNeedFadeIn ? MainMenu::LastPage : MainMenuPage::Library;
  const Handle<MainManager> main = MainManager::Instance();
  if (ExitOverrideAction.ListenerCount() > 0) {
    ExitOverrideAction.Raise(ExitStatus::None);
  } else if (m_imageInfo && m_imageInfo->IsMeta()) {
    if (main) main->StartMetaGame();
  } else if (main) {
    main->StartLibrary(page, {.fromGameScene = true, .isNeedFadeIn = isNeedFadeIn});
  }
  // Nothing above waits, so this statement is what makes the method a coroutine that StartRoutine
  // can take.
  co_return;
}

// Runs on leaving and again from OnDestroy, which covers a scene that ends without Exit. The panel
// and the model are each tested, since either may be missing.
void NewWorkbookManager::RemoveHandlers() {
  if (_colorPanel) _colorPanel->OnColorPageIndexOpened.Remove(this, &NewWorkbookManager::OnColorPageIndexOpened);
  if (WorkbookModel* model = WorkbookModel::Instance()) {
    model->currentColorModel.OnStateChanged.Remove(this, &NewWorkbookManager::OnCurrentColorChangedHandler);
  }
}

// Play time counts the engine's fixed step once a frame, however long the frame took.
void NewWorkbookManager::OnUpdate() { m_timer += 1.0f / Time::kFramesPerSecond; }

void NewWorkbookManager::OnPause(bool paused) {
  if (paused) {
    if (DisableSaveOnPause) return;
    // Saved without an Unwaited scope, unlike the autosave, as the app may not get to run again
    // after it is paused.
    SaveWork(kSaveIfChanged);
    if (m_numberColoring) m_numberColoring->SendLongtapsUsedEvent(IsSavedWorkCompleted());
  } else if (m_savedWorkData) {
    m_savedWorkData->InitHistory();
  }
}

// Does not save; progress is kept by the autosave, by pausing and by Exit. The handlers go first
// because they are removed through the model, which is destroyed further down.
void NewWorkbookManager::OnDestroy() {
  RemoveHandlers();
  if (AdsWrapper::Exists()) AdsWrapper::Instance().OnWorkbookUnload();
  if (m_savedWorkData) {
    if (History* history = m_savedWorkData->History2()) history->Close();
  }
  WorkbookModel::Destroy();
  Sole<NewWorkbookManager>::Forget(this);
}

}  // namespace dotloom
