// The events of choosing, opening, colouring, finishing, leaving and sharing a picture, and of the boosters.
#include <fmt/format.h>

#include <stdexcept>

#include "base/clock.h"
#include "base/log.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/image_info_helper.h"
#include "game/catalogue/view_info_manager.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/saves/saved_work_info.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

std::string ContentType(const ImageInfo& picture) { return picture.Is3D ? "3d" : "2d"; }

// Only AccessStatus::Premium gives "premium"; whatever else GetOwnAccessStatus() returns is
// reported as "free", so a newly added status counts as free until it is handled here.
std::string Premium(const ImageInfo& picture) {
  return picture.GetOwnAccessStatus() == AccessStatus::Premium ? "premium" : "free";
}

bool IsBook(const ImageInfo& picture) { return picture.ImageType() == ImageType::Book; }

// For a picture outside a book the key is left out altogether, so events without book_id can be
// told from those of a book.
void AddBookId(AnalyticsArgs& args, const ImageInfo& picture) {
  if (IsBook(picture)) args.Set("book_id", picture.GetBookId());
}

// The cast drops the fraction, so 59.9 seconds are reported as 59. A time ahead of Clock::Now()
// does not give a positive result.
int WholeSecondsSince(DateTime then) { return static_cast<int>((Clock::Now() - then).TotalSeconds()); }

}  // namespace

// Types 2 and 3 share one name, so the events can't tell them apart. Zero, negative and unknown
// numbers fall to "no" instead of failing.
std::string AnalyticsManager::ConvertGlitterTypeToAnalyticsGlitterType(int glitterType) {
  switch (glitterType) {
    case 1: return "partially";
    case 2:
    case 3: return "fully";
    case 4: return "premium_palette";
    default: return "no";
  }
}

// Without glitter values none of the three keys is added, so a missing glitter_type in a continue,
// quit or finish event means that the caller passed nothing, while "no" means a type with no name
// of its own.
void AnalyticsManager::GlitterGGame(AnalyticsArgs& args, const std::optional<GlitterValues>& glitter) {
  if (!glitter) return;
  args.Set("glitter_type", ConvertGlitterTypeToAnalyticsGlitterType(glitter->type))
      .Set("glitter_cells", glitter->cells)
      .Set("glitter_colours", glitter->colours);
}

// A negative height is the failure signal of the previewHeight source, and the reason comes back
// through error. Zero still goes on to GetDifficulty. Both callers drop their whole event on
// nullopt rather than send it without a difficulty.
std::optional<std::string> AnalyticsManager::PreviewDifficulty(const ImageInfo& picture) const {
  std::string error;
  const int height = m_sources.previewHeight(picture, error);
  if (height < 0) {
    Log::Error(fmt::format("Can't get image height. Error: \"{}\". Id: {}", error, picture.Id));
    return std::nullopt;
  }
  return std::string(ImageInfoHelper::GetDifficulty(height));
}

// Describes the click either as a picture, with its own id and content type, or as a book, with
// the book's id. The shared arguments are set first because both forms need them.
void AnalyticsManager::SendImageClick(const ImageInfo& picture, const std::string& placement, int impressionsCount,
                                      int librarySpot, bool forceImageInfo) {
  AnalyticsArgs args;
  args.Set("premium", Premium(picture))
      .Set("position", librarySpot)
      .Set("mode", m_sources.contentType(picture))
      .Set("category", picture.Category)
      .Set("placement", placement);
  // A negative count means that the caller has none to report, so the key is omitted; 0 is a real
  // count and is sent.
  if (impressionsCount >= 0) args.Set("impressions", impressionsCount);
  // forceImageInfo lets a picture inside a book be reported as a picture. Without it the same
  // picture gives type "book" and the book's id as content_id.
  if (forceImageInfo || !IsBook(picture)) {
    args.Set("type", "picture").Set("content_id", picture.Id).Set("content_type", ContentType(picture));
    if (!picture.Is3D) {
      const std::optional<std::string> difficulty = PreviewDifficulty(picture);
      // Nothing has been sent yet at this point, so an unreadable preview loses the click event of
      // a 2D picture. 3D pictures never get here.
      if (!difficulty) return;
      args.Set("difficulty", *difficulty);
    }
  } else {
    args.Set("type", "book").Set("content_id", picture.GetBookId());
  }
  SendAll(AnalyticsEvents::g_game_click, args);
}

// Sends the start of a book once, so it has to be called before the first save of any of its
// pictures exists.
void AnalyticsManager::BookStart(const ImageInfo& picture) {
  const int bookId = picture.GetBookId();
  // bookCompleted returns an optional, and the test here asks only whether the book is known, not
  // whether it is completed: an optional holding false passes. Saves that were deleted also count
  // in bookHasAnySave, so clearing a book does not start it again.
  if (!m_sources.bookCompleted(bookId) || m_sources.bookHasAnySave(bookId)) return;
  AnalyticsArgs args;
  args.Set("book_id", bookId).Set("placement", LastInfo.LastMenuPage);
  SendAll(AnalyticsEvents::g_book_start, args);
}

// Updates the state that later events read, then reports the opening. The book flag is kept for
// ImageDone, and the count of opened pictures must be raised before ImageStartOrContinue puts it
// into its event.
void AnalyticsManager::ImageOpened(const ImageInfo& picture, int pixelCount, int colorCount, int coloredPixels,
                                   const std::string& difficulty, const std::optional<std::string>& placement,
                                   const std::optional<GlitterValues>& glitter) {
  if (IsBook(picture)) {
    // Remembers whether the book was already complete when the picture was opened. ImageDone
    // compares this with the state after colouring to find the moment at which the book became
    // complete.
    if (const std::optional<bool> completed = m_sources.bookCompleted(picture.GetBookId())) {
      LastInfo.IsCompletedBook = *completed;
    }
  }
  const std::shared_ptr<SavedWorkInfo> first = m_sources.firstSavedWork(picture.Id);
  // Counts new openings of pictures whose first save is absent or unfinished. With a count of 7, a
  // New opening without a save makes it 8, while Continued, Reopened and Restart leave it at 7.
  if (LastInfo.Continued == ImageOpenType::New && (!first || !first->Completed)) {
    AppData::OpenedImageCount.Set(AppData::OpenedImageCount.Get() + 1);
  }
  // A level starts when the picture has no save or is restarted; resuming a save does not start it
  // again. eventIsInit() stands before isEventImage() so that the event is not asked about
  // pictures before it is initialised.
  if ((!first || LastInfo.Continued == ImageOpenType::Restart) && m_sources.eventIsInit() &&
      m_sources.isEventImage(picture)) {
    SendLiveopsLevelStart(difficulty, picture.Id);
  }
  // Runs after the count above was raised, so game_number_open includes this opening.
  ImageStartOrContinue(picture, first, pixelCount, colorCount, coloredPixels, difficulty, placement, glitter);
  // Reached even when no start or continue event was sent, since the early returns of
  // ImageStartOrContinue leave only that method.
  m_sources.clearLibraryPosition();
}

// Reports a return to the game with the fixed placement "altTab". It skips the other work of
// ImageOpened: the opened count, the book flag, the level start and the library position stay as
// they are. LastInfo.Continued still helps to choose between start and continue.
void AnalyticsManager::ImageStartOrContinueFromBackground(const ImageInfo& picture, int pixelCount, int colorCount,
                                                          int coloredPixels, const std::string& difficulty,
                                                          std::shared_ptr<SavedWorkInfo> indexRow,
                                                          const std::optional<GlitterValues>& glitter) {
  ImageStartOrContinue(picture, indexRow, pixelCount, colorCount, coloredPixels, difficulty, "altTab", glitter);
}

// Gathers the arguments common to both events, then ends in one of three ways: no event for a
// finished picture, g_game_continue for one with progress, or g_game_start for the rest.
void AnalyticsManager::ImageStartOrContinue(const ImageInfo& picture, const std::shared_ptr<SavedWorkInfo>& first,
                                            int pixelCount, int colorCount, int coloredPixels,
                                            const std::string& difficulty, const std::optional<std::string>& placement,
                                            const std::optional<GlitterValues>& glitter) {
  AnalyticsArgs args;
  AddBookId(args, picture);
  args.Set("progress_total", pixelCount)
      .Set("colors", colorCount)
      .Set("content_id", picture.Id)
      .Set("placement", placement.value_or(LastInfo.LastWindowForGameScreen))
      .Set("mode", m_sources.contentType(picture))
      .Set("category", picture.Category);
  // A 3D picture has no difficulty key here, whatever string the caller passed.
  if (!picture.Is3D) args.Set("difficulty", difficulty);
  // The source writes its own parameters straight into args, so it must run before either event is
  // sent.
  if (m_sources.coins2On()) m_sources.coinsOpen(args, picture, LastInfo.Continued, difficulty);
  args.Set("content_type", ContentType(picture))
      .Set("game_number_open", AppData::OpenedImageCount.Get())
      .Set("game_number_complete", GetGameNumberComplete())
      .Set("premium", Premium(picture));

  // Looking again at a finished picture is not a game, so no event is sent unless the player
  // restarts it.
  if (first && first->Completed && LastInfo.Continued != ImageOpenType::Restart) return;
  // Continuing needs both an open type that resumes and some coloured pixels. Reopened with 120
  // coloured pixels gives g_game_continue; Continued with 0 gives g_game_start, as nothing was
  // coloured before.
  const bool continued =
      LastInfo.Continued == ImageOpenType::Continued || LastInfo.Continued == ImageOpenType::Reopened;
  if (coloredPixels != 0 && continued) {
    // The time away can be worked out only from a saved row, so time_1s is absent when there is
    // none.
    if (first) args.Set("time_1s", WholeSecondsSince(first->LastGameQuit));
    GlitterGGame(args, glitter);
    SendAll(AnalyticsEvents::g_game_continue, args);
    return;
  }
  // At the start the glitter type is read from the picture through the source; the glitter
  // argument is used only by the continue event, which also reports cells and colours.
  args.Set("game_number_open", AppData::OpenedImageCount.Get())
      .Set("glitter_type", ConvertGlitterTypeToAnalyticsGlitterType(m_sources.glitterType(picture)));
  SendAll(AnalyticsEvents::g_game_start, args);
}

void AnalyticsManager::GameMessage(const ImageInfo& picture, const std::string& type, int value,
                                   const std::string& difficultLevel) {
  AnalyticsArgs args;
  args.Set("placement", LastInfo.LastWindowForGameScreen)
      .Set("type", type)
      .Set("content_id", picture.Id)
      .Set("value", value)
      .Set("content_type", ContentType(picture));
  if (!picture.Is3D) args.Set("difficulty", difficultLevel);
  args.Set("premium", Premium(picture));
  SendAll(AnalyticsEvents::g_game_message, args);
}

// Looked up afresh each time: the lookup is cheap, and a reload of the view list replaces its records.
ViewInfo* AnalyticsManager::ViewRecord(const std::string& pictureId) const {
  // An unset source gives null just as a missing record does, and callers then send nothing,
  // because they would have nowhere to note that the event was sent.
  return m_sources.viewInfo ? m_sources.viewInfo(pictureId) : nullptr;
}

// Sends each pairing of type and method once per view record, so repeated zooming doesn't flood
// the analytics.
void AnalyticsManager::GamescreenZoom(const std::string& type, const std::string& method, const ImageInfo& picture) {
  ViewInfo* record = ViewRecord(picture.Id);
  if (!record) return;
  // This must stay a reference: the key added below has to land in the record itself to be found
  // by the next call.
  std::vector<std::string>& sent = record->zoomEvents;
  const std::string key = type + method;
  if (std::ranges::find(sent, key) != sent.end()) return;
  sent.push_back(key);
  AnalyticsArgs args;
  args.Set("type", type)
      .Set("content_type", ContentType(picture))
      .Set("method", method)
      .Set("content_id", picture.Id)
      .Set("premium", Premium(picture))
      .Set("mode", m_sources.contentType(picture))
      .Set("category", picture.Category);
  SendAll(AnalyticsEvents::g_zoom_use, args);
}

// Reports switching on and switching off at most once each per view record, each with its own
// flag.
void AnalyticsManager::SendPremPaletteSwitch(bool on, const std::string& placement, const ImageInfo& picture) {
  ViewInfo* record = ViewRecord(picture.Id);
  if (!record) return;
  // Binds to the flag for the chosen direction, so the assignment at the end marks that one and
  // leaves the other free to be sent.
  bool& sent = on ? record->glitterToggleOnEventSent : record->glitterToggleOffEventSent;
  if (sent) return;
  AnalyticsArgs args;
  args.Set("type", "picture")
      .Set("content_id", picture.Id)
      .Set("placement", placement)
      .Set("action", on ? "glitter_on" : "glitter_off")
      .Set("content_type", ContentType(picture));
  if (!picture.Is3D) {
    const std::optional<std::string> difficulty = PreviewDifficulty(picture);
    if (!difficulty) return;
    args.Set("difficulty", *difficulty);
  }
  SendAll(AnalyticsEvents::g_gamescreen_action, args);
  // Set only after sending. If the preview height couldn't be read, the method has already
  // returned and a later switch can still be reported.
  sent = true;
}

// Takes just the id of the picture, so the event has no content type, category or premium state.
// bombsUsed comes before wandsUsed and both are int, so swapped arguments would compile without
// complaint.
void AnalyticsManager::LongtapsUsed(int amount, int cells, const std::string& pictureId, bool isFinished,
                                    int pixelsTotal, int colorsTotal, int bombsUsed, int wandsUsed) {
  AnalyticsArgs args;
  args.Set("longtaps_amount", amount)
      .Set("longtaps_cells", cells)
      .Set("content_id", pictureId)
      .Set("is_finished", isFinished)
      .Set("progress_total", pixelsTotal)
      .Set("colors", colorsTotal)
      .Set("booster_wand_used", wandsUsed)
      .Set("booster_splash_used", bombsUsed);
  SendAll(AnalyticsEvents::g_longtap_use, args);
}

// Reports how far the player got when leaving, in cells and in colours, each as a count, a total
// and a percentage.
void AnalyticsManager::GameScreenBack(const ImageInfo& picture, int pixelCount, int colorCount,
                                      const std::optional<WorkValues>& work, int coloredPixels, int coloredColors,
                                      std::optional<int> paletteSwitches, std::optional<int> doubleTapSwitches,
                                      const std::string& difficulty, const std::optional<GlitterValues>& glitter) {
  AnalyticsArgs args;
  AddBookId(args, picture);
  // Without work values the booster counts, the time and the sequence are all left out, not sent
  // as zero.
  if (work) {
    args.Set("booster_splash_used", work->bombsUsed)
        .Set("booster_wand_used", work->wandsUsed)
        .Set("time_1s", work->timeToWork)
        .Set("sequence", work->maxSequenceLevel);
  }
  args.Set("content_id", picture.Id)
      .Set("placement", LastInfo.LastWindow())
      .Set("content_type", ContentType(picture))
      .Set("category", picture.Category);
  if (!picture.Is3D) args.Set("difficulty", difficulty);
  if (m_sources.coins2On()) m_sources.coinsOpen(args, picture, LastInfo.Continued, difficulty);
  // Here a missing count is sent as 0, so that with the switch on every 2D picture reports both
  // keys. With the switch off, or for 3D, neither key appears.
  if (!picture.Is3D && m_sources.colorSwitcherOn()) {
    args.Set("color_switch_double", doubleTapSwitches.value_or(0))
        .Set("color_switch_palette", paletteSwitches.value_or(0));
  }
  args.Set("progress", coloredPixels)
      .Set("progress_total", pixelCount)
      .Set("progress_percentage", Percentage(coloredPixels, pixelCount))
      .Set("colors_progress", coloredColors)
      .Set("colors", colorCount)
      .Set("colors_progress_percentage", Percentage(coloredColors, colorCount))
      .Set("game_number_open", AppData::OpenedImageCount.Get())
      .Set("game_number_complete", GetGameNumberComplete())
      .Set("mode", m_sources.contentType(picture))
      .Set("premium", Premium(picture));
  GlitterGGame(args, glitter);
  SendAll(AnalyticsEvents::g_game_quit, args);
}

// Describes the picture now held in LastInfo, not one passed in, so LastInfo.ImageInfo and
// LastInfo.Difficult must be set first. If there is no picture it throws before BoosterClicked or
// BoosterUsed sends anything. Unlike the game events, it sets difficulty for 3D pictures too.
AnalyticsArgs AnalyticsManager::BoosterArgs(int count, const char* type) const {
  if (!LastInfo.ImageInfo) throw std::logic_error("LastInfo.ImageInfo is null");
  const ImageInfo& picture = *LastInfo.ImageInfo;
  AnalyticsArgs args;
  args.Set("number", count)
      .Set("content_id", picture.Id)
      .Set("type", type)
      .Set("game_number_open", AppData::OpenedImageCount.Get())
      .Set("game_number_complete", GetGameNumberComplete())
      .Set("content_type", ContentType(picture))
      .Set("difficulty", LastInfo.Difficult)
      .Set("category", picture.Category)
      .Set("mode", m_sources.contentType(picture))
      .Set("premium", Premium(picture));
  return args;
}

void AnalyticsManager::BoosterClicked(int count, const char* type) {
  SendAll(AnalyticsEvents::g_hint_needed, BoosterArgs(count, type));
}

void AnalyticsManager::BoosterUsed(int count, const char* type) {
  SendAll(AnalyticsEvents::g_hint_use, BoosterArgs(count, type));
}

// Reports the boosters gathered in the two long tap counters as one event for each kind, and does
// nothing while both are zero.
void AnalyticsManager::TryEventLongTap() {
  // The exchange clears the counter before BombUsed runs: a count of 3 calls BombUsed(3) with the
  // counter already at 0, so a second call can't report the same bombs again.
  if (LastInfo.LongTapBombCount > 0) BombUsed(std::exchange(LastInfo.LongTapBombCount, 0));
  if (LastInfo.LongTapWandCount > 0) LassoUsed(std::exchange(LastInfo.LongTapWandCount, 0));
}

// Boosters can be added outside a picture, so the picture's details are set only for the reason
// "ad".
void AnalyticsManager::BoosterAddClick(int count, const std::string& reason, const char* type) {
  AnalyticsArgs args;
  args.Set("number", count)
      .Set("game_number_open", AppData::OpenedImageCount.Get())
      .Set("game_number_complete", GetGameNumberComplete())
      .Set("type", type)
      .Set("reason", reason);
  if (reason == "ad") {
    // The check comes before sending, so with the reason "ad" and no picture in LastInfo no event
    // goes out.
    if (!LastInfo.ImageInfo) throw std::logic_error("LastInfo.ImageInfo is null");
    const ImageInfo& picture = *LastInfo.ImageInfo;
    args.Set("content_id", picture.Id)
        .Set("content_type", ContentType(picture))
        .Set("difficulty", LastInfo.Difficult)
        .Set("category", picture.Category)
        .Set("mode", m_sources.contentType(picture))
        .Set("premium", Premium(picture));
  }
  SendAll(AnalyticsEvents::g_hint_add, args);
}

// Splits a reward into one event for each kind of booster and skips amounts of zero or less. Two
// wands, no bombs and one cells finder give LassoAddClick(2) and CellsFinderAddClick(1).
void AnalyticsManager::RewardAdd(int wands, int bombs, int cellsFinders, const std::string& reason) {
  if (bombs > 0) BombAddClick(bombs, reason);
  if (wands > 0) LassoAddClick(wands, reason);
  if (cellsFinders > 0) CellsFinderAddClick(cellsFinders, reason);
}

// Reports a finished picture in a fixed order: the end of its book, the picture itself, the live
// event, then the stored totals. The save must already be marked as completed, since bookCompleted
// looks at the stored saves.
void AnalyticsManager::ImageDone(const ImageInfo& picture, int pixelCount, int colorCount, int bombsUsed, int wandsUsed,
                                 int seconds, int sequence, bool firstCompletion, std::optional<int> doubleTapSwitches,
                                 std::optional<int> paletteSwitches, const std::string& difficulty,
                                 const std::optional<GlitterValues>& glitter) {
  if (IsBook(picture)) {
    const std::optional<bool> completed = m_sources.bookCompleted(picture.GetBookId());
    // The book must be complete now and must not have been when the picture was opened. Colouring
    // a picture again in a finished book therefore sends no second g_book_finish.
    if (completed && *completed && !LastInfo.IsCompletedBook) {
      AnalyticsArgs args;
      args.Set("book_id", picture.GetBookId()).Set("placement", LastInfo.LastMenuPage);
      SendAll(AnalyticsEvents::g_book_finish, args);
    }
  }
  ImageFinish(picture, pixelCount, colorCount, bombsUsed, wandsUsed, seconds, sequence, doubleTapSwitches,
              paletteSwitches, difficulty, glitter);
  // The onboarding step belongs to the first picture saved in the event, so it needs a first
  // completion and a saved count of exactly 1.
  if (firstCompletion && m_sources.eventIsInit() && m_sources.eventSavedImages() == 1) {
    SendLiveopsOnBoarding(static_cast<int>(EventOnBoarding::FirstImageComplete), kOnBoardingSteps);
  }
  if (m_sources.eventIsInit() && m_sources.isEventImage(picture)) {
    SendLiveopsLevelFinish(difficulty, picture.Id, seconds);
  }
  // Counts every completion, repeats included, since firstCompletion is not asked here.
  // ImageFinish has already run by now.
  AppData::PictureCompletedCount.Set(AppData::PictureCompletedCount.Get() + 1);
  if (!AppData::PictureCompleted.Get()) AppData::PictureCompleted.Set(true);
  // Comes after the total and the flag are stored, so whatever it reads from them includes this
  // picture.
  SolvedEvent();
}

void AnalyticsManager::ImageFinish(const ImageInfo& picture, int pixelCount, int colorCount, int bombsUsed,
                                   int wandsUsed, int seconds, int sequence, std::optional<int> doubleTapSwitches,
                                   std::optional<int> paletteSwitches, const std::string& difficulty,
                                   const std::optional<GlitterValues>& glitter) {
  AnalyticsArgs args;
  AddBookId(args, picture);
  args.Set("progress_total", pixelCount)
      .Set("colors", colorCount)
      .Set("content_id", picture.Id)
      .Set("sequence", sequence)
      .Set("placement", LastInfo.LastWindowForGameScreen)
      .Set("booster_splash_used", bombsUsed)
      .Set("booster_wand_used", wandsUsed)
      .Set("mode", m_sources.contentType(picture))
      .Set("content_type", ContentType(picture))
      .Set("category", picture.Category)
      .Set("time_1s", seconds);
  if (!picture.Is3D) {
    // The switch counts are added for 2D pictures alone, and a missing count becomes 0, as in
    // GameScreenBack.
    if (m_sources.colorSwitcherOn()) {
      args.Set("color_switch_double", doubleTapSwitches.value_or(0))
          .Set("color_switch_palette", paletteSwitches.value_or(0));
    }
    args.Set("difficulty", difficulty);
  }
  args.Set("game_number_open", AppData::OpenedImageCount.Get())
      .Set("game_number_complete", GetGameNumberComplete())
      .Set("premium", Premium(picture));
  // Either coins switch is enough at completion, while opening and quitting add coins parameters
  // only under coins2On().
  if (m_sources.coinsOn() || m_sources.coins2On()) m_sources.coinsComplete(args, picture, difficulty);
  GlitterGGame(args, glitter);
  SendAll(AnalyticsEvents::g_game_finish, args);
}

// Keeps options in LastInfo because GameMenuAction is not given them and has to report the same
// number for the menu just shown.
void AnalyticsManager::PictureLongTap(int options) {
  LastInfo.MenuOptions = options;
  AnalyticsArgs args;
  args.Set("placement", LastInfo.LastWindow()).Set("options", options);
  SendAll(AnalyticsEvents::game_menu_display, args);
}

void AnalyticsManager::GameMenuAction(const std::string& action) {
  AnalyticsArgs args;
  // Uses the number left by the last PictureLongTap, so the menu must have been reported as shown
  // before its action is.
  args.Set("action", action).Set("placement", LastInfo.LastWindow()).Set("options", LastInfo.MenuOptions);
  SendAll(AnalyticsEvents::game_menu_action, args);
}

void AnalyticsManager::PictureShare(const std::string& mode, const std::string& via, bool watermark) {
  AnalyticsArgs args;
  // The flag is sent as the text "1" or "0", not as a boolean like is_finished in LongtapsUsed.
  args.Set("mode", mode).Set("via", via).Set("watermark", watermark ? "1" : "0");
  SendAll(AnalyticsEvents::g_picture_share, args);
}

}  // namespace dotloom
