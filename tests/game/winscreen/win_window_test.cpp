/*
 * Drives the win window through its click methods in a real UI tree and reads the outcome from
 * nodes, the work, AppData, analytics and written files. The fixture sets up the application,
 * localization, native handlers and catalogue, then opens the window on a completed work, so a
 * test starts with it on screen. Sharing, suggestions and a failed fetch finish on other threads,
 * so the tests wait for them with StepUntil, since stepping game time alone does not ensure that
 * they have arrived. AppData and some menu flags are global and have to be put back between tests.
 */
#include "game/winscreen/win_window.h"

#include <gmock/gmock.h>

#include <algorithm>

#include "base/files.h"
#include "base/strings.h"
#include "engine/assets/image_codec.h"
#include "engine/audio/mixer.h"
#include "engine/native/native_bridge.h"
#include "engine/platform/application.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_paths_config.h"
#include "game/menu/main_menu.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/window_manager.h"
#include "game/winscreen/filter_manager.h"
#include "game/winscreen/filter_window.h"
#include "game/winscreen/next_picture_element.h"
#include "support/gl_fixture.h"
#include "support/real_time.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

// Side of the test picture in cells. The preview has one pixel a cell, so this is also the
// expected texture size and the number of times a filter repeats across the picture.
constexpr int kCells = 16;
// Longer than the time limit of a picture that no host has.
constexpr float kFetchGivesUp = 11;

// A finished fox: one pixel a cell, opaque where coloured.
Bytes FoxPreview() {
  Bitmap fox = Bitmap::Filled(kCells, kCells, {0, 0, 0, 0});
  // Colours cells 2 to 13 each way, a 12 x 12 square, and leaves a clear border two cells wide.
  // Rows below 7 get the lighter colour.
  for (int y = 2; y < 14; ++y) {
    for (int x = 2; x < 14; ++x) fox.At(x, y) = y < 7 ? Color32{255, 224, 178, 255} : Color32{255, 140, 40, 255};
  }
  for (const auto& [x, y] : {std::pair{5, 9}, std::pair{10, 9}, std::pair{7, 6}, std::pair{8, 6}}) {
    fox.At(x, y) = {35, 33, 58, 255};
  }
  return EncodePng(fox);
}

class WinWindowTest : public GlTest {
 protected:
  WinWindowTest() : GlTest({1080, 1920}) {
    // Comes first so that what the following steps store lands in the temporary folder.
    Application::Configure({.dataFolder = folder.Path(), .locale = "en-US"});
    LocalizationManager::Instance().DebugInit("");
    LocalizationManager::Instance().Init();
    // The device's clipboard and share sheet.
    NativeBridge::RegisterHandler(&sentAnalytics, "com.helpers.MyClipboardManager", "copyToClipboard",
                                  [this](const NativeArguments& arguments) {
                                    // The handlers keep only the argument the tests compare: the
                                    // copied text at index 1 here, the file's path at index 3 for
                                    // the share sheet.
                                    clipboard = arguments.at(1).As<std::string>();
                                    return NativeValue();
                                  });
    NativeBridge::RegisterHandler(&sentAnalytics, "com.helpers.share.ShareTool", "shareImage",
                                  [this](const NativeArguments& arguments) {
                                    sharedFile = arguments.at(3).As<std::string>();
                                    return NativeValue();
                                  });
    Template::Load("winscreen/export").Instantiate();
    // WindowManager::Instance() is used further down to open the window, so this tree has to be
    // built and stepped before that.
    const Handle<Node> root = Build(R"(
      <Node name="ui">
        <Canvas/>
        <Node name="popups" anchor="stretch"/>
        <WindowManager popupParent="#popups" canvas="#."/>
      </Node>)");
    StepFrames();
    // The menu has had the catalogue read before any picture is coloured.
    DataManager::Instance().GetImages(false, {});
    // The catalogue arrives some time after the request, so the window is not opened until its
    // records exist.
    StepUntil([] { return DataManager::Instance().ImagesInfoExists(); });
    work = std::make_shared<SavedWorkData>("work-1");
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = "20260101_fox";
    work->SetImageInfo(picture);
    // The preview and the completed mark are set before the window opens, because the window draws
    // its picture and picks its title from the work.
    work->Preview = FoxPreview();
    work->Completed = true;
    window = WindowManager::Instance()->OpenWinWindow(work);
    window->Init(work, "easy", false, 1, false, ResponseResult::None);
    StepSeconds(1.5f);
  }
  ~WinWindowTest() override {
    // The world goes first, while the folder, the analytics and the strings the handlers write to
    // still exist. Resetting AppData lets the next test count its visits from zero again.
    World::Reset();
    AppData::Reset();
    Application::Configure({});
    LocalizationManager::Instance().DebugInit("");
  }

  void SaveShot(const std::string& name) {
    // Pictures are written only when the environment variable names a folder, so an ordinary run
    // leaves none behind. The local folder hides the fixture's member of the same name.
    if (const char* folder = std::getenv("DOTLOOM_SHOTS")) {
      Bitmap shot = Shoot();
      WriteFileAtomically(std::filesystem::path(folder) / name, EncodePng(shot));
    }
  }

  // Shares and waits, in real time, for the picture to reach the share sheet: it is made off the main thread.
  bool ShareAndWait() {
    // Emptied first, or a second share in the same test would end its wait at once on the path of
    // the one before.
    sharedFile.clear();
    window->ShareButtonClick();
    return StepUntil([&] { return !sharedFile.empty(); });
  }

  // Declared first, so it is destroyed after the other members.
  TempFolder folder;
  AnalyticsStandIn sentAnalytics;
  std::string clipboard, sharedFile;
  std::shared_ptr<SavedWorkData> work;
  Handle<WinWindow> window;
};

TEST_F(WinWindowTest, AFinishedPictureOpensWithACongratulationAndItsColouring) {
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->IsVisible());
  const std::vector<std::string> lines = Split(LocalizationManager::Instance().GetString("congratz_words"), ',');
  ASSERT_GT(lines.size(), 1u);
  // Splitting at commas keeps the space after each one, while the title has it dropped. A piece
  // such as " Well done!" therefore matches by its ending, not by equality.
  EXPECT_THAT(lines, testing::Contains(testing::EndsWith(window->Title()->GetText())));
  const auto result = window->PictureImage()->GetMaterial()->GetTexture("_ResTex");
  ASSERT_TRUE(result);
  EXPECT_EQ(result->Size(), (Vec2i{kCells, kCells}));
  // Exactly one visit: opening the window counts once, and the fixture's reset keeps earlier tests
  // out of the number.
  EXPECT_EQ(AppData::WinscreenVisitedCount.Get(), 1);
  SaveShot("win_window.png");
}

TEST_F(WinWindowTest, FillingTheWindowMakesThePicturesFrameAsTallAsItIsWide) {
  const Handle<Node> frame = window->PictureImage()->GetNode()->Parent();
  ASSERT_TRUE(frame);
  // Makes the frame 600 wide and 480 tall, so only a height changed by the second Init can pass.
  // The width has to stay at 600.
  frame->SetSizeAlong(0, 600);
  frame->SetSizeAlong(1, 480);
  window->Init(work, "easy", false, 1, false, ResponseResult::None);
  StepFrames(2);
  EXPECT_FLOAT_EQ(frame->Size().x, 600);
  EXPECT_FLOAT_EQ(frame->Size().y, 600);
}

TEST_F(WinWindowTest, AReplayWhosePictureCannotBeFetchedPutsThePreviewBackAndTakesTapsAgain) {
  window->PlayButtonClick();
  StepFrames();
  EXPECT_TRUE(window->IsReplaying());
  // Steps game time past the fetch's limit. The answer itself comes from another thread, so the
  // wait that follows is still needed.
  StepSeconds(kFetchGivesUp);
  // The failed fetch answers from its own thread.
  EXPECT_TRUE(StepUntil([&] { return !window->IsReplaying(); }));
  // A texture of the preview's own size shows that the preview is back in the picture's slot after
  // the replay ended.
  EXPECT_EQ(window->PictureImage()->GetMaterial()->GetTexture("_ResTex")->Size(), (Vec2i{kCells, kCells}));
  EXPECT_TRUE(window->GetNode()->Find("frame/hint")->IsActiveSelf());
}

TEST_F(WinWindowTest, SharingWritesAnEightHundredSquareJpegUnderAPngName) {
  ASSERT_TRUE(ShareAndWait());
  const std::string file = window->LastSharedFile();
  ASSERT_FALSE(file.empty());
  EXPECT_TRUE(file.starts_with(AppPathsConfig::SavedImagesPath() + "work-1"));
  EXPECT_TRUE(file.ends_with(".png"));
  EXPECT_EQ(sharedFile, file);
  EXPECT_EQ(clipboard, "#dotloomapp");
  const Bytes bytes = ReadFile(file);
  // Ensures that the two bytes read next exist.
  ASSERT_GT(bytes.size(), 2u);
  // FF D8 is the marker that opens a JPEG stream, so the content is checked apart from the name's
  // ending.
  EXPECT_EQ(bytes[0], 0xFF);
  EXPECT_EQ(bytes[1], 0xD8);
  const std::optional<Bitmap> image = DecodeImage(bytes);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, 800);
  EXPECT_EQ(image->height, 800);
  EXPECT_THAT(sentAnalytics.Names(), testing::Contains("g_screen_action"));
}

// A share clicks, and the sheet answers later: every answer is reported with its channel, and a save into the gallery
// also says so in a toast.
TEST_F(WinWindowTest, AShareClicksAndEveryAnswerOfTheSheetIsReported) {
  // The fixture loads no audio manager. Without it and the sound setting, no click would be played
  // and the count would stay at 0.
  Template::Load("sound/audio_manager").Instantiate();
  AppData::SoundsEnabled.Set(true);
  int clicks = 0;
  Mixer::Played().Add(&sentAnalytics, [&](const AudioClip& clip) { clicks += clip.name == "sounds/click.wav"; });
  std::vector<std::string> toasts;
  NativeBridge::Register(&sentAnalytics, "com.helpers.SystemTool", "Toast",
                         [&](const std::string& message, bool) { toasts.push_back(message); });
  // One full round: share, wait for the file, then send the sheet's answer as a native message and
  // step a frame so that it is handled. A failed ASSERT leaves only this lambda, and the test goes
  // on.
  const auto share = [&](const std::string& answer) {
    ASSERT_TRUE(ShareAndWait());
    ASSERT_FALSE(window->LastSharedFile().empty());
    NativeBridge::SendMessage("ShareWrapper", "ShareImageCallback", answer);
    StepFrames();
  };
  // Counts over the whole test, so the expected number grows by one with each answer.
  const auto shares = [&] { return std::ranges::count(sentAnalytics.Names(), "g_picture_share"); };
  share("");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(shares(), 1);
  EXPECT_THAT(toasts, testing::IsEmpty());
  share("SaveIntoGalleryActivity");
  EXPECT_EQ(clicks, 2);
  EXPECT_EQ(shares(), 2);
  // Exactly one toast after two answers, so only the gallery answer produced it.
  EXPECT_THAT(toasts, testing::ElementsAre(LocalizationManager::Instance().GetString("share_image_toast")));
}

TEST_F(WinWindowTest, AWorkWhoseIdIsNoFileNameIsNotShared) {
  work->Id = "../../escape";
  window->ShareButtonClick();
  // Nothing is expected to arrive, so there is no condition to wait for. A generous stretch of
  // time gives an unwanted file the chance to appear.
  StepSeconds(kFetchGivesUp);
  EXPECT_TRUE(window->LastSharedFile().empty());
  // An id with ".." in it leads out of the folder it is joined to, so the search looks one level
  // above the data folder.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path().parent_path())) {
    EXPECT_THAT(entry.path().filename().string(), testing::Not(testing::StartsWith("escape")));
  }
}

TEST_F(WinWindowTest, TheChosenFilterIsStoredAndDrawnOncePerCell) {
  Template::Load("sound/audio_manager").Instantiate();
  AppData::SoundsEnabled.Set(true);
  int clicks = 0;
  Mixer::Played().Add(&sentAnalytics, [&](const AudioClip& clip) { clicks += clip.name == "sounds/click.wav"; });
  Handle<FilterWindow> filters;
  window->FiltersButtonClick();
  StepSeconds(0.5f);
  filters = WindowManager::Instance()->TopWindow().As<FilterWindow>();
  ASSERT_TRUE(filters);
  ASSERT_EQ(filters->Elements().size(), 5u);
  EXPECT_EQ(filters->CurrentIndex(), 0);
  EXPECT_FALSE(filters->FilterImage()->IsEnabled());  // The first entry is the plain look.
  SaveShot("filter_window.png");
  // The last of five entries, index 4, which is the number expected below in the analytics, the
  // work and the filter's texture.
  filters->Elements().back()->GetNode()->GetComponent<Button>()->Click();
  StepSeconds(1);
  EXPECT_EQ(filters->CurrentIndex(), 4);
  // Taken after the entry was chosen, so the next check counts only the sound made by OK.
  const int before = clicks;
  filters->OkButtonClick();
  StepSeconds(0.5f);
  EXPECT_EQ(clicks, before + 1);
  // Counts events whose JSON names both the filter window and the given action. Events without
  // JSON are passed over before the pointer is followed.
  const auto reported = [&](const char* action) {
    return std::ranges::count_if(sentAnalytics.events, [&](const auto& event) {
      return event.json && Contains(*event.json, "filtersWindow") && Contains(*event.json, action);
    });
  };
  EXPECT_EQ(reported("apply_4"), 1);
  EXPECT_EQ(work->FilterId, 4);
  EXPECT_FLOAT_EQ(work->UvRect1().width, 1);
  EXPECT_TRUE(window->IsFilterChanged());
  const auto filterImage = window->GetNode()->Find("frame/filter")->GetComponent<RawImage>();
  EXPECT_TRUE(filterImage->IsEnabled());
  EXPECT_EQ(filterImage->GetTexture(), FilterManager::Instance()->GetFilter(4));
  // The texture coordinates run to 16 across a picture of 16 cells, so the filter's pattern
  // repeats once in each cell.
  EXPECT_FLOAT_EQ(filterImage->UvRect().width, kCells);
  SaveShot("win_window_filtered.png");

  // Closed without OK after another choice: the work keeps its filter.
  window->FiltersButtonClick();
  StepSeconds(0.5f);
  filters = WindowManager::Instance()->TopWindow().As<FilterWindow>();
  ASSERT_TRUE(filters);
  // Opening the window again starts from the stored filter, not from the first entry.
  EXPECT_EQ(filters->CurrentIndex(), 4);
  filters->Elements().front()->GetNode()->GetComponent<Button>()->Click();
  StepSeconds(1);
  EXPECT_EQ(filters->CurrentIndex(), 0);
  filters->CloseButtonClick();
  StepSeconds(0.5f);
  // One click came from OK and one from the whole second visit, in which the entry was chosen and
  // the window closed.
  EXPECT_EQ(clicks, before + 2);
  // The quotes belong to the search text, so only the complete JSON string counts, not a longer
  // word that contains it.
  EXPECT_EQ(reported("\"back\""), 1);
  EXPECT_EQ(work->FilterId, 4);
}

TEST_F(WinWindowTest, AnUnfinishedWorkSaysSoAndBackClosesOnlyTheWindow) {
  // The fixture's window shows a finished work. It is closed first, so that the title is chosen
  // afresh for the unfinished one.
  WindowManager::Instance()->CloseMeFast(window);
  StepFrames();
  work->Completed = false;
  window = WindowManager::Instance()->OpenWinWindow(work);
  window->Init(work, "easy", false, 0.3f, false, ResponseResult::None);
  StepSeconds(0.5f);
  EXPECT_EQ(window->Title()->GetText(), LocalizationManager::Instance().GetString("congratz_notcompleted"));
  EXPECT_EQ(window->PictureImage()->GetMaterial()->GetFloat("_HideMainTex"), 0);
  window->CloseButtonClick();
  StepSeconds(0.5f);
  // The handle is still followed after closing, so the node has to be hidden here, not destroyed.
  EXPECT_FALSE(window->GetNode()->IsActiveInTree());
}

TEST_F(WinWindowTest, OnlyTheFirstOfTwoQuickTapsOnSuggestionsGoesThrough) {
  // Looks the cell up by name at each use, so the wait below reads its current state.
  const auto cell = [this](const char* name) {
    return window->GetNode()->Find(std::string("next/row/") + name)->GetComponent<WinWindowNextPictureElement>();
  };
  // The suggestions load their pictures off the main thread; a cell takes no tap before.
  ASSERT_TRUE(StepUntil([&] { return !cell("cell_0")->IsLoading() && !cell("cell_1")->IsLoading(); }));
  ASSERT_TRUE(cell("cell_0")->Picture());
  ASSERT_TRUE(cell("cell_1")->Picture());
  EXPECT_NE(cell("cell_0")->Picture()->Id, cell("cell_1")->Picture()->Id);
  EXPECT_FALSE(window->GetNode()->Find("next/row/cell_2")->IsActiveSelf());  // Two on a phone.
  // No frame is stepped between the taps. The second goes to another cell and the third returns to
  // the first, so the block has to cover the whole row and not just the tapped cell.
  for (const char* name : {"cell_0", "cell_1", "cell_0"}) {
    cell(name)->GetNode()->GetComponent<Button>()->Click();
  }
  int taps = 0;
  // Adds 1 for each event whose JSON contains the text, so a second accepted tap would make the
  // sum 2.
  for (const auto& event : sentAnalytics.events) taps += event.json && Contains(*event.json, "picture_");
  EXPECT_EQ(taps, 1);
  // The flag is static and would outlive the test. The next test expects to find it false.
  MainMenu::OpenWinWindowImage = false;
}

TEST_F(WinWindowTest, OnlyTheFirstTapOnMorePicturesActs) {
  EXPECT_FALSE(MainMenu::OpenWinWindowImage);
  window->MorePicturesButtonClick();
  EXPECT_TRUE(MainMenu::OpenWinWindowImage);
  const auto first = MainMenu::OpenWinWindowImage;
  // Tapped again without a frame between, and the flag has to keep the value the first tap gave
  // it.
  window->MorePicturesButtonClick();
  EXPECT_EQ(MainMenu::OpenWinWindowImage, first);
  MainMenu::OpenWinWindowImage = false;
}

}  // namespace
}  // namespace dotloom
