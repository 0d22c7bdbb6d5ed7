/*
 * Loads a locked picture's or book's preview, takes the video result or the coins, then records
 * the unlock and opens what was unlocked. Init starts the load, and the virtual OnTexture carries
 * its answer up through the subclasses: glitter for a video picture, the price for coins. Paying
 * waits for that answer, because the price depends on the texture's height. OnFinishVideo and
 * OnRewardedVideo lead to UnlockImage or UnlockBook, with IsBookVariant and Unlock telling the two
 * coin windows apart. Each late answer is checked against m_imageInfo, the picture now shown.
 */
#include "game/economy/unlocking_sub_window.h"

#include "base/format.h"
#include "base/utf8.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "engine/text/text_case.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/image_info_helper.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/catalogue/retry_backoff.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/coloring/glitter/glitter_layer_settings.h"
#include "game/coloring/glitter/glitter_ui.h"
#include "game/coloring/glitter_layer_type.h"
#include "game/coloring/mystery/mystery_view.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/main_manager.h"
#include "game/economy/coins_manager.h"
#include "game/economy/coins_price.h"
#include "game/economy/helper_coins.h"
#include "game/economy/unlocking_controller_window.h"
#include "game/menu/animated_view_element.h"
#include "game/menu/main_menu.h"
#include "game/menu/tabs/book_window.h"
#include "game/services/analytics_manager.h"
#include "game/ui/localization/font_switcher.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/settings/audio_manager.h"
#include "game/ui/window_manager.h"
#include "game/ui/windows/action_sheet_popup.h"

namespace dotloom {
namespace {

constexpr char kHintPlacement[] = "premium_picture_popup";
constexpr char kNotEnoughCoins[] = "not_enough_coins";
constexpr char kNoInternet[] = "no_internet";

void Show(const Handle<Node>& node, bool shown) {
  if (node) node->SetActive(shown);
}
void ShowParent(const Handle<Text>& label, bool shown) {
  if (label && label->GetNode()->Parent()) label->GetNode()->Parent()->SetActive(shown);
}
std::string Number(int value) { return LocalizationManager::LocalizationNumber(std::to_string(value)); }

// The keys must match what the unlock methods store: UnlockBook writes the book id as decimal
// text, so book 12 is looked up as "12", while UnlockImage writes the picture's Id as it is.
bool IsUnlocked(const ImageInfo& picture) {
  if (picture.ImageType() == ImageType::Book) {
    return AppData::UnlockedBooks.Get().contains(std::to_string(picture.GetBookId()));
  }
  return AppData::UnlockedImages.Get().contains(picture.Id);
}

}  // namespace

// ---- The base

void UnlockingSubWindowBase::SetWaitState(bool enabled) {
  Show(m_waiter, enabled);
  if (m_videoButtonText) m_videoButtonText->GetNode()->SetActive(!enabled);
  if (m_videoButtonTextSecond) m_videoButtonTextSecond->GetNode()->SetActive(!enabled);
}

void UnlockingSubWindowBase::Describe(Fields& fields) {
  fields("place", m_place)("videoPlace", m_videoPlace)("videoButtonText", m_videoButtonText)(
      "videoButtonTextSecond", m_videoButtonTextSecond)("waiter", m_waiter)("text", text)("image", m_image);
}

// ---- Pictures

void UnlockingPictureSubWindow::Init(std::shared_ptr<ImageInfo> imageInfo) {
  // Replaced before anything is loaded, since the callbacks compare the picture they were asked
  // for with this one to tell whether their answer is still wanted.
  m_imageInfo = std::move(imageInfo);
  m_framesFailures = 0;
  m_videoPlace = kImagePlace;
  if (m_image) {
    m_image->GetNode()->SetActive(true);
    // A mystery picture shown earlier in this sub-window may have left the image disabled, so it
    // is enabled again for the new one.
    m_image->SetEnabled(true);
  }
  if (_mysteryElementView) _mysteryElementView->Hide();
  LoadTexture();
}

void UnlockingPictureSubWindow::Describe(Fields& fields) {
  UnlockingSubWindowBase::Describe(fields);
  fields("mysteryElementView", _mysteryElementView);
}

void UnlockingPictureSubWindow::LoadTexture() {
  const Handle<UnlockingPictureSubWindow> self(this);
  // Kept beside the handle so that an answer for an earlier picture is dropped after Init has
  // moved on to another. The comparison is between pointers, not Ids.
  const std::shared_ptr<ImageInfo> asked = m_imageInfo;
  DataManager::Instance().GetImageAsset(
      m_imageInfo,
      [self, asked](bool ok, std::optional<std::string>, std::shared_ptr<Texture> loaded) {
        if (!self || self->m_imageInfo != asked || !ok || !loaded) return;
        self->OnTexture(std::move(loaded));
      },
      DataManager::kPictureTimeLimit);
}

void UnlockingPictureSubWindow::OnTexture(std::shared_ptr<Texture> loaded) {
  // Stored first, because the subclasses call this method before their own work and the coin price
  // reads the height from this member.
  texture = std::move(loaded);
  if (m_image) m_image->SetTexture(texture);
  // A mystery picture stays a mystery until it is coloured: its cover stands in for the preview.
  if (_mysteryElementView && AbMysteryPic::Instance().IsNeedToShowMystery() && m_imageInfo->IsMysteryPicture) {
    _mysteryElementView->Init(texture->Height());
    if (m_image) m_image->SetEnabled(false);
  }
  // Frames left from an earlier load are dropped before new ones are asked for. This also runs on
  // each retry, since LoadTextureLater goes through LoadTexture and so comes back here.
  FreeAnimation();
  LoadAnimation();
}

void UnlockingPictureSubWindow::LoadAnimation() {
  if (!m_imageInfo->IsAnimated ||
      AbAnimatedImages::Instance().Type() != AbAnimatedImages::AnimatedImageType::beforeAfter) {
    return;
  }
  const Handle<UnlockingPictureSubWindow> self(this);
  const std::shared_ptr<ImageInfo> asked = m_imageInfo;
  DataManager::Instance().GetGifImageWithId(
      m_imageInfo->Id, [self, asked](bool ok, std::vector<AnimationFrame> frames) {
        if (!self || self->m_imageInfo != asked) return;
        if (!ok) {
          // The frames could not be had: the still picture stays, and is asked for again, and with it the frames,
          // after a pause that grows, and no more after a few failures. Asked at once, a server that cannot give
          // the frames would be asked without end.
          self->FreeAnimation();
          // The count rises before it is compared and before the pause is worked out, so the first
          // failure asks for PauseAfter(1). Were kMostFailures 3, the first and second failures
          // would each start a retry and the third would not.
          if (++self->m_framesFailures < RetryBackoff::kMostFailures) self->StartRoutine(self->LoadTextureLater());
          return;
        }
        if (!self->_animatedViewElement)
          self->_animatedViewElement = std::make_unique<AnimatedViewElement>(self->m_image, nullptr);
        // The still picture leaves the image before the frames take it over. The texture member
        // keeps it, so its height stays available.
        if (self->m_image) self->m_image->SetTexture(nullptr);
        self->_animatedViewElement->Reinit(std::make_shared<const std::vector<AnimationFrame>>(std::move(frames)));
      });
}

void UnlockingPictureSubWindow::FreeAnimation() { _animatedViewElement.reset(); }

Task<> UnlockingPictureSubWindow::LoadTextureLater() {
  // The failure count is read when the routine gets here, and it goes back to 0 only in Init, so
  // the pauses follow the failures of one picture.
  co_await WaitSeconds(RetryBackoff::PauseAfter(m_framesFailures));
  LoadTexture();
}

void UnlockingPictureSubWindow::OnUpdate() {
  // The element exists only once frames have arrived, so a still picture costs nothing here.
  if (_animatedViewElement) _animatedViewElement->Animate();
}

void UnlockingPictureSubWindow::OnDestroy() { FreeAnimation(); }

// Reads the whole set, adds to it and writes it back. Inserting an Id that is already there
// changes nothing, so the coin window can call this again for a picture that was unlocked before.
void UnlockingPictureSubWindow::UnlockImage() {
  std::set<std::string> unlocked = AppData::UnlockedImages.Get();
  unlocked.insert(m_imageInfo->Id);
  // Stored before the workbook is started, so the unlock is kept even when there is no MainManager
  // to start it.
  AppData::UnlockedImages.Set(unlocked);
  const Handle<MainManager> manager = MainManager::Instance();
  const Handle<WindowManager> windows = WindowManager::Instance();
  // The last page is used only while there is a main menu; without one the Library page is passed
  // instead.
  const MainMenuPage page = windows && windows->GetMainMenu() ? MainMenu::LastPage : MainMenuPage::Library;
  if (manager) manager->StartWorkbook(m_imageInfo, ImageOpenType::New, page, nullptr, true);
}

// Like UnlockImage, this can be repeated for a book that is already unlocked. The set is stored
// before the menu is told to update its locks.
void UnlockingPictureSubWindow::UnlockBook() {
  std::set<std::string> books = AppData::UnlockedBooks.Get();
  books.insert(std::to_string(m_imageInfo->GetBookId()));
  AppData::UnlockedBooks.Set(books);
  const Handle<WindowManager> windows = WindowManager::Instance();
  if (windows && windows->GetMainMenu()) windows->GetMainMenu()->UpdateElementLocks(m_imageInfo);
  // Only a BookImageInfo can be opened as a book. With another kind of record the cast gives null
  // and the opening is skipped, but the popup is still closed below.
  if (const auto book = std::dynamic_pointer_cast<BookImageInfo>(m_imageInfo); book && windows)
    windows->OpenBookWindow(book);
  if (m_unlokingControllerWindow) m_unlokingControllerWindow->CloseButtonClick();
}

void UnlockingPictureSubWindow::ShowBookName(const Handle<Text>& label) const {
  const auto book = std::dynamic_pointer_cast<BookImageInfo>(m_imageInfo);
  if (!label || !book) return;
  std::string name = LocalizationManager::Instance().GetString(book->GetPack());
  // Raises the first letter by character, not by byte. In "élan" the é takes two bytes, so the
  // split falls at offset 2 and the result is "Élan"; a split at byte 1 would cut the letter in
  // half. A name of one character or none is left as it is.
  if (Utf8::Length(name) > 1) {
    const size_t first = Utf8::ByteOffset(name, 1);
    name = ToUpperCase(name.substr(0, first)) + name.substr(first);
  }
  label->SetText(name);
}

// Without a reward nothing is unlocked and the remembered menu position is cleared, as it is in
// OnClose.
void UnlockingSubWindowImage::OnFinishVideo(bool isGetReward) {
  if (isGetReward) {
    UnlockImage();
  } else {
    MainMenu::ClearLastOpenedPosition();
  }
}

void UnlockingSubWindowImage::OnClose() { MainMenu::ClearLastOpenedPosition(); }

// The base goes first, so the image has its texture before the glitter is set up. The condition
// below is the opposite of the one in LoadAnimation, so that a picture gets either frames or
// glitter; a change to one needs the same change in the other.
void UnlockingSubWindowImage::OnTexture(std::shared_ptr<Texture> loaded) {
  UnlockingPictureSubWindow::OnTexture(std::move(loaded));
  // An animated picture plays its frames instead.
  if (!(m_imageInfo->IsAnimated &&
        AbAnimatedImages::Instance().Type() == AbAnimatedImages::AnimatedImageType::beforeAfter)) {
    SetupGlitter();
  }
}

void UnlockingSubWindowImage::SetupGlitter() {
  const Handle<GlitterUi> glitter = GlitterUi::Instance();
  if (glitter) {
    glitter->InitLayer(GlitterLayerType::UnlockImagePopup, kGlitterLayerHeight, 1,
                       GlitterLayerSettings::UnlockImagePopup());
  }
  // The layer is set up for each texture that arrives, but the material is made once and reused.
  // Without an image the flag stays false, so a later call tries again.
  if (!_materialsInited && m_image) {
    // The preview's own material, in full colour, so that the sparkles reach every cell.
    _baseMaterial = Material::Create(std::string(ActionSheetPopup::kPreviewShader));
    _baseMaterial->SetFloat(ActionSheetPopup::ShowResultId, 1);
    m_image->SetMaterial(_baseMaterial);
    _materialsInited = true;
  }
  GlitterFacade::SetupGlitterOnPreview(
      *m_imageInfo, _baseMaterial, nullptr,
      [self = Handle<UnlockingSubWindowImage>(this)](std::shared_ptr<Texture> mask) {
        // The mask is held here until OnDestroy. The callback goes through a handle because the
        // mask can arrive after the sub-window has gone.
        if (self) self->m_glitterMaskTexture = std::move(mask);
      },
      GlitterLayerType::UnlockImagePopup);
}

void UnlockingSubWindowImage::OnDestroy() {
  UnlockingPictureSubWindow::OnDestroy();
  if (const Handle<GlitterUi> glitter = GlitterUi::Instance()) {
    // The material is unbound while this object still holds it and before its layer is destroyed;
    // the references are released last.
    if (_baseMaterial) glitter->Unbind(GlitterLayerType::UnlockImagePopup, _baseMaterial);
    glitter->DestroyLayers(GlitterLayerType::UnlockImagePopup);
  }
  _baseMaterial = nullptr;
  m_glitterMaskTexture = nullptr;
}

void UnlockingSubWindowBook::Init(std::shared_ptr<ImageInfo> imageInfo) {
  UnlockingPictureSubWindow::Init(std::move(imageInfo));
  // Reads m_imageInfo, so it has to follow the base's Init.
  ShowBookName(m_bookNameText);
}

void UnlockingSubWindowBook::OnFinishVideo(bool isGetReward) {
  if (isGetReward) UnlockBook();
}

void UnlockingSubWindowBook::Describe(Fields& fields) {
  UnlockingPictureSubWindow::Describe(fields);
  fields("bookNameText", m_bookNameText);
}

// ---- Coins

void UnlockingSubWindowCoins::Init(std::shared_ptr<ImageInfo> imageInfo) {
  // The callback holds a plain this, so the subscription must end before the object does.
  // OnDisable ends it for a picture and OnDestroy for a book.
  InternetReachabilityController::Instance()->SubscribeToInternetStatusChange(
      Owner(this), [this](NetworkReachability status) { ChangeInternetStatus(status); });
  // All of this is reset before the base's Init starts the load. Were the load to answer at once,
  // a reset placed after it would undo the price and lock the buttons again.
  m_priceKnown = false;
  SetPayable(false);
  Show(hintNoCoins, false);
  Show(hintNoCoins2, false);
  Show(hintNoWiFi, false);
  Show(m_newBadgeObj, false);
  UnlockingPictureSubWindow::Init(std::move(imageInfo));
}

void UnlockingSubWindowBookCoins::Init(std::shared_ptr<ImageInfo> imageInfo) {
  UnlockingSubWindowCoins::Init(std::move(imageInfo));
  ShowBookName(m_bookNameText);
}

void UnlockingSubWindowCoins::OnDisable() {
  // A picture stops listening as soon as it is disabled, and only Init subscribes it again. A book
  // goes on listening while disabled, until OnDestroy.
  if (!IsBookVariant() && InternetReachabilityController::Instance()) {
    InternetReachabilityController::Instance()->UnsubscribeFromInternetStatusChange(Owner(this));
  }
}

void UnlockingSubWindowCoins::OnDestroy() {
  UnlockingPictureSubWindow::OnDestroy();
  if (IsBookVariant() && InternetReachabilityController::Instance()) {
    InternetReachabilityController::Instance()->UnsubscribeFromInternetStatusChange(Owner(this));
  }
}

void UnlockingSubWindowCoins::OnTexture(std::shared_ptr<Texture> loaded) {
  // The base stores the texture, and SetImagePrice needs its height.
  UnlockingPictureSubWindow::OnTexture(std::move(loaded));
  SetImagePrice();
}

int UnlockingSubWindowCoins::PictureHeight() const { return texture ? texture->Height() : 0; }

void UnlockingSubWindowCoins::SetPayable(bool payable) {
  // Both buttons are switched together, because which of them is visible is decided only in
  // SetImagePrice.
  for (const Handle<Button>& button : {coins1Button, coins2Button}) {
    if (button) button->SetInteractable(payable);
  }
}

void UnlockingSubWindowCoins::SetImagePrice() {
  if (!m_imageInfo) return;
  CoinsManager& manager = CoinsManager::Instance();
  const int price = manager.GetWasteOfCoins(*m_imageInfo, PictureHeight());
  if (coins) coins->SetText(Number(price));
  if (coinsNoWiFi) coinsNoWiFi->SetText(Number(price));
  AbCoins2& coins2 = AbCoins2::Instance();
  // This is the amount PayWithSecondVariant charges. It starts as the full price and is replaced
  // below when a discount applies, so the charge matches the price shown on coins_price.
  _currentImagePrice = price;
  if (coins2.IsOn()) {
    if (coins1Button) coins1Button->GetNode()->SetActive(false);
    if (coins2Button) coins2Button->GetNode()->SetActive(true);
    // The discount needs all three: a picture and not a book, a discount that is being shown, and
    // a new image. Otherwise the full price stands and the badge is hidden, which matters when the
    // sub-window is used again.
    if (!IsBookVariant() && coins2.DiscountShown() && ImageInfoHelper::IsNewImage(*m_imageInfo)) {
      const int discount = coins2.Discount();
      _currentImagePrice = HelperCoins::GetDiscountedPrice(price, discount);
      if (coins_price) coins_price->SetPriceWithDiscount(_currentImagePrice, price);
      if (m_newBadgeText) m_newBadgeText->SetText(ToUpperCase(LocalizationManager::Instance().GetString("new_badge")));
      // The sign comes from the negation: a discount of 20 reads "-20%".
      if (m_discountText) m_discountText->SetText(Format("{0}%", -discount));
      Show(m_newBadgeObj, true);
      if (const Handle<FontSwitcherTMP> font =
              m_newBadgeText ? m_newBadgeText->GetComponent<FontSwitcherTMP>() : nullptr)
        font->ForceCheckLocale();
    } else {
      if (coins_price) coins_price->SetPrice(_currentImagePrice);
      Show(m_newBadgeObj, false);
    }
    // Strictly less, so a balance equal to the price shows no error: with a price of 50, 50 coins
    // are enough and 49 are not.
    if (coins_price) coins_price->SetErrorTextEnable(manager.GetCoins().Value() < _currentImagePrice);
  } else {
    if (coins1Button) coins1Button->GetNode()->SetActive(true);
    if (coins2Button) coins2Button->GetNode()->SetActive(false);
    Show(m_newBadgeObj, false);
  }
  // The same condition guards the payment in OnFinishVideo. With AbCoins::IsOnline() false the
  // connection does not matter and the price is shown in any case.
  const bool priceShown = InternetReachabilityController::IsAvailable() || !AbCoins::IsOnline();
  ShowParent(coins, priceShown);
  ShowParent(coinsNoWiFi, !priceShown);
  if (priceShown) ColourPrice();
  // Set last, once the amount is settled, because this flag and the buttons are what let a payment
  // through.
  m_priceKnown = true;
  SetPayable(true);
}

void UnlockingSubWindowCoins::ColourPrice() {
  if (!coins) return;
  // A shortage is painted for pictures and books alike, but the covering colour is set only for a
  // picture; a book's label otherwise keeps the colour it has.
  if (!CoinsManager::Instance().CheckCoins(*m_imageInfo, PictureHeight())) {
    coins->SetColor(kShortColor);
  } else if (!IsBookVariant()) {
    coins->SetColor(kEnoughColor);
  }
}

void UnlockingSubWindowCoins::ChangeInternetStatus(NetworkReachability status) {
  // When coins do not depend on the connection, a change of status leaves the labels and hints
  // alone.
  if (!AbCoins::IsOnline()) return;
  Show(hintNoCoins, false);
  Show(hintNoWiFi, false);
  const bool reachable = status != NetworkReachability::NotReachable;
  ShowParent(coins, reachable);
  ShowParent(coinsNoWiFi, !reachable);
  // The status can change before the texture arrives. There is no height to work out a price from
  // until then, and SetImagePrice does the colouring itself later.
  if (m_priceKnown) ColourPrice();
}

// For coins this is the pay step, so the flag is ignored. A watched video unlocks through
// OnRewardedVideo, without passing the checks here.
void UnlockingSubWindowCoins::OnFinishVideo(bool) {
  // The price follows the picture's height: until it has arrived there is nothing to charge.
  if (!m_priceKnown) return;
  // A picture that is already unlocked is opened again, not paid twice.
  if (IsUnlocked(*m_imageInfo)) {
    Unlock();
    return;
  }
  if (!(InternetReachabilityController::IsAvailable() || !AbCoins::IsOnline())) {
    ShowHint(hintNoWiFi, kNoInternet);
    return;
  }
  bool paid = false;
  // The call fills paid before the right side of the || reads it, so the order matters. A false
  // result or a completed payment ends the step. A true result with nothing paid goes on to the
  // first variant, which a book always takes and a picture only while AbCoins::IsCoins() holds.
  if (AbCoins2::Instance().IsOn() && (!PayWithSecondVariant(paid) || paid)) return;
  if (IsBookVariant() || AbCoins::IsCoins()) PayWithFirstVariant();
}

void UnlockingSubWindowCoins::OnRewardedVideo(bool isGetReward) {
  if (isGetReward) Unlock();
}

bool UnlockingSubWindowCoins::PayWithSecondVariant(bool& paid) {
  CoinsManager& manager = CoinsManager::Instance();
  if (manager.CheckCoins(_currentImagePrice)) {
    // Nothing is unlocked unless the manager accepts the charge. On refusal paid stays false, and
    // the caller decides what follows.
    if (manager.SetWasteOfCoinsPrice(m_imageInfo, _currentImagePrice)) {
      if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->CoinBuy();
      paid = true;
      Unlock();
    }
    return true;
  }
  // A hint is still fading in, so the whole pay step stops here.
  if (stateAnim) return false;
  ShowHint(hintNoCoins2, kNotEnoughCoins);
  return true;
}

void UnlockingSubWindowCoins::PayWithFirstVariant() {
  CoinsManager& manager = CoinsManager::Instance();
  const int height = PictureHeight();
  // Here the manager works from the picture and its height, not from _currentImagePrice, so the
  // discount plays no part in this variant.
  if (manager.CheckCoins(*m_imageInfo, height)) {
    if (!manager.SetWasteOfCoins(m_imageInfo, height)) return;
    if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->CoinBuy();
    Unlock();
    return;
  }
  if (stateAnim) return;
  ShowHint(hintNoCoins, kNotEnoughCoins);
}

void UnlockingSubWindowCoins::ShowHint(const Handle<Node>& hint, const char* type) {
  // Tested before the event is sent, so tapping again during the fade neither reports the hint
  // twice nor starts a second fade over the first.
  if (stateAnim) return;
  AnalyticsManager::Instance().CoinsHint(kHintPlacement, type);
  if (hint) StartRoutine(SpriteFade(hint, 1, kHintFadeSeconds));
}

Task<> UnlockingSubWindowCoins::SpriteFade(Handle<Node> hint, float endValue, float duration) {
  // Holds off further hints until the fade ends. The hint itself stays visible afterwards, until
  // something else hides it, such as Init.
  stateAnim = true;
  hint->SetActive(true);
  const Handle<CanvasGroup> group = hint->GetComponent<CanvasGroup>();
  // Alpha follows the share of the time that has passed: 0.15 s into a fade of 0.3 s gives 0.5.
  // With a duration of 0 the loop is skipped, so nothing is divided by zero.
  for (float elapsed = 0; elapsed < duration; elapsed += Time::Delta()) {
    if (group) group->SetAlpha(std::clamp(elapsed / duration, 0.0f, 1.0f));
    co_await NextFrame();
  }
  // The loop ends before it has drawn the full value, so the end value is set here exactly.
  if (group) group->SetAlpha(endValue);
  stateAnim = false;
}

void UnlockingSubWindowCoins::Describe(Fields& fields) {
  UnlockingPictureSubWindow::Describe(fields);
  // The strings are the field names and need not match the members: "coinsPrice" fills
  // coins_price. The book name is listed here too, because UnlockingSubWindowBookCoins uses it and
  // has no Describe of its own.
  fields("coins", coins)("coinsNoWiFi", coinsNoWiFi)("hintNoCoins", hintNoCoins)("hintNoWiFi", hintNoWiFi);
  fields("coins1Button", coins1Button)("coins2Button", coins2Button)("coinsPrice", coins_price);
  fields("hintNoCoins2", hintNoCoins2)("newBadgeObj", m_newBadgeObj)("newBadgeText", m_newBadgeText);
  fields("discountText", m_discountText)("bookNameText", m_bookNameText);
}

DOTLOOM_COMPONENT(UnlockingSubWindowImage)
DOTLOOM_COMPONENT(UnlockingSubWindowBook)
DOTLOOM_COMPONENT(UnlockingSubWindowCoins)
DOTLOOM_COMPONENT(UnlockingSubWindowBookCoins)

}  // namespace dotloom
