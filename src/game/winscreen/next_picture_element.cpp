/*
 * Fills the suggestion cells of the win screen and sizes the block that holds them. Init gives a
 * cell its picture, looks up the player's save and starts an animation or a still image load,
 * whose callbacks finish the work later. Each picture gets a new cancellation source in Init, so
 * failed loads of the one before are not tried again. OnImageLoaded then sets up price, lock and
 * progress, and Click hands the picture and its save to the handler from Init. The block waits a
 * frame after it is enabled, adds up its parts and shrinks the cells when they would run past the
 * window.
 */
#include "game/winscreen/next_picture_element.h"

#include <fmt/format.h>

#include "engine/render/material.h"
#include "engine/render/render_assets.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/tasks/waits.h"
#include "engine/ui/button.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/layout/linear_layout_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/retry_backoff.h"
#include "game/catalogue/view_info_manager.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/coloring/glitter/glitter_ui.h"
#include "game/coloring/mystery/mystery_view.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/main_manager.h"
#include "game/core/my_system_info.h"
#include "game/debug/debug_controller.h"
#include "game/economy/coins_manager.h"
#include "game/economy/coins_price.h"
#include "game/economy/info_header.h"
#include "game/liveops/event_manager.h"
#include "game/menu/animated_view_element.h"
#include "game/menu/main_menu.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/localization_manager.h"
#include "game/winscreen/free_image_saver.h"
#include "game/winscreen/rules/next_pictures.h"
#include "game/winscreen/win_picture_shader.h"

namespace dotloom {

namespace {

constexpr char kScreen[] = "win_screen";
constexpr float kBottomRoom = 40;  // Kept free under the block, as the screen's margin.

// Null when there is no main manager, so the result must be tested before a save is asked for.
std::shared_ptr<SavedWorksList> Works() {
  const Handle<MainManager> main = MainManager::Instance();
  return main ? main->GetSavedWorksList() : nullptr;
}

}  // namespace

DOTLOOM_COMPONENT(WinWindowNextPictureElement)
DOTLOOM_COMPONENT(WinWindowNextPicturesPart)

void WinWindowNextPictureElement::Describe(Fields& fields) {
  // The strings are the field names listed in the header and differ from the members, as "image"
  // does from m_image, so the two can be renamed apart.
  fields("imageMaterial", imageMaterial)("image", m_image)("animatedImage", _animatedImage);
  fields("animatedImageBadge", _animatedImageBadge)("imageWaiter", m_imageWaiter)("lock", m_lock);
  fields("idField", m_idField)("layoutElement", _layoutElement)("coins", coins)("coinsPrice", _coinsPrice);
  fields("mysteryElementView", _mysteryElementView);
}

// OnImageLoaded writes the progress texture and the hide flag into this material, so a shared one
// would show one cell's progress in the others. Without an authored material one is made from the
// shader's name.
void WinWindowNextPictureElement::OnCreate() {
  // Each cell draws its own progress over the picture.
  if (m_image) m_image->SetMaterial(imageMaterial ? imageMaterial->Clone() : Material::Create(WinPictureShader::kName));
  CoinsManager::Instance().ChangeState.Add(this, &WinWindowNextPictureElement::ChangeStateCoins);
  if (const Handle<Button> button = GetComponent<Button>())
    button->OnClick.Add(this, &WinWindowNextPictureElement::Click);
}

// Playback is driven from here and stops once ClearAnimatedTextures drops the view element.
void WinWindowNextPictureElement::OnUpdate() {
  if (_animatedViewElement) _animatedViewElement->Animate();
}

void WinWindowNextPictureElement::OnDestroy() {
  // StartLoadImage looks at this token when a load fails, so a failure that arrives after this
  // point starts no new pause.
  _cancellationTokenSource.Cancel();
  CoinsManager::Instance().ChangeState.Remove(this, &WinWindowNextPictureElement::ChangeStateCoins);
  ClearAnimatedTextures();
  m_glitterMaskTexture = nullptr;
  // The unbinding goes by the image's material, the one that OnImageLoaded passes to the glitter
  // setup.
  if (const Handle<GlitterUi> glitter = GlitterUi::Instance(); glitter && m_image) {
    glitter->Unbind(GlitterLayerType::Preview, m_image->GetMaterial());
  }
}

void WinWindowNextPictureElement::ClearAnimatedTextures() { _animatedViewElement.reset(); }

bool WinWindowNextPictureElement::IsCanViewCoins() const {
  const bool ready = AbCoins::IsCoins() && CoinsManager::Instance().IsInit() && CoinsManager::Instance().IsReady();
  const EventManager& event = EventManager::Instance();
  // A completed event hides the coins on its cells even when the economy is ready. While the event
  // is not enabled, its cells follow the same rule as the others.
  if (_isEvent && event.IsEnableEvent()) return ready && !event.IsEventComplete();
  return ready;
}

// The economy may become ready after the cell was filled, so the test that OnImageLoaded makes is
// repeated on each change of state.
void WinWindowNextPictureElement::ChangeStateCoins() {
  if (coins) coins->GetNode()->SetActive(IsCanViewCoins());
}

void WinWindowNextPictureElement::SetActive(bool active) { GetNode()->SetActive(active); }

void WinWindowNextPictureElement::SetEnable(bool enable) {
  if (m_image) m_image->SetEnabled(enable);
}

// The waiter's own active flag is the loading state: hiding it is what opens the cell to taps. A
// cell without a waiter never counts as loading.
bool WinWindowNextPictureElement::IsLoading() const { return m_imageWaiter && m_imageWaiter->IsActiveSelf(); }

void WinWindowNextPictureElement::Init(std::shared_ptr<ImageInfo> picture, std::string analyticsName,
                                       ClickHandler handler, bool square, bool isEvent) {
  // The width follows the present height, so the cell must already be laid out: one 300 high asks
  // for a width of 300.
  if (square && _layoutElement) _layoutElement->SetPreferred(Axis::Horizontal, GetNode()->Size().y);
  isClick = false;
  _isEvent = isEvent;
  m_clickHandler = std::move(handler);
  m_imageInfo = std::move(picture);
  m_clickAnalyticsParam = std::move(analyticsName);
  // LoadLatestWork assigns only when it finds a save, so without this reset the earlier picture's
  // progress would appear on the new one.
  m_swd = nullptr;
  if (m_image) m_image->SetEnabled(m_imageInfo != nullptr);
  // A null picture gives an empty cell: the image is disabled, the lock and waiter are hidden, and
  // no load starts.
  if (!m_imageInfo) {
    if (m_lock) m_lock->SetActive(false);
    if (m_imageWaiter) m_imageWaiter->SetActive(false);
    return;
  }
  if (m_imageWaiter) m_imageWaiter->SetActive(true);
  if (m_lock) m_lock->SetActive(false);
  if (m_idField) {
    m_idField->GetNode()->SetActive(DebugController::Instance()->EnableDebugTexts);
    std::string text = fmt::format("{}\nCat: {}\nTags: ", m_imageInfo->Id, m_imageInfo->Category);
    // Tags 3 and 7 come out as "3; 7; ". The text is built even while the field is hidden.
    for (const int16_t tag : m_imageInfo->Tags) text += fmt::format("{}; ", tag);
    m_idField->SetText(text);
  }
  _cancellationTokenSource.Cancel();
  // A cancelled source stays cancelled, so the new picture needs a fresh one. This has to come
  // before StartLoadAnimatedImage, which takes its token from it.
  _cancellationTokenSource = CancellationSource();
  StartLoadAnimatedImage();
}

// Runs when loading starts and again when the still image arrives, so a save made in between is
// picked up. When none is found, m_swd keeps its value.
void WinWindowNextPictureElement::LoadLatestWork() {
  const auto works = Works();
  if (!works || !m_imageInfo) return;
  if (const auto id = works->LastSaveOfImageId(m_imageInfo->Id)) m_swd = works->LoadById(*id);
}

void WinWindowNextPictureElement::StartLoadAnimatedImage() {
  LoadLatestWork();
  if (_animatedImage) _animatedImage->GetNode()->SetActive(false);
  const CancellationToken loading = _cancellationTokenSource.Token();
  // An unfinished work shows its progress over the still picture, as the library does.
  const bool unfinished = m_swd && !m_swd->Completed;
  // An animation is therefore asked for only when the picture has no save or a completed one.
  if (!m_imageInfo->IsAnimated || !AbAnimatedImages::Instance().IsOn() || unfinished) {
    StartLoadImage(loading);
    return;
  }
  DataManager::Instance().GetGifImageWithId(
      m_imageInfo->Id, Bind(this, [this, loading](bool success, std::vector<AnimationFrame> frames) {
        if (!success) {
          // The still image is the fallback for a failed animation, under the same token, so its
          // retries also end with this picture.
          StartLoadImage(loading);
          return;
        }
        if (_animatedImageBadge) _animatedImageBadge->SetActive(true);
        // With no save the switch's type decides: beforeAfter plays the frames on the main image,
        // while the other types load the still image beside the badge. A completed work plays on
        // the separate animated image.
        if (!m_swd) {
          if (AbAnimatedImages::Instance().Type() == AbAnimatedImages::AnimatedImageType::beforeAfter) {
            if (!_animatedViewElement) _animatedViewElement = std::make_shared<AnimatedViewElement>(m_image, nullptr);
          } else {
            StartLoadImage(loading);
          }
        } else if (_animatedImage) {
          _animatedImage->GetNode()->SetActive(true);
          if (!_animatedViewElement) {
            _animatedViewElement = std::make_shared<AnimatedViewElement>(_animatedImage, nullptr);
          }
        }
        if (_animatedViewElement) {
          // The frames are moved into one shared read-only vector, which spares copying them.
          _animatedViewElement->Reinit(std::make_shared<const std::vector<AnimationFrame>>(std::move(frames)));
        }
        if (m_imageWaiter) m_imageWaiter->SetActive(false);
      }));
}

// A success without a texture counts as a failure. The count makes kMostFailures the limit on
// attempts in all: if it were 3, loads would run with failures at 0, 1 and 2, and the third
// failure would end the series.
void WinWindowNextPictureElement::StartLoadImage(CancellationToken loading, int failures) {
  DataManager::Instance().GetImageAsset(
      m_imageInfo,
      Bind(this, [this, loading, failures](bool success, std::optional<std::string>, std::shared_ptr<Texture> texture) {
        if (success && texture) {
          OnImageLoaded(std::move(texture));
        } else if (!loading.IsCanceled() && failures + 1 < RetryBackoff::kMostFailures) {
          StartRoutine(LoadImageAfterPause(loading, failures + 1));
        }
      }));
}

// Asked again until it comes or a new picture takes the cell, after a pause that grows, and not after a few failures:
// a picture that the server cannot give is not asked for for ever.
Task<> WinWindowNextPictureElement::LoadImageAfterPause(CancellationToken loading, int failures) {
  // The same token goes into the wait and the next attempt, so a whole series of retries belongs
  // to one Init.
  co_await WaitSeconds(RetryBackoff::PauseAfter(failures), loading);
  StartLoadImage(loading, failures);
}

void WinWindowNextPictureElement::OnImageLoaded(std::shared_ptr<Texture> picture) {
  if (!m_image) return;
  // Point filtering keeps the picture's pixels hard-edged when they are enlarged to fill the cell.
  picture->SetFilter(TextureFilter::Point);
  m_image->SetTexture(picture);
  LoadLatestWork();
  const bool mystery =
      AbMysteryPic::Instance().IsNeedToShowMystery() && m_imageInfo->IsMysteryPicture && (!m_swd || !m_swd->Completed);
  // An uncompleted mystery must not be given away, so its view takes the place of the image. The
  // steps below still run, as the coins, lock and material do not depend on which of the two is
  // shown.
  if (mystery && _mysteryElementView) {
    _mysteryElementView->Init(picture->Height());
    m_image->SetEnabled(false);
  }
  // The height enters both the reward and the price, so neither can be worked out before the
  // texture is here.
  const int height = picture->Height();
  const bool viewable = IsCanViewCoins();
  if (coins) {
    coins->GetNode()->SetActive(viewable);
    const int reward = CoinsManager::Instance().GetRewardOfCoins(*m_imageInfo, height);
    coins->SetReward("+" + LocalizationManager::LocalizationNumber(std::to_string(reward)));
  }
  const bool premium = m_imageInfo->AccessStatus == AccessStatus::Premium;
  const bool priced = AbCoins3::Instance().IsPremiumRecommendedImagesOnWinWindow() && premium && _coinsPrice;
  if (_coinsPrice) _coinsPrice->GetNode()->SetActive(priced);
  if (priced) {
    _coinsPrice->SetPrice(CoinsManager::Instance().GetWasteOfCoins(*m_imageInfo, height));
    const bool unlocked = AppData::UnlockedImages.Get().contains(m_imageInfo->Id);
    // White leaves the picture's colours as they are; a picture not yet unlocked is tinted.
    m_image->SetColor(unlocked ? Color::White() : AbCoins2::LockedImageColor);
  } else if (!viewable && m_lock) {
    m_lock->SetActive(premium);
  }
  // From here IsLoading is false and Click accepts taps.
  if (m_imageWaiter) m_imageWaiter->SetActive(false);
  CheckVisible();
  const auto& material = m_image->GetMaterial();
  if (material) {
    // Null without a save, which also clears the progress of a picture that held the cell before.
    // The flag below is 1 only for a completed work, so an unfinished one still shows the picture
    // under its colouring.
    material->SetTexture(WinPictureShader::kResultTexture,
                         m_swd ? FreeImageSaver::LoadResult(m_swd->Preview) : nullptr);
    material->SetFloat(WinPictureShader::kHideMainTexture, m_swd && m_swd->Completed ? 1 : 0);
    GlitterFacade::SetupGlitterOnPreview(
        *m_imageInfo, material, nullptr,
        Bind(this, [this](std::shared_ptr<Texture> mask) { m_glitterMaskTexture = mask; }));
  }
}

// Called once a still image has loaded, so a view is not recorded merely because Init chose the
// picture.
void WinWindowNextPictureElement::CheckVisible() {
  ViewInfoManager* views = DataManager::Instance().GetViewInfoManager();
  if (m_imageInfo && views) views->AddView(m_imageInfo->Id);
}

void WinWindowNextPictureElement::Click() {
  if (IsLoading() || !m_imageInfo) return;
  // A locked picture offered for coins only opens the unlocking window, so it may be tapped again.
  const bool unlockOnly = AbCoins3::Instance().IsPremiumRecommendedImagesOnWinWindow() &&
                          !OpensWithoutUnlocking(*m_imageInfo, AppData::UnlockedImages.Get());
  if (!unlockOnly) {
    // This flag is shared by all cells, so a tap on a second cell is ignored while the first is
    // opening. isClick belongs to one cell and is reset in Init.
    if (MainMenu::OpenWinWindowImage) return;
    MainMenu::OpenWinWindowImage = true;
    if (isClick) return;
    isClick = true;
  }
  // Each accepted tap is reported, repeated taps on a locked picture included.
  AnalyticsManager::Instance().ScreenAction(kScreen, m_clickAnalyticsParam, false);
  if (m_clickHandler) m_clickHandler(m_imageInfo, m_swd);
}

// ---- The block

void WinWindowNextPicturesPart::Describe(Fields& fields) {
  fields("layoutElement", m_layoutElement)("titleObject", m_titleObject)("morePicturesButton", m_morePicturesButton);
  fields("nextPicturesPart", m_nextPicturesPart)("nextPicturesProgress", m_nextPicturesProgress)("group", m_group);
  fields("nextPartElementsBase", _nextPartElementsBase)("isWinWindowPoly", m_isWinWindowPoly);
  fields("morePicturesButtonPoly", m_morePicturesButtonPoly);
}

Handle<Node> WinWindowNextPicturesPart::MoreTransform() const {
  return m_morePicturesButton ? m_morePicturesButton->GetNode() : nullptr;
}

// Only the title is hidden; CalculateSizeRoutine notices this and allows for the progress bar's
// height instead.
void WinWindowNextPicturesPart::DisableNextImagesView() {
  if (m_titleObject) m_titleObject->GetNode()->SetActive(false);
}

float WinWindowNextPicturesPart::CellSide(float width, float left, float right, float spacing, bool isTablet) {
  // A width of 1000 with padding of 20 at each side and spacing of 15 gives 472.5 on a phone and
  // 310 on a tablet.
  return isTablet ? (width - left - right - 2 * spacing) / 3 : (width - left - right - spacing) / 2;
}

void WinWindowNextPicturesPart::OnEnable() { StartRoutine(CalculateSizeRoutine()); }

Task<> WinWindowNextPicturesPart::CalculateSizeRoutine() {
  // The node's width is read below, and the layout may not have set it yet in the frame that
  // enables the block.
  co_await NextFrame();
  const Handle<LinearLayoutGroup> group = m_group ? m_group->GetComponent<LinearLayoutGroup>() : nullptr;
  if (group && m_nextPicturesPart) {
    const Padding& padding = group->GetPadding();
    const float side =
        CellSide(GetNode()->Size().x, padding.left, padding.right, group->Spacing(), MySystemInfo::IsTablet());
    m_nextPicturesPart->SetPreferred(Axis::Vertical, side);
    // With the minimum equal to the preferred height, the layout has no slack to squeeze the row
    // and the cells keep their shape.
    m_nextPicturesPart->SetMinimum(Axis::Vertical, side);
  }
  float sum = 0;
  for (const auto& element : _nextPartElementsBase) {
    if (element && element->GetNode()->IsActiveInTree()) sum += element->GetLayoutSizes(Axis::Vertical).preferred;
  }
  // Stored before the corrections below, so PreferredHeight() does not include the progress bar's
  // difference or what the cells give up.
  PreferredHeightBase = sum;
  PreferredHeightAdditional = 0;
  // This kind of window shows its own button in place of the row, title and usual button, and
  // leaves the layout element's height untouched.
  if (m_isWinWindowPoly) {
    for (const auto& part : {m_nextPicturesPart, m_titleObject, m_morePicturesButton}) {
      if (part) part->GetNode()->SetActive(false);
    }
    if (m_morePicturesButtonPoly) m_morePicturesButtonPoly->SetActive(true);
    co_return;
  }
  if (m_titleObject && !m_titleObject->GetNode()->IsActiveInTree() && m_nextPicturesProgress) {
    // A bar with a minimum of 120 in place of a title with 80 adds 40.
    sum += m_nextPicturesProgress->GetLayoutSizes(Axis::Vertical).minimum -
           m_titleObject->GetLayoutSizes(Axis::Vertical).minimum;
  }
  // Must follow the row's sizing above, since it measures and may reduce that height. Subtracting
  // the result keeps the block as tall as its content.
  sum -= FitCellsAboveTheBottom();
  if (m_layoutElement) {
    m_layoutElement->SetPreferred(Axis::Vertical, sum);
    m_layoutElement->SetMinimum(Axis::Vertical, sum);
  }
}

// A themed event's bar stands where the title was and is taller, so on a short phone the block would run past the
// bottom of the window: the cells give up the height that it lacks. Answers what they gave up.
float WinWindowNextPicturesPart::FitCellsAboveTheBottom() {
  const Handle<Node> window = GetNode()->Parent();
  const Handle<LinearLayoutGroup> group = m_group ? m_group->GetComponent<LinearLayoutGroup>() : nullptr;
  const Rect block = GetNode()->WorldRect();
  // Without a laid-out block there is nothing to measure, and a zero world height would be divided
  // by below.
  if (!window || !group || !m_nextPicturesPart || GetNode()->Size().y <= 0 || block.height <= 0) return 0;
  float needed = group->GetPadding().Total(Axis::Vertical);
  int shown = 0;
  for (const Handle<Node>& child : m_group->Children()) {
    if (!child->IsActiveSelf()) continue;
    needed += LayoutSizesOf(*child, Axis::Vertical).preferred;
    ++shown;
  }
  // Gaps lie only between shown children: three have two gaps, and none must not give a negative
  // count.
  needed += group->Spacing() * std::max(0, shown - 1);
  // World rectangles and layout sizes use different units. A block 600 high in layout and 3 in the
  // world gives 200 units for each world unit.
  const float unitsPerWorld = GetNode()->Size().y / block.height;
  // Measured from the block's top to the window's bottom: 4 world units at 200 each, less the
  // margin of 40, leave 760.
  const float room = (block.Max().y - window->WorldRect().Min().y) * unitsPerWorld - kBottomRoom;
  const float side = LayoutSizesOf(*m_nextPicturesPart->GetNode(), Axis::Vertical).preferred;
  // If 820 is needed and 760 is free, the cells give up 60. The limits keep the row from growing
  // when there is room to spare and from falling below zero.
  const float giveUp = std::clamp(needed - room, 0.0f, side);
  if (giveUp > 0) {
    m_nextPicturesPart->SetPreferred(Axis::Vertical, side - giveUp);
    m_nextPicturesPart->SetMinimum(Axis::Vertical, side - giveUp);
  }
  return giveUp;
}

}  // namespace dotloom
