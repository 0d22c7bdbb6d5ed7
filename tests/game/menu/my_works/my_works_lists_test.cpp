// The my-works lists and their cells with the store's and the catalogue's answers given in their place.
#include <gtest/gtest.h>

#include "engine/assets/image_codec.h"
#include "engine/render/texture.h"
#include "engine/scene/templates.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/images_info.h"
#include "game/economy/coins_fixture.h"
#include "game/menu/my_works/my_works_lists.h"
#include "game/menu/my_works/my_works_view_element.h"
#include "game/saves/saved_work_data.h"
#include "game/sdk/facade_fixture.h"
#include "game/ui/localization/localization_manager.h"
#include "game/winscreen/filter_manager.h"
#include "support/pointer_fixture.h"

namespace dotloom {
namespace {

// Puts a catalogue of two pictures into the DataManager singleton, so a row naming any other
// picture stands for one the catalogue no longer has. The answers a cell would wait for are handed
// to it by the tests through OnSavedWork and OnTexture, which lets them choose the order and send
// late or foreign ones.
class MyWorksListsTest : public PointerTest {
 protected:
  MyWorksListsTest() {
    auto catalogue = std::make_shared<ImagesInfo>();
    for (const char* id : {"20240101_cat", "20240102_dog"}) {
      auto picture = std::make_shared<ImageInfo>();
      picture->Id = id;
      catalogue->Add(std::move(picture));
    }
    DataManager::Instance().SetImagesInfo(std::move(catalogue));
  }
  // DataManager outlives the test, so the catalogue is taken out again and the next test does not
  // find these two pictures.
  ~MyWorksListsTest() override { DataManager::Instance().SetImagesInfo(nullptr); }

  // The light entry a list is filled with: it names its picture by id and carries no preview.
  static std::shared_ptr<SavedWorkInfo> Row(const std::string& id, const std::string& picture, bool completed,
                                            bool meta = false) {
    auto row = std::make_shared<SavedWorkInfo>();
    row->Id = id;
    row->ImageInfoId = picture;
    row->Completed = completed;
    row->IsMeta = meta;
    return row;
  }
  // The full saved work that arrives later for a row. It holds its own picture record, separate
  // from the catalogue's, so a test can mark that record as 3D without touching the shared one.
  static std::shared_ptr<SavedWorkData> Work(const std::string& id, const std::string& picture, bool completed,
                                             Vec2 previewSize = {4, 3}) {
    auto work = std::make_shared<SavedWorkData>(id);
    auto record = std::make_shared<ImageInfo>();
    record->Id = picture;
    work->SetImageInfo(record);
    work->Completed = completed;
    // The preview is stored as PNG bytes, so the cell has to decode it. Its pixel size is what the
    // texture size and filter tiling checks rely on.
    work->Preview = EncodePng(
        Bitmap::Filled(static_cast<int>(previewSize.x), static_cast<int>(previewSize.y), Color32{200, 30, 60, 255}));
    return work;
  }
  static bool Shown(const Handle<Node>& node) { return node->IsActiveInTree(); }
};

TEST_F(MyWorksListsTest, AnEmptyInProgressListTellsFinishedWorksApartFromNone) {
  // The block for no works and the one for the works message are the same node here, so hiding it
  // for the cloud update hides both.
  const Handle<Node> node = Show(R"(<Node name="page" size="1080 1500">
      <Include template="menu/my_works_list" name="progress_list" page="InProgress" fullScroll="body">
        <InProgressView openStyle="None" scrollRect="#." grid="#grid" blockPlane="#block"
                        cellTemplate="menu/my_works_cell" noWorksBlock="#empty" updatingImage="#updating"
                        worksMessageBlock="#empty"/>
      </Include>
      <Node name="body"><ScrollRect/><FullPageScroll scrollRect="#."/></Node></Node>)");
  const Handle<InProgressView> list = node->Find("progress_list")->GetComponent<InProgressView>();
  const Handle<Node> empty = node->Find("progress_list/empty");
  const Handle<Node> allDone = node->Find("progress_list/empty/all_done");
  struct Case {
    std::vector<std::shared_ptr<IViewableImage>> rows;
    bool emptyShown, allDoneShown;
  };
  // The all-done mark needs a finished work that is not meta and whose picture is still in the
  // catalogue. Lacking that, the empty block shows without the mark.
  const Case cases[] = {
      {{Row("a", "20240101_cat", true)}, true, true},         // All finished.
      {{Row("a", "20240109_gone", true)}, true, false},       // Its picture left the catalogue.
      {{Row("m", "20240101_cat", true, true)}, true, false},  // Only meta works.
      {{Row("a", "20240101_cat", false)}, false, false},      // One still to finish.
  };
  for (const Case& c : cases) {
    // One list is filled again for each case, so every Init must also undo what the case before it
    // showed.
    list->Init(c.rows);
    StepFrames();
    EXPECT_EQ(Shown(empty), c.emptyShown);
    // The mark is a child of the empty block and cannot be active in the tree while the block is
    // hidden, so it is checked only when the block shows.
    if (c.emptyShown) EXPECT_EQ(Shown(allDone), c.allDoneShown);
  }
  // While the cloud updates the works the empty block gives way to the indicator, and comes back after.
  list->Init({});
  list->SetActiveNoWorksBlock(true);
  EXPECT_FALSE(Shown(empty));
  EXPECT_TRUE(Shown(node->Find("progress_list/updating")));
  list->SetActiveNoWorksBlock(false);
  EXPECT_TRUE(Shown(empty));
}

TEST_F(MyWorksListsTest, ACellKeepsOnlyTheAnswersForWhatItShowsNow) {
  const Handle<Node> node = Show(R"(<Include template="menu/my_works_cell"/>)");
  const Handle<MyWorksViewElement> cell = node->GetComponent<MyWorksViewElement>();
  cell->Init(Row("a", "20240101_cat", true));
  // A late read for the work the cell showed before is dropped, not kept as this one's.
  cell->OnSavedWork("b", Work("b", "20240102_dog", true));
  EXPECT_FALSE(cell->SavedWork());
  EXPECT_FALSE(Shown(node->Find("done")));

  // The id now matches the row, so the work is kept. The preview texture has the preview's own 240
  // by 360 pixels, but the cell does not count as loaded until OnTexture brings the picture.
  cell->OnSavedWork("a", Work("a", "20240101_cat", true, {240, 360}));
  ASSERT_TRUE(cell->SavedWork());
  EXPECT_TRUE(Shown(node->Find("done")));
  EXPECT_EQ(cell->GetImagePreviewData().ResTexture->Size(), Vec2i(240, 360));
  EXPECT_FALSE(cell->Loaded()) << "a 2D work needs its picture too";
  cell->OnTexture(true, "20240101_cat", Texture::Create(8, 8));
  EXPECT_TRUE(cell->Loaded());

  // Bound again while the old picture was on its way: that picture never shows here.
  cell->Init(Row("c", "20240102_dog", false));
  cell->OnSavedWork("c", Work("c", "20240102_dog", false));
  // The work is now c with the dog picture, so an answer naming the cat picture does not match,
  // even though it reports success.
  cell->OnTexture(true, "20240101_cat", Texture::Create(8, 8));
  EXPECT_FALSE(cell->GetTexture());
  EXPECT_FALSE(Shown(node->Find("done")));
}

// A 3D work is drawn by its preview alone: it needs no picture, so nothing waits for one.
TEST_F(MyWorksListsTest, A3dWorkShowsItsPreviewAloneWithItsMark) {
  const Handle<Node> node = Show(R"(<Include template="menu/my_works_cell"/>)");
  const Handle<MyWorksViewElement> cell = node->GetComponent<MyWorksViewElement>();
  auto row = Row("a", "20240101_cat", false);
  // The flag is set on the row here and on the work's own picture record below, so both sources
  // agree before the work reaches the cell.
  row->Is3D = true;
  cell->Init(row);
  const auto work = Work("a", "20240101_cat", false);
  work->ImageInfo()->Is3D = true;
  cell->OnSavedWork("a", work);
  EXPECT_TRUE(Shown(node->Find("mark3d")));
  EXPECT_FALSE(Shown(node->Find("waiter")));
  EXPECT_TRUE(node->Find("progress")->GetComponent<RawImage>()->IsEnabled());
  EXPECT_TRUE(cell->Loaded());
  // Loading is called outright and frames are stepped to give a picture the chance to arrive, so
  // the check after it does not pass merely because nothing was tried.
  cell->LoadContentInternal();
  StepFrames();
  EXPECT_FALSE(cell->GetTexture()) << "no picture is asked for";
}

// In a list cell the filter's pattern repeats once for each 120 cells of the preview.
TEST_F(MyWorksListsTest, ACellTilesItsWorksFilterOncePerHundredAndTwentyPreviewPixels) {
  Template::Load("winscreen/export").Instantiate();
  const Handle<Node> node = Show(R"(<Include template="menu/my_works_cell"/>)");
  const Handle<MyWorksViewElement> cell = node->GetComponent<MyWorksViewElement>();
  cell->Init(Row("a", "20240101_cat", true));
  // The preview has a pixel for each cell.
  const auto work = Work("a", "20240101_cat", true, {240, 360});
  work->FilterId = 4;
  cell->OnSavedWork("a", work);
  const Handle<RawImage> filter = node->Find("filter")->GetComponent<RawImage>();
  ASSERT_TRUE(filter->IsEnabled());
  EXPECT_EQ(filter->GetTexture(), FilterManager::Instance()->GetFilter(4));
  // The preview is 240 by 360, so the pattern repeats 240 / 120 = 2 times across and 360 / 120 = 3
  // times down. Equal repeats both ways would stretch it on a preview that is not square.
  EXPECT_FLOAT_EQ(filter->UvRect().width, 2);
  EXPECT_FLOAT_EQ(filter->UvRect().height, 3);
}

// Animated pictures are a remote switch, so these cells run with the device's configuration.
class MyWorksAnimatedCellTest : public FacadeTest {
 protected:
  // The facade has to be started before a configuration can be sent through it, and both happen
  // before a test builds its cell.
  MyWorksAnimatedCellTest() {
    StartFacade();
    SendConfig(R"({"animated_pictures":2})");
  }
  // An empty configuration replaces the switch, so it does not stay on for later tests.
  ~MyWorksAnimatedCellTest() override { SendConfig("{}"); }
};

// A finished animated picture plays its frames; when they cannot be had, the still picture shows, still marked as
// animated.
TEST_F(MyWorksAnimatedCellTest, AFinishedAnimatedPictureWithoutItsFramesKeepsItsStillPictureAndItsBadge) {
  const Handle<Node> node = Build(R"(<Node><Canvas/><Include template="menu/my_works_cell"/></Node>)")->Child(0);
  StepFrames();
  const Handle<MyWorksViewElement> cell = node->GetComponent<MyWorksViewElement>();
  const Handle<RawImage> animated = node->Find("animated")->GetComponent<RawImage>();
  auto row = std::make_shared<SavedWorkInfo>();
  row->Id = "a";
  row->ImageInfoId = "20240101_cat";
  row->Completed = true;
  // The round with frames comes first on purpose: the same cell is then bound again, and the
  // second round also proves that the frames of the first are gone.
  for (const bool framesCome : {true, false}) {
    SCOPED_TRACE(framesCome ? "frames" : "no frames");
    cell->Init(row);
    auto work = std::make_shared<SavedWorkData>("a");
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = "20240101_cat";
    // The row says nothing about animation; the cell learns of it from the picture record of the
    // saved work.
    picture->IsAnimated = true;
    work->SetImageInfo(picture);
    work->Completed = true;
    work->Preview = EncodePng(Bitmap::Filled(4, 3, Color32{200, 30, 60, 255}));
    cell->OnSavedWork("a", work);
    cell->OnTexture(true, "20240101_cat", Texture::Create(8, 8));
    // The badge is already due before the frames are answered for, and the same check after
    // OnFrames shows that neither answer takes it away.
    EXPECT_TRUE(node->Find("animated_badge")->IsActiveInTree());
    std::vector<AnimationFrame> frames;
    if (framesCome) frames.push_back({Bitmap::Filled(8, 8, Color32{1, 2, 3, 255}), 0.1f});
    // A failed answer comes with an empty list. The cell must then keep its still picture and stop
    // waiting, not leave the waiter up for frames that will not come.
    cell->OnFrames("20240101_cat", framesCome, std::move(frames));
    EXPECT_EQ(animated->IsEnabled(), framesCome);
    EXPECT_EQ(cell->GetImagePreviewData().GifTextures != nullptr, framesCome);
    EXPECT_TRUE(node->Find("animated_badge")->IsActiveInTree());
    EXPECT_TRUE(cell->GetTexture());
    EXPECT_FALSE(node->Find("waiter")->IsActiveInTree());
  }
}

// A cell shows the coins its work will earn once the economy has started, for a picture still to finish; the label
// follows the picture's size once the picture arrives.
class MyWorksCoinsCellTest : public CoinsTest {};

TEST_F(MyWorksCoinsCellTest, OnlyAnUnfinishedWorkShowsTheCoinsItWillEarn) {
  // The switch is sent before the cell is built and before any round starts the economy.
  Remote(R"({"enable_coins":1})");
  const Handle<Node> node = Build(R"(<Node><Canvas/><Include template="menu/my_works_cell"/></Node>)")->Child(0);
  StepFrames();
  const Handle<MyWorksViewElement> cell = node->GetComponent<MyWorksViewElement>();
  const Handle<Node> label = node->Find("coins");
  struct Case {
    const char* name;
    bool completed, photo, economyStarted, shown;
  };
  // Each hidden case differs from the first in a single flag, so a failure points at the condition
  // that broke.
  for (const Case& c :
       {Case{"unfinished", false, false, true, true}, Case{"finished", true, false, true, false},
        Case{"photo", false, true, true, false}, Case{"economy not started", false, false, false, false}}) {
    SCOPED_TRACE(c.name);
    // The manager is shared by the rounds, so without the reset the economy started in the first
    // would still be running in the last, which needs it not started.
    CoinsManager::Instance().ResetForTest();
    if (c.economyStarted) CoinsManager::Instance().Initialization();
    auto row = std::make_shared<SavedWorkInfo>();
    row->Id = "a";
    row->ImageInfoId = "20240101_cat";
    row->Completed = c.completed;
    row->IsPhoto = c.photo;
    cell->Init(row);
    auto work = std::make_shared<SavedWorkData>("a");
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = "20240101_cat";
    work->SetImageInfo(picture);
    work->Completed = c.completed;
    work->Preview = EncodePng(Bitmap::Filled(4, 3, Color32{200, 30, 60, 255}));
    cell->OnSavedWork("a", work);
    // Whether the label shows is settled by the work alone. The picture's arrival below must not
    // change that; it only supplies the size for the amount.
    EXPECT_EQ(label->IsActiveInTree(), c.shown);
    cell->OnTexture(true, "20240101_cat", Texture::Create(60, 60));
    EXPECT_EQ(label->IsActiveInTree(), c.shown);
    if (c.shown) {
      // The amount is asked of the manager with the texture's side of 60, so the check follows the
      // reward rules and does not fix a number of its own.
      const std::string reward = std::to_string(CoinsManager::Instance().GetRewardOfCoins(picture.get(), 60));
      EXPECT_EQ(label->GetComponentInChildren<Text>(true)->GetText(),
                "+" + LocalizationManager::LocalizationNumber(reward));
    }
  }
}

}  // namespace
}  // namespace dotloom
