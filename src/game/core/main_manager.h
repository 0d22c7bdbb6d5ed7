// The game's spine: starts every service in a fixed order behind the start screen, chooses the first screen, switches
// scenes, and answers pause, resume and new sessions. It lives on a node of the start scene that outlives every scene.
#pragma once

#include <memory>
#include <optional>

#include "base/date_time.h"
#include "engine/scene/node.h"
#include "engine/scene/templates.h"
#include "game/coloring/image_open_type.h"
#include "game/core/scene_names.h"
#include "game/core/transition/animation_controller.h"
#include "game/menu/main_menu_page.h"
#include "game/services/notifications_and_deep_links_receiver.h"
#include "game/ui/localization/localization_fonts_mapping.h"
#include "game/winscreen/filter_manager.h"
#include "game/winscreen/free_image_saver.h"

namespace dotloom {

class ImageInfo;
class ImagesInfo;
class MainMenu;
class ISavedWorkData;
class OpsCore;
class SavedWorksList;
class Splash;
enum class AdState;

// How the menu is entered: from which scene, whether it fades in, and whether it waits a moment before it starts.
struct LibraryEntry {
  bool fromGameScene = false;
  bool isNeedFadeIn = true;
  bool fromMetaGameScene = false;
  bool delayBeforeStart = true;
};
// Not from a picture or the meta game (the start, the menu's own popups, a picture that failed to open): a fade in
// after the usual wait.
inline constexpr LibraryEntry kLibraryFromMenu{};
// Back from a picture.
inline constexpr LibraryEntry kLibraryFromGame{.fromGameScene = true};

class MainManager : public Component {
 public:
  static constexpr const auto& kMenuScene = scenes::kMenu;
  static constexpr const auto& kWorkbookScene = scenes::kWorkbook;
  static constexpr const auto& kGameScene = scenes::kGame;
  static constexpr const auto& kMetaGameScene = scenes::kMetaGame;
  static constexpr float kThemedEventPatienceSeconds = 5;

  using BadHandler = Action<>;

  // Null before the start scene has created it.
  static Handle<MainManager> Instance();

  // The locale-to-font table. It is an asset of the app, so it answers also before the main manager exists.
  static const LocalizationFontsMapping& FontsMapping();
  // Textures and materials are shared and free themselves when the last holder lets go; this returns what the heap
  // no longer uses to the system.
  static void UnloadUnusedAssets();

  // ---- Start-up
  void InitializeAfterFadeIn();
  void InitOpsCore();
  Task<> StartFromEntryPoint(EntryPoint entryPoint);
  // Until the themed event has decided its state, but no longer than a few seconds: an event that is off or failed
  // to load must not keep the player on a blank screen.
  static Task<> WaitForThemedEvent(std::function<bool()> isDecided);
  void Subscribe();
  void SetVisibleSplash(bool visible);
  // The engine has one input dispatcher, so there is none to look up.
  void EnableEventSystem();
  void DisableEventSystem();
  void OnLowMemoryMessage();
  void HandleLiveopsOnboaring(const ImageInfo& image);
  void CalculateNewContentCount(const ImagesInfo& imagesInfo);
  void SetAutorotation() {}

  // None before the start-up has made it.
  std::shared_ptr<SavedWorksList> GetSavedWorksList() const { return m_savedWorksList; }
  // The running game's saved works; none before the main manager is up.
  static std::shared_ptr<SavedWorksList> CurrentSavedWorks() {
    const Handle<MainManager> manager = Instance();
    return manager ? manager->GetSavedWorksList() : nullptr;
  }
  Handle<OpsCore> GetOpsCore() const { return _opsCore; }
  Handle<FreeImageSaver> GetFreeImageSaver() const { return m_freeImageSaver; }
  Handle<FilterManager> GetFilterManager() const { return m_filterManager; }

  // ---- Scenes
  void StartLibrary();
  Routine StartLibrary(MainMenuPage page, bool fromGameScene, bool isNeedFadeIn, bool fromMetaGameScene,
                       bool delayBeforeStart);
  Routine StartLibrary(MainMenuPage page, const LibraryEntry& entry) {
    return StartLibrary(page, entry.fromGameScene, entry.isNeedFadeIn, entry.fromMetaGameScene, entry.delayBeforeStart);
  }
  void StartLibraryWithDialog(MainMenuPage page);
  void StartWorkbook(std::shared_ptr<ImageInfo> imageInfo, ImageOpenType openType, MainMenuPage page,
                     BadHandler badHandler, bool needToShowFadeIn);
  Routine StartWorkbook(std::shared_ptr<ImageInfo> imageInfo, std::shared_ptr<ISavedWorkData> savedWork,
                        ImageOpenType openType, bool isStartFromStartScene, BadHandler badHandler);
  void StartWorkbook(std::shared_ptr<ISavedWorkData> savedWork, ImageOpenType openType, BadHandler badHandler,
                     bool needToShowFadeIn);
  Routine StartMetaGame();
  // The routines themselves, for callers that run them as their own.
  Task<> LibraryRoutine(MainMenuPage page, bool fromGameScene, bool isNeedFadeIn, bool fromMetaGameScene,
                        bool delayBeforeStart);
  Task<> WorkbookRoutine(std::shared_ptr<ImageInfo> imageInfo, std::shared_ptr<ISavedWorkData> savedWork,
                         ImageOpenType openType, bool isStartFromStartScene, BadHandler badHandler,
                         bool needToShowFadeIn);
  void OnNewBonusOpenedHandler(const std::string& pack, const std::string& pictureId);
  Task<> StartProgressRecoveryFromServer();
  void HandleAnalyticGsInterDelay();
  // The text that the interstitial-delay report sends for a remote value, or for none.
  static std::string GsInterDelayText(const std::optional<std::string>& remote);

  // ---- Pause, resume and sessions
  void MoveToBackground();
  void ReturnFromBackground();
  void ShowWhiteScreen();
  void HideWhiteScreen();
  // Whether a return after a long absence goes back to the library: never from a survey on top.
  static bool IsForceQuitRequired();
  Task<> StartFakeStartScreen();
  static void SendAppToBack();
  void OnSessionChanged();
  Task<> StartCrossPromo(Action<> callback);
  void OnGetSettings(const std::map<std::string, std::string>&) {}
  void OnCloseNativeWindow();
  void OnClosePrivacySettings();
  void DeleteUserData();

  float SecondsInGame() const { return m_secondsInGame; }

  // When a switch to the menu has faded in its screen.
  bool MenuFullLoaded = false;
  // Set while an unlocking window waits for a rewarded video's reward.
  bool IsNeedWaitReward = false;
  // Set from a resume that needs the fake start screen until that screen has left the picture.
  bool IsNeedRestartApplication = false;

  // spalshAnimation, glitterUiPrefab, opsCorePrefab, freeImageSaver, filterManager
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnPause(bool paused) override;

 private:
  Task<> Initialize();
  Task<> WaitForLocalization();
  Task<> HoldStartScreen(double startTime);
  Task<> ChooseFirstScreen(EntryPoint entryPoint);
  Task<> MetaGameRoutine();
  Task<> NewBonusNotice(std::string pack, std::string pictureId);
  void OnInterStateChange(AdState state);
  void CountPlayTime();
  void ReleaseBoardTextures();
  // Opens the scene's main menu and builds its page; held under the cover, it takes no tap until let go.
  Handle<MainMenu> BuildMainMenu(MainMenuPage page, bool fromGameScene, bool heldUnderCover);
  void OnSessionDailyRefresh();
  bool HasStores() const;
  // The scene that the menu switch loads.
  static std::string MenuSceneName();

  Handle<OpsCore> _opsCore;
  Routine m_metaGameSwitch;
  float m_secondsInGame = 0;
  Handle<Splash> splashIOS;
  bool m_isFirstMenuLoaded = false;
  Handle<Splash> splash;
  DateTime m_today = DateTime::Min();
  bool _fakeSplashActive = false;
  std::shared_ptr<SavedWorksList> m_savedWorksList;
  bool _syncCloudAfterInit = false;
  Handle<FreeImageSaver> m_freeImageSaver;
  Handle<FilterManager> m_filterManager;
  Handle<Node> m_popupParent;  // Where the start's own popups open, before any scene has a window manager.
  Handle<AnimationController> spalshAnimation;
  Template m_glitterUiPrefab;
  Template opsCorePrefab;
};

}  // namespace dotloom
