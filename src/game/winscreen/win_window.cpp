/*
 * Shows a saved picture's result with its filter on top, and leads on to sharing, the filter
 * window, coin rewards, a rating request or the library. Init stores the work and fills the views,
 * while the opening routine moves m_tempImage, a second view of the same result, into the frame
 * where m_image takes over. The picture, animation frames and filtered image arrive through
 * callbacks, so the views start from the saved preview and are refreshed as the rest comes in. The
 * filling, sharing, filter and leaving steps all work on m_savedWorkData. Leaving saves first and
 * then picks the destination from the work's flags.
 */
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
#include "game/winscreen/win_window_internal.h"

namespace dotloom {

using win_window_detail::ScreenAction;

namespace {

// The share answer is compared with this whole string; only an exact match brings up the toast.
constexpr char kGalleryChannel[] = "SaveIntoGalleryActivity";
// The window is parked here for the first frame of its animated opening;
// ChangeParentForTempImageRoutine then puts it back at {0, 0}.
constexpr Vec2 kOffScreen{10000, 20000};

// Gives from at t = 0 and to at t = 1; halfway between 0 and -20 it gives -10. t is not clamped
// here, so callers keep it between 0 and 1.
Vec2 Lerp(Vec2 from, Vec2 to, float t) { return from + (to - from) * t; }

// IsReady is asked only once IsInit has answered true.
bool CoinsReady() { return CoinsManager::Instance().IsInit() && CoinsManager::Instance().IsReady(); }

}  // namespace

DOTLOOM_COMPONENT(WinWindow)

void WinWindow::Describe(Fields& fields) {
  // The quoted names are independent of the members' names, so renaming a member leaves its field
  // name as it was.
  WindowPopup::Describe(fields);
  fields("backGrey", backGrey)("eventProgress", eventProgress)("titleNextImage", titleNextImage);
  fields("blockRaycastPanelWindow", _blockRaycastPanelWindow)("nextPart", m_nextPart)("image", m_image);
  fields("tempImage", m_tempImage)("animatedImage", _animatedImage)("filterImage", m_filterImage)("title", m_title);
  fields("shareButton", m_shareButton)("nextImages", m_nextImages)("tapToReplay", m_tapToReplay);
  fields("morePicTransform", morePicTransform)("infoHeader", m_infoHeader)("isLoPromoActive", m_isLoPromoActive);
  fields("openAnimator", m_openAnimator)("eventLayoutGroup", eventLayoutGroup);
  fields("backForEventNexImages", m_backForEventNexImages)("heightDependsOnWidth", heightDependsOnWidth);
}

// Rounds a fraction down to the steps 0, 1, 25, 50 and 100, testing from the top so that the first
// match is the highest step reached. 0.6 gives 50, 0.3 gives 25 and 0.2 gives 1; below 0.01 the
// answer is 0.
int WinWindow::SetupProgressValue(float progress) {
  if (progress >= 1) return 100;
  if (progress >= 0.5f) return 50;
  if (progress >= 0.25f) return 25;
  if (progress >= 0.01f) return 1;
  return 0;
}

// The pointer is taken by value and moved into the material, so SetResult can pass the same
// texture for both images and keep its own reference.
void WinWindow::SetNewMatTextureAndDestroyOld(const std::shared_ptr<Material>& material, std::string_view textureName,
                                              std::shared_ptr<Texture> texture) {
  // Textures are shared: the old one is freed once nothing draws it.
  if (material) material->SetTexture(textureName, std::move(texture));
}

// Work cat7 shared on 2 March 2031 at 14:05:09 gives cat720310302140509.png. No separator is put
// between the folder and the id, and the id goes in unchecked, which is why ShareButtonClick tests
// it first. Two calls within the same second give the same name.
std::string WinWindow::ShareFilePath(const std::string& workId) {
  return AppPathsConfig::SavedImagesPath() + workId + Clock::Now().ToString("yyyyMMddHHmmss") + ".png";
}

// ---- Creation and opening

void WinWindow::PreInit() {
  // Each window draws its own result and filter.
  for (const Handle<RawImage>& image : {m_image, m_tempImage}) {
    // A clone keeps the settings the image came with; only an image without a material gets a
    // fresh one. SetResult and LoadMainImage later write their texture and float into these two
    // materials.
    if (image)
      image->SetMaterial(image->GetMaterial() ? image->GetMaterial()->Clone()
                                              : Material::Create(WinPictureShader::kName));
  }
  if (m_filterImage) m_filterImage->SetMaterial(Material::Create("unlit"));
  OnOpen.Add(this, &WinWindow::OnOpenHandler);
  MainMenu::OpenWinWindowImage = false;
  // The coins manager is not owned by the window, so OnDestroy has to take this handler off again.
  CoinsManager::Instance().ChangeState.Add(this, &WinWindow::ChangeStateCoins);
}

void WinWindow::InitUIHandlers() {
  // The base goes first, so a command it registers under one of the names below is replaced by
  // this window's.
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
  // The base's teardown comes last, once the coins handler and the animated view are gone.
  WindowPopup::OnDestroy();
}

// OnUpdate tests this pointer, so dropping it also ends the per-frame animation.
void WinWindow::ClearAnimatedTextures() { _animatedViewElement.reset(); }

void WinWindow::OnUpdate() {
  // The view exists only after the animation's frames have loaded, so for other pictures nothing
  // runs here.
  if (_animatedViewElement) _animatedViewElement->Animate();
}

void WinWindow::Open() {
  // The choice looks at tempSavedWorkData, not m_savedWorkData. A completed work, or none at all,
  // gets the animated opening; an unfinished one opens the base's way.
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
  // The routine started below places the picture a frame later, so the window is kept out of sight
  // until then.
  GetNode()->SetAnchoredPosition(kOffScreen);
  if (m_openAnimator) {
    m_openAnimator->SetEnabled(true);
    m_openAnimator->Play("win_window_open");
  }
  // The picture stays in the window, under its buttons, which it would hide while it moves to its frame.
  if (m_tempImage) m_tempImage->GetNode()->SetActive(true);
  StartRoutine(ChangeParentForTempImageRoutine());
}

// Shows m_tempImage as a centred square, pauses, hangs it into m_image's parent, lets it settle,
// shrinks it into the frame and finally swaps it for m_image, which draws the same result.
// m_isVisible turns true only at the end, on the short path without images as well.
Task<> WinWindow::ChangeParentForTempImageRoutine() {
  co_await NextFrame();
  GetNode()->SetAnchoredPosition({0, 0});
  if (!m_tempImage || !m_image) {
    m_isVisible = true;
    co_return;
  }
  const Handle<Node> temp = m_tempImage->GetNode();
  const Vec2 canvasSize = m_canvas ? m_canvas->GetNode()->Size() : GetNode()->Size();
  // The shorter side makes a square that fits the canvas whichever way it is turned: 1080 by 1920
  // gives 1080 by 1080.
  const float size = std::min(canvasSize.x, canvasSize.y);
  temp->SetAnchoredPosition({0, 0});
  temp->SetSize({size, size});
  // Hidden during the move so that the picture is not drawn twice.
  m_image->GetNode()->SetActive(false);
  co_await WaitSeconds(kFirstPause);
  co_await NextFrame();
  const Handle<Node> parent = m_image->GetNode()->Parent();
  temp->SetParent(parent, true);
  temp->SetAnchors({0, 0}, {1, 1});
  // With the anchors at the parent's corners, the size is given as a difference from the parent's.
  // A 1080 square in a parent of 900 by 800 needs {180, 280} to keep its size on changing parents.
  temp->SetSizeDelta({size - parent->Size().x, size - parent->Size().y});
  co_await WaitSeconds(kSettleSeconds);
  // The board's materials are unbound before the first glitter update, which starts the blend at
  // 0.
  if (const Handle<NumberColoring> board = NumberColoring::Instance()) board->glitterController.UnbindMaterials();
  UpdateGlitterLerp(0);
  // Read only after the settling wait, so the move begins from wherever the picture is by then.
  const Vec2 startSize = temp->SizeDelta(), startPlace = temp->AnchoredPosition();
  // A negative difference leaves the picture smaller than its frame by kImageInset in all along
  // each axis.
  const Vec2 endSize{-kImageInset, -kImageInset}, endPlace{0, 0};
  const double end = Time::Now() + kMoveSeconds;
  while (Time::Now() < end) {
    // Progress is worked out from the time left, so it does not depend on the frame rate. If the
    // move took 0.4 seconds and 0.1 were left, t would be 1 - 0.1 / 0.4 = 0.75.
    const float t = std::clamp(1 - static_cast<float>(end - Time::Now()) / kMoveSeconds, 0.0f, 1.0f);
    temp->SetSizeDelta(Lerp(startSize, endSize, t));
    temp->SetAnchoredPosition(Lerp(startPlace, endPlace, t));
    UpdateGlitterLerp(t);
    co_await NextFrame();
  }
  // The loop ends once the time is up, and its last t is usually a little under 1, so the exact
  // end values are set here.
  UpdateGlitterLerp(1);
  temp->SetSizeDelta(endSize);
  temp->SetAnchoredPosition(endPlace);
  // The picture stays one frame at its final place before m_image replaces it.
  co_await NextFrame();
  temp->SetActive(false);
  m_image->GetNode()->SetActive(true);
  m_isVisible = true;
}

// The blend belongs to the board's glitter controller; without a board the move goes on with no
// glitter update.
void WinWindow::UpdateGlitterLerp(float t) {
  if (const Handle<NumberColoring> board = NumberColoring::Instance())
    board->glitterController.UpdateWinImageGlitterLerp(t);
}

// ---- Filling

void WinWindow::Init(std::shared_ptr<ISavedWorkData> savedWork, std::string difficulty, bool fromMenu, float progress,
                     bool openCompleteImage, ResponseResult result) {
  // Lowered for each new work; IsCanShowSlavePopup raises it again when a coin reward is to
  // follow.
  if (_blockRaycastPanelWindow) _blockRaycastPanelWindow->SetActive(false);
  _difficulty = std::move(difficulty);
  _result = result;
  IsLoadEvent = false;
  // Must come before the next line, which moves savedWork away and leaves it null.
  if (ShowsEventView(savedWork.get())) SetupEventView();
  m_savedWorkData = std::move(savedWork);
  m_fromMenu = fromMenu;
  m_progress = SetupProgressValue(progress);
  // This and the steps after it read m_savedWorkData, so they have to follow its assignment.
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
  // Tested from left to right, so Is3D is asked only of a work that exists. Any one of these turns
  // the glitter off: no work, a cube picture, glitter type 0, the setting that hides sparkles, or
  // an animated picture while its switch is on.
  const bool off = !m_savedWorkData || m_savedWorkData->Is3D() || GlitterFacade::GetGlitterType(picture, false) == 0 ||
                   AppData::HideSparkles.Get() ||
                   (picture && picture->IsAnimated && AbAnimatedImages::Instance().IsOn());
  // The glitter is driven by the board's controller, so having no board also means none.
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
  // Without a work the animation is already cleared, but the images keep what they showed.
  if (!m_savedWorkData) return;
  // Kept in a member because ReinitFilter takes its size from it until the picture arrives.
  m_preview = FreeImageSaver::LoadResult(m_savedWorkData->Preview);
  SetResult(m_preview);
  if (m_image) m_image->SetEnabled(true);
  if (m_filterImage) m_filterImage->SetEnabled(false);
  const auto& picture = m_savedWorkData->ImageInfo();
  if (picture && picture->IsAnimated && AbAnimatedImages::Instance().IsOn()) {
    DataManager::Instance().GetGifImageWithId(
        picture->Id, Bind(this, [this](bool success, std::vector<AnimationFrame> frames) {
          // A failed load drops the view, which leaves the still result showing.
          if (!_animatedImage || !success) {
            _animatedViewElement.reset();
            return;
          }
          // Made at the first successful answer and reused for later ones, which only swap the
          // frames.
          if (!_animatedViewElement)
            _animatedViewElement = std::make_shared<AnimatedViewElement>(_animatedImage, nullptr);
          _animatedImage->SetEnabled(false);  // It plays once a replay has ended.
          _animatedViewElement->Reinit(std::make_shared<const std::vector<AnimationFrame>>(std::move(frames)));
        }));
  }
  // This first pass uses the preview's size when the picture is not there yet; LoadMainImage
  // repeats it once the picture has come.
  ReinitFilter(false);
  LoadMainImage();
}

// Needs a work: ReinitImage returns before this call when there is none.
void WinWindow::LoadMainImage() {
  DataManager::Instance().GetImageAsset(
      m_savedWorkData->ImageInfo(),
      Bind(this, [this](bool, std::optional<std::string>, std::shared_ptr<Texture> texture) {
        if (!texture) return;
        // The picture has one pixel a cell, and point sampling keeps the cells' edges sharp when
        // it is enlarged.
        texture->SetFilter(TextureFilter::Point);
        for (const Handle<RawImage>& image : {m_image, m_tempImage}) {
          if (!image) continue;
          image->SetTexture(texture);
          // A completed work shows its result alone. For an unfinished one the float is left as it
          // is.
          if (m_savedWorkData->Completed && image->GetMaterial())
            image->GetMaterial()->SetFloat(WinPictureShader::kHideMainTexture, 1);
        }
        ReinitFilter(false);
      }));
}

void WinWindow::ReinitFilter(bool) {
  // A work and m_image are preconditions and throw when missing, whereas a missing filter view
  // only means there is nothing to do.
  if (!m_savedWorkData) throw std::logic_error("m_savedWorkData is null");
  if (!m_image) throw std::logic_error("m_image is null");
  if (!m_filterImage) return;
  const Handle<FilterManager> filters = FilterManager::Instance();
  auto filter = filters ? filters->GetFilter(m_savedWorkData->FilterId) : nullptr;
  // The filter is tiled once a cell: the result has a pixel a cell, as has the picture once it is here.
  // Until the picture arrives its result gives the size: a filter never waits for the picture.
  const auto& picture = m_image->GetTexture();
  // The picture's size comes first, then the preview's; with neither, zero cells switch the filter
  // off below.
  const Vec2i cells = picture ? picture->Size() : m_preview ? m_preview->Size() : Vec2i{0, 0};
  if (!filter || cells.x == 0) {
    m_filterImage->SetEnabled(false);
    return;
  }
  // The rectangle set below runs past 1 in texture coordinates, which tiles the filter only with a
  // repeating wrap.
  filter->SetWrap(TextureWrap::Repeat);
  const Rect crop = m_savedWorkData->UvRect1();
  m_filterImage->SetTexture(filter);
  // The crop is a fraction of the picture and is scaled to cells, one tile each. A crop of {0.25,
  // 0, 0.5, 1} on 64 by 64 cells gives {16, 0, 32, 64}, so 32 by 64 tiles are drawn, starting at
  // the 17th column.
  m_filterImage->SetUvRect({crop.x * cells.x, crop.y * cells.y, crop.width * cells.x, crop.height * cells.y});
  m_filterImage->SetEnabled(true);
}

void WinWindow::SetupCongratulationText() {
  if (!m_title) return;
  // A line held by the win sequence takes precedence, so the title agrees with it. Otherwise a
  // completed work gets a random line and an unfinished one its own fixed text.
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
  // The title gives way only when coins are both switched on and ready; while they are still
  // loading it stays.
  if (m_title) m_title->GetNode()->SetActive(!(AbCoins::IsCoins() && CoinsReady()));
}

// The themed event's look, with its bar, for a picture of the event while the event runs. A work's event mark also
// stands for the garden's and the live-ops events' pictures, and stays on a picture of an event that has ended.
bool WinWindow::ShowsEventView(const ISavedWorkData* work) {
  const EventManager& event = EventManager::Instance();
  const auto picture = work && work->IsEventImage ? work->ImageInfo() : nullptr;
  // The null test stands first because IsEventImage is given the picture by reference.
  return picture && event.IsEventImage(*picture) && event.IsInit() && event.IsEnableEvent();
}

void WinWindow::SetupEventView() {
  if (eventProgress) eventProgress->SetActive(true);
  if (titleNextImage) titleNextImage->SetActive(false);
  const auto info = EventManager::Instance().GetEventInfo();
  if (backGrey && info) {
    // A colour that cannot be parsed leaves the background as it was.
    if (const auto color = Color::Parse(info->ColorBack)) backGrey->SetColor(*color);
  }
  // With the event's pictures all done there is no next one to offer, so the whole strip is
  // switched off.
  if (EventManager::Instance().IsEventActiveButComplete()) {
    if (m_nextPart) m_nextPart->DisableNextImagesView();
    for (const auto& cell : m_nextImages) {
      if (cell) cell->SetEnable(false);
    }
  }
}

// ---- Follow-up popups

Task<> WinWindow::IsCanShowSlavePopup(bool openCompleteImage) {
  // A reward needs at least one of the two coin switches on and the manager ready. Otherwise the
  // rating request, if there is one, comes straight away.
  if ((!AbCoins::IsCoins() && !AbCoins2::Instance().IsOn()) || !CoinsReady()) {
    ShowRateUs();
    co_return;
  }
  // Keeps taps off the window while the reward is on its way. OpenCoinsWindow lowers it when the
  // picture fails to load or when the reward popup calls back.
  if (_blockRaycastPanelWindow) _blockRaycastPanelWindow->SetActive(true);
  if (m_title) m_title->GetNode()->SetActive(false);
  // Checked again and again until the event's own reward animation is out of the way, so that the
  // two do not overlap.
  co_await WaitUntil([] { return !EventManager::Instance().isCanShowAnimationReward; });
  // For a picture opened as already complete, the routine ends here with neither a coin reward nor
  // a rating request.
  if (openCompleteImage) {
    if (_blockRaycastPanelWindow) _blockRaycastPanelWindow->SetActive(false);
    co_return;
  }
  co_await WaitSeconds(kCoinsDelay);
  OpenCoinsWindow();
}

// Fetches the picture first because the reward popup needs its height, then queues the popup. The
// rating request waits for the popup's callback, so the two are not on screen together.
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
              // SetupEventView has switched the next pictures off for a finished event, so the
              // player is taken to the library instead.
              if (EventManager::Instance().IsEventActiveButComplete() && m_savedWorkData->IsEventImage) {
                ScreenAction("library");
                StartLibrary(MainMenu::LastPage);
              }
            }));
      }));
}

// Any other result shows nothing, so callers need not test it first.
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
  // Only x is shifted, by half the canvas's width in pixels: on a canvas 1080 wide, -200 becomes
  // 340.
  if (m_canvas) anchor.x += m_canvas->PixelRect().width / 2;
  // A work's id comes from its file, which a synced folder may have brought: it must stay a plain name.
  if (!IsSafeFileName(m_savedWorkData->Id)) {
    Log::Error("A work whose id is no file name is not shared");
    return;
  }
  const std::string file = ShareFilePath(m_savedWorkData->Id);
  // The callback keeps this copy, so it shares the work that was clicked even if the window has
  // been given another meanwhile.
  const auto work = m_savedWorkData;
  const Handle<FreeImageSaver> saver = FreeImageSaver::Instance();
  if (!saver) return;
  saver->GetFilteredImage(
      work,
      Bind(this,
           [this, file, anchor, work](Bytes bytes) {
             // A failed write ends the share here: the sheet is not opened and m_lastSharedFile
             // keeps its earlier value.
             try {
               WriteFileAtomically(file, bytes);
             } catch (const std::exception& error) {
               Log::Error("The picture to share could not be written: " + std::string(error.what()));
               return;
             }
             m_lastSharedFile = file;
             const std::string contentType = GameHelper::HelperGetContentType(work->ImageInfo().get());
             // The answer handler captures the content type alone and nothing of the window, so it
             // does not depend on the window still being there when the sheet answers.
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
  // Added at every opening, so OnFiltersWindowClosed has to remove it; otherwise a window that is
  // reused would call it twice.
  m_filterWindow->OnClose.Add(this, &WinWindow::OnFiltersWindowClosed);
}

void WinWindow::OnFiltersWindowClosed() {
  // Closing counts as a change whatever was picked; the chosen filter is not compared with the
  // earlier one.
  SetFilterChanged();
  if (m_filterWindow) m_filterWindow->OnClose.Remove(this, &WinWindow::OnFiltersWindowClosed);
  ReinitFilter(false);
}

// Two flags for two ways of saving: SaveWork passes this window's own to the cube game, while the
// session carries its own for flat pictures.
void WinWindow::SetFilterChanged() {
  isFilterChanged = true;
  if (const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance()) session->FilterChanged = true;
}

// ---- Leaving

// The save on leaving the win window is nobody's wait: it is written in order, as leaving the picture's screen is, with
// the preview shown in the menu made at once.
void WinWindow::SaveWork() {
  // A named local, so that it lasts to the end of the method and covers both kinds of save; an
  // unnamed temporary would be gone at once.
  const SavesInOrder::Unwaited unwaited;
  if (m_savedWorkData && m_savedWorkData->Is3D()) {
    const Handle<WindowManager> windows = WindowManager::Instance();
    const Handle<NewWorkbook3D> game = windows ? windows->GetOpenWorkbook3D() : nullptr;
    // A save on leaving also brings the cloud's copy of the index up to date.
    if (const Handle<ProgressManager> progress = ProgressManager::Existing()) progress->onExit = true;
    if (game) game->SaveWorkWithoutShot(isFilterChanged);
    // Cleared after the save so that the next one does not report the same change again.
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

// Saves before anything is closed or another scene is started. An unfinished work only closes this
// window, a completed one marked IsMeta returns to the meta game, and all else, including no work,
// goes to the library page last shown.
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

}  // namespace dotloom
