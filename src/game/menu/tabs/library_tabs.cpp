/*
 * Chooses and orders the pictures of the new, category, books, event and bonus tabs, and lays out
 * the bonus page's stack of pack blocks. The tabs' FilterAndOrderImages methods gather the
 * player's settings and the completion checks of CategoryHelper, and leave most of the choosing to
 * TabLists. Static values link the parts: NewView::ImageLastDay and IsFirstLaunchDay decide which
 * cells wear the new badge, and MainMenu::CatID selects the category. On the bonus page, Init
 * builds or reuses one block per opened pack, the blocks share the page's cells, and changes of
 * size only request a layout, which OnUpdate runs later.
 */
#include "game/menu/tabs/library_tabs.h"

#include <fmt/format.h>

#include "base/clock.h"
#include "base/format.h"
#include "engine/scene/sole.h"
#include "engine/scene/time.h"
#include "game/core/session_data.h"

#include "engine/text/text_case.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/catalogue/records/local_images.h"
#include "game/core/app_paths_config.h"
#include "game/liveops/event_manager.h"
#include "game/menu/screen/library_page_view.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/localization/translatable_text.h"

namespace dotloom {

DOTLOOM_COMPONENT(NewBadge)
DOTLOOM_COMPONENT(NewViewElement)
DOTLOOM_COMPONENT(BooksViewElement)
DOTLOOM_COMPONENT(BonusViewElement)
DOTLOOM_COMPONENT(NewView)
DOTLOOM_COMPONENT(BonusView)
DOTLOOM_COMPONENT(BooksView)
DOTLOOM_COMPONENT(CategoryView)
DOTLOOM_COMPONENT(EventView)

namespace {

// Which day's new pictures were shown lasts a run; a reset world begins the next one.
[[maybe_unused]] const bool kResetsWithWorld = ResetWithWorld([] {
  // Both are static members, so they outlive any one view and would carry over into the next world
  // without this reset. NewViewElement reads them when it decides on its badge.
  NewView::ImageLastDay = 0;
  NewView::IsFirstLaunchDay = false;
});

constexpr float kTabletBadgeScale = 0.8f;
// The social network's app, and the link that opens the maker's page in it.
constexpr char kSocialAppPackage[] = "com.facebook.katana";

// Slides in from the right when coming from one of these pages, else from the left: the order of the pages.
WindowOpenStyle FromRightAfter(MainMenuPage previous, std::initializer_list<MainMenuPage> before) {
  // The books tab, for example, names Library, Bonus and Event: opened after Bonus it comes from
  // the right, opened after Daily from the left. A page left out of the list counts as lying on
  // the left.
  return std::ranges::find(before, previous) != before.end() ? WindowOpenStyle::FromRight : WindowOpenStyle::FromLeft;
}

// Null while there is no MainManager, so callers test the result, or test a save id that can only
// exist when the list does.
std::shared_ptr<SavedWorksList> Works() {
  const Handle<MainManager> manager = MainManager::Instance();
  return manager ? manager->GetSavedWorksList() : nullptr;
}

// Copies the pointers of a derived kind into a list of base pointers. The two list types do not
// convert into each other even though their elements do; the pictures themselves stay shared.
template <class Kind>
ImageList<> Widen(const ImageList<Kind>& list) {
  return {list.begin(), list.end()};
}

}  // namespace

// ---- Completion and filters

bool CategoryHelper::AnySaveCompleted(const ImageInfo& picture) {
  const std::shared_ptr<SavedWorksList> works = Works();
  return works && works->CheckAnySaveCompleted(picture.Id);
}

// The existence test comes first, so a picture without any save never counts as completed,
// whatever CheckSaveOfImageId answers for it.
bool CategoryHelper::AllSavesCompleted(const ImageInfo& picture) {
  const std::shared_ptr<SavedWorksList> works = Works();
  return works && works->SaveOfImageIdExists(picture.Id) && works->CheckSaveOfImageId(picture.Id);
}

// Completion here means AllSavesCompleted. The new badge uses the looser AnySaveCompleted instead,
// so the two can disagree about a picture with several saves.
std::vector<std::shared_ptr<ImageInfo>> CategoryHelper::FilterImages(const ImageList<>& images, bool hide3D,
                                                                     bool hideCompleted) {
  return TabLists::FilterImages(images, hide3D, hideCompleted, AllSavesCompleted);
}

// Applies the player's current filters before looking for the category, so a category whose
// pictures are all filtered away counts as not visible, even though the catalogue still has them.
bool CategoryHelper::CheckVisibleCategory(const ImagesInfo& imagesInfo, int id) {
  const ImageList<> shown = FilterImages(imagesInfo.Images(), AppData::Hide3D.Get(), AppData::HideCompleted.Get());
  return std::ranges::any_of(shown, [&](const auto& picture) { return picture->Category == id; });
}

bool CategoryHelper::CheckVisibleCategory(const ImagesInfo& imagesInfo) {
  return CheckVisibleCategory(imagesInfo, MainMenu::CatID);
}

BookGroups CategoryHelper::Books(const ImagesInfo& imagesInfo) { return TabLists::GroupBooks(imagesInfo.BookImages()); }

// ---- New tab

void NewBadge::Describe(Fields& fields) {
  fields("text", m_text)("discountObj", m_discountObj)("discountTex", m_discountTex)("bgDefault", m_bgDefault)(
      "bgDiscount", m_bgDiscount);
}

void NewBadge::SetText(std::string text) {
  if (m_text) m_text->SetText(std::move(text));
}

// Zero selects the plain badge. Any other value selects the discount look, with the sign turned
// for the text: 30 is shown as -30%. Each part is optional and tested on its own.
void NewBadge::SetDiscount(int value) {
  const bool discount = value != 0;
  if (m_bgDefault) m_bgDefault->SetActive(!discount);
  if (m_bgDiscount) m_bgDiscount->SetActive(discount);
  if (m_discountObj) m_discountObj->SetActive(discount);
  if (discount && m_discountTex) m_discountTex->SetText(Format("{0}%", -value));
}

void NewViewElement::Describe(Fields& fields) {
  LibrarySubPageViewElement::Describe(fields);
  fields("newBadge", m_newBadge);
}

void NewViewElement::OnCreate() {
  LibrarySubPageViewElement::OnCreate();
  if (m_newBadge && MySystemInfo::IsTablet())
    m_newBadge->GetNode()->SetLocalScale({kTabletBadgeScale, kTabletBadgeScale, 1});
}

void NewViewElement::OnUpdate() {
  if (TakeImpression()) OnImpressed.Raise(m_viewableInfo);
  LibrarySubPageViewElement::OnUpdate();
}

void BooksViewElement::OnUpdate() {
  if (TakeImpression()) OnImpressed.Raise(m_viewableInfo);
  LibrarySubPageViewElement::OnUpdate();
}

// ImageLastDay is also handed to TabLists::NewTabImages when the tab's list is made, so the badge
// and the list go by the same day. False for a cell without a picture.
bool NewViewElement::IsLastDay() const { return m_viewableInfo && m_viewableInfo->PublicDate == NewView::ImageLastDay; }

// The flag is tested first, so the local list is fetched only while it is set. Pictures are
// matched by id, not by pointer, so a separate record of the same picture still matches.
bool NewViewElement::IsLocalImageDay() const {
  if (!NewView::IsFirstLaunchDay || !m_viewableInfo) return false;
  const std::shared_ptr<LocalImagesInfoContainer> local = DataManager::Instance().LocalImagesInfo();
  return local && std::ranges::any_of(local->CurrentImages, [&](const auto& picture) {
           return picture && picture->Id == m_viewableInfo->Id;
         });
}

void NewViewElement::CheckBadge() {
  if (!m_newBadge) return;
  // Hidden before any test, so that each early return below leaves the badge off, even when the
  // cell showed it for an earlier picture.
  m_newBadge->GetNode()->SetActive(false);
  if (!m_viewableInfo || MainMenu::IsViewAsBook(*m_viewableInfo) || !(IsLastDay() || IsLocalImageDay())) return;
  if (CategoryHelper::AnySaveCompleted(*m_viewableInfo)) return;  // A picture the player has finished is not new.
  m_newBadge->GetNode()->SetActive(true);
  const LocalizationManager& texts = LocalizationManager::Instance();
  m_newBadge->SetText(ToUpperCase(texts.GetString("new_badge"), texts.CurrentLocale()));
  const AbCoins2& coins = AbCoins2::Instance();
  // Only a premium picture that the player has not unlocked carries the discount, and only while
  // the discount is on show. In all other cases 0 is passed, which also puts a badge that showed a
  // percentage back to its plain look.
  const bool discounted = m_viewableInfo->CustomAccessStatus() == AccessStatus::Premium && coins.DiscountShown() &&
                          !AppData::UnlockedImages.Get().contains(m_viewableInfo->Id);
  m_newBadge->SetDiscount(discounted ? coins.Discount() : 0);
}

WindowOpenStyle NewView::GetOpenStyle(MainMenuPage previous) const {
  return FromRightAfter(previous, {MainMenuPage::Event});
}

// Passes on both completion checks, since TabLists::NewTabImages takes the "any save" and the "all
// saves" test separately.
std::vector<std::shared_ptr<ImageInfo>> NewView::FilterAndOrderImages(const ImagesInfo& imagesInfo) {
  const TabLists::NewTabOptions options{.viewAsBook = MainMenu::IsViewAsBook(),
                                        .bookLaunchDate = CorvaLunePluginWrapper::Instance().GetBookLaunchDateInt(),
                                        .hideCompleted = AppData::HideCompleted.Get(),
                                        .hide3D = AppData::Hide3D.Get()};
  return TabLists::NewTabImages(imagesInfo, CategoryHelper::Books(imagesInfo), options,
                                CategoryHelper::AnySaveCompleted, CategoryHelper::AllSavesCompleted, ImageLastDay);
}

bool NewView::IsNewContentAvailable(const ImagesInfo& oldInfo, const ImagesInfo& newInfo) {
  const auto count = [](const ImagesInfo& info) {
    // The sizes are unsigned, so they are made signed before the subtraction. Going from 12
    // pictures to 10 gives -2 and thus false; unsigned, it would wrap round to a huge positive
    // number. Only totals are compared, books included, so equal totals count as nothing new.
    return static_cast<int64_t>(info.Images().size() + info.BookImages().size());
  };
  return count(newInfo) - count(oldInfo) > 0;
}

void NewView::Init(std::vector<std::shared_ptr<ImageInfo>> images) {
  std::vector<std::string> localIds;
  if (const std::shared_ptr<LocalImagesInfoContainer> local = DataManager::Instance().LocalImagesInfo()) {
    for (const auto& picture : local->CurrentImages) {
      if (picture) localIds.push_back(picture->Id);
    }
  }
  // Cleared on each Init, so that a value left from an earlier one does not keep local pictures
  // marked as new.
  IsFirstLaunchDay = false;
  // Has to come before the base Init, which takes the list over by move.
  InsertLocalImages(images, localIds, Clock::Today().ToDayNumber());
  LibrarySubPageView::Init(std::move(images));
  // Init runs again after each library update, but what follows is skipped once m_subscribed is
  // set.
  if (m_subscribed) return;
  SubscribeImpressions<NewViewElement>();
  // The stored FirstLibrary flag limits this event to one sending across runs, and it is set
  // before the event goes out. Players with UpdateTo4_3 set do not send it.
  if (!AppData::UpdateTo4_3.Get() && !AppData::FirstLibrary.Get()) {
    AppData::FirstLibrary.Set(true);
    AnalyticsManager::Instance().SendFirstLibrary();
  }
}

void NewView::OnCreate() {
  DataManager::Instance().OnLibraryUpdated.Add(this, [this] { ReinitAfterUpdate(); });
  LibrarySubPageView::OnCreate();
}

void NewView::OnDestroy() {
  LibrarySubPageView::OnDestroy();
  SaveImpressions();
  // The callback added in OnCreate holds a bare this, so it must be gone before the view is. It
  // was added with this as its owner, which is what RemoveAll goes by.
  DataManager::Instance().OnLibraryUpdated.RemoveAll(this);
}

void NewView::ReinitAfterUpdate() {
  // The cells give up their positions before the new catalogue is asked for, so none still claims
  // a place in the old list.
  for (const Handle<Cell>& cell : m_elements) {
    if (cell) cell->SetIndex(-1);
  }
  // The answer may come after the page is gone, so the callback holds a Handle and tests it.
  // Without a catalogue the page keeps its present list.
  DataManager::Instance().GetImages(false, [self = Handle<NewView>(this)](std::shared_ptr<ImagesInfo> images) {
    if (!self || !images) return;
    // Kept before Init runs, because CheckNewContent needs the previous catalogue to compare with
    // the new one.
    std::shared_ptr<ImagesInfo> old = self->m_imagesInfo;
    self->Init(images);
    self->CheckNewContent(images, old);
  });
}

// ---- Category tab

std::vector<std::shared_ptr<ImageInfo>> CategoryView::FilterAndOrderImages(const ImagesInfo& imagesInfo) {
  ImageList<> list =
      CategoryHelper::FilterImages(imagesInfo.Images(), AppData::Hide3D.Get(), AppData::HideCompleted.Get());
  // Falls back to the whole list when the filters leave nothing of the chosen category. With CatID
  // 7 and every picture of category 7 filtered out, CatID becomes -1 and the next line returns all
  // that passed the filters. CatID is static, so the choice stays reset after this call.
  if (!CategoryHelper::CheckVisibleCategory(imagesInfo)) MainMenu::CatID = -1;
  // Zero and negative ids stand for no category.
  if (MainMenu::CatID <= 0) return list;
  std::erase_if(list, [](const auto& picture) { return picture->Category != MainMenu::CatID; });
  return list;
}

void CategoryView::Init(std::shared_ptr<ImagesInfo> imagesInfo) {
  LibrarySubPageView::Init(std::move(imagesInfo));
  if (m_newContentButton) m_newContentButton->SetActive(false);
}

void CategoryView::Init(std::vector<std::shared_ptr<ImageInfo>> images) {
  LibrarySubPageView::Init(std::move(images));
  SubscribeImpressions<NewViewElement>();
}

void CategoryView::OnDestroy() {
  LibrarySubPageView::OnDestroy();
  SaveImpressions();
}

// ---- Books tab

WindowOpenStyle BooksView::GetOpenStyle(MainMenuPage previous) const {
  return FromRightAfter(previous, {MainMenuPage::Library, MainMenuPage::Bonus, MainMenuPage::Event});
}

std::vector<std::shared_ptr<ImageInfo>> BooksView::FilterAndOrderImages(const ImagesInfo& imagesInfo) {
  return GetBookImages(imagesInfo);
}

// Books are grouped first and then chosen by launch date and completion. The Hide3D and
// HideCompleted settings are not consulted here, unlike in the new and category tabs.
std::vector<std::shared_ptr<ImageInfo>> BooksView::GetBookImages(const ImagesInfo& imagesInfo) {
  return TabLists::BooksTabImages(CategoryHelper::Books(imagesInfo),
                                  CorvaLunePluginWrapper::Instance().GetBookLaunchDateInt(),
                                  CategoryHelper::AnySaveCompleted);
}

void BooksView::Init(std::vector<std::shared_ptr<ImageInfo>> images) {
  LibrarySubPageView::Init(std::move(images));
  SubscribeImpressions<BooksViewElement>();
}

void BooksView::OnDestroy() {
  LibrarySubPageView::OnDestroy();
  SaveImpressions();
}

void BooksView::TapElementHandler(std::shared_ptr<ImageInfo> picture, Handle<Cell> cell) {
  // A book opens even before its cell's preview has arrived.
  if (picture) LoadBook(picture);
}

// ---- Event tab

void EventView::Describe(Fields& fields) {
  LibrarySubPageView::Describe(fields);
  fields("eventPanel", m_eventPanel)("eventPanelComplete", m_eventPanelComplete)("eventBack", m_eventBack);
  fields("eventBarBack", m_eventBarBack)("emptyTitle", m_emptyTitle)("emptyText", m_emptyText);
}

void EventView::Init(std::shared_ptr<ImagesInfo> imagesInfo) {
  // Without event info the graphics keep the colours they have. A colour that cannot be parsed
  // becomes white.
  if (const auto info = EventManager::Instance().GetEventInfo()) {
    const Color panel = Color::Parse(info->ColorPanel).value_or(Color::White());
    for (const Handle<Graphic>& image : {m_eventPanel, m_eventPanelComplete}) {
      if (image) image->SetColor(panel);
    }
    const Color back = Color::Parse(info->ColorBack).value_or(Color::White());
    for (const Handle<Graphic>& image : {m_eventBack, m_eventBarBack}) {
      if (image) image->SetColor(back);
    }
  }
  // The list runs out of pictures once the event is done; before that only while its pictures are missing.
  const bool complete = EventManager::Instance().IsEventComplete();
  if (m_emptyTitle) m_emptyTitle->SetKey(complete ? "event_complete_title" : "menu_empty_event");
  if (m_emptyText) m_emptyText->SetKey(complete ? "event_complete_info" : "menu_empty_library_text");
  // Runs after the empty-state texts are set, so they already fit the event's state when the list
  // is filled.
  LibrarySubPageView::Init(std::move(imagesInfo));
}

// FilterAndOrderImages takes no such parameter, so the flag carries the request through the base
// ReInit to EventManager. It is true only during this call; filtering that happened after the
// return would see false.
void EventView::ReInit() {
  m_updateProgress = true;
  LibrarySubPageView::ReInit();
  m_updateProgress = false;
}

// The catalogue argument is ignored: the event's pictures come from EventManager, and the usual
// filters are then applied to them.
std::vector<std::shared_ptr<ImageInfo>> EventView::FilterAndOrderImages(const ImagesInfo&) {
  ImageList<> list = CategoryHelper::FilterImages(EventManager::Instance().GetAvailableEventImage(m_updateProgress),
                                                  AppData::Hide3D.Get(), AppData::HideCompleted.Get());
  SortNewestEventIdFirst(list);
  return list;
}

// ---- Bonus tab

WindowOpenStyle BonusView::GetOpenStyle(MainMenuPage previous) const {
  return FromRightAfter(previous, {MainMenuPage::Library, MainMenuPage::Event});
}

void BonusView::Describe(Fields& fields) {
  LibrarySubPageView::Describe(fields);
  fields("contentParent", m_contentParent)("noBonusesBlock", m_noBonusesBlock)("socialButton", m_socialButton)(
      "packBlockTemplate", m_packBlockTemplate)("packBlockPromoTemplate", m_packBlockPromoTemplate);
}

void BonusView::Init(std::shared_ptr<ImagesInfo> imagesInfo) {
  if (!imagesInfo) return;
  // The promo block is always made anew, because ShowPromoBlock leaves an existing one alone and
  // the promoted pack may have changed. Its cells are released before the node is destroyed, as
  // they belong to the page's shared m_elements.
  if (newBlockPromo) {
    newBlockPromo->ReleaseAll();
    newBlockPromo->GetNode()->Destroy();
    newBlockPromo = nullptr;
  }
  SetupElementsAmount(kPhoneCells, kPhoneCellsBelow);
  LibrarySubPageView::Init(imagesInfo);
  const std::vector<std::string> opened = AppData::OpenedBonuses.Get();
  // This page has an empty block of its own, shown when no bonus has been opened, so the general
  // empty state is turned off after the base Init.
  if (m_emptyState) m_emptyState->SetActive(false);
  if (m_noBonusesBlock) m_noBonusesBlock->SetActive(opened.empty());

  bonusesList = TabLists::OpenedPacksNewestFirst(opened);
  m_groupsByPack = TabLists::GroupBonusPacks(FilterAndOrderBonusImages(*imagesInfo), opened);
  for (const TabLists::PackGroup& group : m_groupsByPack) {
    // A block already standing for the pack is filled again in place, so a repeated Init does not
    // stack a second one for it.
    auto found = std::ranges::find(m_packBlocks, group.pack, &decltype(m_packBlocks)::value_type::first);
    if (found != m_packBlocks.end() && found->second) {
      found->second->Init(group.pack, Widen(group.pictures), m_grid ? m_grid->GetNode() : nullptr,
                          [this] { return GetFreeBonusViewElement(); });
      continue;
    }
    const Handle<BonusViewPackBlock> block = MakeBlock(m_packBlockTemplate);
    if (!block) continue;
    block->Init(group.pack, Widen(group.pictures), m_grid ? m_grid->GetNode() : nullptr,
                [this] { return GetFreeBonusViewElement(); });
    m_packBlocks.emplace_back(group.pack, block);
  }
  // A pack's rank is its position in bonusesList, newest first: with the list B, A the block of B
  // gets 0 and that of A gets 1. A pack missing from the list gets -1 and so goes in front. Equal
  // ranks keep their present order.
  const auto rank = [&](const auto& entry) {
    const auto found = std::ranges::find(bonusesList, entry.first);
    return found == bonusesList.end() ? -1 : static_cast<int>(found - bonusesList.begin());
  };
  std::ranges::stable_sort(m_packBlocks, {}, rank);
  ShowPromoBlock();
  if (const Handle<WindowManager> windows = WindowManager::Instance()) {
    // Init can run many times, so the earlier callback is removed first; otherwise each run would
    // add one more.
    windows->PrepareClosePopupState.RemoveAll(this);
    windows->PrepareClosePopupState.Add(this, [this] { ResizeAll(); });
  }
  ResizeAll();
}

// Null without a template or a content parent, so callers test the result. The block reports its
// changes of size to ResizeAll, as the blocks below it then have to move.
Handle<BonusViewPackBlock> BonusView::MakeBlock(const Template& blockTemplate) {
  if (!blockTemplate || !m_contentParent) return nullptr;
  const Handle<Node> node = blockTemplate.Instantiate(m_contentParent);
  node->SetActive(true);
  const Handle<BonusViewPackBlock> block = node->GetComponent<BonusViewPackBlock>();
  if (block) block->OnSizeChanged.Add(this, [this] { ResizeAll(); });
  return block;
}

ImageList<BonusImageInfo> BonusView::FilterAndOrderBonusImages(const ImagesInfo& imagesInfo) const {
  return TabLists::BonusImages(imagesInfo.BonusImages(), AppData::OpenedBonuses.Get(),
                               AppData::OpenedBonusPictures.Get());
}

void BonusView::OnCreate() {
  LibrarySubPageView::OnCreate();
  if (m_socialButton) {
    m_socialButton->GetNode()->SetActive(
        AppPathsConfig::HasPage(AppPathsConfig::kSocialPageUrl));  // Only while there is a page to follow.
    m_socialButton->OnClick.Add(this, [this] { OpenFbPage(); });
  }
}

void BonusView::OpenFbPage() {
  if (SystemToolsWrapper::IsOtherAppInstalled(kSocialAppPackage)) {
    SystemToolsWrapper::OpenUrl(AppPathsConfig::kSocialPageAppLink);
  } else {
    SystemToolsWrapper::OpenUrl(AppPathsConfig::kSocialPageUrl);
  }
}

// 0 strips the page down to its empty state. 1 opens the first bonus pack of the catalogue, but
// only once per view, as debugParam remembers it. Other values do nothing.
void BonusView::DebugInit(int param) {
  constexpr int kShowEmpty = 0;
  constexpr int kOpenFirstBonus = 1;
  if (param == kShowEmpty) {
    if (m_noBonusesBlock) m_noBonusesBlock->SetActive(true);
    // Blocks returns a copy that includes the promo block, so destroying nodes here does not
    // disturb the loop, and both m_packBlocks and newBlockPromo have to be cleared afterwards.
    for (const Handle<BonusViewPackBlock>& block : Blocks()) {
      block->ReleaseAll();
      block->GetNode()->Destroy();
    }
    m_packBlocks.clear();
    newBlockPromo = nullptr;
    return;
  }
  if (param != kOpenFirstBonus || debugParam == kOpenFirstBonus || !m_imagesInfo) return;
  debugParam = kOpenFirstBonus;
  const ImageList<BonusImageInfo>& bonus = m_imagesInfo->BonusImages();
  if (bonus.empty()) return;
  std::vector<std::string> opened = AppData::OpenedBonuses.Get();
  // Entries in OpenedBonuses start with a hash sign: a pack called Fox is stored as #Fox. The
  // picture's id goes into a second list, since BonusImages is given both. These writes go to
  // AppData, not just to this page.
  opened.push_back("#" + bonus.front()->Pack.Text());
  AppData::OpenedBonuses.Set(opened);
  std::vector<std::string> pictures = AppData::OpenedBonusPictures.Get();
  pictures.push_back(bonus.front()->Id);
  AppData::OpenedBonusPictures.Set(pictures);
  Init(m_imagesInfo);
}

std::string BonusView::GetPromoBannerName() const { return SessionData::ActualBonusPack; }

void BonusView::ShowPromoBlock() {
  // Called from both Init and OnEnable, so a promo block that already stands is kept.
  if (newBlockPromo || !TabLists::ShowPromo(GetPromoBannerName(), AppData::OpenedBonuses.Get())) return;
  const Handle<BonusViewPackBlock> block = MakeBlock(m_packBlockPromoTemplate);
  // The template must carry a BonusViewPromoBlock. If it holds another kind of block, the new node
  // is destroyed, so that no stray block is left in the content.
  newBlockPromo = block.As<BonusViewPromoBlock>();
  if (!newBlockPromo) {
    if (block) block->GetNode()->Destroy();
    return;
  }
  newBlockPromo->Init(GetPromoBannerName(), {}, m_grid ? m_grid->GetNode() : nullptr,
                      [this] { return GetFreeBonusViewElement(); });
}

// The promo block comes first and therefore sits on top of the page. Null handles are left out, so
// callers use the blocks without testing them.
std::vector<Handle<BonusViewPackBlock>> BonusView::Blocks() const {
  std::vector<Handle<BonusViewPackBlock>> blocks;
  if (newBlockPromo) blocks.push_back(newBlockPromo);
  for (const auto& [name, block] : m_packBlocks) {
    if (block) blocks.push_back(block);
  }
  return blocks;
}

// Only asks for a layout. OnUpdate carries it out when m_layout says the delay is over, so
// positions are not yet up to date when this returns.
void BonusView::ResizeAll() { m_layout.Request(kResizeDelay); }

void BonusView::OnUpdate() {
  LibrarySubPageView::OnUpdate();
  if (m_layout.Tick(Time::Delta())) ResizeAllInternal();
}

void BonusView::ResizeAllInternal() {
  float y = 0;
  for (const Handle<BonusViewPackBlock>& block : Blocks()) {
    // Blocks are stacked downwards from the top, hence the minus sign. Heights of 300 and 450 put
    // the first at 0 and the second at -300, and leave y at 750 for the content's height.
    block->GetNode()->SetAnchoredPosition({0, -y});
    y += block->Size();
  }
  if (m_contentParent) {
    const float viewport = m_scrollRect ? m_scrollRect->GetNode()->Size().y : 0;
    // The content is never made shorter than the viewport plus kContentSlack, however few packs
    // there are; kContentMargin is then added in either case.
    m_contentParent->SetSizeAlong(1, std::max(y, viewport + kContentSlack) + kContentMargin);
  }
  // Has to follow the placing above, since which cells are needed depends on where the blocks now
  // stand.
  UpdateContentByRow(false);
  // Set up like the daily page's cells, so that the bonus cells are seen and their views counted.
  const Handle<Node> viewport = m_scrollRect ? m_scrollRect->GetNode() : nullptr;
  for (const Handle<BonusViewPackBlock>& block : Blocks()) {
    for (const auto& [id, cell] : block->Elements()) {
      if (cell) cell->SetupParents(viewport, m_contentParent);
    }
  }
}

// The force parameter is ignored; each call updates all blocks.
void BonusView::UpdateContentByRow(bool) {
  for (const Handle<BonusViewPackBlock>& block : Blocks()) block->UpdateChilds();
}

void BonusView::OnScrollRectScrolled(Vec2) {
  if (!m_contentParent) return;
  // The row update waits until the content has moved far enough from savedScrollPosition, while
  // ScrollPackCells runs on each scroll event.
  if (PackListMovedFarEnough(savedScrollPosition, m_contentParent->AnchoredPosition())) UpdateContentByRow(false);
  ScrollPackCells(Blocks());
}

void BonusView::StartNewImage(const std::shared_ptr<ImageInfo>& picture, ImageOpenType openType) {
  if (!picture) return;
  MainMenu::ImageId = picture->Id;
  StartRoutine(StartRoutineFor(picture, openType));
}

void BonusView::LoadSavedImage(const std::shared_ptr<ImageInfo>& picture) {
  // Held until the workbook's callback comes back. Meanwhile DrawAction ignores long taps.
  m_lock = true;
  AdsWrapper::Instance().UpdateBannerState();
  const std::shared_ptr<SavedWorksList> works = Works();
  const std::optional<std::string> saveId = works ? works->LastSaveOfImageIdWithCompleted(picture->Id) : std::nullopt;
  std::shared_ptr<ISavedWorkData> work = saveId ? works->Load(SavedWorksList::GetPathToSave(*saveId)) : nullptr;
  const Handle<MainManager> manager = MainManager::Instance();
  // No callback will come on this path, so the lock is released here; otherwise the page would
  // stay locked.
  if (!work || !manager) {
    m_lock = false;
    Log::Error("The bonus tab could not read the work " + saveId.value_or("<none>") + " of " + picture->Id);
    return;
  }
  // Read before the work is moved into StartWorkbook, after which it can no longer be used here. A
  // work without picture info falls back to the id of the tapped picture.
  const std::shared_ptr<ImageInfo> workPicture = work->ImageInfo();
  MainMenu::ImageId = workPicture ? workPicture->Id : picture->Id;
  MainMenu::WorkId = work->Id;
  manager->StartWorkbook(
      std::move(work), ImageOpenType::Continued,
      [self = Handle<BonusView>(this)] {
        if (!self) return;
        self->CloseBigPreview();
        self->m_lock = false;
      },
      true);
}

void BonusView::LongTapElementHandler(std::shared_ptr<ImageInfo> picture, Handle<Cell> cell) {
  if (picture) DrawAction(picture, cell);
}

void BonusView::DrawAction(const std::shared_ptr<ImageInfo>& picture, Handle<Cell> cell) {
  // Offline, the sheet is offered only for a picture whose assets are stored locally.
  if (!InternetReachabilityController::IsAvailable() && !DataManager::Instance().CheckLocalAsset(*picture)) {
    DialogToolWrapper::ShowNoInternetDialog();
    return;
  }
  const std::shared_ptr<SavedWorksList> works = Works();
  const std::optional<std::string> saveId = works ? works->LastSaveOfImageIdWithCompleted(picture->Id) : std::nullopt;
  // A long tap on a picture without a save does nothing. A save id also proves that works is not
  // null, so it is used below without a test.
  if (m_lock || !saveId) return;
  m_lock = true;
  works->LoadById(*saveId);
  const Handle<LibrarySubPageViewElement> library = cell.As<LibrarySubPageViewElement>();
  // The save id is copied into the callback because the answer comes after this method has
  // returned. A cell of another kind gives an empty preview.
  ActionSheetWrapper::ShowSavedWorkActionSheet(
      library ? library->GetImagePreviewData() : ImagePreviewData{},
      [self = Handle<BonusView>(this), picture, id = *saveId](ActionSheetResult result) {
        if (self) self->OnActionSheetResult(result, picture, id);
      });
  m_lock = false;  // The sheet answers later.
}

void BonusView::DeleteAction(const std::shared_ptr<ImageInfo>& picture, const std::string& saveId) {
  DialogToolWrapper::ShowDeleteDialog([self = Handle<BonusView>(this), picture, saveId](bool yes) {
    if (yes && self) {
      const std::shared_ptr<SavedWorksList> works = Works();
      // The work is loaded before it is deleted, because its picture names the pack whose progress
      // text is refreshed further down.
      const std::shared_ptr<ISavedWorkData> work = works ? works->LoadById(saveId) : nullptr;
      const auto bonus = work ? std::dynamic_pointer_cast<BonusImageInfo>(work->ImageInfo()) : nullptr;
      AnalyticsManager::Instance().PictureDeleted();
      if (works) works->Delete(saveId);
      if (const Handle<WindowManager> windows = WindowManager::Instance(); windows && windows->GetMainMenu())
        windows->GetMainMenu()->MyWorksViewReinit(false);
      self->ForceUpdateWork(saveId, saveId);
      DataManager::Instance().OnDeleteSavedWork(picture, saveId);
      // The pack's progress drops with the work.
      if (bonus) {
        const std::string pack = bonus->Pack.Text();
        const auto block = std::ranges::find(self->m_packBlocks, pack, &decltype(m_packBlocks)::value_type::first);
        if (block != self->m_packBlocks.end() && block->second) block->second->SetupPackText(pack);
      }
    }
    // Outside the condition, so it runs whichever answer is given and even when the page has gone
    // in the meantime.
    AdsWrapper::Instance().UpdateBannerStateDelay();
  });
}

// Every block, the promo block included, gets its cells through this method, so they all draw on
// the one set in m_elements. GenerateElement is passed along as the way to make another cell.
Handle<PackViewElement> BonusView::GetFreeBonusViewElement() {
  return BorrowPackViewElement(m_elements, [this] { return GenerateElement(); });
}

void BonusView::OnEnable() {
  // Not the library page's own: the bonus page keeps no remembered row to scroll back to.
  ImagesView::OnEnable();  // NOLINT(bugprone-parent-virtual-call)
  // The layout runs later and asks for the blocks only then, so a promo block added by the next
  // line is still placed by it.
  ResizeAll();
  ShowPromoBlock();
}

void BonusView::OnDestroy() {
  // The callback added in Init holds a bare this and must not outlive the page. The window manager
  // itself may already be gone, hence the test.
  if (const Handle<WindowManager> windows = WindowManager::Instance()) windows->PrepareClosePopupState.RemoveAll(this);
  LibrarySubPageView::OnDestroy();
}

}  // namespace dotloom
