/*
 * Fills the row of suggested pictures on the win window and acts on a tap on one of them. A
 * routine waits for the picture catalogue, turns saves, unlocks and settings into the input of
 * NextPictureRules, keeps the choice in m_nextImageInfos, and a frame later hands those slots to
 * the cells. The themed event goes through the same routine but picks its own pictures, falling
 * back to the library's when it has none. The slot number ties choices, cells and cell names
 * together, so the three must keep one order. A tap starts the workbook, opens the unlocking
 * window or leads to the library.
 */
#include "game/winscreen/win_window.h"

#include <algorithm>
#include <array>

#include "engine/tasks/waits.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout/linear_layout_group.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/core/main_manager.h"
#include "game/core/my_system_info.h"
#include "game/economy/info_header.h"
#include "game/economy/unlocking_controller_window.h"
#include "game/liveops/event_manager.h"
#include "game/menu/main_menu.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/ui/window_manager.h"
#include "game/winscreen/next_picture_element.h"
#include "game/winscreen/win_window_internal.h"

namespace dotloom {

using win_window_detail::ScreenAction;

namespace {

// Indexed by slot. Its size also bounds the loops over the cells, so a fourth cell would stay
// without a picture until it has a name here.
constexpr std::array<const char*, 3> kCellNames = {"picture_first", "picture_second", "picture_third"};
constexpr float kEventSideOffset = 55;

// Null while there is no main manager; callers must test the result before use.
std::shared_ptr<SavedWorksList> Works() {
  const Handle<MainManager> main = MainManager::Instance();
  return main ? main->GetSavedWorksList() : nullptr;
}

}  // namespace

void WinWindow::MorePicturesButtonClick() {
  // The flag works as a latch: a second tap while the library is being opened does nothing. Code
  // that wants to come through here on purpose has to lower it first, as NextImageClickHandler
  // does.
  if (MainMenu::OpenWinWindowImage) return;
  MainMenu::OpenWinWindowImage = true;
  ScreenAction("library");
  SaveWork();
  AbCoins3::Instance().ForceSetLibraryToOpenIfRequired();
  StartLibrary(AbCoins3::Instance().GetPageToStartLibrary());
}

// ---- Suggestions

void WinWindow::ChooseNextPictures() {
  // Both settings are read before the routine starts, because it copies them into the rules' facts
  // some frames later.
  m_isHide3d = AppData::Hide3D.Get();
  m_enablePremium = false;
  EventManager& event = EventManager::Instance();
  const auto picture = m_savedWorkData ? m_savedWorkData->ImageInfo() : nullptr;
  const bool isEvent =
      picture && event.IsEventImage(*picture) && event.IsInit() && event.IsEnableEvent() && !event.IsEventComplete();
  // Raised but not lowered here, so a tap can still tell that the row was chosen for the event
  // after the event has run out.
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
  // A bonus picture can be suggested once its whole pack is opened or once it was opened by
  // itself; either list is enough.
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
      // Without a book table the iterator is just an empty placeholder; the next line tests the
      // table first and so does not compare it.
      const auto book = books ? books->find(row->BookId) : decltype(books->end()){};
      if (books && book != books->end()) catalogue.Book = book->second;
      catalogue.IndexInBook = row->IndexInBook;
    }
  }
  return catalogue;
}

Task<> WinWindow::ChooseNextPicturesRoutine(bool isEvent) {
  co_await NextFrame();
  // The rules are given the slots filled so far, so choices of an earlier run have to go before
  // new ones are made.
  m_nextImageInfos = {};
  if (m_nextImages.size() > 2 && m_nextImages[2]) m_nextImages[2]->SetActive(MySystemInfo::IsTablet());
  // The answer may come after this routine has ended with the window's deactivation.
  auto answer = std::make_shared<std::shared_ptr<ImagesInfo>>();
  DataManager::Instance().GetImages(false,
                                    Bind(this,
                                         [answer](std::shared_ptr<ImagesInfo> images) {
                                           // A null answer is dropped and the wait below goes on,
                                           // since only a non-null catalogue ends it.
                                           if (images) *answer = std::move(images);
                                         }),
                                    true);
  co_await WaitUntil([answer] { return *answer != nullptr; });
  const std::shared_ptr<ImagesInfo> images = *answer;  // NOLINT(performance-unnecessary-copy-initialization)
  const auto works = Works();
  // Turns a query method of the saves list into a test on a picture id. The copy of the pointer
  // keeps the list alive as long as the rules hold the test, and without a list each test answers
  // false.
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
  // The order matters: each choice is given the slots already filled. On a phone slot 2 keeps the
  // null it got when the routine cleared the row.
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

// Lists the event's available pictures without the one just finished and without those that have a
// completed save. The finished one is compared by id, so it is left out whatever its save says.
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
  // Nothing available is left, but the event still has pictures without a save: with 5 saved of
  // 12, say, the next target's pictures are suggested instead. They are not filtered like the list
  // above.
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
  // Every slot is written, so missing pictures become null: with one picture, slot 0 holds it and
  // the others are empty. SetupNextImagesEvent hides cells by these nulls, and the layout stops
  // stretching the few that remain.
  for (size_t slot = 0; slot < m_nextImageInfos.size(); ++slot) {
    m_nextImageInfos[slot] = slot < pictures.size() ? pictures[slot] : nullptr;
  }
  if (pictures.size() < m_nextImageInfos.size() && eventLayoutGroup)
    eventLayoutGroup->SetExpands(Axis::Horizontal, false);
}

// Hands the chosen pictures to the cells of the event's row. Slot 0 is set up even without a
// picture; later cells without one are hidden.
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
    // An earlier run may have hidden this cell. Slot 2 is left alone because
    // ChooseNextPicturesRoutine has already set it by device: on for a tablet, off for a phone.
    if (slot == 1) cell->SetActive(true);
    if (slot > 0) single = false;
    cell->Init(m_nextImageInfos[slot], kCellNames[slot], handler, true, isEvent);
  }
  // Still true only if no slot after the first has a picture; the background is shown for that
  // lone picture.
  if (m_backForEventNexImages) m_backForEventNexImages->SetEnabled(single);
  if (isTablet && single && morePicTransform) {
    // Insets the row by 55 on each side and keeps its vertical offsets. The values are set, not
    // added, so a repeated run does not narrow it further.
    morePicTransform->SetOffsets({kEventSideOffset, morePicTransform->OffsetMin().y},
                                 {-kEventSideOffset, morePicTransform->OffsetMax().y});
  }
}

void WinWindow::InitNextImages() {
  // The event's row may have switched this background on in an earlier run. Unlike that row, this
  // one hides no cell: an empty slot reaches Init as null.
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
  // The event ended or is not ready while its row was still on the screen, so its pictures are not
  // opened and the player goes to the library. This comes before the null test, so an empty cell
  // leads there too. The flag is lowered first, or MorePicturesButtonClick would return at once.
  if (IsLoadEvent && !event.IsEventComplete() && (!event.IsInit() || event.State() == EventState::Expired)) {
    MainMenu::OpenWinWindowImage = false;
    MorePicturesButtonClick();
    return;
  }
  if (!picture) return;
  // The picture's filter was changed on this window, and the tap is about to leave it, so the
  // change is stored before anything else opens.
  if (isFilterChanged) SaveWork();
  if (OpensWithoutUnlocking(*picture, AppData::UnlockedImages.Get())) {
    // A save handed over by the cell is continued; without one the picture starts as a new work.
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

}  // namespace dotloom
