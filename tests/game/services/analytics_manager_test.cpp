/*
 * Calls the analytics manager's event methods and compares the names and JSON that arrive at the
 * native class. The manager reads its neighbours through a table of functions, which the fixture
 * points at its own fields, so a test changes the outcome by assigning a field between two calls.
 * AppData counters, LastInfo and the saved view records carry over from call to call within a
 * test. The order of calls therefore matters, and tests clear the recorded list before checking
 * the next step.
 */
#include "game/services/analytics_manager.h"

#include <gmock/gmock.h>

#include <map>
#include <thread>

#include "engine/native/native_bridge.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/catalogue/view_info_manager.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/data_folder_fixture.h"
#include "game/saves/saved_work_info.h"

namespace dotloom {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Optional;

// One recorded native call. The defaulted comparison lets matchers check name and JSON together,
// and an empty json means that the event went out without any, which differs from an empty string.
struct Sent {
  std::string name;
  std::optional<std::string> json;
  bool operator==(const Sent&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so a failed match prints the event as text
// and not as raw bytes.
void PrintTo(const Sent& sent, std::ostream* out) { *out << sent.name << " " << sent.json.value_or("<null>"); }

Sent Event(std::string name, std::optional<std::string> json = std::nullopt) { return {std::move(name), json}; }

// A manager whose neighbours are a few fields of the test, and whose events are recorded as the native class gets
// them.
class AnalyticsTest : public DataFolderTest, public Object {
 protected:
  AnalyticsTest() {
    NativeBridge::Register(
        this, AnalyticsManager::kWrapperClass, AnalyticsManager::kSendMethod,
        [this](const std::string& name, const std::optional<std::string>& json) { sent.push_back({name, json}); });
    // These two values come back in the expected JSON as "content_id":"20240310_cat" and
    // "category":"12".
    picture->Id = "20240310_cat";
    picture->Category = 12;
  }

  // Starts from the game's own table and replaces the entries that the tests control. Most lambdas
  // capture the fixture and read its fields when called, so later assignments take effect, and two
  // managers built from this share one view list.
  AnalyticsSources Sources() {
    AnalyticsSources sources = AnalyticsSources::Game();
    sources.completedPictureCount = [] { return 7; };
    sources.firstSavedWork = [this](const std::string&) { return savedWork; };
    sources.contentType = [](const ImageInfo&) { return "regular"; };
    // The error text is filled in even when the height is good, so success has to be judged by the
    // height; the tests use -1 for a preview that cannot be read.
    sources.previewHeight = [this](const ImageInfo&, std::string& error) {
      error = "File not found";
      return previewHeight;
    };
    sources.eventIsInit = [this] { return eventId.has_value(); };
    sources.eventAnalyticsId = [this] { return eventId.value_or(""); };
    sources.eventStage = [] { return 1; };
    // Answers for the fixture's book alone, comparing the number at call time because the test
    // assigns BookId after the manager is built. Another number counts as a book that the
    // catalogue lacks.
    sources.bookCompleted = [this](int bookId) { return bookId == book->BookId ? bookDone : std::nullopt; };
    sources.bookHasAnySave = [this](int) { return bookHasSave; };
    sources.coins2On = [] { return false; };
    sources.coinsOn = [] { return false; };
    sources.colorSwitcherOn = [] { return false; };
    // Null stands for a list that is not loaded yet. Otherwise the first query for an id creates
    // its record, and the pointer stays valid as the map grows because each record has its own
    // allocation.
    sources.viewInfo = [this](const std::string& id) -> ViewInfo* {
      if (!viewListLoaded) return nullptr;
      auto& record = views[id];
      if (!record) record = std::make_unique<ViewInfo>(id);
      return record.get();
    };
    return sources;
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const Sent& event : sent) names.push_back(event.name);
    return names;
  }

  std::vector<Sent> sent;
  std::shared_ptr<ImageInfo> picture = std::make_shared<ImageInfo>();
  std::shared_ptr<SavedWorkInfo> savedWork;
  int previewHeight = 40;
  std::optional<std::string> eventId;
  std::shared_ptr<BookImageInfo> book = std::make_shared<BookImageInfo>();
  std::optional<bool> bookDone = false;  // None: the catalogue has no such book.
  bool bookHasSave = false;
  std::map<std::string, std::unique_ptr<ViewInfo>> views;  // The saved view list.
  bool viewListLoaded = true;
  // Declared last so that the fields its sources read are built before it and destroyed after it.
  AnalyticsManager analytics{Sources()};
};

TEST(AnalyticsArgsTest, WritesEveryValueAsAnEscapedStringInTheOrderFirstSet) {
  AnalyticsArgs args;
  // Setting "category" again keeps its first place and takes the later value, 13. The other
  // entries cover a number beyond 32 bits, a bool written as False, an enum written by name, an
  // empty optional that becomes "", and a slash that is escaped as well.
  args.Set("category", int16_t{12})
      .Set("big", int64_t{-5000000000})
      .Set("finished", false)
      .Set("kind", GDE_ErrorType::no_file)
      .Set("absent", std::optional<std::string>())
      .Set("text", "a\"b\\c/d\te\nf\r\b\f")
      .Set("raw", "\x01 \xF0\x9F\x8E\xA8")
      .Set("category", 13);
  // Other control characters and everything beyond ASCII pass unchanged.
  EXPECT_EQ(DictionaryToJson(args),
            std::string(R"({"category":"13","big":"-5000000000","finished":"False","kind":"no_file","absent":"",)"
                        R"("text":"a\"b\\c\/d\te\nf\r\b\f","raw":")") +
                "\x01 \xF0\x9F\x8E\xA8\"}");
  // No arguments give no JSON at all, not "{}"; events such as "every5game" are expected in that
  // form.
  EXPECT_EQ(DictionaryToJson(AnalyticsArgs()), std::nullopt);
  EXPECT_EQ(JsonEscapeTool::EscapeCharacters("\\"), "\\\\");
  EXPECT_EQ(JsonEscapeTool::EscapeCharacters(""), "");
}

TEST_F(AnalyticsTest, EveryNGamesGoOutInOrderAndSolvedOnlyAtItsMilestones) {
  // The call counts the new picture first, so the checks see 150, a multiple of 5, 10, 30, 50 and
  // 75. Starting from 299 gives 300, which meets one more condition, hence six events below.
  AppData::CompeleteImagesCount.Set(149);
  analytics.CompleteImageCount();
  EXPECT_THAT(sent, ElementsAre(Event("every5game"), Event("every10game"), Event("every30game"), Event("every50game"),
                                Event("every75game")));
  sent.clear();
  AppData::CompeleteImagesCount.Set(299);
  analytics.CompleteImageCount();
  EXPECT_EQ(sent.size(), 6u);

  sent.clear();
  // SolvedEvent takes the stored count as it stands, without adding to it: 4 and 99 are no
  // milestones and send nothing, while 100 sends "solved100".
  for (const int count : {1, 2, 3, 4, 5, 99, 100}) {
    AppData::PictureCompletedCount.Set(count);
    analytics.SolvedEvent();
  }
  EXPECT_THAT(Names(), ElementsAre("solved1", "solved2", "solved3", "solved5", "solved100"));
}

TEST_F(AnalyticsTest, ADataErrorIsReportedOnceWhenAskedAndBuildsItsMessage) {
  // The last argument asks for a single report. The first call sends, the second is held back as a
  // repeat, and the third sends again because it passes false, which makes two equal events. The
  // empty message argument is replaced by text built from the object and the three enum names.
  analytics.GameDataError(GDE_Type::ContentFile, GDE_Mode::Main, GDE_ErrorType::no_file, "x", "", true);
  analytics.GameDataError(GDE_Type::ContentFile, GDE_Mode::Main, GDE_ErrorType::no_file, "x", "", true);
  analytics.GameDataError(GDE_Type::ContentFile, GDE_Mode::Main, GDE_ErrorType::no_file, "x", "", false);
  const Sent expected =
      Event("game_handled_exception", R"({"module":"game","source":"ContentFile_Main","reason":"no_file","object":"x",)"
                                      R"("message":"error x; type = ContentFile; mode = Main; errorType = no_file"})");
  EXPECT_THAT(sent, ElementsAre(expected, expected));
}

TEST_F(AnalyticsTest, AnEventFromAWorkerReachesTheNativeClassOnTheMainThread) {
  std::thread worker([this] {
    analytics.GameDataError(GDE_Type::Bundle, GDE_Mode::PreparationForHoliday, GDE_ErrorType::no_data, "library",
                            "lost", true);
  });
  // Joining first proves that the call has finished, so an empty list means that the event is
  // waiting for a frame and was not merely late. Delivery during StepFrames also keeps the
  // unguarded vector on one thread.
  worker.join();
  EXPECT_THAT(sent, IsEmpty());
  StepFrames();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_THAT(sent[0].json, Optional(testing::HasSubstr(R"("source":"Bundle_PreparationForHoliday")")));
  EXPECT_THAT(analytics.GameDataErrorList(), ElementsAre("lost"));
}

TEST_F(AnalyticsTest, ScreensFollowTheLastWindowAndTheDeepLink) {
  // The second call names the window that is already last and sends nothing. A cold link adds
  // "_deeplink" to the previous window's name, while a hot link replaces it with "deeplink".
  analytics.OpenScreen("MainMenu", false, true);
  analytics.OpenScreen("MainMenu", false, true);
  analytics.LastInfo.DeepLink = AnalyticsManager::DeepLinkType::Cold;
  analytics.OpenScreen("MetaDefault", false, true);
  analytics.LastInfo.DeepLink = AnalyticsManager::DeepLinkType::Hot;
  analytics.OpenScreen("BookWindow", false, true);
  // With the last argument false nothing is sent, yet Settings still becomes the last window, so
  // the next event names it as its placement. That placement has no link mark, so the hot link no
  // longer counts by then.
  analytics.OpenScreen("Settings", false, false);
  analytics.OpenScreen("MainMenu", false, true);
  EXPECT_THAT(sent, ElementsAre(Event("g_screen", R"({"screen":"MainMenu","placement":""})"),
                                Event("g_screen", R"({"screen":"MetaDefault","placement":"MainMenu_deeplink"})"),
                                Event("g_screen", R"({"screen":"BookWindow","placement":"deeplink"})"),
                                Event("g_screen", R"({"screen":"MainMenu","placement":"Settings"})")));
  EXPECT_EQ(analytics.LastInfo.PreLastWindow, "Settings");

  // A game screen needs the picture in LastInfo. The throw comes before the window history
  // changes, so the later attempt still reports MainMenu as its placement.
  EXPECT_THROW(analytics.OpenScreen("gamescreen", true, true), std::logic_error);
  EXPECT_EQ(analytics.LastInfo.LastWindow(), "MainMenu");
  analytics.LastInfo.ImageInfo = picture;
  analytics.LastInfo.Difficult = "easy";
  analytics.OpenScreen("gamescreen", true, true);
  EXPECT_EQ(sent.back(), Event("g_screen", R"({"screen":"gamescreen","placement":"MainMenu","content_id":)"
                                           R"("20240310_cat","mode":"regular","category":"12","content_type":"2d",)"
                                           R"("difficulty":"easy"})"));

  sent.clear();
  analytics.LastInfo.LastMenuPage = "LibraryPage";
  // The placement comes from LastMenuPage and not from the last window, although the call does
  // move the window history on to SettingsWindow.
  analytics.SettingDisplayed("SettingsWindow");
  EXPECT_THAT(sent, ElementsAre(Event("g_settings_display", R"({"placement":"LibraryPage"})")));
  EXPECT_EQ(analytics.LastInfo.LastWindow(), "SettingsWindow");
}

TEST_F(AnalyticsTest, ZoomAndGlitterSwitchesGoOutOncePerPicture) {
  // Repeats are recognised by action and means together: "zoom_in" by gesture and by button count
  // as two, so three calls send two events. The palette switch likewise keeps on and off apart.
  analytics.GamescreenZoom("zoom_in", "gesture", *picture);
  analytics.GamescreenZoom("zoom_in", "gesture", *picture);
  analytics.GamescreenZoom("zoom_in", "button", *picture);
  analytics.SendPremPaletteSwitch(true, "LibraryPage", *picture);
  analytics.SendPremPaletteSwitch(true, "LibraryPage", *picture);
  analytics.SendPremPaletteSwitch(false, "LibraryPage", *picture);
  EXPECT_THAT(Names(), ElementsAre("g_zoom_use", "g_zoom_use", "g_gamescreen_action", "g_gamescreen_action"));
  EXPECT_EQ(sent[2].json, R"({"type":"picture","content_id":"20240310_cat","placement":"LibraryPage",)"
                          R"("action":"glitter_on","content_type":"2d","difficulty":"easy"})");

  // A preview that cannot be read sends nothing, and a later try may still send.
  auto other = std::make_shared<ImageInfo>();
  other->Id = "20240311_dog";
  previewHeight = -1;
  analytics.SendPremPaletteSwitch(true, "", *other);
  // A click on the picture needs the preview as well, so the count stays at 4 after both calls.
  analytics.SendImageClick(*other, "LibraryPage", 3, 1, false);
  EXPECT_EQ(sent.size(), 4u);
  previewHeight = 100;
  analytics.SendPremPaletteSwitch(true, "", *other);
  EXPECT_EQ(sent.size(), 5u);

  // What was sent is kept in the saved view list, so a new run, or one before the list is loaded, sends nothing.
  EXPECT_THAT(views.at(picture->Id)->zoomEvents, ElementsAre("zoom_ingesture", "zoom_inbutton"));
  // Set by the switch to false above, which is remembered separately from the switch to true.
  EXPECT_TRUE(views.at(picture->Id)->glitterToggleOffEventSent);
  // The new manager shares nothing with the first one but the fixture's sources, so the view
  // records are what tell it that this zoom has been sent.
  AnalyticsManager nextRun{Sources()};
  nextRun.GamescreenZoom("zoom_in", "gesture", *picture);
  viewListLoaded = false;
  // "zoom_out" has not been sent before, so its silence comes from the missing list and not from
  // the check for repeats.
  nextRun.GamescreenZoom("zoom_out", "gesture", *picture);
  EXPECT_EQ(sent.size(), 5u);
}

TEST_F(AnalyticsTest, OpeningAPictureStartsContinuesOrSendsNothing) {
  // One way of opening a picture: the save it has, the open type left in LastInfo, how much is
  // coloured, and what should follow.
  struct Case {
    const char* name;
    bool hasWork;
    bool completed;
    ImageOpenType openType;
    int colored;
    std::vector<std::string> events;
    int opened;  // Added to the opened-pictures count.
  };
  // A completed picture sends nothing unless it is restarted, and a restart is a start even with
  // 10 parts coloured. For an unfinished save the coloured count decides: 0 starts and 5
  // continues. The opened count grows just for the picture that has no save.
  const std::vector<Case> cases{
      {"new", false, false, ImageOpenType::New, 0, {"g_game_start"}, 1},
      {"completed", true, true, ImageOpenType::New, 0, {}, 0},
      {"completed restart", true, true, ImageOpenType::Restart, 10, {"g_game_start"}, 0},
      {"reopened blank", true, false, ImageOpenType::Reopened, 0, {"g_game_start"}, 0},
      {"continued", true, false, ImageOpenType::Continued, 5, {"g_game_continue"}, 0},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    sent.clear();
    savedWork = test.hasWork ? std::make_shared<SavedWorkInfo>() : nullptr;
    if (savedWork) {
      savedWork->Completed = test.completed;
      // The JSON checked after the loop reports the time since this moment, so 90 seconds become
      // "time_1s":"90".
      savedWork->LastGameQuit = Clock::Now() - TimeSpan::FromSeconds(90);
    }
    // ImageOpened is not given the open type, so it has to be in LastInfo before the call.
    analytics.LastInfo.Continued = test.openType;
    // The stored count carries over from case to case, so each one is checked by its difference.
    const int before = AppData::OpenedImageCount.Get();
    analytics.ImageOpened(*picture, 100, 4, test.colored, "easy", "launch");
    EXPECT_EQ(Names(), test.events);
    EXPECT_EQ(AppData::OpenedImageCount.Get() - before, test.opened);
  }
  // The list is cleared on each pass, so this is the event of the last case, "continued". Its
  // "game_number_open" of 1 was added by the first case, and the 7 comes from
  // completedPictureCount.
  EXPECT_EQ(sent[0].json, R"({"progress_total":"100","colors":"4","content_id":"20240310_cat","placement":"launch",)"
                          R"("mode":"regular","category":"12","difficulty":"easy","content_type":"2d",)"
                          R"("game_number_open":"1","game_number_complete":"7","premium":"free","time_1s":"90"})");
}

TEST_F(AnalyticsTest, FinishingAndLeavingCarryTheirCountsAndPercentages) {
  analytics.LastInfo.LastWindowForGameScreen = "LibraryPage";
  picture->Is3D = true;
  // The distinct numbers show where each argument lands: 3 is the total, 2 the colours, 1 and 0
  // the boosters, 61 the seconds and the next 2 the sequence. The empty difficulty is left out of
  // the JSON.
  analytics.ImageDone(*picture, 3, 2, 1, 0, 61, 2, true, std::nullopt, std::nullopt, "");
  EXPECT_THAT(Names(), ElementsAre("g_game_finish", "solved1"));
  EXPECT_EQ(sent[0].json, R"({"progress_total":"3","colors":"2","content_id":"20240310_cat","sequence":"2",)"
                          R"("placement":"LibraryPage","booster_splash_used":"1","booster_wand_used":"0",)"
                          R"("mode":"regular","content_type":"3d","category":"12","time_1s":"61",)"
                          R"("game_number_open":"0","game_number_complete":"7","premium":"free"})");
  EXPECT_TRUE(AppData::PictureCompleted.Get());

  sent.clear();
  picture->Is3D = false;
  // The progress is 1 of 3 and the colours are 2 of 3, written as percentages with two decimals:
  // 33.33 and 66.67.
  analytics.GameScreenBack(*picture, 3, 3, std::nullopt, 1, 2, 0, 0, "easy");
  EXPECT_THAT(sent[0].json, Optional(testing::HasSubstr(R"("progress_percentage":"33.33")")));
  EXPECT_THAT(sent[0].json, Optional(testing::HasSubstr(R"("colors_progress_percentage":"66.67")")));
}

TEST_F(AnalyticsTest, ABookStartsWithItsFirstWorkAndFinishesWithItsLastPicture) {
  book->Id = "20240310_book";
  book->BookId = 31;
  analytics.LastInfo.LastMenuPage = "BooksPage";
  analytics.BookStart(*book);
  // The book now has a saved picture, so the second BookStart finds it already begun and sends
  // nothing.
  bookHasSave = true;
  analytics.BookStart(*book);
  EXPECT_THAT(sent, ElementsAre(Event("g_book_start", R"({"book_id":"31","placement":"BooksPage"})")));

  analytics.ImageOpened(*book, 10, 2, 0, "easy");
  EXPECT_FALSE(analytics.LastInfo.IsCompletedBook);
  sent.clear();
  // The book must turn complete between opening and finishing the picture. ImageOpened stored
  // false in IsCompletedBook, and ImageDone now finds true, so the book's finish goes out, ahead
  // of the other events.
  bookDone = true;
  analytics.ImageDone(*book, 10, 2, 0, 0, 30, 1, true, 0, 0, "easy");
  EXPECT_EQ(sent.front(), Event("g_book_finish", R"({"book_id":"31","placement":"BooksPage"})"));

  // A book that was complete when the picture opened is not finished again, nor is an unknown one started.
  analytics.ImageOpened(*book, 10, 2, 0, "easy");
  sent.clear();
  analytics.ImageDone(*book, 10, 2, 0, 0, 30, 1, false, 0, 0, "easy");
  bookDone = std::nullopt;
  // Without a save the book would count as not begun, so the unknown book is what stops the start.
  bookHasSave = false;
  analytics.BookStart(*book);
  EXPECT_THAT(Names(), testing::Not(testing::Contains("g_book_finish")));
  EXPECT_THAT(Names(), testing::Not(testing::Contains("g_book_start")));
}

TEST_F(AnalyticsTest, BoostersAddedBySomethingOtherThanAVideoCarryNoPicture) {
  // The amounts differ so that the kinds can be told apart: 1 is for the wand and 2 for the
  // splash, which goes out first. The third amount, 0, sends nothing.
  analytics.RewardAdd(1, 2, 0, "events");
  EXPECT_THAT(
      sent, ElementsAre(Event("g_hint_add", R"({"number":"2","game_number_open":"0",)"
                                            R"("game_number_complete":"7","type":"booster_splash","reason":"events"})"),
                        Event("g_hint_add", R"({"number":"1","game_number_open":"0",)"
                                            R"("game_number_complete":"7","type":"booster_wand","reason":"events"})")));
  sent.clear();
  analytics.LastInfo.ImageInfo = picture;
  analytics.LastInfo.LongTapBombCount = 3;
  // The first call reports the three long taps as one event and resets the counter; the second
  // finds 0 and sends nothing.
  analytics.TryEventLongTap();
  analytics.TryEventLongTap();
  EXPECT_THAT(Names(), ElementsAre("g_hint_use"));
  EXPECT_EQ(analytics.LastInfo.LongTapBombCount, 0);
}

TEST_F(AnalyticsTest, ThemedEventStartAndBannerGoOutOncePerEventId) {
  analytics.SendLiveopsStart();  // No event yet.
  eventId = "spring";
  analytics.SendLiveopsStart();
  analytics.SendLiveopsStart();
  analytics.LiveopsShowBanner();
  // A new id counts as not yet started, so the start goes out again although "spring" was already
  // reported.
  eventId = "summer";
  analytics.SendLiveopsStart();
  EXPECT_THAT(sent, ElementsAre(Event("liveops_start", R"({"id":"spring","type":"Default","lo_type":"default"})"),
                                Event("liveops_show_banner", R"({"id":"spring","lo_type":"default"})"),
                                Event("liveops_start", R"({"id":"summer","type":"Default","lo_type":"default"})")));

  sent.clear();
  // Amounts of 0 send nothing, so the grenade and the picture remain, the picture last. The stage
  // is sent one higher than the source gives, 1 becoming "2", and a booster carries "0" as its
  // content id.
  analytics.SendLiveopsGetReward("20240310_cat", 0, 2, 0);
  EXPECT_THAT(sent,
              ElementsAre(Event("liveops_reward_received", R"({"type":"booster_grenade","reward_amount":"2",)"
                                                           R"("content_id":"0","stage":"2","lo_type":"default"})"),
                          Event("liveops_reward_received", R"({"type":"picture","reward_amount":"1",)"
                                                           R"("content_id":"20240310_cat","stage":"2",)"
                                                           R"("lo_type":"default"})")));
}

}  // namespace
}  // namespace dotloom
