/*
 * Keeps a foldable block's grid filled with borrowed cells and its fold state in step with a
 * stored list. Init takes the pictures, sizes the grid and settles the start state; UpdateChilds
 * then borrows cells for pictures near the viewport and hands back those that have moved away. The
 * map m_elements, keyed by picture Id, records which cells are on loan. Fold changes run through
 * ChangeFoldState, which switches the nodes, raises OnSizeChanged and lets the subclass store the
 * result. The bonus, promo and month blocks vary the stored list, the texts and the height.
 */
#include "game/menu/tabs/view_pack_block.h"

#include <cmath>

#include "engine/text/text_case.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/app_data/app_data.h"
#include "game/core/main_manager.h"
#include "game/core/my_system_info.h"
#include "game/core/session_data.h"
#include "game/liveops/event_manager.h"
#include "game/menu/banners/top_banners_controller.h"
#include "game/menu/lists/custom_grid.h"
#include "game/menu/main_menu.h"
#include "game/menu/tabs/tab_lists.h"
#include "game/saves/saved_works_list.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(PackViewElement)
DOTLOOM_COMPONENT(ViewPackBlock)
DOTLOOM_COMPONENT(BonusViewPackBlock)
DOTLOOM_COMPONENT(BonusViewPromoBlock)
DOTLOOM_COMPONENT(DailyViewMonthBlock)

namespace {

// The locale goes along because upper-casing depends on the language, as with the Turkish dotted
// i.
std::string UpperText(const std::string& key) {
  const LocalizationManager& texts = LocalizationManager::Instance();
  return ToUpperCase(texts.GetString(key), texts.CurrentLocale());
}

void Show(const Handle<Node>& node, bool active) {
  if (node) node->SetActive(active);
}

}  // namespace

// ---- PackViewElement

std::optional<std::string> PackViewElement::GetSaveId() const {
  // Without a manager, a works list or a picture the cell has no save id.
  const Handle<MainManager> manager = MainManager::Instance();
  const std::shared_ptr<SavedWorksList> works = manager ? manager->GetSavedWorksList() : nullptr;
  return works && m_viewableInfo ? works->LastSaveOfImageIdWithCompleted(m_viewableInfo->Id) : std::nullopt;
}

// ---- ViewPackBlock

void ViewPackBlock::Describe(Fields& fields) {
  fields("titleBlock", m_titleBlock)("foldSprite", m_foldSprite)("unfoldSprite", m_unfoldSprite)("title", m_title)(
      "progressText", m_progressText)("childsBlock", m_childsBlock)("grid", m_grid)("foldButton", m_foldButton);
}

void ViewPackBlock::OnCreate() {
  if (m_foldButton) m_foldButton->OnClick.Add(this, [this] { Click(); });
}

// May be called again on a live block: cells whose picture Id is still listed stay attached and
// are not initialised anew. The order matters, since the kept test reads `pictures` before it is
// moved away and the start fold state looks up m_packName.
void ViewPackBlock::Init(std::string packName, std::vector<std::shared_ptr<ImageInfo>> pictures,
                         Handle<Node> defaultParent, CellSource cellSource) {
  const bool tablet = MySystemInfo::IsTablet();
  m_updateDistance = tablet ? kTabletUpdateDistance : kPhoneUpdateDistance;
  GetFreePackViewElement = std::move(cellSource);
  m_defaultElementsParent = std::move(defaultParent);
  // Cells of pictures that left the block go back to the tab.
  std::erase_if(m_elements, [&](const auto& entry) {
    const bool kept = std::ranges::any_of(pictures, [&](const auto& picture) { return picture->Id == entry.first; });
    if (!kept && entry.second) {
      entry.second->SetIndex(-1);
      // Free lets BorrowPackViewElement hand the cell to another block.
      entry.second->State = ElementBusynessState::Free;
      if (m_defaultElementsParent) entry.second->GetNode()->SetParent(m_defaultElementsParent, false);
    }
    return !kept;
  });
  m_imageInfos = std::move(pictures);
  if (m_grid) {
    m_grid->SetRowCount(TabLists::BlockRowCount(static_cast<int>(m_imageInfos.size()), m_grid->ColumnCount(), tablet));
    m_grid->ChildrenChanged();
  }
  m_packName = std::move(packName);
  // Gives a far block its first full passes again, as its pictures may have changed.
  fullCheckTimes = 0;
  SetStartFoldState();
}

// The height follows what is visible now: a title of 100 over a grid of 900 gives 1000 when open
// and 100 when folded.
float ViewPackBlock::CalculateSize() {
  const float title = m_titleBlock ? m_titleBlock->Size().y : 0;
  const bool open = m_childsBlock && m_childsBlock->IsActiveSelf();
  return title + (open && m_grid ? m_grid->SizeY() : 0);
}

// Needs an open block and a grid. Picture Ids must be unique within a block, because two pictures
// with one Id would share a single cell.
void ViewPackBlock::UpdateChilds() {
  if (!m_childsBlock || !m_childsBlock->IsActiveSelf() || !m_grid) return;
  const Handle<Node> content = GetNode()->Parent();
  const float contentY = content ? content->AnchoredPosition().y : 0;
  const float blockY = GetNode()->AnchoredPosition().y;
  // The count is compared before it is raised, so passes run at 0, 1 and 2, and from the fourth on
  // a far block without cells is skipped. A block that holds cells is never skipped, or they would
  // stay on loan.
  if (m_elements.empty() && std::abs(contentY + blockY) >= kFarBlock && fullCheckTimes > kFullChecks) return;
  ++fullCheckTimes;

  m_grid->RepositChildren();
  // Position of the child block relative to the viewport, with y growing upwards. Subtracting a
  // cell's offset gives g, which falls as the cell lies lower.
  const float base = m_childsBlock->AnchoredPosition().y + blockY + contentY;
  const Handle<Node> viewport = content ? content->Parent() : nullptr;
  const float height = viewport ? viewport->Size().y : 0;
  bool changed = false;
  for (int index = 0; index < static_cast<int>(m_imageInfos.size()); ++index) {
    const std::shared_ptr<ImageInfo>& picture = m_imageInfos[index];
    const float g = base - m_grid->GetPositionForIndex(index);
    // With a phone's distance of 1000 and a viewport 2000 high, cells stay while g is between 1000
    // and -3000. At base 300, an offset of 1500 gives -1200 and is kept; an offset of 3500 gives
    // -3200 and is released.
    if (g > m_updateDistance || g < -height - m_updateDistance) {
      if (m_elements.contains(picture->Id)) {
        Release(picture->Id);
        changed = true;
      }
      continue;
    }
    // The lookup inserts an empty entry for a new Id. If no cell can be had, that entry is erased
    // again, so the map lists real loans and the next pass asks once more.
    Handle<PackViewElement>& cell = m_elements[picture->Id];
    if (!cell) {
      cell = GetFreePackViewElement ? GetFreePackViewElement() : nullptr;
      if (!cell) {
        m_elements.erase(picture->Id);
        continue;
      }
      cell->GetNode()->SetParent(m_grid->GetNode(), false);
      cell->GetNode()->SetActive(true);
      cell->Init(picture);
      cell->SetupPackBlockTransform(GetNode());
      cell->LoadContent(0);
      changed = true;
    }
    // Must be set before the next picture asks for a cell, or the pool would offer this one again
    // as Free.
    cell->State = ElementBusynessState::Busy;
    // Refreshed for kept cells too, since a new Init can move a picture to another place.
    cell->SetIndex(index);
  }
  if (changed) m_grid->ChildrenChanged();
  // Runs after the loop because the cells got their indexes there.
  m_grid->RepositChildren();
}

// `id` may be the key inside the map entry itself, as when ReleaseAll calls, so it must not be
// read after the erase. An unknown id is ignored.
void ViewPackBlock::Release(const std::string& id) {
  const auto found = m_elements.find(id);
  if (found == m_elements.end()) return;
  if (const Handle<PackViewElement>& cell = found->second) {
    cell->SetIndex(-1);
    cell->State = ElementBusynessState::Free;
    if (m_defaultElementsParent) {
      cell->GetNode()->SetParent(m_defaultElementsParent, false);
      if (const Handle<CustomGrid> parked = m_defaultElementsParent->GetComponent<CustomGrid>()) {
        parked->ChildrenChanged();
        parked->RepositChildren();
      }
    }
  }
  m_elements.erase(found);
}

void ViewPackBlock::ReleaseAll() {
  while (!m_elements.empty()) Release(m_elements.begin()->first);
}

// A given state is taken as it is, while a click passes Undefined and flips the current one.
// Before a start state is set, a click changes nothing on screen.
void ViewPackBlock::ChangeFoldState(PackFoldState state) {
  if (state != PackFoldState::Undefined) {
    State = state;
  } else if (State != PackFoldState::Undefined) {
    State = State == PackFoldState::Folded ? PackFoldState::Unfolded : PackFoldState::Folded;
  }
  ApplyFoldState();
  RememberFoldState();
}

// The event comes last because listeners ask for Size, which reads whether the child block is
// active. Folding does not return the cells: UpdateChilds leaves early for a hidden child block,
// so ReleaseAll is the way to get them back.
void ViewPackBlock::ApplyFoldState() {
  if (State == PackFoldState::Undefined) return;
  const bool folded = State == PackFoldState::Folded;
  Show(m_foldSprite, folded);
  Show(m_unfoldSprite, !folded);
  Show(m_childsBlock, !folded);
  OnSizeChanged.Raise();
}

// Works once per block: when State is set, a later Init keeps the player's choice. A name in the
// list means folded, and a block not listed starts open.
void ViewPackBlock::ChangeFoldStateFromList(const CachedList& folded) {
  if (State != PackFoldState::Undefined) return;
  const std::vector<std::string>& names = folded.Get();
  ChangeFoldState(std::ranges::find(names, m_packName) != names.end() ? PackFoldState::Folded
                                                                      : PackFoldState::Unfolded);
}

// Writes to the store only when the list really changes, so settling the start state from that
// same list costs no write.
void ViewPackBlock::RememberFoldStateInList(const CachedList& folded) {
  if (auto changed = TabLists::RememberFold(folded.Get(), m_packName, State == PackFoldState::Folded))
    folded.Set(*changed);
}

// Counts against the pictures of this block alone; without saved works the result is 0.
int ViewPackBlock::CompletedCount() const {
  const Handle<MainManager> manager = MainManager::Instance();
  const std::shared_ptr<SavedWorksList> works = manager ? manager->GetSavedWorksList() : nullptr;
  if (!works) return 0;
  std::vector<std::string> ids;
  ids.reserve(m_imageInfos.size());
  for (const auto& picture : m_imageInfos) ids.push_back(picture->Id);
  return works->GetSavedImagesCountFromList(ids);
}

void ViewPackBlock::SetTitle(const std::string& key) {
  if (m_title) m_title->SetText(UpperText(key));
}

// The total is the length of the month, not the number of pictures listed: with 5 completed in
// February 2024 the text is "5/29". Today's picture is shown outside its month block, so the two
// numbers can differ.
void ViewPackBlock::SetupPackText(DateTime month) {
  if (m_progressText) {
    m_progressText->SetText(std::to_string(CompletedCount()) + "/" +
                            std::to_string(DateTime::DaysInMonth(month.Year(), month.Month())));
  }
  SetTitle(TabLists::MonthTitleKey(month));
}

// A block hidden in the tree skips the counting, and the bonus blocks call this again from
// OnEnable. An empty name still updates the progress but leaves the title alone.
void ViewPackBlock::SetupPackText(const std::string& packName) {
  if (!GetNode()->IsActiveInTree()) return;
  if (m_progressText) {
    m_progressText->SetText(std::to_string(CompletedCount()) + "/" + std::to_string(m_imageInfos.size()));
  }
  if (packName.empty()) return;
  SetTitle(TabLists::PackTitleKey(packName));
}

// ---- Bonus blocks

void BonusViewPackBlock::Init(std::string packName, std::vector<std::shared_ptr<ImageInfo>> pictures,
                              Handle<Node> defaultParent, CellSource cellSource) {
  // The name has been moved into the base by the next line, so the text must be set from
  // m_packName and not from the parameter.
  ViewPackBlock::Init(std::move(packName), std::move(pictures), std::move(defaultParent), std::move(cellSource));
  SetupPackText(m_packName);
}

// The promo block inherits this, so both kinds of bonus block share one stored list.
void BonusViewPackBlock::SetStartFoldState() { ChangeFoldStateFromList(AppData::BonusFoldedBlocks); }

void BonusViewPackBlock::RememberFoldState() { RememberFoldStateInList(AppData::BonusFoldedBlocks); }

void BonusViewPackBlock::OnEnable() { SetupPackText(m_packName); }

void BonusViewPromoBlock::Describe(Fields& fields) {
  ViewPackBlock::Describe(fields);
  fields("promoView", PromoView)("newLabel", newLabel)("promoButton", m_promoButton);
}

void BonusViewPromoBlock::OnCreate() {
  // The base call connects the fold button; without it the promo block could not be folded by a
  // click.
  ViewPackBlock::OnCreate();
  if (m_promoButton) m_promoButton->OnClick.Add(this, [this] { OnClickBanner(); });
}

void BonusViewPromoBlock::Init(std::string packName, std::vector<std::shared_ptr<ImageInfo>> pictures,
                               Handle<Node> defaultParent, CellSource cellSource) {
  // Set before the base Init, which can raise OnSizeChanged, so that listeners already see a
  // banner.
  IsBanner = true;
  BonusViewPackBlock::Init(std::move(packName), std::move(pictures), std::move(defaultParent), std::move(cellSource));
}

// The promo view stands in for the grid here, so the number of pictures has no effect on the
// height.
float BonusViewPromoBlock::CalculateSize() {
  const float title = m_titleBlock ? m_titleBlock->Size().y : 0;
  const bool open = m_childsBlock && m_childsBlock->IsActiveSelf();
  return title + (open && PromoView ? PromoView->Size().y : 0);
}

void BonusViewPromoBlock::OnEnable() {
  if (newLabel) {
    const bool show =
        EventManager::Instance().IsNeedToShowRewardBadge() || (AppData::IsUnseenBonuses() && !AppData::IsAllEvent());
    newLabel->SetActive(show);
    // `show` is worked out before this write, so the label stays on for the current showing even
    // though the opened bonuses are now recorded as seen.
    if (show) AppData::SeeCurrentPromoBanner.Set(AppData::OpenedBonuses.Get());
  }
  SetupPackText(m_packName);
}

void BonusViewPromoBlock::OnClickBanner() {
  // The strip's own bonus banner takes the click when the strip holds it (the banner counts its own taps, so this one
  // is not counted again); without it the banner's link opens the pack.
  const Handle<WindowManager> windows = WindowManager::Instance();
  const Handle<MainMenu> menu = windows ? windows->GetMainMenu() : nullptr;
  if (IBannersAdapter* banners = menu ? menu->BannersAdapter() : nullptr;
      banners && banners->TryInvokeBonusBannerClick())
    return;
  // With neither a banner nor a link the click does nothing.
  if (!SessionData::ActualBonusLink.empty()) SystemToolsWrapper::OpenUrl(SessionData::ActualBonusLink);
}

// ---- Month blocks

void DailyViewMonthBlock::SetStartFoldState() { ChangeFoldStateFromList(AppData::DailyFoldedBlocks); }

// Months have a stored list of their own, apart from the bonus packs. Init sets no text for a
// month block; that takes a call of SetupPackText with the month.
void DailyViewMonthBlock::RememberFoldState() { RememberFoldStateInList(AppData::DailyFoldedBlocks); }

}  // namespace dotloom
