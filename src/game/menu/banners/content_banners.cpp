/*
 * Fills the banners for the promoted book, today's picture and the meta game, decides when they
 * show and handles their taps. The book banner searches the catalogue for its promo both when
 * asked whether to show and once the books arrive; its view and its tap use the picture that
 * search stored. The daily banner waits for the main menu, copies its pictures from the daily page
 * and counts views from two visibility flags. The meta game banner follows a shared time event.
 * Subscriptions made from the first frame on are dropped on disable or destruction.
 */
#include "game/menu/banners/content_banners.h"

#include <fmt/format.h>

#include "base/clock.h"
#include "base/format.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/ui/graphic.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/books_info.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/catalogue/view_info_manager.h"
#include "game/core/app_data/app_data.h"
#include "game/core/main_manager.h"
#include "game/economy/meta_game_service.h"
#include "game/economy/unlocking_controller_window.h"
#include "game/menu/banners/top_banners_controller.h"
#include "game/menu/lists/library_sub_page_view.h"
#include "game/menu/main_menu.h"
#include "game/menu/tabs/book_window.h"
#include "game/menu/tabs/daily_view.h"
#include "game/saves/saved_works_list.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/ui_helpers.h"
#include "game/ui/widgets/tap_detectors.h"
#include "game/ui/window_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(TopBannerBook)
DOTLOOM_COMPONENT(TopBannerDaily)
DOTLOOM_COMPONENT(TopBannerDailyForDailyTab)
DOTLOOM_COMPONENT(TopBannerDailyForDailyTabWide)
DOTLOOM_COMPONENT(TopBannerMetaGame)

namespace {

constexpr char kColoredDescription[] = "daily_banner_description_colored";
constexpr char kMonthKeyPrefix[] = "today_month_";
constexpr char kUnlockSource[] = "banner";

// Null while there is no main manager, so callers test the list before they use it.
std::shared_ptr<SavedWorksList> Works() {
  const Handle<MainManager> manager = MainManager::Instance();
  return manager ? manager->GetSavedWorksList() : nullptr;
}

// A book's pictures with the saved works' order, as asked for in this frame. The book's banner asks the same more
// than once in one frame (the strip's probe, then the banner itself), and each answer walks every saved work; within
// a frame neither the books nor the saves change.
std::optional<ImageList<BookImageInfo>> BookThisFrame(const std::shared_ptr<BooksInfo>& books, int32_t bookId) {
  // One slot keeps the last answer, keyed by frame, book and catalogue object. The catalogue is
  // held weakly, so the slot does not keep a replaced one alive.
  struct Asked {
    int64_t frame = -1;
    std::weak_ptr<BooksInfo> books;
    int32_t bookId = 0;
    std::optional<ImageList<BookImageInfo>> pictures;
  };
  static Asked asked;
  const int64_t frame = Time::FrameCount();
  // Two requests for book 7 in frame 120 share one walk; a request for book 8, or for book 7 in
  // frame 121, walks again and overwrites the slot. An answer without pictures is kept in the same
  // way.
  if (asked.frame != frame || asked.bookId != bookId || asked.books.lock() != books) {
    asked = {frame, books, bookId, DataManager::Instance().GetBook(bookId)};
  }
  return asked.pictures;
}

}  // namespace

// ---- Book

void TopBannerBook::Describe(Fields& fields) {
  TopBanner::Describe(fields);
  fields("buttonText", m_buttonText)("backgroundImage", m_backgroundImage)("pictureImage", m_pictureImage)(
      "lockedIcon", m_lockedIcon);
}

// Takes the first promoted book in catalogue order and tries no later one when that book has no
// pictures. The members are written only on success, so after a false result they still hold what
// an earlier search found.
bool TopBannerBook::FindPromo() {
  const std::shared_ptr<BooksInfo> books = DataManager::Instance().GetBooksInfo();
  if (!books) return false;
  std::shared_ptr<BookInfo> promo;
  for (const auto& book : books->BookInfos) {
    if (book && book->Promo) {
      promo = book;
      break;
    }
  }
  if (!promo) return false;
  const auto pictures = BookThisFrame(books, promo->BookId);
  // A book without pictures has nothing to open.
  if (!pictures || pictures->empty() || !pictures->front()) return false;
  m_bookImageInfo = pictures->front();
  m_actualPromo = promo;
  return true;
}

// One completed save of any picture in the promoted book is enough to hide the banner. Without a
// saved works list nothing counts as completed, and the banner shows.
bool TopBannerBook::CheckIsNeedToShow() {
  if (!FindPromo()) return false;
  const std::shared_ptr<SavedWorksList> works = Works();
  if (!works) return true;
  // FindPromo has just succeeded, so m_actualPromo is set, and this second request is normally
  // answered from the slot it filled.
  const auto pictures = BookThisFrame(DataManager::Instance().GetBooksInfo(), m_actualPromo->BookId);
  for (const auto& picture : pictures.value_or(ImageList<BookImageInfo>{})) {
    if (picture && works->CheckAnySaveCompleted(picture->Id)) return false;
  }
  return true;
}

void TopBannerBook::OnFirstFrame() {
  Setup();
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    // The lock icon is worked out again on each opened book, since a book may have been unlocked
    // in the meantime.
    windows->OnOpenBook.Add(this, &TopBannerBook::ReinitLocks);
    m_listening = true;
  }
}

void TopBannerBook::OnDisable() {
  // A later strip makes a new banner, which listens again.
  if (!m_listening) return;
  if (const Handle<WindowManager> windows = WindowManager::Instance()) windows->OnOpenBook.RemoveAll(this);
  // Cleared so that the call from OnDestroy does nothing after an ordinary disable.
  m_listening = false;
}

void TopBannerBook::OnDestroy() {
  OnDisable();
  TopBanner::OnDestroy();
}

// The books may arrive after the banner has gone, so the callback holds a handle and tests it
// first. The promo is searched again there, because it has to come from the books that have
// arrived.
void TopBannerBook::Setup() {
  const Handle<TopBannerBook> self = this;
  DataManager::Instance().GetBooksInfo(
      false,
      [self](const std::shared_ptr<BooksInfo>&) {
        if (self && self->FindPromo()) self->SetupView();
      },
      false);
}

// Reads both m_actualPromo and m_bookImageInfo without a test, so call it only after FindPromo has
// returned true.
void TopBannerBook::SetupView() {
  const LocalizationManager& texts = LocalizationManager::Instance();
  m_headerString = m_actualPromo->Text.Text();
  m_descriptionString = m_actualPromo->ButtonText.Text();
  if (m_header) m_header->SetText(texts.GetString(m_headerString));
  if (m_buttonText) m_buttonText->SetText(texts.GetString(m_descriptionString));
  // A colour that cannot be parsed becomes white. The same value sets m_isDarkBanner at the end,
  // so the flag matches the background.
  const Color color = Color::Parse(m_actualPromo->BgColor.value_or("")).value_or(Color::White());
  if (m_backgroundImage) m_backgroundImage->SetColor(color);
  ReinitLocks(m_actualPromo->BookId);
  const Handle<TopBannerBook> self = this;
  DataManager::Instance().GetImageAsset(
      m_bookImageInfo,
      [self](bool, std::optional<std::string>, std::shared_ptr<Texture> texture) {
        if (self && self->m_pictureImage && texture) self->m_pictureImage->SetTexture(std::move(texture));
      },
      DataManager::kPictureTimeLimit);
  m_isDarkBanner = UIExtents::IsDark(color);
}

bool TopBannerBook::IsUnlocked() const {
  // The unlocked set is keyed by text, so book 12 is looked up as "12". The caller must have
  // checked m_bookImageInfo.
  return AppData::UnlockedBooks.Get().contains(std::to_string(m_bookImageInfo->BookId));
}

// The id of the opened book is ignored: the icon depends only on this banner's own book, and shows
// while that book is premium and not unlocked.
void TopBannerBook::ReinitLocks(int) {
  if (!m_lockedIcon || !m_bookImageInfo) return;
  m_lockedIcon->SetActive(m_bookImageInfo->GetBookAccessStatus() == AccessStatus::Premium && !IsUnlocked());
}

// The given picture becomes the banner's own. When TryUnlockBook refuses, the unlocking window
// opens in place of the book and receives the picture together with kUnlockSource.
void TopBannerBook::LoadBook(const std::shared_ptr<BookImageInfo>& book) {
  if (!book) return;
  const Handle<WindowManager> windows = WindowManager::Instance();
  if (!windows) return;
  m_bookImageInfo = book;
  if (!TryUnlockBook(*book)) {
    if (const Handle<UnlockingControllerWindow> unlocking = windows->OpenUnlockingWindow())
      unlocking->Init(book, kUnlockSource, 0, nullptr);
    return;
  }
  windows->OpenBookWindow(book);
}

// ---- Daily

void TopBannerDaily::Describe(Fields& fields) {
  TopBanner::Describe(fields);
  fields("todayPic", m_todayPic)("todayLayer", m_todayLayer)("imageWaiter", m_imageWaiter);
}

// Looked up on demand and then kept, because the menu may not exist at the first calls; the result
// is null until it does.
Handle<MainMenu> TopBannerDaily::GetMainMenu() {
  if (!m_mainMenu) {
    if (const Handle<WindowManager> windows = WindowManager::Instance()) m_mainMenu = windows->GetMainMenu();
  }
  return m_mainMenu;
}

void TopBannerDaily::OnCreate() {
  TopBanner::OnCreate();
  // ClickInternal is empty for this banner, so taps act through this pointer, which tells short
  // ones from long ones.
  const Handle<ButtonPointer> pointer = GetNode()->AddComponent<ButtonPointer>();
  pointer->InitTap([this] { OnTap(); });
  pointer->InitLongTap([this] { OnLongTap(); });
  _lastDate = Clock::Today();
}

void TopBannerDaily::OnTap() { BannerClickActions::Daily(); }

void TopBannerDaily::OnLongTap() {
  if (const Handle<MainMenu> menu = GetMainMenu()) menu->TodayPicLongTapped();
}

void TopBannerDaily::OnFirstFrame() {
  StartRoutine(FollowTodayPic());
  if (const std::shared_ptr<SavedWorksList> works = Works())
    works->OnWorkDeleted.Add(this, &TopBannerDaily::OnWorkDeleted);
}

// The strip may be built before the menu has registered itself with the window manager.
Task<> TopBannerDaily::FollowTodayPic() {
  const Handle<TopBannerDaily> self = this;
  // The wait also ends when the banner is destroyed, which is why the handle is tested again
  // before any member is used.
  co_await WaitUntil([self] { return !self || self->GetMainMenu(); });
  if (!self) co_return;
  const Handle<MainMenu> menu = GetMainMenu();
  // Subscribes first and then fills once directly, since a picture that loaded earlier sends no
  // further event to this banner.
  menu->OnTodayPicLoaded.Add(this, &TopBannerDaily::SetTodayPic);
  SetTodayPic();
  // The daily page may not have fetched today's picture yet, when the menu opened before the catalogue had arrived.
  if (!(m_todayPic && m_todayPic->GetTexture())) menu->ReinitTodayPic();
}

void TopBannerDaily::SetTodayPic() {
  const Handle<MainMenu> menu = GetMainMenu();
  const Handle<DailyView> daily = menu ? menu->GetDailyView() : nullptr;
  if (daily) {
    if (m_todayPic) m_todayPic->SetTexture(daily->TodayPic());
    // This id later decides which picture a view is counted for and which deleted work clears the
    // coloured layer.
    m_shownPic = daily->TodayPicId().value_or("");
    const std::shared_ptr<Texture> layer = daily->TodayPicColored();
    // Without a colouring of today's picture, none stays from an earlier day's.
    if (!layer && m_todayLayer) {
      m_todayLayer->SetTexture(nullptr);
      m_todayLayer->GetNode()->SetActive(false);
    }
    if (layer) {
      if (m_todayLayer) {
        m_todayLayer->SetTexture(layer);
        m_todayLayer->GetNode()->SetActive(true);
      }
      const std::shared_ptr<SavedWorksList> works = Works();
      // A picture that is only partly coloured shows its layer but keeps the ordinary description;
      // the text changes once a save of it is completed.
      if (!m_shownPic.empty() && works && works->CheckAnySaveCompleted(m_shownPic) && m_description)
        m_description->SetText(LocalizationManager::Instance().GetString(kColoredDescription));
    }
  }
  const bool shown = m_todayPic && m_todayPic->GetTexture();
  if (m_imageWaiter) m_imageWaiter->SetActive(!shown);
  // The picture can arrive when the banner is already in view, and no visibility change would then
  // trigger the count.
  if (shown) CheckImageVisible();
}

// IsImageNowVisible works as a latch. Scrolling the banner in counts one view, repeated calls
// count none, and scrolling out clears the latch, so the next time in counts a second. While the
// picture's id is still empty the latch stays open, and a later call can count the view.
void TopBannerDaily::CheckImageVisible() {
  if (!VerticalVisible || !HorizontalVisible) {
    IsImageNowVisible = false;
    return;
  }
  if (IsImageNowVisible || m_shownPic.empty()) return;
  IsImageNowVisible = true;
  if (ViewInfoManager* views = DataManager::Instance().GetViewInfoManager()) views->AddView(m_shownPic);
}

void TopBannerDaily::SetDailyHorizontalVisible(bool value) {
  HorizontalVisible = value;
  CheckImageVisible();
}

void TopBannerDaily::SetDailyVerticalVisible(bool value) {
  VerticalVisible = value;
  CheckImageVisible();
}

void TopBannerDaily::OnEnable() {
  CheckImageVisible();
  StartRoutine(WatchDate());
}

// With the latch cleared, a banner that is enabled again while in view counts a new view.
void TopBannerDaily::OnDisable() { IsImageNowVisible = false; }

// Compares the date once per kDateCheckSeconds of real time. On a new day the daily page is set up
// again, the date is stored so that the change is handled once, and OnDateChanged lets the daily
// tab's copies rewrite their texts.
Task<> TopBannerDaily::WatchDate() {
  while (true) {
    co_await WaitRealSeconds(kDateCheckSeconds);
    const DateTime today = Clock::Today();
    if (today == _lastDate) continue;
    const Handle<MainMenu> menu = GetMainMenu();
    if (const Handle<DailyView> daily = menu ? menu->GetDailyView() : nullptr) daily->Init();
    _lastDate = today;
    OnDateChanged();
  }
}

void TopBannerDaily::OnWorkDeleted(const std::shared_ptr<ImageInfo>& image) {
  // Deleting another picture's work changes nothing here. For today's picture only the colouring
  // goes, and the plain picture below it stays.
  if (!image || image->Id != m_shownPic || !m_todayLayer) return;
  m_todayLayer->SetTexture(nullptr);
  m_todayLayer->GetNode()->SetActive(false);
}

void TopBannerDaily::OnDestroy() {
  TopBanner::OnDestroy();
  if (const std::shared_ptr<SavedWorksList> works = Works()) works->OnWorkDeleted.RemoveAll(this);
  // Uses the kept menu directly: FollowTodayPic subscribes only after GetMainMenu has stored it,
  // so without one there is nothing to remove.
  if (m_mainMenu) m_mainMenu->OnTodayPicLoaded.RemoveAll(this);
}

void TopBannerDailyForDailyTab::Describe(Fields& fields) {
  TopBannerDaily::Describe(fields);
  fields("isActiveDaily", m_isActiveDaily);
}

void TopBannerDailyForDailyTab::TranslateTexts() {
  if (!m_description) return;
  const LocalizationManager& texts = LocalizationManager::Instance();
  const DateTime today = Clock::Today();
  // The month is padded to two digits, so March looks up today_month_03. The text found there is a
  // format that receives the day number; an empty one leaves the header as it is.
  const std::string format = texts.GetString(fmt::format("{}{:02}", kMonthKeyPrefix, today.Month()));
  if (!format.empty() && m_header) m_header->SetText(Format(format, today.Day()));
  m_description->SetText(texts.GetString(m_descriptionString));
  FixArabicLinesIfNeed();
}

void TopBannerDailyForDailyTab::OnEnable() {
  TopBannerDaily::OnEnable();
  TranslateTexts();
}

// ---- Meta game

void TopBannerMetaGame::Describe(Fields& fields) {
  TopBanner::Describe(fields);
  fields("timer", m_timer);
}

bool TopBannerMetaGame::IsNeedToShow() {
  // Evaluated from left to right, so the service is asked about an active game only once it is
  // initialized.
  return CheckAppVersion() && MetaGameService::Initialized() && MetaGameService::IsMetaGameActive();
}

void TopBannerMetaGame::ClickInternal() { BannerClickActions::Meta(); }

void TopBannerMetaGame::OnFirstFrame() { MetaGameService::TimeUpdated.Add(this, &TopBannerMetaGame::OnUpdateTime); }

// Fills the timer at once, so that no old time stays until the next TimeUpdated.
void TopBannerMetaGame::OnEnable() { OnUpdateTime(MetaGameService::GetTimeFormat()); }

void TopBannerMetaGame::OnUpdateTime(const std::string& time) {
  // Time events also reach a hidden banner; its text is left alone then, and OnEnable catches up.
  if (m_timer && GetNode()->IsActiveInTree()) m_timer->SetText(time);
}

void TopBannerMetaGame::OnDestroy() {
  TopBanner::OnDestroy();
  MetaGameService::TimeUpdated.RemoveAll(this);
}

}  // namespace dotloom
