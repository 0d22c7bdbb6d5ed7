/*
 * Builds the page of daily pictures: a panel for today's picture on top and a block for each month
 * below, stacked by hand in ResizeAllInternal. Init asks for the catalogue and Build fills the
 * blocks, then prepares today's picture. Layout changes are only requested, and OnUpdate carries
 * them out after a delay; it also runs Init again when the day changes. Taps lead to a new or a
 * saved workbook, with m_lock holding off further taps until it has opened. The tab button keeps
 * its own day number up to date.
 */
#include "game/menu/tabs/daily_view.h"

#include "base/clock.h"
#include "base/log.h"
#include "engine/render/texture.h"
#include "engine/scene/time.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/retry_backoff.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/main_manager.h"
#include "game/menu/banners/content_banners.h"
#include "game/menu/main_menu.h"
#include "game/menu/tabs/tab_lists.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ads_wrapper.h"
#include "game/services/action_sheet_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/dialog_tool_wrapper.h"
#include "game/ui/coroutine_controller.h"

namespace dotloom {

DOTLOOM_COMPONENT(DailyViewElement)
DOTLOOM_COMPONENT(DailyTabButton)
DOTLOOM_COMPONENT(DailyView)

namespace {

// What the page asks the server for when the catalogue lacks today's picture, as the retries know it.
constexpr std::string_view kTodayPictureAsk = "a catalogue with today's picture";

std::shared_ptr<SavedWorksList> Works() {
  const Handle<MainManager> manager = MainManager::Instance();
  return manager ? manager->GetSavedWorksList() : nullptr;
}

std::string DayOfMonth(DateTime date) { return std::to_string(date.Day()); }

// Slides in from the left when coming from one of these pages, which lie to its right; else from the right.
WindowOpenStyle FromLeftAfter(MainMenuPage previous, std::initializer_list<MainMenuPage> after) {
  // One of the listed pages gives FromLeft; a page that is not listed gives FromRight.
  return std::ranges::find(after, previous) != after.end() ? WindowOpenStyle::FromLeft : WindowOpenStyle::FromRight;
}

}  // namespace

// ---- DailyViewElement

void DailyViewElement::Describe(Fields& fields) {
  PackViewElement::Describe(fields);
  fields("dayField", m_dayField)("dayBackField", m_dayBackField);
}

void DailyViewElement::Init(std::shared_ptr<ImageInfo> picture) {
  // The cast is made first, because the next line moves the picture away.
  const auto daily = std::dynamic_pointer_cast<DailyImageInfo>(picture);
  // The base Init runs before the day is written, so the day's placing and backing set below are
  // the last word.
  PackViewElement::Init(std::move(picture));
  if (m_dayField && daily) m_dayField->SetText(DayOfMonth(daily->DateTime));
  // The day stands on the picture itself, without its backing.
  if (m_dayBackField) {
    m_dayBackField->GetNode()->SetAnchoredPosition(kDayBackPlace);
    m_dayBackField->SetEnabled(false);
  }
}

void DailyViewElement::OnEnable() {
  PackViewElement::OnEnable();
  // The spinner waits a moment and then checks again, so a picture that loads quickly shows none.
  if (!Loaded())
    StartDelayed(kWaiterDelay, [self = Handle<DailyViewElement>(this)] {
      if (self && !self->Loaded()) self->ShowWaiter();
    });
}

// ---- DailyTabButton

void DailyTabButton::Describe(Fields& fields) {
  LibraryTabButton::Describe(fields);
  fields("dayField", m_dayField);
}

void DailyTabButton::ShowDay() {
  if (m_dayField) m_dayField->SetText(DayOfMonth(Clock::Now()));
}

void DailyTabButton::OnCreate() { StartRoutine(MidnightRoutine()); }

void DailyTabButton::OnEnable() {
  // Stops the routine started by OnCreate or by an earlier enable, so that a single midnight wait
  // runs at a time.
  StopAllRoutines();
  StartRoutine(MidnightRoutine());
  ShowDay();
}

void DailyTabButton::OnPause(bool paused) {
  // Midnight may have passed while the game was in the background, so the day is written again on
  // return.
  if (!paused) ShowDay();
}

// Works out the wait afresh in each round, so a late wake-up does not add up over the days.
// Unscaled time keeps the wait true when the game's own time is slowed or stopped.
Task<> DailyTabButton::MidnightRoutine() {
  for (;;) {
    co_await WaitUnscaledSeconds(static_cast<float>(TabLists::SecondsToNextDay(Clock::Now())));
    ShowDay();
  }
}

// Shared by both ways of highlighting, so the day number takes the same active or inactive colour
// whichever of them is used.
void DailyTabButton::ColourDay(bool on) {
  if (m_dayField) m_dayField->SetColor(on ? ActiveColor() : NonactiveColor());
}

void DailyTabButton::SetHighlighted(bool on) {
  LibraryTabButton::SetHighlighted(on);
  ColourDay(on);
}

void DailyTabButton::HightLight(bool on) {
  ColourDay(on);
  LibraryTabButton::HightLight(on);
}

// ---- DailyView

void DailyView::Describe(Fields& fields) {
  ImagesView::Describe(fields);
  fields("container", m_container)("contentParent", m_contentParent)("mainMenu", m_mainMenu)(
      "todayPanel", m_todayPanel)("todayContainer", m_todayContainer)("emptyState", m_emptyState)(
      "monthBlockTemplate", m_monthBlockTemplate)("elementTemplate", m_elementTemplate);
}

// Coming from Settings the page enters from the left, coming from Library it enters from the
// right.
WindowOpenStyle DailyView::GetOpenStyle(MainMenuPage previous) const {
  return FromLeftAfter(previous,
                       {MainMenuPage::MyWorks, MainMenuPage::InProgress, MainMenuPage::Photos, MainMenuPage::Settings});
}

void DailyView::OnCreate() {
  ImagesView::OnCreate();
  DataManager& data = DataManager::Instance();
  data.OnBannersLoaded.Add(this, [this] {
    // The banner is removed first, because ReinitTodayPanel returns early while a banner that
    // still needs showing is in place, and the newly loaded ones would not be looked at.
    DestroyTodayBanner();
    ReinitTodayPanel();
  });
  data.OnBannersDisposed.Add(this, [this] { DestroyTodayBanner(); });
  if (const std::shared_ptr<SavedWorksList> works = Works()) {
    works->OnWorkDeleted.Add(this, [this](std::shared_ptr<ImageInfo> picture) {
      // Only the coloured preview goes with the deleted work; the plain picture stays, as it is
      // still today's.
      if (picture && m_todayImageInfo && picture->Id == m_todayImageInfo->Id) m_todayPicColored = nullptr;
    });
  }
  ReinitTodayPanel();
}

void DailyView::OnEnable() {
  ImagesView::OnEnable();
  ResizeAll();
}

// The callbacks hold a plain pointer to this view, so they are removed before it goes.
void DailyView::OnDestroy() {
  DataManager::Instance().OnBannersLoaded.RemoveAll(this);
  DataManager::Instance().OnBannersDisposed.RemoveAll(this);
  if (const std::shared_ptr<SavedWorksList> works = Works()) works->OnWorkDeleted.RemoveAll(this);
  Unsubscribe();
  ImagesView::OnDestroy();
}

// Does nothing unless Init has subscribed, and clears the flag so that a second call is harmless.
void DailyView::Unsubscribe() {
  if (!m_subscribed) return;
  DataManager::Instance().OnLibraryUpdated.RemoveAll(this);
  if (const Handle<InternetReachabilityController> internet = InternetReachabilityController::Instance())
    internet->UnsubscribeFromInternetStatusChange(this);
  m_subscribed = false;
}

// May run many times: at the first opening, at each new day and on library updates while today's
// picture is missing. The flag keeps the subscriptions at one set, since a second set would run
// each answer twice.
void DailyView::Init() {
  // Noted before anything is built, as OnUpdate measures the next turn of the day from it.
  m_builtDay = Clock::Today();
  SetupElementsAmount(kCells, kCellsBelow);
  ImagesView::Init({});
  DataManager::Instance().GetImages(false, [self = Handle<DailyView>(this)](std::shared_ptr<ImagesInfo> images) {
    if (self) self->Build(std::move(images));
  });
  if (m_subscribed) return;
  m_subscribed = true;
  DataManager::Instance().OnLibraryUpdated.Add(this, [this] {
    // A new catalogue rebuilds the page only while today's picture has no texture; after that the
    // page is left alone until the next day.
    if (!m_todayPic) Init();
  });
  if (const Handle<InternetReachabilityController> internet = InternetReachabilityController::Instance()) {
    internet->SubscribeToInternetStatusChange(this, [this](NetworkReachability status) {
      // The catalogue need not be read again here: a returning connection only retries today's
      // picture.
      if (status != NetworkReachability::NotReachable && !m_todayPic) PrepareTodayPicture();
    });
  }
}

// Blocks of months already shown are kept and filled again, new ones are made from the template.
// Null images leave the page as it was.
void DailyView::Build(std::shared_ptr<ImagesInfo> imagesInfo) {
  if (!imagesInfo) return;
  const Handle<Node> parked = m_grid ? m_grid->GetNode() : nullptr;
  m_groupsByDate = TabLists::GroupDailyByMonth(imagesInfo->DailyImages(), Clock::Today());
  for (const TabLists::MonthGroup& group : m_groupsByDate) {
    // The lookup adds an empty entry for a new month, which is how a block to be created is told
    // from one to be reused.
    Handle<DailyViewMonthBlock>& block = m_monthBlocks[group.month];
    const bool created = !block;
    if (created) {
      if (!m_monthBlockTemplate || !m_contentParent) {
        // The empty entry is taken out again, or the map would no longer count as empty with no
        // block on the page.
        m_monthBlocks.erase(group.month);
        continue;
      }
      block = m_monthBlockTemplate.Instantiate(m_contentParent)->GetComponent<DailyViewMonthBlock>();
      if (!block) throw std::runtime_error("the month block template has no DailyViewMonthBlock");
    }
    block->Init(TabLists::MonthPackName(group.month), {group.pictures.begin(), group.pictures.end()}, parked,
                [this] { return GetFreeDailyViewElement(); });
    block->SetupPackText(group.month);
    if (created) {
      block->GetNode()->SetActive(true);
      // Subscribed only on creation: a reused block already has this callback from its first
      // build.
      block->OnSizeChanged.Add(this, [this] { ResizeAll(); });
    }
  }
  PrepareTodayPicture();
  ResizeAll();
}

// Goes through the months backwards, so the block with the highest month key comes first and is
// laid out at the top. Empty entries are left out, so callers can use the handles directly.
std::vector<Handle<DailyViewMonthBlock>> DailyView::Blocks() const {
  std::vector<Handle<DailyViewMonthBlock>> blocks;
  for (auto block = m_monthBlocks.rbegin(); block != m_monthBlocks.rend(); ++block) {
    if (block->second) blocks.push_back(block->second);
  }
  return blocks;
}

void DailyView::PrepareTodayPicture() {
  const std::shared_ptr<ImagesInfo> catalogue = DataManager::Instance().GetLoadedImages();
  if (!catalogue) return;
  const std::shared_ptr<DailyImageInfo> today = TabLists::TodayPicture(catalogue->DailyImages(), Clock::Today());
  // Numbers the requests, so that a late answer can be told from the current one: if request 1
  // answers after request 2 was made, 1 no longer equals m_todayRequest and the texture is
  // dropped. It is raised before the branch below too, so an earlier load cannot bring back
  // yesterday's picture.
  const uint64_t request = ++m_todayRequest;
  if (!today) {
    // Yesterday's picture must not linger in the panel or in the badge.
    SetTodayPicture(nullptr, nullptr);
    ShowTodayPanel(false);
    // The catalogue may have it by now. Each new catalogue builds the page again and comes back here, so a server that
    // never lists today's picture is not asked again and again: the asks slow down and stop, as for a failed file.
    if (ContentRetries().MayTry(kTodayPictureAsk)) {
      ContentRetries().Failed(kTodayPictureAsk);
      DataManager::Instance().GetImages(true, {});
    }
    return;
  }
  DataManager::Instance().GetImageAsset(
      today,
      [self = Handle<DailyView>(this), today, request](bool, std::optional<std::string>,
                                                       std::shared_ptr<Texture> texture) {
        if (!self || request != self->m_todayRequest) return;
        // The texture may be null after a failed load. The picture is then known but m_todayPic
        // stays empty, so a library update or a returning connection tries again.
        self->SetTodayPicture(today, std::move(texture));
        self->ReinitTodayPanel();
      },
      DataManager::kPictureTimeLimit);
}

// Sets texture, picture and coloured preview together and raises the event last, so listeners find
// all three belonging to the same picture. Null arguments clear the panel's data.
void DailyView::SetTodayPicture(std::shared_ptr<DailyImageInfo> picture, std::shared_ptr<Texture> texture) {
  m_todayPic = std::move(texture);
  m_todayImageInfo = std::move(picture);
  m_todayPicColored = nullptr;
  if (m_todayImageInfo) FindColoredPreview(*m_todayImageInfo);
  RaiseTodayPicLoaded();
}

// Clears the old preview first, so a picture with no save, an unreadable save or an empty preview
// ends without one.
void DailyView::FindColoredPreview(const ImageInfo& picture) {
  m_todayPicColored = nullptr;
  const std::shared_ptr<SavedWorksList> works = Works();
  const std::optional<std::string> saveId = works ? works->LastSaveOfImageIdWithCompleted(picture.Id) : std::nullopt;
  const std::shared_ptr<ISavedWorkData> work = saveId ? works->LoadById(*saveId) : nullptr;
  if (!work || work->Preview.empty()) return;
  m_todayPicColored = Texture::Decode(work->Preview);
  // Point filtering keeps the edges between pixels hard when the preview is enlarged.
  if (m_todayPicColored) m_todayPicColored->SetFilter(TextureFilter::Point);
}

void DailyView::RaiseTodayPicLoaded() {
  if (m_mainMenu) m_mainMenu->OnTodayPicLoaded.Raise();
}

// Refreshes only the coloured preview, for instance after colouring, and leaves the loaded texture
// of today's picture in place.
void DailyView::TryFindColoredPic() {
  const std::shared_ptr<ImagesInfo> catalogue = DataManager::Instance().GetLoadedImages();
  if (!catalogue) return;
  const std::shared_ptr<DailyImageInfo> today = TabLists::TodayPicture(catalogue->DailyImages(), Clock::Today());
  if (!today) return;
  FindColoredPreview(*today);
  RaiseTodayPicLoaded();
}

std::optional<std::string> DailyView::TodayPicId() const {
  return m_todayImageInfo ? std::optional(m_todayImageInfo->Id) : std::nullopt;
}

void DailyView::ReinitTodayPanel() {
  // A banner that still needs to be shown is kept, so repeated calls do not make it start over.
  if (m_bannerDaily && m_bannerDaily->IsNeedToShow()) return;
  DestroyTodayBanner();
  // The answer may come twice: the loaded banners at once, then again once the bundle was looked up on the server.
  DataManager::Instance().GetBanners(
      [self = Handle<DailyView>(this)](bool, std::shared_ptr<const std::vector<LoadedTopBanner>> banners) {
        // The raw pointer is good only during the call, so PlaceTodayBanner must not keep it.
        if (self) self->PlaceTodayBanner(banners.get());
      },
      false);
}

namespace {

// Whether a banner template is of the given kind, and whether it is a daily-tab banner that is switched on.
std::pair<bool, bool> KindAndActive(const Template& prefab, TopBannerTypes type) {
  // The kind is known only from the components of an instance, so a trial copy is made. It is
  // destroyed at once and not later, so that none of these copies remains while the next template
  // is tried.
  const Handle<Node> probe = prefab.Instantiate();
  const Handle<TopBanner> kind = probe ? probe->GetComponent<TopBanner>() : nullptr;
  const Handle<TopBannerDailyForDailyTab> daily = probe ? probe->GetComponent<TopBannerDailyForDailyTab>() : nullptr;
  const std::pair<bool, bool> answer{kind && kind->BannerType() == type, daily && daily->IsActiveDaily()};
  if (probe) probe->DestroyNow();
  return answer;
}

// The bundle's daily banner for this tab, its wide kind first, when it is switched on.
std::optional<Template> DailyTabBanner(const std::vector<LoadedTopBanner>& banners) {
  // The outer loop runs over the kinds, so a wide banner wins wherever it stands in the list.
  for (const TopBannerTypes type : {TopBannerTypes::DailyForDailyTabWide, TopBannerTypes::DailyForDailyTab}) {
    for (const LoadedTopBanner& banner : banners) {
      const auto [matches, active] = KindAndActive(banner.prefab, type);
      if (!matches) continue;
      // A matching banner that is switched off ends the whole search: a switched-off wide one also
      // rules out the narrow one.
      if (!active) return std::nullopt;
      return banner.prefab;
    }
  }
  return std::nullopt;
}

}  // namespace

// Removes the earlier banner before placing the next, so a repeated answer replaces it and does
// not stack a second one on top. Null banners, no fitting one or a template without the daily
// component leave the panel without a banner.
void DailyView::PlaceTodayBanner(const std::vector<LoadedTopBanner>* banners) {
  if (!m_todayContainer) return;
  const std::optional<Template> prefab = banners ? DailyTabBanner(*banners) : std::nullopt;
  DestroyTodayBanner();
  // The banner stands in the panel also while today's picture is still to come: it shows its spinner meanwhile.
  if (!prefab) return ShowTodayPanel(false);
  const Handle<Node> copy = prefab->Instantiate(m_todayContainer);
  m_bannerDaily = copy ? copy->GetComponent<TopBannerDailyForDailyTab>() : nullptr;
  if (!m_bannerDaily) {
    if (copy) copy->Destroy();
    return ShowTodayPanel(false);
  }
  // Anchors at opposite corners and zero offsets make the copy fill the container and follow its
  // size.
  copy->SetAnchors({0, 0}, {1, 1});
  copy->SetOffsets({0, 0}, {0, 0});
  m_bannerDaily->SetDailyHorizontalVisible(true);
  // The content's y grows as the page is scrolled down, so a small value means the banner at the
  // top is still in view.
  if (m_contentParent)
    m_bannerDaily->SetDailyVerticalVisible(m_contentParent->AnchoredPosition().y < kBannerVisibleScroll);
  ShowTodayPanel(true);
}

void DailyView::DestroyTodayBanner() {
  if (m_bannerDaily) m_bannerDaily->GetNode()->Destroy();
  m_bannerDaily = nullptr;
}

// Hiding only lays the page out again: once shown, the panel keeps its place at the top.
void DailyView::ShowTodayPanel(bool show) {
  if (!m_todayPanel) return;
  if (show) m_todayPanel->SetActive(true);
  // Showing the panel waits longer than other layout requests by the panel's own delay.
  m_layout.Request(show ? kPanelResizeDelay + kResizeDelay : kResizeDelay);
}

void DailyView::ResizeAll() { m_layout.Request(kResizeDelay); }

// Runs a requested layout once its delay is over. Init sets m_builtDay to the new day, so the
// midnight test passes once and not in each later frame; before the first Init the value is empty
// and the test is skipped.
void DailyView::OnUpdate() {
  ImagesView::OnUpdate();
  if (m_layout.Tick(Time::Delta())) ResizeAllInternal();
  // A new day turns today's picture over one second after midnight.
  if (m_builtDay && Clock::Now() >= m_builtDay->AddDays(1).AddSeconds(kSecondsPastMidnight)) Init();
}

// y is the depth filled so far, and heights grow upward, so blocks are placed at -y. Without the
// panel, blocks of 600 and 400 stand at 0 and -600, and the content becomes 1000 high plus the
// margin.
void DailyView::ResizeAllInternal() {
  float y = 0;
  if (m_todayPanel && m_todayPanel->IsActiveSelf()) {
    m_todayPanel->SetSizeAlong(1, kPanelHeight);
    y = kPanelHeight;
  }
  for (const Handle<DailyViewMonthBlock>& block : Blocks()) {
    block->GetNode()->SetAnchoredPosition({0, -y});
    y += block->Size();
  }
  if (m_contentParent) m_contentParent->SetSizeAlong(1, y + kContentMargin);
  // Exactly zero means that neither the panel nor a block took up any room.
  if (m_emptyState) m_emptyState->SetActive(y == 0);
  // Must pass false: with true, UpdateContentByRow would call this method again and the two would
  // never end.
  UpdateContentByRow(false);
  for (const Handle<DailyViewMonthBlock>& block : Blocks()) {
    for (const auto& [id, cell] : block->Elements()) {
      if (cell) cell->SetupParents(m_container, m_contentParent);
    }
  }
}

void DailyView::UpdateContentByRow(bool force) {
  // A hidden page is not updated; the layout requested by OnEnable makes up for it when the page
  // returns.
  if (!GetNode()->IsActiveInTree() || m_monthBlocks.empty()) return;
  if (force) ResizeAllInternal();
  for (const Handle<DailyViewMonthBlock>& block : Blocks()) block->UpdateChilds();
  if (m_grid) m_currentRowIndex = m_grid->GetCurrentRow();
}

void DailyView::OnScrollRectScrolled(Vec2) {
  if (!m_contentParent) return;
  if (m_bannerDaily) {
    m_bannerDaily->SetDailyVerticalVisible(m_contentParent->AnchoredPosition().y < kBannerVisibleScroll);
    m_bannerDaily->SetDailyHorizontalVisible(true);
  }
  // Rows are renewed only after the content has moved far enough from the saved position, while
  // the cells are told of the scroll on each event, as their visibility can change with a small
  // step.
  if (PackListMovedFarEnough(savedScrollPosition, m_contentParent->AnchoredPosition())) UpdateContentByRow(false);
  ScrollPackCells(Blocks());
}

// Given to the month blocks as their source of cells, so all months draw on the same m_elements
// list; GenerateElement is there for when a new cell has to be made.
Handle<PackViewElement> DailyView::GetFreeDailyViewElement() {
  return BorrowPackViewElement(m_elements, [this] { return GenerateElement(); });
}

void DailyView::ForceUpdateWork(const std::string& saveId, const std::string& pictureId) {
  for (const Handle<Cell>& cell : m_elements) {
    // Cells of another kind give an empty handle in the cast and are passed over.
    if (const Handle<LibrarySubPageViewElement> library = cell.As<LibrarySubPageViewElement>())
      library->ForceUpdateIfThis(saveId, pictureId);
  }
}

void DailyView::OnPause(bool paused) {
  if (!GetNode()->IsActiveInTree() || m_monthBlocks.empty()) return;
  if (m_bannerDaily) {
    // A return from the background counts the picture as seen again once it is on screen.
    if (paused) m_bannerDaily->IsImageNowVisible = false;
    m_bannerDaily->SetDailyHorizontalVisible(m_bannerDaily->HorizontalVisible);
  }
  for (const Handle<DailyViewMonthBlock>& block : Blocks()) {
    for (const auto& [id, cell] : block->Elements()) {
      if (!cell) continue;
      // Marked unseen on the way to the background, so that the visibility check starts from a
      // hidden cell.
      if (paused) cell->Visible = false;
      cell->CheckIsVisible();
    }
  }
}

// The panel's picture has no cell, so null is passed; the handlers then skip what concerns the
// cell. Before today's picture is known the picture is null too and the tap does nothing.
void DailyView::OpenTodayPicture() { TapElementHandler(m_todayImageInfo, nullptr); }

void DailyView::LongTapTodayPicture() { LongTapElementHandler(m_todayImageInfo, nullptr); }

// A picture without a save starts as new, one with a readable save is continued. A null cell is
// allowed, but a cell that is still loading blocks the tap.
void DailyView::TapElementHandler(std::shared_ptr<ImageInfo> picture, Handle<Cell> cell) {
  if ((cell && !cell->Loaded()) || m_lock || !picture) return;
  const std::shared_ptr<SavedWorksList> works = Works();
  const std::optional<std::string> saveId = works ? works->LastSaveOfImageId(picture->Id) : std::nullopt;
  if (!saveId) return StartNewImage(picture, ImageOpenType::New);
  // A save id comes only from existing saves, so works is not null here.
  if (!works->CheckById(*saveId)) {
    // The index names a work whose file is gone.
    if (cell) cell->ShowWaiterForce();
    return;
  }
  LoadSavedImage(picture);
}

void DailyView::LongTapElementHandler(std::shared_ptr<ImageInfo> picture, Handle<Cell> cell) {
  const std::shared_ptr<SavedWorksList> works = Works();
  if (!picture || !works) return;
  // Offline, the sheet would offer work on a picture that cannot be loaded, so its asset must
  // already be on the device.
  if (!InternetReachabilityController::IsAvailable() && !DataManager::Instance().CheckLocalAsset(*picture)) {
    DialogToolWrapper::ShowNoInternetDialog();
    return;
  }
  const std::optional<std::string> saveId = works->LastSaveOfImageIdWithCompleted(picture->Id);
  if (m_lock || !saveId) return;
  m_lock = true;
  const Handle<LibrarySubPageViewElement> library = cell.As<LibrarySubPageViewElement>();
  // Without a cell the preview is made from the panel's own textures of today's picture.
  ImagePreviewData preview = library ? library->GetImagePreviewData() : GetImagePreviewData();
  // The picture and the save id are copied into the callback, because it outlives this call and
  // the sheet must act on the save it was opened for.
  ActionSheetWrapper::ShowSavedWorkActionSheet(
      preview, [self = Handle<DailyView>(this), picture, id = *saveId](ActionSheetResult result) {
        if (self) self->OnActionSheetResult(result, picture, id);
      });
  m_lock = false;  // The sheet answers later.
}

ImagePreviewData DailyView::GetImagePreviewData() const {
  ImagePreviewData preview;
  preview.Texture = m_todayPic;
  preview.ResTexture = m_todayPicColored;
  return preview;
}

void DailyView::OnActionSheetResult(ActionSheetResult result, const std::shared_ptr<ImageInfo>& picture,
                                    const std::string& saveId) {
  // The answers refer to this call's parameters by reference, so they must be run before
  // AnswerPictureSheet returns.
  AnswerPictureSheet(result, {.restart =
                                  [&] {
                                    AdsWrapper::Instance().UpdateBannerState();
                                    StartNewImage(picture, ImageOpenType::Restart);
                                  },
                              .continueWork = [&] { LoadSavedImage(picture); },
                              .remove = [&] { DeleteAction(picture, saveId); },
                              .continueReportedFirst = false});
}

void DailyView::DeleteAction(const std::shared_ptr<ImageInfo>& picture, const std::string& saveId) {
  CloseBigPreview();
  DialogToolWrapper::ShowDeleteDialog([self = Handle<DailyView>(this), picture, saveId](bool yes) {
    if (yes && self) {
      // The saves are looked up again when the player answers, as the dialog may have stood open
      // for some time.
      const std::shared_ptr<SavedWorksList> works = Works();
      // Loaded before the delete below, since the work's picture is needed afterwards to find its
      // month.
      const std::shared_ptr<ISavedWorkData> work = works ? works->LoadById(saveId) : nullptr;
      const auto daily = work ? std::dynamic_pointer_cast<DailyImageInfo>(work->ImageInfo()) : nullptr;
      AnalyticsManager::Instance().PictureDeleted();
      if (works) works->Delete(saveId);
      if (self->m_mainMenu) {
        self->m_mainMenu->MyWorksViewReinit(false);
        self->m_mainMenu->UpdateSavedWork(saveId, saveId);
      }
      DataManager::Instance().OnDeleteSavedWork(picture, saveId);
      // The month's progress drops with the work.
      if (daily) {
        // Looked up with find, so a month without a block is not added to the map by accident.
        if (const auto block = self->m_monthBlocks.find(daily->Month());
            block != self->m_monthBlocks.end() && block->second)
          block->second->SetupPackText(daily->Month());
      }
    }
    // Stands outside the test, so the ad banner is also brought up to date when the player says no
    // or the view has gone.
    AdsWrapper::Instance().UpdateBannerStateDelay();
  });
}

// Takes the lock before loading and gives it back itself if the work or the manager is missing;
// otherwise the workbook's callback releases it.
void DailyView::LoadSavedImage(const std::shared_ptr<ImageInfo>& picture) {
  AdsWrapper::Instance().UpdateBannerState();
  m_lock = true;
  const std::shared_ptr<SavedWorksList> works = Works();
  const std::optional<std::string> saveId = works ? works->LastSaveOfImageIdWithCompleted(picture->Id) : std::nullopt;
  std::shared_ptr<ISavedWorkData> work = saveId ? works->Load(SavedWorksList::GetPathToSave(*saveId)) : nullptr;
  const Handle<MainManager> manager = MainManager::Instance();
  if (!work || !manager) {
    m_lock = false;
    Log::Error("savedWorkData is null. ImageInfo id: " + picture->Id + ". saveId: " + saveId.value_or("<null>"));
    return;
  }
  // The ids are copied before the work is moved into StartWorkbook. If the work carries no picture
  // of its own, the tapped picture's id is used.
  MainMenu::ImageId = work->ImageInfo() ? work->ImageInfo()->Id : picture->Id;
  MainMenu::WorkId = work->Id;
  manager->StartWorkbook(
      std::move(work), ImageOpenType::Continued,
      [self = Handle<DailyView>(this)] {
        if (self) self->m_lock = false;
      },
      true);
}

void DailyView::StartNewImage(const std::shared_ptr<ImageInfo>& picture, ImageOpenType openType) {
  MainMenu::ImageId = picture->Id;
  const Handle<MainManager> manager = MainManager::Instance();
  if (!manager) return;
  // Taken only after the manager was found, because without a workbook no callback would release
  // it.
  m_lock = true;
  manager->StartWorkbook(
      picture, openType, MainMenuPage::Daily,
      [self = Handle<DailyView>(this)] {
        if (self) self->m_lock = false;
      },
      true);
}

}  // namespace dotloom
