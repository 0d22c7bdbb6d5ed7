#include "game/winscreen/win_window.h"

#include <algorithm>

#include "base/clock.h"
#include "base/files.h"
#include "base/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "engine/ui/animator.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout/linear_layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/catalogue/records/images_info.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/coloring/glitter/glitter_gs_controller.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/app_paths_config.h"
#include "game/core/debug_logger.h"
#include "game/core/game_helper.h"
#include "game/core/main_manager.h"
#include "game/core/my_system_info.h"
#include "game/core/storage/saves_in_order.h"
#include "game/economy/coin_reward_popups.h"
#include "game/economy/coins_manager.h"
#include "game/economy/coins_tutorial_popup.h"
#include "game/economy/info_header.h"
#include "game/economy/unlocking_controller_window.h"
#include "game/liveops/event_manager.h"
#include "game/menu/animated_view_element.h"
#include "game/menu/main_menu.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/sdk/rate_us/rate_us_window.h"
#include "game/services/analytics_manager.h"
#include "game/services/share_wrapper.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/layout/size_fitters.h"
#include "game/ui/localization/arabic_support_helper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"
#include "game/voxel/game_controller.h"
#include "game/voxel/new_workbook_3d.h"
#include "game/voxel/progress_manager.h"
#include "game/winscreen/filter_manager.h"
#include "game/winscreen/filter_window.h"
#include "game/winscreen/free_image_saver.h"
#include "game/winscreen/next_picture_element.h"
#include "game/winscreen/rules/replay_painter.h"
#include "game/winscreen/video/video_creator_wrapper.h"
#include "game/winscreen/win_picture_shader.h"
#include "game/winscreen/win_screen.h"

namespace dotloom {

namespace {

constexpr char kGalleryChannel[] = "SaveIntoGalleryActivity";
constexpr Vec2 kOffScreen{10000, 20000};
constexpr std::array<const char*, 3> kCellNames = {"picture_first", "picture_second", "picture_third"};
constexpr float kEventSideOffset = 55;

std::shared_ptr<SavedWorksList> Works() {
  const Handle<MainManager> main = MainManager::Instance();
  return main ? main->GetSavedWorksList() : nullptr;
}

void ScreenAction(const std::string& action) {
  AnalyticsManager::Instance().ScreenAction(WinWindow::kName, action, false);
}

Vec2 Lerp(Vec2 from, Vec2 to, float t) { return from + (to - from) * t; }

bool CoinsReady() { return CoinsManager::Instance().IsInit() && CoinsManager::Instance().IsReady(); }

}  // namespace

DOTLOOM_COMPONENT(WinWindow)

void WinWindow::Describe(Fields& fields) {
  WindowPopup::Describe(fields);
  fields("backGrey", backGrey)("eventProgress", eventProgress)("titleNextImage", titleNextImage);
  fields("blockRaycastPanelWindow", _blockRaycastPanelWindow)("nextPart", m_nextPart)("image", m_image);
  fields("tempImage", m_tempImage)("animatedImage", _animatedImage)("filterImage", m_filterImage)("title", m_title);
  fields("shareButton", m_shareButton)("nextImages", m_nextImages)("tapToReplay", m_tapToReplay);
  fields("morePicTransform", morePicTransform)("infoHeader", m_infoHeader)("isLoPromoActive", m_isLoPromoActive);
  fields("openAnimator", m_openAnimator)("eventLayoutGroup", eventLayoutGroup);
  fields("backForEventNexImages", m_backForEventNexImages)("heightDependsOnWidth", heightDependsOnWidth);
}

int WinWindow::SetupProgressValue(float progress) {
  if (progress >= 1) return 100;
  if (progress >= 0.5f) return 50;
  if (progress >= 0.25f) return 25;
  if (progress >= 0.01f) return 1;
  return 0;
}

void WinWindow::SetNewMatTextureAndDestroyOld(const std::shared_ptr<Material>& material, std::string_view textureName,
                                              std::shared_ptr<Texture> texture) {
  // Textures are shared: the old one is freed once nothing draws it.
  if (material) material->SetTexture(textureName, std::move(texture));
}

std::string WinWindow::ShareFilePath(const std::string& workId) {
  return AppPathsConfig::SavedImagesPath() + workId + Clock::Now().ToString("yyyyMMddHHmmss") + ".png";
}

// ---- Creation and opening

void WinWindow::PreInit() {
  // Each window draws its own result and filter.
  for (const Handle<RawImage>& image : {m_image, m_tempImage}) {
    if (image)
      image->SetMaterial(image->GetMaterial() ? image->GetMaterial()->Clone()
                                              : Material::Create(WinPictureShader::kName));
  }
  if (m_filterImage) m_filterImage->SetMaterial(Material::Create("unlit"));
  OnOpen.Add(this, &WinWindow::OnOpenHandler);
  MainMenu::OpenWinWindowImage = false;
  CoinsManager::Instance().ChangeState.Add(this, &WinWindow::ChangeStateCoins);
}

void WinWindow::InitUIHandlers() {
  WindowPopup::InitUIHandlers();
  const auto add = [this](const char* name, void (WinWindow::*handler)()) {
    Commands[name] = std::make_shared<SimpleActionClickCommand>(Bind(this, handler));
  };
  add("share", &WinWindow::ShareButtonClick);
  add("replay", &WinWindow::PlayButtonClick);
  add("filters", &WinWindow::FiltersButtonClick);
  add("more_pictures", &WinWindow::MorePicturesButtonClick);
  add("back", &WinWindow::CloseButtonClick);
}

void WinWindow::OnDestroy() {
  CoinsManager::Instance().ChangeState.Remove(this, &WinWindow::ChangeStateCoins);
  EventManager::Instance().ResetRewardPopupStatus();
  ClearAnimatedTextures();
  WindowPopup::OnDestroy();
}

void WinWindow::ClearAnimatedTextures() { _animatedViewElement.reset(); }

void WinWindow::OnUpdate() {
  if (_animatedViewElement) _animatedViewElement->Animate();
}

void WinWindow::Open() {
  if (!tempSavedWorkData || tempSavedWorkData->Completed) {
    OpenWithAnimation();
  } else {
    WindowPopup::Open();
  }
}

void WinWindow::OnOpenHandler() {
  m_isColoring = false;
  m_completed = true;
  m_isGenerating = false;
  if (m_savedWorkData) VideoCreatorWrapper::Init(m_savedWorkData, nullptr);
}

void WinWindow::OpenWithAnimation() {
  WindowPopup::Open(WindowOpenStyle::None);
  GetNode()->SetAnchoredPosition(kOffScreen);
  if (m_openAnimator) {
    m_openAnimator->SetEnabled(true);
    m_openAnimator->Play("win_window_open");
  }
  // The picture stays in the window, under its buttons, which it would hide while it moves to its frame.
  if (m_tempImage) m_tempImage->GetNode()->SetActive(true);
  StartRoutine(ChangeParentForTempImageRoutine());
}

Task<> WinWindow::ChangeParentForTempImageRoutine() {
  co_await NextFrame();
  GetNode()->SetAnchoredPosition({0, 0});
  if (!m_tempImage || !m_image) {
    m_isVisible = true;
    co_return;
  }
  const Handle<Node> temp = m_tempImage->GetNode();
  const Vec2 canvasSize = m_canvas ? m_canvas->GetNode()->Size() : GetNode()->Size();
  const float size = std::min(canvasSize.x, canvasSize.y);
  temp->SetAnchoredPosition({0, 0});
  temp->SetSize({size, size});
  m_image->GetNode()->SetActive(false);
  co_await WaitSeconds(kFirstPause);
  co_await NextFrame();
  const Handle<Node> parent = m_image->GetNode()->Parent();
  temp->SetParent(parent, true);
  temp->SetAnchors({0, 0}, {1, 1});
  temp->SetSizeDelta({size - parent->Size().x, size - parent->Size().y});
  co_await WaitSeconds(kSettleSeconds);
  if (const Handle<NumberColoring> board = NumberColoring::Instance()) board->glitterController.UnbindMaterials();
  UpdateGlitterLerp(0);
  const Vec2 startSize = temp->SizeDelta(), startPlace = temp->AnchoredPosition();
  const Vec2 endSize{-kImageInset, -kImageInset}, endPlace{0, 0};
  const double end = Time::Now() + kMoveSeconds;
  while (Time::Now() < end) {
    const float t = std::clamp(1 - static_cast<float>(end - Time::Now()) / kMoveSeconds, 0.0f, 1.0f);
    temp->SetSizeDelta(Lerp(startSize, endSize, t));
    temp->SetAnchoredPosition(Lerp(startPlace, endPlace, t));
    UpdateGlitterLerp(t);
    co_await NextFrame();
  }
  UpdateGlitterLerp(1);
  temp->SetSizeDelta(endSize);
  temp->SetAnchoredPosition(endPlace);
  co_await NextFrame();
  temp->SetActive(false);
  m_image->GetNode()->SetActive(true);
  m_isVisible = true;
}

void WinWindow::UpdateGlitterLerp(float t) {
  if (const Handle<NumberColoring> board = NumberColoring::Instance())
    board->glitterController.UpdateWinImageGlitterLerp(t);
}

// ---- Filling

void WinWindow::Init(std::shared_ptr<ISavedWorkData> savedWork, std::string difficulty, bool fromMenu, float progress,
                     bool openCompleteImage, ResponseResult result) {
  if (_blockRaycastPanelWindow) _blockRaycastPanelWindow->SetActive(false);
  _difficulty = std::move(difficulty);
  _result = result;
  IsLoadEvent = false;
  if (ShowsEventView(savedWork.get())) SetupEventView();
  m_savedWorkData = std::move(savedWork);
  m_fromMenu = fromMenu;
  m_progress = SetupProgressValue(progress);
  ReinitImage();
  if (heightDependsOnWidth) heightDependsOnWidth->Init();
  SetupCongratulationText();
  ChooseNextPictures();
  if (m_savedWorkData && !m_savedWorkData->History2()) m_savedWorkData->InitHistory();
  if (m_tapToReplay) m_tapToReplay->SetActive(true);
  StartRoutine(IsCanShowSlavePopup(openCompleteImage));
  AppData::WinscreenVisitedCount.Set(AppData::WinscreenVisitedCount.Get() + 1);
  SetupGlitter();
}

void WinWindow::SetupGlitter() {
  const auto picture = m_savedWorkData ? m_savedWorkData->ImageInfo() : nullptr;
  const Handle<NumberColoring> board = NumberColoring::Instance();
  const bool off = !m_savedWorkData || m_savedWorkData->Is3D() || GlitterFacade::GetGlitterType(picture, false) == 0 ||
                   AppData::HideSparkles.Get() ||
                   (picture && picture->IsAnimated && AbAnimatedImages::Instance().IsOn());
  if (off || !board) {
    GlitterGsController::DisableGlittersOnWinWindow(m_tempImage, m_image);
  } else {
    board->glitterController.InitGlittersForWinWindow(m_tempImage, m_image, m_savedWorkData);
  }
}

void WinWindow::DebugInit(int) { SetupCongratulationText(); }

void WinWindow::SetResult(std::shared_ptr<Texture> result) {
  for (const Handle<RawImage>& image : {m_image, m_tempImage}) {
    if (image) SetNewMatTextureAndDestroyOld(image->GetMaterial(), WinPictureShader::kResultTexture, result);
  }
}

void WinWindow::ReinitImage() {
  _animatedViewElement.reset();
  if (_animatedImage) _animatedImage->SetEnabled(false);
  if (!m_savedWorkData) return;
  m_preview = FreeImageSaver::LoadResult(m_savedWorkData->Preview);
  SetResult(m_preview);
  if (m_image) m_image->SetEnabled(true);
  if (m_filterImage) m_filterImage->SetEnabled(false);
  const auto& picture = m_savedWorkData->ImageInfo();
  if (picture && picture->IsAnimated && AbAnimatedImages::Instance().IsOn()) {
    DataManager::Instance().GetGifImageWithId(
        picture->Id, Bind(this, [this](bool success, std::vector<AnimationFrame> frames) {
          if (!_animatedImage || !success) {
            _animatedViewElement.reset();
            return;
          }
          if (!_animatedViewElement)
            _animatedViewElement = std::make_shared<AnimatedViewElement>(_animatedImage, nullptr);
          _animatedImage->SetEnabled(false);  // It plays once a replay has ended.
          _animatedViewElement->Reinit(std::make_shared<const std::vector<AnimationFrame>>(std::move(frames)));
        }));
  }
  ReinitFilter(false);
  LoadMainImage();
}

void WinWindow::LoadMainImage() {
  DataManager::Instance().GetImageAsset(
      m_savedWorkData->ImageInfo(),
      Bind(this, [this](bool, std::optional<std::string>, std::shared_ptr<Texture> texture) {
        if (!texture) return;
        texture->SetFilter(TextureFilter::Point);
        for (const Handle<RawImage>& image : {m_image, m_tempImage}) {
          if (!image) continue;
          image->SetTexture(texture);
          if (m_savedWorkData->Completed && image->GetMaterial())
            image->GetMaterial()->SetFloat(WinPictureShader::kHideMainTexture, 1);
        }
        ReinitFilter(false);
      }));
}

void WinWindow::ReinitFilter(bool) {
  if (!m_savedWorkData) throw std::logic_error("m_savedWorkData is null");
  if (!m_image) throw std::logic_error("m_image is null");
  if (!m_filterImage) return;
  const Handle<FilterManager> filters = FilterManager::Instance();
  auto filter = filters ? filters->GetFilter(m_savedWorkData->FilterId) : nullptr;
  // The filter is tiled once a cell: the result has a pixel a cell, as has the picture once it is here.
  // Until the picture arrives its result gives the size: a filter never waits for the picture.
  const auto& picture = m_image->GetTexture();
  const Vec2i cells = picture ? picture->Size() : m_preview ? m_preview->Size() : Vec2i{0, 0};
  if (!filter || cells.x == 0) {
    m_filterImage->SetEnabled(false);
    return;
  }
  filter->SetWrap(TextureWrap::Repeat);
  const Rect crop = m_savedWorkData->UvRect1();
  m_filterImage->SetTexture(filter);
  m_filterImage->SetUvRect({crop.x * cells.x, crop.y * cells.y, crop.width * cells.x, crop.height * cells.y});
  m_filterImage->SetEnabled(true);
}

void WinWindow::SetupCongratulationText() {
  if (!m_title) return;
  const Handle<WinScreen> sequence = WinScreen::Instance();
  // Set here, not through a translatable text, so it is laid out again for right-to-left reading.
  if (sequence && !sequence->TitleMessage().empty()) {
    ArabicFixer::SetText(*m_title, sequence->TitleMessage());
  } else if (m_savedWorkData && m_savedWorkData->Completed) {
    ArabicFixer::SetText(*m_title, WinScreen::GetRandomMessage());
  } else {
    ArabicFixer::SetText(*m_title, LocalizationManager::Instance().GetString("congratz_notcompleted"));
  }
}

void WinWindow::ChangeStateCoins() {
  if (m_title) m_title->GetNode()->SetActive(!(AbCoins::IsCoins() && CoinsReady()));
}

// The themed event's look, with its bar, for a picture of the event while the event runs. A work's event mark also
// stands for the garden's and the live-ops events' pictures, and stays on a picture of an event that has ended.
bool WinWindow::ShowsEventView(const ISavedWorkData* work) {
  const EventManager& event = EventManager::Instance();
  const auto picture = work && work->IsEventImage ? work->ImageInfo() : nullptr;
  return picture && event.IsEventImage(*picture) && event.IsInit() && event.IsEnableEvent();
}

void WinWindow::SetupEventView() {
  if (eventProgress) eventProgress->SetActive(true);
  if (titleNextImage) titleNextImage->SetActive(false);
  const auto info = EventManager::Instance().GetEventInfo();
  if (backGrey && info) {
    if (const auto color = Color::Parse(info->ColorBack)) backGrey->SetColor(*color);
  }
  if (EventManager::Instance().IsEventActiveButComplete()) {
    if (m_nextPart) m_nextPart->DisableNextImagesView();
    for (const auto& cell : m_nextImages) {
      if (cell) cell->SetEnable(false);
    }
  }
}

// ---- Follow-up popups

Task<> WinWindow::IsCanShowSlavePopup(bool openCompleteImage) {
  if ((!AbCoins::IsCoins() && !AbCoins2::Instance().IsOn()) || !CoinsReady()) {
    ShowRateUs();
    co_return;
  }
  if (_blockRaycastPanelWindow) _blockRaycastPanelWindow->SetActive(true);
  if (m_title) m_title->GetNode()->SetActive(false);
  co_await WaitUntil([] { return !EventManager::Instance().isCanShowAnimationReward; });
  if (openCompleteImage) {
    if (_blockRaycastPanelWindow) _blockRaycastPanelWindow->SetActive(false);
    co_return;
  }
  co_await WaitSeconds(kCoinsDelay);
  OpenCoinsWindow();
}

void WinWindow::OpenCoinsWindow() {
  if (!m_savedWorkData) return;
  const auto picture = m_savedWorkData->ImageInfo();
  DataManager::Instance().GetImageAsset(
      picture, Bind(this, [this, picture](bool, std::optional<std::string>, std::shared_ptr<Texture> texture) {
        if (!texture) {
          // Without the picture there is no reward to show: let the player go on.
          if (_blockRaycastPanelWindow) _blockRaycastPanelWindow->SetActive(false);
          ShowRateUs();
          return;
        }
        const Vec3 place = m_image ? m_image->GetNode()->Position() : Vec3{};
        const int height = texture->Height();
        const Handle<WindowManager> windows = WindowManager::Instance();
        if (!windows) return;
        Handle<CoinsTutorialPopup> tutorial;
        windows->TryOpenCoinsTutorial(tutorial);
        windows->EnqueueAnyCoinsRewardPopup(
            picture, height, place, Bind(this, [this] {
              if (m_title) m_title->GetNode()->SetActive(false);
              EventManager::Instance().MetaRewardShowing = false;
              ShowRateUs();
              if (_blockRaycastPanelWindow) _blockRaycastPanelWindow->SetActive(false);
              if (EventManager::Instance().IsEventActiveButComplete() && m_savedWorkData->IsEventImage) {
                ScreenAction("library");
                StartLibrary(MainMenu::LastPage);
              }
            }));
      }));
}

void WinWindow::ShowRateUs() {
  if (_result == ResponseResult::NativeRate) {
    CorvaLunePluginWrapper::Instance().ShowRate(100);
  } else if (_result == ResponseResult::CustomRate) {
    UIManager::Instance().CreateNewUIElement<RateUsWindow>(UiElementType::RateUsPopup);
  }
}

// ---- Share and filters

void WinWindow::ShareButtonClick() {
  if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayClick();
  if (!m_savedWorkData) return;
  ScreenAction("share");
  ShareWrapper::CopyToClipboard(kHashtag);
  Vec3 anchor = m_shareButton ? m_shareButton->Position() : Vec3{};
  if (m_canvas) anchor.x += m_canvas->PixelRect().width / 2;
  // A work's id comes from its file, which a synced folder may have brought: it must stay a plain name.
  if (!IsSafeFileName(m_savedWorkData->Id)) {
    Log::Error("A work whose id is no file name is not shared");
    return;
  }
  const std::string file = ShareFilePath(m_savedWorkData->Id);
  const auto work = m_savedWorkData;
  const Handle<FreeImageSaver> saver = FreeImageSaver::Instance();
  if (!saver) return;
  saver->GetFilteredImage(
      work,
      Bind(this,
           [this, file, anchor, work](Bytes bytes) {
             try {
               WriteFileAtomically(file, bytes);
             } catch (const std::exception& error) {
               Log::Error("The picture to share could not be written: " + std::string(error.what()));
               return;
             }
             m_lastSharedFile = file;
             const std::string contentType = GameHelper::HelperGetContentType(work->ImageInfo().get());
             ShareWrapper::ShareImage(
                 "Share image..", "Subject", LocalizationManager::Instance().GetString("share_image_text"), file,
                 anchor.x, anchor.y, anchor.z, [contentType](bool, std::string via) {
                   // Every answer of the sheet is reported with its channel, which is empty when nothing went out.
                   if (via == kGalleryChannel) {
                     SystemToolsWrapper::ShowToast(LocalizationManager::Instance().GetString("share_image_toast"));
                   }
                   AnalyticsManager::Instance().PictureShare(contentType, via, false);
                 });
           }),
      work->Is3D());
}

void WinWindow::FiltersButtonClick() {
  const Handle<WindowManager> windows = WindowManager::Instance();
  if (!windows || !m_savedWorkData) return;
  m_filterWindow = windows->OpenFilterWindow();
  if (!m_filterWindow) return;
  m_filterWindow->Init(m_savedWorkData, Rect{0, 0, 0, 0}, m_nextPart ? m_nextPart->PreferredHeightBase : 0);
  m_filterWindow->OnClose.Add(this, &WinWindow::OnFiltersWindowClosed);
}

void WinWindow::OnFiltersWindowClosed() {
  SetFilterChanged();
  if (m_filterWindow) m_filterWindow->OnClose.Remove(this, &WinWindow::OnFiltersWindowClosed);
  ReinitFilter(false);
}

void WinWindow::SetFilterChanged() {
  isFilterChanged = true;
  if (const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance()) session->FilterChanged = true;
}

// ---- Leaving

// The save on leaving the win window is nobody's wait: it is written in order, as leaving the picture's screen is, with
// the preview shown in the menu made at once.
void WinWindow::SaveWork() {
  const SavesInOrder::Unwaited unwaited;
  if (m_savedWorkData && m_savedWorkData->Is3D()) {
    const Handle<WindowManager> windows = WindowManager::Instance();
    const Handle<NewWorkbook3D> game = windows ? windows->GetOpenWorkbook3D() : nullptr;
    // A save on leaving also brings the cloud's copy of the index up to date.
    if (const Handle<ProgressManager> progress = ProgressManager::Existing()) progress->onExit = true;
    if (game) game->SaveWorkWithoutShot(isFilterChanged);
    isFilterChanged = false;
  } else if (const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance()) {
    session->SaveShown(false, true);
  }
}

void WinWindow::StartLibrary(MainMenuPage page) {
  if (const Handle<MainManager> main = MainManager::Instance()) main->StartLibrary(page, kLibraryFromGame);
}

void WinWindow::CloseButtonClick() {
  ScreenAction("back");
  BackButtonAction();
}

void WinWindow::BackButtonAction() {
  SaveWork();
  if (m_savedWorkData && !m_savedWorkData->Completed) {
    if (const Handle<WindowManager> windows = WindowManager::Instance()) windows->CloseMe(this);
  } else if (m_savedWorkData && m_savedWorkData->IsMeta) {
    if (const Handle<MainManager> main = MainManager::Instance()) main->StartMetaGame();
  } else {
    StartLibrary(MainMenu::LastPage);
  }
}

void WinWindow::MorePicturesButtonClick() {
  if (MainMenu::OpenWinWindowImage) return;
  MainMenu::OpenWinWindowImage = true;
  ScreenAction("library");
  SaveWork();
  AbCoins3::Instance().ForceSetLibraryToOpenIfRequired();
  StartLibrary(AbCoins3::Instance().GetPageToStartLibrary());
}

// ---- Suggestions

void WinWindow::ChooseNextPictures() {
  m_isHide3d = AppData::Hide3D.Get();
  m_enablePremium = false;
  EventManager& event = EventManager::Instance();
  const auto picture = m_savedWorkData ? m_savedWorkData->ImageInfo() : nullptr;
  const bool isEvent =
      picture && event.IsEventImage(*picture) && event.IsInit() && event.IsEnableEvent() && !event.IsEventComplete();
  if (isEvent) IsLoadEvent = true;
  StartRoutine(ChooseNextPicturesRoutine(isEvent));
}

void WinWindow::ChooseNextEventPictures() { StartRoutine(ChooseNextPicturesRoutine(true)); }

SuggestionCatalogue WinWindow::BuildCatalogue(const std::shared_ptr<ImagesInfo>& images) const {
  SuggestionCatalogue catalogue;
  for (const auto& daily : images->DailyImages()) catalogue.Daily.push_back(daily);
  for (const auto& image : images->Images()) catalogue.Library.push_back(image);
  const auto packs = AppData::OpenedBonuses.Get();
  const auto pictures = AppData::OpenedBonusPictures.Get();
  for (const auto& bonus : images->BonusImages()) {
    if (std::ranges::find(packs, bonus->GetBonusPack()) != packs.end() ||
        std::ranges::find(pictures, bonus->Id) != pictures.end()) {
      catalogue.Library.push_back(bonus);
    }
  }
  const auto works = Works();
  if (works && m_savedWorkData && m_savedWorkData->ImageInfo()) {
    const auto row = works->GetSwi(m_savedWorkData->ImageInfo()->Id, m_savedWorkData->Id);
    if (row && row->BookId > 0 && MainMenu::IsViewAsBook(row.get())) {
      const auto* books = DataManager::Instance().GetBooks();
      const auto book = books ? books->find(row->BookId) : decltype(books->end()){};
      if (books && book != books->end()) catalogue.Book = book->second;
      catalogue.IndexInBook = row->IndexInBook;
    }
  }
  return catalogue;
}

Task<> WinWindow::ChooseNextPicturesRoutine(bool isEvent) {
  co_await NextFrame();
  m_nextImageInfos = {};
  if (m_nextImages.size() > 2 && m_nextImages[2]) m_nextImages[2]->SetActive(MySystemInfo::IsTablet());
  // The answer may come after this routine has ended with the window's deactivation.
  auto answer = std::make_shared<std::shared_ptr<ImagesInfo>>();
  DataManager::Instance().GetImages(false,
                                    Bind(this,
                                         [answer](std::shared_ptr<ImagesInfo> images) {
                                           if (images) *answer = std::move(images);
                                         }),
                                    true);
  co_await WaitUntil([answer] { return *answer != nullptr; });
  const std::shared_ptr<ImagesInfo> images = *answer;  // NOLINT(performance-unnecessary-copy-initialization)
  const auto works = Works();
  const auto has = [works](auto query) {
    return [works, query](const std::string& id) { return works && ((*works).*query)(id); };
  };
  SuggestionFacts facts{.HasSave = has(&SavedWorksList::SaveOfImageIdExists),
                        .IsFinished = has(&SavedWorksList::CheckSaveOfImageId),
                        .HasCompletedSave = has(&SavedWorksList::CheckAnySaveCompleted),
                        .IsUnlocked = [](const std::string& id) { return AppData::UnlockedImages.Get().contains(id); },
                        .EnablePremium = m_enablePremium,
                        .Hide3d = m_isHide3d,
                        .ShowMystery = AbMysteryPic::Instance().IsNeedToShowMystery(),
                        .PremiumOnWinWindow = AbCoins3::Instance().IsPremiumRecommendedImagesOnWinWindow()};
  const auto finished = m_savedWorkData ? m_savedWorkData->ImageInfo() : nullptr;
  const bool isDaily = finished && finished->ImageType() == ImageType::Daily;
  NextPictureRules rules(finished, isDaily, std::move(facts));
  SuggestionCatalogue catalogue = BuildCatalogue(images);
  if (isEvent) {
    SetupNextImagesInfosEvent(catalogue, rules, MySystemInfo::IsTablet());
  } else {
    SetupDefaultNextImagesInfos(catalogue, rules, MySystemInfo::IsTablet());
  }
  co_await NextFrame();
  if (isEvent) {
    SetupNextImagesEvent(MySystemInfo::IsTablet());
  } else {
    InitNextImages();
  }
}

void WinWindow::SetupDefaultNextImagesInfos(const SuggestionCatalogue& catalogue, NextPictureRules& rules,
                                            bool isTablet) {
  m_nextImageInfos[0] = ChooseLeftNextPicture(catalogue, rules);
  m_nextImageInfos[1] = ChooseRightNextPicture(catalogue, rules);
  if (isTablet) m_nextImageInfos[2] = ChooseRightNextPicture(catalogue, rules);
}

std::shared_ptr<ImageInfo> WinWindow::ChooseLeftNextPicture(const SuggestionCatalogue& catalogue,
                                                            NextPictureRules& rules) {
  return rules.ChooseLeft(catalogue, m_nextImageInfos);
}

std::shared_ptr<ImageInfo> WinWindow::ChooseRightNextPicture(const SuggestionCatalogue& catalogue,
                                                             NextPictureRules& rules) {
  return rules.ChooseRight(catalogue, m_nextImageInfos);
}

std::vector<std::shared_ptr<ImageInfo>> WinWindow::ChooseEventNextPicture() const {
  EventManager& event = EventManager::Instance();
  const auto works = Works();
  const auto finished = m_savedWorkData ? m_savedWorkData->ImageInfo() : nullptr;
  std::vector<std::shared_ptr<ImageInfo>> pictures;
  for (const auto& picture : event.GetAvailableEventImage(false)) {
    if (finished && picture->Id == finished->Id) continue;
    if (works && works->CheckAnySaveCompleted(picture->Id)) continue;
    pictures.push_back(picture);
  }
  if (pictures.empty() && !event.IsEventComplete() &&
      static_cast<size_t>(event.GetSaveImageInEvent()) < event.GetImageInEvent().size()) {
    pictures = event.GetImagesInNextTarget();
  }
  return pictures;
}

void WinWindow::SetupNextImagesInfosEvent(const SuggestionCatalogue& catalogue, NextPictureRules& rules,
                                          bool isTablet) {
  const auto pictures = ChooseEventNextPicture();
  if (pictures.empty()) {
    // Nothing of the event is left to suggest: the library's pictures, still in the event's row.
    SetupDefaultNextImagesInfos(catalogue, rules, isTablet);
    return;
  }
  for (size_t slot = 0; slot < m_nextImageInfos.size(); ++slot) {
    m_nextImageInfos[slot] = slot < pictures.size() ? pictures[slot] : nullptr;
  }
  if (pictures.size() < m_nextImageInfos.size() && eventLayoutGroup)
    eventLayoutGroup->SetExpands(Axis::Horizontal, false);
}

void WinWindow::SetupNextImagesEvent(bool isTablet) {
  const bool isEvent = m_savedWorkData && m_savedWorkData->IsEventImage;
  const auto handler = Bind(this, &WinWindow::NextImageClickHandler);
  bool single = true;
  for (size_t slot = 0; slot < m_nextImages.size() && slot < kCellNames.size(); ++slot) {
    const auto& cell = m_nextImages[slot];
    if (!cell) continue;
    if (slot > 0 && !m_nextImageInfos[slot]) {
      cell->SetActive(false);
      continue;
    }
    if (slot == 1) cell->SetActive(true);
    if (slot > 0) single = false;
    cell->Init(m_nextImageInfos[slot], kCellNames[slot], handler, true, isEvent);
  }
  if (m_backForEventNexImages) m_backForEventNexImages->SetEnabled(single);
  if (isTablet && single && morePicTransform) {
    morePicTransform->SetOffsets({kEventSideOffset, morePicTransform->OffsetMin().y},
                                 {-kEventSideOffset, morePicTransform->OffsetMax().y});
  }
}

void WinWindow::InitNextImages() {
  if (m_backForEventNexImages) m_backForEventNexImages->SetEnabled(false);
  const bool isEvent = m_savedWorkData && m_savedWorkData->IsEventImage;
  for (size_t slot = 0; slot < m_nextImages.size() && slot < kCellNames.size(); ++slot) {
    if (m_nextImages[slot]) {
      m_nextImages[slot]->Init(m_nextImageInfos[slot], kCellNames[slot], Bind(this, &WinWindow::NextImageClickHandler),
                               false, isEvent);
    }
  }
}

void WinWindow::NextImageClickHandler(std::shared_ptr<ImageInfo> picture, std::shared_ptr<ISavedWorkData> savedWork) {
  EventManager& event = EventManager::Instance();
  if (IsLoadEvent && !event.IsEventComplete() && (!event.IsInit() || event.State() == EventState::Expired)) {
    MainMenu::OpenWinWindowImage = false;
    MorePicturesButtonClick();
    return;
  }
  if (!picture) return;
  if (isFilterChanged) SaveWork();
  if (OpensWithoutUnlocking(*picture, AppData::UnlockedImages.Get())) {
    if (const Handle<MainManager> main = MainManager::Instance()) {
      main->StartWorkbook(picture, savedWork, savedWork ? ImageOpenType::Continued : ImageOpenType::New, false, {});
    }
    return;
  }
  MainMenu::OpenWinWindowImage = false;  // The unlocking window may be closed without a purchase.
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<UnlockingControllerWindow> unlocking = windows ? windows->OpenUnlockingWindow() : nullptr;
  if (!unlocking) return;
  // The coin header moves to where this window shows the balance.
  const Handle<InfoHeader> header = windows->GetInfoHeader();
  if (header && m_infoHeader) header->GetNode()->SetPosition(m_infoHeader->Position());
  unlocking->Init(picture, "next_image", 0, header);
}

// ---- The replay

void WinWindow::PlayButtonClick() {
  ScreenAction("replay");
  PlayButtonAction();
}

void WinWindow::PlayButtonAction() {
  if (isCanTapImage) return;
  if (m_tapToReplay) m_tapToReplay->SetActive(false);
  StartRoutine(PlayVideoRoutine());
}

Task<> WinWindow::PlayVideoRoutine() {
  if (m_isColoring || (m_isGenerating && m_isFirstPlay) || !m_savedWorkData) co_return;
  if (_animatedImage) _animatedImage->SetEnabled(false);
  m_isFirstPlay = true;
  m_isColoring = true;
  if (m_savedWorkData->Is3D()) {
    m_renderStep = 0;
    co_await Coloring3DRoutine(true, false);
  } else {
    co_await ColoringRoutine(true, false);
  }
  m_isColoring = false;
}

Task<> WinWindow::ColoringRoutine(bool renderToScreen, bool generateVideo) {
  const auto work = m_savedWorkData;
  const Vec2i cells = m_preview ? m_preview->Size() : Vec2i{0, 0};
  if (!work || cells.x == 0) co_return;
  isCanTapImage = true;
  auto resTex = Texture::Create(cells.x, cells.y);
  resTex->SetFilter(TextureFilter::Point);
  resTex->Fill(Color(1, 1, 1, 0).ToBytes());
  if (renderToScreen) SetResult(resTex);
  struct Delivery {
    bool answered = false;
    std::shared_ptr<Texture> fullTex;
  };
  auto delivery = std::make_shared<Delivery>();
  DataManager::Instance().GetImageAsset(
      work->ImageInfo(), Bind(this, [delivery](bool, std::optional<std::string>, std::shared_ptr<Texture> texture) {
        delivery->fullTex = std::move(texture);
        delivery->answered = true;
      }));
  co_await WaitUntil([delivery] { return delivery->answered; });
  const std::shared_ptr<Texture> picture = delivery->fullTex;
  if (!picture || picture->Size() != cells) {
    // Without the picture there is nothing to replay: show the saved result again and take taps.
    if (renderToScreen) SetResult(m_preview);
    if (m_tapToReplay) m_tapToReplay->SetActive(true);
    isCanTapImage = false;
    co_return;
  }
  std::vector<Color32> pixels = picture->GetPixels();
  co_await WaitSeconds(kReplayPause);
  const History* history = work->History2();
  // A log of no steps still closes its step phase with a frame; only a work without a log goes straight to the fill.
  const std::vector<HistoryStep>* steps = history ? &history->Steps : nullptr;
  ReplayPainter painter(resTex, std::move(pixels), picture->Width(), steps,
                        work->Completed ? ReplayPainter::Fill::StillClear : ReplayPainter::Fill::None, true);
  const auto sendFrame = [&] {
    if (generateVideo && !m_completed) VideoCreatorWrapper::AddHistoryStep(work->Completed ? nullptr : picture, resTex);
  };
  while (painter.NextChunk()) {
    if (!painter.LastChunkWasPause()) sendFrame();
    co_await NextFrame();
  }
  if (generateVideo && !m_completed) {
    VideoCreatorWrapper::AddHistoryStep(picture, resTex);
    m_completed = true;
  }
  if (painter.SkippedCells() > 0) Log::Warning("The replay passed over cells that the picture does not have");
  isCanTapImage = false;
  if (_animatedImage && _animatedViewElement) _animatedImage->SetEnabled(true);
}

Task<> WinWindow::Coloring3DRoutine(bool renderToScreen, bool generateVideo) {
  auto* work = dynamic_cast<SavedWorkData3D*>(m_savedWorkData.get());
  const Handle<GameController> game = GameController::Instance();
  const Handle<FreeImageSaver> saver = FreeImageSaver::Instance();
  if (!work || !game || !saver) co_return;
  isCanTapImage = true;
  co_await WaitSeconds(kReplayPause);
  game->DisableVideoCubes(work->Completed);
  if (work->Completed && work->Progress.empty()) work->Progress.assign(game->GetCubesCount(), true);
  const int coloured = static_cast<int>(std::ranges::count(work->Progress, true));
  const int stepSize = coloured / ReplayPainter::kStepChunks;
  const auto frame = [&] {
    auto texture = saver->MakeTexFromOurVirtualThingy(k3dFrameSide, k3dFrameSide, k3dFrameSide, game->VideoCamera());
    if (renderToScreen) SetResult(texture);
    if (generateVideo && !m_completed) VideoCreatorWrapper::AddHistoryStep(EncodePng(texture->ToBitmap()));
  };
  int counter = 0;
  for (int cube = 0; cube < static_cast<int>(work->Progress.size()); ++cube) {
    if (!work->Progress[cube]) continue;
    game->EnableVideoCube(cube, work->Completed);
    if (++counter < stepSize) continue;
    frame();
    counter = 0;
    if (generateVideo) ++m_generateStep;
    if (renderToScreen) ++m_renderStep;
    co_await NextFrame();
    if (generateVideo && !renderToScreen && m_isColoring) {
      co_await WaitUntil([this] { return m_renderStep >= m_generateStep; });
    }
  }
  frame();
  if (generateVideo) m_completed = true;
  isCanTapImage = false;
}

Task<> WinWindow::WaitVideoAndDoRoutine(Action<std::string> handler) {
  if (const Handle<FreeImageSaver> saver = FreeImageSaver::Instance())
    saver->GetFilteredImage(m_savedWorkData, {}, false);
  co_await NextFrame();
}

void WinWindow::GenerateVideo() {
  VideoCreatorWrapper::ChangeFilter(m_savedWorkData);
  m_completed = false;
  if (m_generatingRoutine.IsRunning()) {
    m_isGenerating = false;
    m_generatingRoutine.Stop();
  }
  m_generatingRoutine = StartRoutine(GenerateVideoRoutine());
}

Task<> WinWindow::GenerateVideoRoutine() {
  co_await WaitSeconds(1);
  DebugLogger::WriteCustomLog("start generating video");
  if (m_isGenerating || !m_savedWorkData) co_return;
  m_isGenerating = true;
  if (m_savedWorkData->Is3D()) {
    m_generateStep = 0;
    co_await Coloring3DRoutine(false, true);
  } else {
    co_await ColoringRoutine(false, true);
  }
  DebugLogger::WriteCustomLog("finish generating video");
  m_isGenerating = false;
}

}  // namespace dotloom
