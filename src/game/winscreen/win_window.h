// The window that follows a picture: the finished picture with its filter, the congratulation title, the coin reward
// and rate prompt, a tap-to-replay time-lapse of the colouring, sharing, the filter choice, and the next pictures.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"
#include "engine/tasks/task.h"
#include "game/menu/main_menu_page.h"
#include "game/saves/saved_work_data.h"
#include "game/sdk/ads_wrapper.h"
#include "game/ui/windows/window_popup.h"
#include "game/winscreen/rules/next_pictures.h"

namespace dotloom {

class AnimatedViewElement;
class Animator;
class HorizontalLayoutGroup;
class CanvasGroup;
class FilterWindow;
class ImageInfo;
class Graphic;
class ImagesInfo;
class Material;
class RawImage;
class Text;
class Texture;
class WinWindowNextPictureElement;
class WinWindowNextPicturesPart;
class HeightDependsOnWidth;

// Fields: backGrey, eventProgress, titleNextImage, blockRaycastPanelWindow, nextPart, image, tempImage,
// animatedImage, filterImage, title, shareButton, nextImages, tapToReplay, morePicTransform, infoHeader,
// isLoPromoActive, openAnimator, eventLayoutGroup, backForEventNexImages, heightDependsOnWidth.
class WinWindow : public WindowPopup {
 public:
  static constexpr char kName[] = "win_screen";
  static constexpr char kHashtag[] = "#dotloomapp";
  static constexpr float kMoveSeconds = 0.5f;
  static constexpr float kSettleSeconds = 0.4f;
  static constexpr float kFirstPause = 0.1f;
  static constexpr float kReplayPause = 0.1f;
  static constexpr float kCoinsDelay = 1;
  static constexpr float kImageInset = 40;
  static constexpr int k3dFrameSide = 640;

  std::string WindowName() const override { return kName; }

  void Init(std::shared_ptr<ISavedWorkData> savedWork, std::string difficulty, bool fromMenu, float progress,
            bool openCompleteImage, ResponseResult result);
  void Open() override;
  void SetSavedWork(std::shared_ptr<ISavedWorkData> savedWork) { tempSavedWorkData = std::move(savedWork); }
  void CloseButtonClick() override;
  void DebugInit(int param) override;

  void ShareButtonClick();
  void PlayButtonClick();
  void PlayButtonAction();
  void FiltersButtonClick();
  void MorePicturesButtonClick();
  void NextImageClickHandler(std::shared_ptr<ImageInfo> picture, std::shared_ptr<ISavedWorkData> savedWork);
  void ChooseNextEventPictures();
  void SetFilterChanged();
  void UpdateGlitterLerp(float t);
  void ShowRateUs();
  void OpenCoinsWindow();
  // Starts a replay that feeds the video exporter, without the screen.
  void GenerateVideo();

  // Sets a material's texture; the one it replaces goes with its last user.
  static void SetNewMatTextureAndDestroyOld(const std::shared_ptr<Material>& material, std::string_view textureName,
                                            std::shared_ptr<Texture> texture);
  // The progress bucket: 100, 50, 25, 1 or 0.
  static int SetupProgressValue(float progress);
  // The file the shared picture is written to.
  static std::string ShareFilePath(const std::string& workId);

  bool IsVisible() const { return m_isVisible; }
  bool IsReplaying() const { return isCanTapImage; }
  bool IsFilterChanged() const { return isFilterChanged; }
  // The suggestions are the themed event's row.
  bool IsEventRow() const { return IsLoadEvent; }
  const Suggestions& NextImageInfos() const { return m_nextImageInfos; }
  const std::shared_ptr<ISavedWorkData>& SavedWork() const { return m_savedWorkData; }
  Handle<RawImage> PictureImage() const { return m_image; }
  Handle<Text> Title() const { return m_title; }
  const std::string& LastSharedFile() const { return m_lastSharedFile; }

  std::shared_ptr<ISavedWorkData> tempSavedWorkData;

  void Describe(Fields& fields) override;

 protected:
  void PreInit() override;
  void InitUIHandlers() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void OnOpenHandler();
  void OpenWithAnimation();
  void BackButtonAction();
  void SaveWork();
  void ReinitImage();
  void LoadMainImage();
  void ReinitFilter(bool regenerateVideo);
  void SetupCongratulationText();
  static bool ShowsEventView(const ISavedWorkData* work);
  void SetupEventView();
  void ChooseNextPictures();
  void ChangeStateCoins();
  void OnFiltersWindowClosed();
  void SetResult(std::shared_ptr<Texture> result);
  void ClearAnimatedTextures();
  void SetupGlitter();
  void SetupDefaultNextImagesInfos(const SuggestionCatalogue& catalogue, NextPictureRules& rules, bool isTablet);
  std::shared_ptr<ImageInfo> ChooseLeftNextPicture(const SuggestionCatalogue& catalogue, NextPictureRules& rules);
  std::shared_ptr<ImageInfo> ChooseRightNextPicture(const SuggestionCatalogue& catalogue, NextPictureRules& rules);
  void SetupNextImagesInfosEvent(const SuggestionCatalogue& catalogue, NextPictureRules& rules, bool isTablet);
  std::vector<std::shared_ptr<ImageInfo>> ChooseEventNextPicture() const;
  void SetupNextImagesEvent(bool isTablet);
  // No screen offers the video yet: the desktop needs no SDK check.
  static bool CheckSDK() { return false; }
  void StartLibrary(MainMenuPage page);
  void InitNextImages();
  SuggestionCatalogue BuildCatalogue(const std::shared_ptr<ImagesInfo>& images) const;
  Task<> ChangeParentForTempImageRoutine();
  Task<> IsCanShowSlavePopup(bool openCompleteImage);
  Task<> PlayVideoRoutine();
  Task<> ColoringRoutine(bool renderToScreen, bool generateVideo);
  Task<> Coloring3DRoutine(bool renderToScreen, bool generateVideo);
  Task<> GenerateVideoRoutine();
  Task<> WaitVideoAndDoRoutine(Action<std::string> handler);
  Task<> ChooseNextPicturesRoutine(bool isEvent);

  bool m_isVisible = false;
  Handle<Graphic> backGrey;
  Handle<Node> eventProgress;
  Handle<Node> titleNextImage;
  Handle<Node> _blockRaycastPanelWindow;
  bool IsLoadEvent = false;
  std::string _difficulty;
  ResponseResult _result = ResponseResult::None;
  Routine m_generatingRoutine;
  std::string m_videoPath;
  bool m_enablePremium = false;
  bool m_isHide3d = false;
  bool m_fromMenu = false;
  std::shared_ptr<ISavedWorkData> m_savedWorkData;
  Suggestions m_nextImageInfos;
  bool m_isColoring = false;
  bool m_completed = true;
  bool m_isGenerating = false;
  bool isCanTapImage = false;
  int m_renderStep = 0;
  int m_generateStep = 0;
  bool m_isFirstPlay = false;
  Handle<FilterWindow> m_filterWindow;
  int m_progress = 0;
  bool m_isLoPromoActive = false;
  bool isFilterChanged = false;
  std::shared_ptr<AnimatedViewElement> _animatedViewElement;
  Handle<WinWindowNextPicturesPart> m_nextPart;
  Handle<RawImage> m_image;
  Handle<RawImage> m_tempImage;
  Handle<RawImage> _animatedImage;
  Handle<RawImage> m_filterImage;
  Handle<Text> m_title;
  Handle<Node> m_shareButton;
  std::vector<Handle<WinWindowNextPictureElement>> m_nextImages;
  Handle<Node> m_tapToReplay;
  Handle<HeightDependsOnWidth> heightDependsOnWidth;  // Keeps the picture's frame as tall as it is wide.
  Handle<Node> morePicTransform;
  Handle<Node> m_infoHeader;
  Handle<Animator> m_openAnimator;
  Handle<HorizontalLayoutGroup> eventLayoutGroup;
  Handle<Graphic> m_backForEventNexImages;
  std::shared_ptr<Texture> m_preview;  // The saved result, put back when a replay cannot start.
  std::string m_lastSharedFile;
};

}  // namespace dotloom
