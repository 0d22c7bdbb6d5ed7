// What the analytics events read of the game's stores and switches.
#include "game/catalogue/data_manager.h"
#include "game/core/game_helper.h"
#include "game/core/main_manager.h"
#include "game/liveops/event_manager.h"
#include "game/saves/saved_work_info.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
AnalyticsSources AnalyticsSources::Game() {
  return {
      .completedPictureCount =
          [] {
            const Handle<MainManager> main = MainManager::Instance();
            if (!main || !main->GetSavedWorksList()) return 0;
            // PENDING: SavedWorksList::GetSavedImagesCountWithDeleteDistinct with a filter of completed works.
            return 0;
          },
      .firstSavedWork = [](const std::string& pictureId) -> std::shared_ptr<SavedWorkInfo> {
        // PENDING: the first row of SavedWorksList::GetSavedWorkInfoById.
        return nullptr;
      },
      .bookHasAnySave =
          [](int bookId) {
            // PENDING: DataManager::GetBook, then whether any of its pictures has a saved or deleted work.
            return false;
          },
      .bookCompleted = [](int bookId) -> std::optional<bool> {
        // PENDING: DataManager::GetBook, then SavedWorksList::CheckAnySaveCompleted for each of its pictures.
        return std::nullopt;
      },
      .contentType = [](const ImageInfo& picture) { return GameHelper::HelperGetContentType(&picture); },
      .previewHeight =
          [](const ImageInfo& picture, std::string& error) {
            int width = 0;
            int height = 0;
            return DataManager::Instance().TryGetCachedPngSize(picture, width, height, error) ? height : -1;
          },
      .glitterType =
          [](const ImageInfo& picture) {
            // PENDING: GlitterFacade::GetGlitterType(picture, true).
            return 0;
          },
      .coinsOpen =
          [](AnalyticsArgs& args, const ImageInfo& picture, ImageOpenType openType, const std::string& difficulty) {
            // PENDING: HelperCoins::GetCoinsParamOpenContinueQuit.
          },
      .coinsComplete =
          [](AnalyticsArgs& args, const ImageInfo& picture, const std::string& difficulty) {
            // PENDING: HelperCoins::GetCoinsParamComplete.
          },
      .eventIsInit = [] { return EventManager::Instance().IsInit(); },
      .eventAnalyticsId =
          [] {
            // PENDING: the AnalyticsEvents text of EventManager's EventInfo.
            return std::string();
          },
      .eventType =
          [] {
            // PENDING: the name of the EventType of EventManager's EventInfo.
            return std::string("Default");
          },
      .eventStage =
          [] {
            // PENDING: EventManager's EventProgress.CurrentStage.
            return 0;
          },
      .isEventImage = [](const ImageInfo& picture) { return EventManager::Instance().IsEventImage(picture); },
      .eventSavedImages =
          [] {
            // PENDING: EventManager::GetSaveImageInEvent.
            return 0;
          },
      .coins2On = [] { return AbCoins2::Instance().IsOn(); },
      .coinsOn = [] { return AbCoins::IsCoins(); },
      .colorSwitcherOn = [] { return AbColorSwitcher::Instance().IsEnabled(); },
      .clearLibraryPosition =
          [] {
            // PENDING: MainMenu::ClearLastOpenedPosition.
          },
  };
}

}  // namespace dotloom
