/*
 * Fills the two saved work lists and picks the message shown when the in-progress one has nothing
 * to offer. Rows come in unfiltered, pass through the shared rules in SavedWorkRules, and go on to
 * the base class, which keeps the list. Filling also asks for the picture catalogue, and a fault
 * during it is logged without reaching the caller. The debug entry points reuse the same path with
 * real or empty rows.
 */
#include "game/menu/my_works/my_works_lists.h"

#include <algorithm>
#include <initializer_list>

#include "game/catalogue/records/images_info.h"
#include "game/menu/my_works/my_works_page_view.h"
#include "game/menu/my_works/saved_work_rules.h"
#include "game/ui/widgets/screen_parts.h"

namespace dotloom {

DOTLOOM_COMPONENT(MyWorksView)
DOTLOOM_COMPONENT(InProgressView)

namespace {

using Rows = std::vector<std::shared_ptr<IViewableImage>>;

// The pages in the given set lead to an entry from the left; each other page, None included, gives
// one from the right.
WindowOpenStyle FromLeftAfter(MainMenuPage previous, std::initializer_list<MainMenuPage> after) {
  return std::ranges::find(after, previous) != after.end() ? WindowOpenStyle::FromLeft : WindowOpenStyle::FromRight;
}

bool IsBookRow(const SavedWorkInfo& row) { return MainMenu::IsViewAsBook(&row); }

// The loaded catalogue, or none while it loads; asking starts a load when there is none.
std::shared_ptr<ImagesInfo> LoadedCatalogue() {
  // The call that starts the load still returns null, so callers have to cope with a missing
  // catalogue.
  DataManager& data = DataManager::Instance();
  std::shared_ptr<ImagesInfo> loaded = data.GetLoadedImages();
  if (!loaded) data.GetImages(false, {}, false);
  return loaded;
}

// Runs a list's filling so that a fault in it ends only the filling, as a routine's would.
template <class Fill>
void Guarded(Fill fill) {
  try {
    fill();
  } catch (...) {
    Log::Exception(std::current_exception(), "filling a list of saved works");
  }
}

}  // namespace

WindowOpenStyle MyWorksView::GetOpenStyle(MainMenuPage previous) const {
  return FromLeftAfter(previous, {MainMenuPage::InProgress, MainMenuPage::Photos, MainMenuPage::Settings});
}

WindowOpenStyle InProgressView::GetOpenStyle(MainMenuPage previous) const {
  return FromLeftAfter(previous, {MainMenuPage::Photos, MainMenuPage::Settings});
}

Rows MyWorksView::FilteredContent(const Rows& entries) { return SavedWorkRules::MyWorks(entries, IsBookRow); }

Rows InProgressView::FilteredContent(const Rows& entries) { return SavedWorkRules::InProgress(entries, IsBookRow); }

void MyWorksView::Init(Rows entries) {
  Guarded([&] {
    LoadedCatalogue();
    MyWorksSubPageView::Init(FilteredContent(entries));
  });
}

void InProgressView::Init(Rows entries) {
  Guarded([&] {
    const std::shared_ptr<ImagesInfo> catalogue = LoadedCatalogue();
    // The base is filled before the message is chosen, because the choice reads m_images as well
    // as the unfiltered entries.
    MyWorksSubPageView::Init(FilteredContent(entries));
    if (!m_worksMessageBlock) return;
    // Without a catalogue yet no picture counts as known, so the player is told there are no works.
    const bool allCompleted = catalogue && SavedWorkRules::AllCompleted(entries, m_images, [&](const std::string& id) {
                                return DataManager::GetAnyImageInfo(id, *catalogue) != nullptr;
                              });
    if (allCompleted) {
      m_worksMessageBlock->ShowAllCompletedView();
    } else {
      m_worksMessageBlock->ShowNoWorksView();
    }
  });
}

// A rebuild always starts from the whole current index.
void MyWorksView::ReInit(bool withOldSaves) {
  // With the flag set, a view whose m_hasList is still false is left alone, so a refresh of all
  // pages does not build a list early. The flag goes no further: the base gets false in either
  // case.
  if (withOldSaves && !m_hasList) return;
  MyWorksSubPageView::ReInit(false);
}

void InProgressView::ReInit(bool withOldSaves) {
  if (withOldSaves && !m_hasList) return;
  MyWorksSubPageView::ReInit(false);
}

void MyWorksView::DebugInit(int param) {
  // Cells drop their index before the refill. Parameter 0 then shows an empty list, and other
  // values show the real rows.
  for (const Handle<Cell>& cell : m_elements) {
    if (cell) cell->SetIndex(-1);
  }
  Init(param != 0 ? AllSavedWorkRows(false) : Rows{});
}

// Parameter 0 gives an empty list with the no-works message, 1 an empty list with the
// all-completed one. Another value, such as 2, takes the normal path, which chooses the message
// from the real rows.
void InProgressView::DebugInit(int param) {
  constexpr int kNoWorks = 0, kAllCompleted = 1;
  if (param != kNoWorks && param != kAllCompleted) return Init(AllSavedWorkRows(false));
  MyWorksSubPageView::Init(Rows{});
  if (!m_worksMessageBlock) return;
  if (param == kAllCompleted) {
    m_worksMessageBlock->ShowAllCompletedView();
  } else {
    m_worksMessageBlock->ShowNoWorksView();
  }
}

void InProgressView::Describe(Fields& fields) {
  MyWorksSubPageView::Describe(fields);
  fields("worksMessageBlock", m_worksMessageBlock);
}

}  // namespace dotloom
