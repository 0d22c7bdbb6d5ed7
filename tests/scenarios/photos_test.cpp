/*
 * Drives the create page from choosing or filming a photo to a stored picture that can be
 * coloured, kept and deleted. A JSON file of device facts decides what the gallery hands over,
 * what the camera sees and which permissions are refused, and it is written before each start.
 * Scripted taps then take the creation window from capture to confirm mode, and the tests read the
 * result from the window, the saved works and the picture's .ast file. Data outlives a Close
 * within one test, so a second start shows what was really kept.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>

#include "base/files.h"
#include "engine/assets/image_codec.h"
#include "engine/input/input.h"
#include "engine/native/native_bridge.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_paths_config.h"
#include "game/core/main_manager.h"
#include "game/menu/main_menu.h"
#include "game/photos/camera_plugin.h"
#include "game/photos/creation_window.h"
#include "game/photos/photos_view.h"
#include "game/saves/saved_works_list.h"
#include "scenario_fixture.h"

namespace dotloom {
namespace {

// The wall has to differ clearly from both others: its red of 200 stands against 70 in the sky and
// 60 in the grass, a gap that survives JPEG loss and colour reduction.
constexpr Color32 kSky{70, 160, 240, 255}, kWall{200, 50, 60, 255}, kGrass{60, 160, 70, 255};

// A landscape photo of a red house on grass under a blue sky, as a camera would save it.
Bytes HousePhoto() {
  Bitmap photo = Bitmap::Filled(1600, 1200, kSky);
  // Grass ends at row 349 and the wall begins at row 350, so the two never overlap; whatever
  // neither claims stays sky. The wall takes columns 600 to 999, the middle of the 1600.
  for (int y = 0; y < 1200; ++y) {
    for (int x = 0; x < 1600; ++x) {
      if (y < 350) photo.At(x, y) = kGrass;  // Rows run bottom first.
      if (x >= 600 && x < 1000 && y >= 350 && y < 700) photo.At(x, y) = kWall;
    }
  }
  return EncodeJpeg(photo);
}

class PhotosScenario : public ScenarioTest {
 protected:
  // The gallery hands over the house unless a test calls UseFacts again. The text file with a .png
  // name is there for the test of a file that cannot be decoded.
  PhotosScenario() {
    WriteFileAtomically(m_folder.Path() / "house.jpg", HousePhoto());
    WriteFileAtomically(m_folder.Path() / "not_a_photo.png", std::string("just some words"));
    UseFacts(R"("file_chooser": {"path": ")" + (m_folder.Path() / "house.jpg").string() + "\"}");
  }
  // Writes the whole file anew, so facts from an earlier call are gone and a test must repeat
  // those it still needs. The members are JSON text placed after a default camera without an
  // image; a "camera" passed in repeats that key, and the camera tests rely on the later one
  // counting.
  void UseFacts(const std::string& members) {
    WriteFileAtomically(m_folder.Path() / "facts.json", R"({"camera": {"v4l2": false}, )" + members + "}");
    m_options.game.application.deviceFile = m_folder.Path() / "facts.json";
  }
  // May be called again after Close: the options keep their data folder, so the second game finds
  // the photos of the first. Popups are dismissed twice because one may turn up during the three
  // seconds between.
  Driver& OpenCreatePage() {
    Driver& game = Start();
    game.Run("until scene MenuScene\ndismiss\nwait 3\ndismiss\ntap tab_create\nwait 1\n");
    return game;
  }
  // Null when the window is not in the tree, which is how the pinch test checks that it has
  // closed. Page and Status have no such check and need their nodes to exist.
  static Handle<CreationWindow> Window() {
    const Handle<Node> node = World::Find("creation_window");
    return node ? node->GetComponent<CreationWindow>() : nullptr;
  }
  static Handle<PhotosView> Page() { return World::Find("create")->GetComponent<PhotosView>(); }
  static std::shared_ptr<SavedWorksList> Store() { return MainManager::Instance()->GetSavedWorksList(); }
  static std::string Status() { return World::Find("creation_window/status")->GetComponent<Text>()->GetText(); }
};

TEST_F(PhotosScenario, APhotoFromAFileBecomesAPictureThatIsColouredListedKeptAndDeleted) {
  Driver& game = OpenCreatePage();
  // The create cell is always counted in Images, so a list with one photo has two entries and the
  // photo is at index 1.
  ASSERT_EQ(Page()->Images().size(), 1u) << "only the create cell";
  game.Run("tap \"New picture\"\nwait 1\n");
  EXPECT_TRUE(game.IsShown("\"No camera found. Choose a photo from your gallery instead.\""));
  game.Run("tap gallery\nwait 1\n");
  ASSERT_TRUE(Window()->IsConfirmMode());
  EXPECT_EQ(Window()->CurrentSource(), PhotoSource::Album);
  EXPECT_EQ(Window()->PreviewTexture()->Width(), 60);  // The slider starts in the middle: 1.5 × 40 cells.

  game.Run("tap \"Color it\"\nuntil scene WorkbookScene\nwait 3\ndismiss\n");
  const std::string id = game.State()["picture"];
  // A new photo gets a generated id with four hyphens, the shape of a UUID; the same id names its
  // .ast file.
  EXPECT_EQ(std::ranges::count(id, '-'), 4);
  // A plain PNG of the picture's cells, of at most 64 colours, with the house in its middle.
  const std::optional<Bitmap> stored = DecodeImage(ReadFile(AppPathsConfig::DownloadsPath() + id + ".ast"));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->width, 60);
  // In a centred square of the photo's full height, 1200 pixels over 60 cells makes 20 pixels a
  // cell. Cell (30, 24) then covers x 800 to 819 and y 480 to 499, well inside the wall. The
  // bounds are loose because JPEG and the colour limit both shift the shade; red above 150 alone
  // rules out sky and grass.
  const Color32 middle = stored->At(30, 24);
  EXPECT_GT(middle.r, 150);
  EXPECT_LT(middle.b, 120);

  game.Run("paint 100\nwait 8\ndismiss\nuntil scene MenuScene\nwait 1\ntap tab_create\nwait 1\n");
  ASSERT_EQ(Page()->Images().size(), 2u);
  EXPECT_EQ(std::dynamic_pointer_cast<PhotoInfo>(Page()->Images()[1])->Id, id);
  Close();

  // A fresh game on the same folder, so both the list entry and the finished save must come from
  // disk.
  OpenCreatePage().Run("wait 1\n");
  ASSERT_EQ(Page()->Images().size(), 2u) << "the photo survives a restart";
  EXPECT_TRUE(Store()->CheckAnySaveCompleted(id));
  // The path leads to the cell's finished mark, so the hold lands on the photo and not on the
  // create cell. Delete asks for confirmation, and the dialog's second button gives it.
  Game().Run("hold create/body/grid/cell/done 1.5\nwait 1\ntap \"Delete\"\nwait 1\n");
  Game().Run("tap box/content/buttons/second\nwait 1\n");
  EXPECT_EQ(Page()->Images().size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(AppPathsConfig::DownloadsPath() + id + ".ast"));
}

TEST_F(PhotosScenario, ATapOnAFinishedPhotoOpensItsFinishedWork) {
  Driver& game = OpenCreatePage();
  game.Run("tap \"New picture\"\nwait 1\ntap gallery\nwait 1\ntap \"Color it\"\nuntil scene WorkbookScene\nwait 3\n");
  game.Run("dismiss\npaint 100\nwait 8\ndismiss\nuntil scene MenuScene\nwait 1\ntap tab_create\nwait 1\n");
  const std::string id = Store()->GetPhotos().front()->Id;
  const std::optional<std::string> finished = Store()->LastSaveOfImageIdWithCompleted(id);
  ASSERT_TRUE(finished);
  // Clears whatever the earlier play left, so that the value compared below can only come from the
  // tap on the finished photo.
  MainMenu::WorkId.reset();
  game.Run("tap create/body/grid/cell/done\nuntil scene WorkbookScene\n");
  EXPECT_EQ(MainMenu::WorkId, finished) << "continued, not started again";
  EXPECT_EQ(game.State()["picture"], id);
}

// The hint to hold a photo speaks of the photos on screen: it shows on their page, not over the page the game opens
// on, and goes when the player leaves for another tab.
TEST_F(PhotosScenario, TheHoldHintShowsOnThePhotosPageAndGoesWithIt) {
  constexpr const char* kHint = "\"Hold a picture to continue, restart or delete it\"";
  Start().UntilScene(MainManager::kMenuScene);
  // The photos go straight into the store without picture files, which is enough for the list. The
  // hint is looked for in the next start, when the page already has photos to speak of.
  for (const char* id : {"photo-a", "photo-b"}) Store()->AddPhoto(std::make_shared<PhotoInfo>(id, PhotoSource::Album));
  Close();

  Driver& game = Start();
  game.Run("until scene MenuScene\ndismiss\nwait 3\ndismiss\nwait 2\n");
  EXPECT_FALSE(game.IsShown(kHint)) << "not over the library";
  game.Run("tap tab_create\nwait 2\n");
  EXPECT_TRUE(game.IsShown(kHint));
  game.Run("tap tab_library\nwait 1\n");
  EXPECT_FALSE(game.IsShown(kHint));
  // Showing the hint once also records that it was shown.
  EXPECT_TRUE(AppData::HintRemoveShowed.Get());
}

TEST_F(PhotosScenario, ASecondPhotoFromTheGalleryIsDrawnAnewAndTakenOnce) {
  Driver& game = OpenCreatePage();
  // Goes back from confirm mode to the gallery and picks the same file again, so the second choice
  // has to pass through the same reduction to cells as the first.
  game.Run("tap \"New picture\"\nwait 1\ntap gallery\nwait 1\ntap \"Choose another\"\nwait 1\ntap gallery\nwait 1\n");
  ASSERT_TRUE(Window()->IsConfirmMode());
  EXPECT_EQ(Window()->PreviewTexture()->Width(), 60) << "the picture's cells, never the chosen photo itself";
  game.Run("tap \"Color it\"\nuntil scene WorkbookScene\n");
  // Choosing a photo stores nothing by itself; the one entry comes from "Color it", however many
  // choices came before.
  EXPECT_EQ(Store()->GetPhotos().size(), 1u);
}

TEST_F(PhotosScenario, AFileThatIsNoPhotoOrACancelledChoiceLeavesTheWindowUsable) {
  UseFacts(R"("file_chooser": {"path": ")" + (m_folder.Path() / "not_a_photo.png").string() + "\"}");
  Driver& game = OpenCreatePage();
  game.Run("tap \"New picture\"\nwait 1\ntap gallery\nwait 1\n");
  EXPECT_FALSE(Window()->IsConfirmMode());
  EXPECT_EQ(Status(), "That file is not a photo Dotloom can open. Choose a PNG or JPEG photo.");
  EXPECT_TRUE(game.IsShown("creation_window/frame/view/no_camera")) << "no camera: the sign, never a black box";
  // Outside confirm mode, back closes the window instead of returning to the camera.
  game.Run("back\nwait 1\n");
  EXPECT_FALSE(game.IsShown("creation_window"));
  Close();

  UseFacts(R"("file_chooser": {"cancel": true})");
  // The gallery is tapped twice because a cancelled choice must also end the request; one left
  // pending could block the second tap.
  OpenCreatePage().Run("tap \"New picture\"\nwait 1\ntap gallery\nwait 1\ntap gallery\nwait 1\n");
  EXPECT_FALSE(Window()->IsConfirmMode());
  EXPECT_TRUE(Game().IsShown("creation_window/capture/shutter"));
}

TEST_F(PhotosScenario, ARefusedGalleryPermissionAsksOnceThenOffersTheSettings) {
  UseFacts(R"("permissions": {"gallery": false})");
  Driver& game = OpenCreatePage();
  game.Run("tap \"New picture\"\nwait 1\ntap gallery\nwait 1\n");
  EXPECT_FALSE(Window()->IsConfirmMode());
  EXPECT_TRUE(AppData::NoPermitionGallery.Get());
  EXPECT_EQ(Status(), "Dotloom may not open your photos. You can allow it in the settings.");
  // The first refusal is explained in the status line and remembered in AppData; the next tap
  // finds it remembered and opens the dialog instead.
  game.Run("tap gallery\nwait 1\n");
  EXPECT_TRUE(game.IsShown("box/content/buttons/second")) << "the settings dialog";
}

TEST_F(PhotosScenario, ADragAcrossTheWholeScreenMovesTheCropByItsOwnWidth) {
  Driver& game = OpenCreatePage();
  game.Run("tap \"New picture\"\nwait 1\ntap gallery\nwait 1\n");
  ASSERT_TRUE(Window()->IsConfirmMode());
  const PhotoCrop::Rect before = Window()->Crop();
  ASSERT_LT(before.width, 1.0f) << "a landscape photo leaves room to move the crop sideways";
  const Rect preview = World::Find("creation_window/frame/view")->WorldRect();
  // World coordinates run up from the bottom and the script's run down from the top, so the height
  // is flipped.
  const float y = static_cast<float>(Screen::Height()) - preview.Center().y;
  constexpr float kDistance = 60;  // Short of the edge.
  // Dragging left moves the crop right over the photo. With a crop 0.75 of the photo wide on a
  // screen 540 pixels across, 60 pixels would shift it by 60 × 0.75 / 540, about 0.083. The drag
  // is level, so y must not change.
  game.Run(fmt::format("drag {} {} {} {} 0.4\nwait 1\n", preview.Center().x, y, preview.Center().x - kDistance, y));
  // The photo moves under the crop at the scale of the canvas, not of the preview.
  EXPECT_NEAR(Window()->Crop().x - before.x, kDistance * before.width / static_cast<float>(Screen::Width()), 1e-3f);
  EXPECT_FLOAT_EQ(Window()->Crop().y, before.y);
}

// The menu takes one finger at a time; the photo's preview over it takes two for a pinch, and gives them back.
TEST_F(PhotosScenario, APinchZoomsThePhotoOverAMenuThatTakesOneFinger) {
  Driver& game = OpenCreatePage();
  EXPECT_FALSE(Input::IsMultiTouchEnabled());
  game.Run("tap \"New picture\"\nwait 1\ntap gallery\nwait 1\n");
  ASSERT_TRUE(Window()->IsConfirmMode());
  EXPECT_TRUE(Input::IsMultiTouchEnabled());
  const float before = Window()->Zoom();
  const Rect preview = World::Find("creation_window/frame/view")->WorldRect();
  const float y = static_cast<float>(Screen::Height()) - preview.Center().y;
  game.Run(fmt::format("pinch {} {} 1.5\nwait 1\n", preview.Center().x, y));
  // A looser bound than the pinch's factor of 1.5, since the exact zoom is not the point here.
  EXPECT_GT(Window()->Zoom(), before * 1.2f);
  // The first back leaves confirm mode and the second closes the window; one alone would leave the
  // window open and the check below would fail.
  game.Run("back\nwait 1\nback\nwait 1\n");
  ASSERT_FALSE(Window());
  EXPECT_FALSE(Input::IsMultiTouchEnabled());
}

TEST_F(PhotosScenario, AFailedWriteAddsNoPhotoAndLetsOkBePressedAgain) {
  Driver& game = OpenCreatePage();
  game.Run("tap \"New picture\"\nwait 1\ntap gallery\nwait 1\n");
  {
    // Writes of .ast files fail only while this object lives. The closing brace ends the fault, so
    // the second press of the same button can succeed in the same window.
    const ScopedWriteFault fullDisk(".ast");
    game.Run("tap \"Color it\"\nwait 1\n");
    EXPECT_EQ(Store()->GetPhotos().size(), 0u);
    EXPECT_TRUE(Window()->IsConfirmMode());
    EXPECT_EQ(Status(), "The picture could not be saved. Please try again.");
  }
  game.Run("tap \"Color it\"\nuntil scene WorkbookScene\n");
  EXPECT_EQ(Store()->GetPhotos().size(), 1u);
}

}  // namespace
}  // namespace dotloom

namespace dotloom {
namespace {

// The base constructor runs first and its facts are then replaced, so the gallery has no file here
// unless a test names one again.
class CameraScenario : public PhotosScenario {
 protected:
  CameraScenario() {
    // Left of x = 280 red, then a blue and white pattern of many colours.
    Bitmap feed = Bitmap::Filled(1280, 720, {255, 0, 0, 255});
    // The centred square of a 1280 by 720 feed starts at (1280 - 720) / 2 = 280, just where the
    // red ends. The pattern gives far more colours than a picture may keep, so the limits are put
    // to the test.
    for (int y = 0; y < 720; ++y) {
      for (int x = 280; x < 1280; ++x) {
        feed.At(x, y) = {static_cast<uint8_t>(x % 256), static_cast<uint8_t>(y % 256), 255, 255};
      }
    }
    WriteFileAtomically(m_folder.Path() / "feed.png", EncodePng(feed));
    UseFacts(R"("camera": {"v4l2": false, "image": ")" + (m_folder.Path() / "feed.png").string() + "\"}");
  }
  // Counts distinct red, green and blue triples; alpha is left out.
  static size_t Colours(const Bitmap& bitmap) {
    std::set<std::tuple<uint8_t, uint8_t, uint8_t>> colours;
    for (const Color32 c : bitmap.pixels) colours.insert({c.r, c.g, c.b});
    return colours.size();
  }
};

TEST_F(CameraScenario, AWideFeedIsCutToItsCentreAndBackReturnsToTheLiveCamera) {
  Driver& game = OpenCreatePage();
  game.Run("tap \"New picture\"\nwait 1\n");
  ASSERT_FALSE(Window()->IsConfirmMode());
  EXPECT_FALSE(game.IsShown("creation_window/status"));
  game.Run("tap creation_window/capture/shutter\nwait 1\n");
  ASSERT_TRUE(Window()->IsConfirmMode());
  EXPECT_EQ(Window()->CurrentSource(), PhotoSource::Camera);
  const std::shared_ptr<Texture> full = Window()->FullTexture();
  ASSERT_EQ(full->Size(), Vec2i(720, 720));
  // Column 280 of the feed has blue 255, while a cut beginning even one pixel further left would
  // show red with blue 0.
  EXPECT_EQ(full->GetPixel(0, 10).b, 255) << "cut from x = 280";

  game.Run("back\nwait 1\n");
  EXPECT_FALSE(Window()->IsConfirmMode()) << "back in confirm mode returns to the camera";
  EXPECT_TRUE(game.IsShown("creation_window/capture/shutter"));
}

TEST_F(CameraScenario, TheSliderEndsGiveThirtyAndNinetyCellsOfAtMost30And99Colours) {
  // The slider's value times 40 gives the cells on a side: 0.75 makes 30 and 2.25 makes 90. The
  // colours are an upper bound, not an exact count.
  struct End {
    float quality;
    int side;
    size_t colours;
  };
  for (const End end : {End{0.75f, 30, 30}, End{2.25f, 90, 99}}) {
    Driver& game = OpenCreatePage();
    game.Run("tap \"New picture\"\nwait 1\ntap creation_window/capture/shutter\nwait 1\n");
    // The preview must follow the slider at once, as its width is read with no wait between.
    World::Find("creation_window/confirm/detail/slider")->GetComponent<Slider>()->SetValue(end.quality);
    ASSERT_EQ(Window()->PreviewTexture()->Width(), end.side);
    game.Run("tap \"Color it\"\nuntil scene WorkbookScene\n");
    // In the second round the first round's photo is still in the store, so this relies on the
    // newest coming first; the older one would fail the width check with 30 instead of 90.
    const std::string id = Store()->GetPhotos().front()->Id;
    const std::optional<Bitmap> stored = DecodeImage(ReadFile(AppPathsConfig::DownloadsPath() + id + ".ast"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->width, end.side);
    EXPECT_LE(Colours(*stored), end.colours);
    Close();
  }
}

}  // namespace
}  // namespace dotloom

namespace dotloom {
namespace {

TEST_F(CameraScenario, ARefusedCameraSaysSoAndTheGalleryStillWorks) {
  // The feed is still named, so the refused permission is the one thing that can keep the shutter
  // from working.
  UseFacts(R"("camera": {"v4l2": false, "image": ")" + (m_folder.Path() / "feed.png").string() +
           R"("}, "permissions": {"camera": false}, "file_chooser": {"path": ")" +
           (m_folder.Path() / "house.jpg").string() + "\"}");
  Driver& game = OpenCreatePage();
  game.Run("tap \"New picture\"\nwait 1\n");
  EXPECT_EQ(Status(), "The camera is off for Dotloom. You can still choose a photo from your gallery.");
  EXPECT_TRUE(AppData::NoPermitionCamera.Get());
  game.Run("tap creation_window/capture/shutter\nwait 1\n");
  EXPECT_FALSE(Window()->IsConfirmMode()) << "the shutter does nothing";
  game.Run("tap gallery\nwait 1\n");
  EXPECT_TRUE(Window()->IsConfirmMode());
}

}  // namespace
}  // namespace dotloom

namespace dotloom {
namespace {

TEST_F(CameraScenario, AfterTheSettingsDetourAGrantedCameraStarts) {
  UseFacts(R"("camera": {"v4l2": false, "image": ")" + (m_folder.Path() / "feed.png").string() +
           R"("}, "permissions": {"camera": false})");
  Driver& game = OpenCreatePage();
  // The first opening meets the refusal, and back closes the window. Opening it again is what
  // brings up the offer of the settings.
  game.Run("tap \"New picture\"\nwait 1\nback\nwait 1\ntap \"New picture\"\nwait 1\n");
  ASSERT_TRUE(game.IsShown("box/content/buttons/second")) << "a player who refused is offered the settings";
  game.Run("tap box/content/buttons/second\nwait 1\n");
  const Object settings;
  // Plays the player's grant: the facts file still refuses the camera, but from here on the
  // permission check answers yes.
  NativeBridge::Register(&settings, "com.helpers.PermissionsController", "CheckPermission",
                         [](const std::string&) { return true; });
  // Leaving and coming back stands for the visit to the settings; the window, still open, has to
  // pick up the grant on return without being opened anew.
  game.Run("pause 2\nwait 1\n");
  EXPECT_TRUE(World::Find("creation_window")->GetComponent<CameraPlugin>()->IsInited);
  game.Run("tap creation_window/capture/shutter\nwait 1\n");
  EXPECT_TRUE(Window()->IsConfirmMode());
}

}  // namespace
}  // namespace dotloom
