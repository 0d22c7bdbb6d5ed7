// What the analytics events read of the game's stores and switches.
#include "game/catalogue/data_manager.h"
#include "game/core/main_manager.h"
#include "game/liveops/event_manager.h"
#include "game/saves/saved_work_info.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

// The word of a picture's kind, until the game helper gives the full one with packs and sources.
std::string ContentTypeByKind(const ImageInfo& picture) {
  if (picture.IsAnimated) return "animated";
  if (picture.IsMysteryPicture) return "mystery";
  switch (picture.ImageType()) {
    case ImageType::Daily: return "daily";
    case ImageType::Bonus: return "bonus";
    case ImageType::Book: return "book";
    case ImageType::Simple: break;
  }
  return "regular";
}

}  // namespace

AnalyticsSources AnalyticsSources::Game() {
  return {
      .completedPictureCount =
          [] {
            if (!MainManager::Instance().GetSavedWorksList()) return 0;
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
      .contentType =
          [](const ImageInfo& picture) {
            // PENDING: GameHelper::HelperGetContentType, which also knows packs and photo sources.
            return ContentTypeByKind(picture);
          },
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
      .eventIsInit =
          [] {
            // PENDING: EventManager::IsInit.
            return false;
          },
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
      .isEventImage =
          [](const ImageInfo& picture) {
            // PENDING: EventManager::IsEventImage.
            return false;
          },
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
