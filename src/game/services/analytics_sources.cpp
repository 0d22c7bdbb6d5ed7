// What the analytics events read of the game's stores and switches.
#include <algorithm>

#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/images_info.h"
#include "game/catalogue/view_info_manager.h"
#include "game/coloring/glitter/glitter_facade.h"
#include "game/core/game_helper.h"
#include "game/core/main_manager.h"
#include "game/economy/helper_coins.h"
#include "game/liveops/event_manager.h"
#include "game/menu/main_menu.h"
#include "game/saves/saved_work_info.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

// Fetched again for every question, so no source holds on to an old list. The result is null while
// there is no MainManager, and each caller has to test for that.
std::shared_ptr<SavedWorksList> SavedWorks() {
  const Handle<MainManager> main = MainManager::Instance();
  return main ? main->GetSavedWorksList() : nullptr;
}

}  // namespace

// Fills the sources with functions that capture nothing and look up the managers when called, not
// when this runs. The entries are designated initialisers, so they must stay in the order in which
// the fields are declared.
AnalyticsSources AnalyticsSources::Game() {
  return {
      .completedPictureCount =
          [] {
            // Without a list of saves the count is 0, so events can still be sent.
            const std::shared_ptr<SavedWorksList> works = SavedWorks();
            return works ? works->GetSavedImagesCountWithDeleteDistinct(
                               [](const SavedWorkInfo& work) { return work.Completed; })
                         : 0;
          },
      .firstSavedWork = [](const std::string& pictureId) -> std::shared_ptr<SavedWorkInfo> {
        const std::shared_ptr<SavedWorksList> works = SavedWorks();
        if (!works) return nullptr;
        // The rows may be missing or empty, and front() needs at least one, so both cases give
        // null. Otherwise the first row stands for the picture.
        const SavedWorksList::Rows* rows = works->GetSavedWorkInfoById(pictureId);
        return rows && !rows->empty() ? rows->front() : nullptr;
      },
      .bookHasAnySave =
          [](int bookId) {
            const std::optional<ImageList<BookImageInfo>> book = DataManager::Instance().GetBook(bookId);
            const std::shared_ptr<SavedWorksList> works = SavedWorks();
            // One picture with a save, present or deleted, is enough. Empty entries are skipped,
            // and an unknown book or a missing list of saves gives false.
            return book && works && std::ranges::any_of(*book, [&](const std::shared_ptr<BookImageInfo>& picture) {
                     return picture &&
                            (works->SaveOfImageIdExists(picture->Id) || works->DeletedSaveOfImageIdExists(picture->Id));
                   });
          },
      .bookCompleted = [](int bookId) -> std::optional<bool> {
        // Gives three answers: nullopt for an unknown book, true when each picture has a completed
        // save, false otherwise. BookStart relies on the first of these and ImageDone on the other
        // two.
        const std::optional<ImageList<BookImageInfo>> book = DataManager::Instance().GetBook(bookId);
        if (!book) return std::nullopt;
        const std::shared_ptr<SavedWorksList> works = SavedWorks();
        // Two completed pictures out of three give false, and so does an empty entry or a missing
        // list of saves. A book with no pictures gives true, because all_of holds for an empty
        // range.
        return works && std::ranges::all_of(*book, [&](const std::shared_ptr<BookImageInfo>& picture) {
                 return picture && works->CheckAnySaveCompleted(picture->Id);
               });
      },
      .contentType = [](const ImageInfo& picture) { return GameHelper::HelperGetContentType(&picture); },
      .previewHeight =
          [](const ImageInfo& picture, std::string& error) {
            int width = 0;
            int height = 0;
            // The call needs both sizes but only the height is passed on. -1 marks a failure,
            // which PreviewDifficulty recognises by its sign, with the reason left in error.
            return DataManager::Instance().TryGetCachedPngSize(picture, width, height, error) ? height : -1;
          },
      .glitterType = [](const ImageInfo& picture) { return GlitterFacade::GetGlitterType(picture, true); },
      .coinsOpen =
          [](AnalyticsArgs& args, const ImageInfo& picture, ImageOpenType openType, const std::string& difficulty) {
            HelperCoins::GetCoinsParamOpenContinueQuit(args, picture, openType, difficulty);
          },
      .coinsComplete =
          [](AnalyticsArgs& args, const ImageInfo& picture, const std::string& difficulty) {
            HelperCoins::GetCoinsParamComplete(args, picture, difficulty);
          },
      .eventIsInit = [] { return EventManager::Instance().IsInit(); },
      .eventAnalyticsId =
          [] {
            const std::shared_ptr<EventInfo> event = EventManager::Instance().GetEventInfo();
            // With no event there is no id, and an empty string is returned in its place.
            return event ? event->AnalyticsEvents : std::string();
          },
      .eventType =
          [] {
            // Default is the only kind of event there is.
            return std::string("Default");
          },
      .eventStage = [] { return EventManager::Instance().CurrentStage(); },
      .isEventImage = [](const ImageInfo& picture) { return EventManager::Instance().IsEventImage(picture); },
      .eventSavedImages = [] { return EventManager::Instance().GetSaveImageInEvent(); },
      .coins2On = [] { return AbCoins2::Instance().IsOn(); },
      .coinsOn = [] { return AbCoins::IsCoins(); },
      .colorSwitcherOn = [] { return AbColorSwitcher::Instance().IsEnabled(); },
      .clearLibraryPosition = [] { MainMenu::ClearLastOpenedPosition(); },
      .viewInfo = [](const std::string& pictureId) -> ViewInfo* {
        ViewInfoManager* views = DataManager::Instance().GetViewInfoManager();
        // Null while there is no view manager; GamescreenZoom and SendPremPaletteSwitch then skip
        // their events.
        return views ? views->GetOrAddViewInfo(pictureId, 0) : nullptr;
      },
  };
}

}  // namespace dotloom
