// Colouring a 3D model: it opens from the catalogue, turns, zooms about the pointer, is coloured half way, continues
// after a restart with its preview in My works, and is finished to its reward and the win window.
#include <gmock/gmock.h>

#include <atomic>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/tasks/in_order.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/app_paths_config.h"
#include "game/core/main_manager.h"
#include "game/core/storage/save_failure_notice.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ads_wrapper.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/voxel/camera_manager_3d.h"
#include "game/voxel/custom_vox.h"
#include "game/voxel/game_controller.h"
#include "game/voxel/game_scene.h"
#include "game/voxel/new_workbook_3d.h"
#include "game/voxel/progress_manager.h"
#include "game/voxel/vox_cube_renderers.h"
#include "scenarios/scenario_fixture.h"
#include "support/held_writer.h"

namespace dotloom {
namespace {

constexpr char kModel[] = "20261213_pig_3d";

class ModelTest : public ScenarioTest {
 protected:
  nlohmann::json State() { return Game().State(); }

  // Opens the model as the library's cell would, straight through the main manager.
  static void StartModel(ImageOpenType type) {
    std::shared_ptr<ImageInfo> picture;
    for (const auto& image : DataManager::Instance().GetLoadedImages()->GetAllImages()) {
      if (image->Id == kModel) picture = image;
    }
    ASSERT_TRUE(picture);
    MainManager::Instance()->StartWorkbook(picture, nullptr, type, false, {});
  }
  // In the menu, with a work of the model left: opens the model again from the start, as the restart button does;
  // the id of the save the restart is to replace.
  std::optional<std::string> RestartTheLeftWork() {
    const std::optional<std::string> left = MainManager::Instance()->GetSavedWorksList()->LastSaveOfImageId(kModel);
    if (!left) return std::nullopt;
    StartModel(ImageOpenType::Restart);
    Game().Until(
        [] {
          const Handle<GameScene> scene = World::FindComponent<GameScene>();
          return scene && scene->IsOpened() && ProgressManager::Existing();
        },
        "the restart opens");
    Game().Run("wait 2\ndismiss\n");
    return left;
  }
};

TEST_F(ModelTest, AModelTurnsZoomsIsColouredHalfWayContinuesAfterARestartAndIsFinished) {
  Start().Run(fmt::format("open {}\ndismiss\n", kModel));
  EXPECT_EQ(State().value("scene", ""), "GameScene");
  const Handle<Camera> camera = CameraManager3D::Instance()->MainCamera();
  const Quat start = camera->GetNode()->Rotation();
  // A drag from the view's corner, away from the model, turns it.
  Game().Run("drag 40 640 200 640 0.3\n");
  EXPECT_GT(glm::angle(camera->GetNode()->Rotation() * glm::inverse(start)), 0.1f);
  const float size = camera->OrthographicSize();
  Game().Run("wheel 270 400 3\n");
  EXPECT_LT(camera->OrthographicSize(), size);

  Game().Run("paint 50\nback\nuntil scene MenuScene\n");
  EXPECT_EQ(State().value("works_in_progress", 0), 1);
  Close();

  Start().Run(fmt::format("open {}\ndismiss\n", kModel));
  EXPECT_GE(State().value("percent", 0.0), 50);
  const Handle<GameController> game = GameController::Instance();
  const int coins = State().value("coins", 0);
  Game().Run("paint 100\nuntil shown claim\n");
  EXPECT_EQ(game->colorsCounter, game->MaxVoxCount);
  EXPECT_GT(State().value("coins", 0), coins);
  EXPECT_THAT(State().value("popups", std::vector<std::string>{}), testing::Contains("win_screen"));
  EXPECT_EQ(State().value("works_completed", 0), 1);
}

// Leaving the win window of a model saves on leaving, which also writes the index that the cloud copy follows.
TEST_F(ModelTest, LeavingAModelsWinWindowWithANewFilterWritesTheIndexForTheCloud) {
  Start().Run(fmt::format("open {}\ndismiss\npaint 100\nuntil shown claim\ntap claim\nuntil gone claim\n", kModel));
  Game().Run("tap actions/filters\nuntil shown ok\ntap ok\nwait 1\n");
  const std::filesystem::path index = m_options.game.application.dataFolder / "Saves" / "cloudInfo.swl";
  ASSERT_TRUE(std::filesystem::remove(index));
  Game().Run("tap header/back\nuntil scene MenuScene\n");
  EXPECT_TRUE(std::filesystem::exists(index));
}

// A finished model opened again goes straight to its win window, with no second reward, and stays finished.
TEST_F(ModelTest, AFinishedModelOpensAgainOnItsWinWindow) {
  Start().Run(fmt::format("open {}\ndismiss\npaint 100\nuntil shown claim\ntap claim\nuntil gone claim\n", kModel));
  Game().Run("tap header/back\nuntil scene MenuScene\nwait 1\n");
  const int coins = State().value("coins", 0);
  Game().Run(fmt::format("open {}\nwait 2\n", kModel));
  EXPECT_EQ(State().value("scene", ""), "GameScene");
  EXPECT_THAT(State().value("popups", std::vector<std::string>{}), testing::Contains("win_screen"));
  EXPECT_FALSE(Game().IsShown("claim"));
  EXPECT_EQ(State().value("coins", 0), coins);
  EXPECT_EQ(State().value("works_completed", 0), 1);
}

// Every 30 seconds the work is saved again once a cube is coloured right, each save adding the time worked since the
// last; a work with nothing coloured is not saved by the clock.
TEST_F(ModelTest, TheAutosaveWaitsForAColouredCubeThenSavesEveryThirtySeconds) {
  Start().Run(fmt::format("open {}\ndismiss\nwait 31\n", kModel));
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  ASSERT_TRUE(progress);
  EXPECT_FALSE(progress->GetSaveWorkData()) << "nothing coloured, nothing saved";
  Game().Run("paint 1\n");
  ASSERT_TRUE(progress->GetSaveWorkData());
  // The record is kept and written again in place.
  const auto worked = [&] { return progress->GetSaveWorkData()->TimeToWork; };
  const int first = worked();
  Game().Run("wait 31\n");
  const int second = worked();
  EXPECT_GE(second, first + 25);
  EXPECT_LE(second, first + 31);
  Game().Run("wait 30\n");
  EXPECT_GE(worked(), second + 25);
}

// An autosave falls due while the player turns the model: its shot would hold up a frame of the turn, so it waits
// until the camera rests, or at most ten seconds.
TEST_F(ModelTest, AnAutosaveDueWhileTheModelTurnsWaitsForTheTurnToEnd) {
  Start().Run(fmt::format("open {}\ndismiss\npaint 1\n", kModel));
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  ASSERT_TRUE(progress && progress->GetSaveWorkData());
  const auto worked = [&] { return progress->GetSaveWorkData()->TimeToWork; };
  const int first = worked();
  // A drag from the view's corner, away from the model, turns it from well before the save is due to after.
  Game().Run("drag 40 640 300 640 34\n");
  EXPECT_EQ(worked(), first) << "no autosave while the model turns";
  Game().Run("wait 1\n");
  const int second = worked();
  EXPECT_GE(second, first + 33) << "saved once the camera rests";
  // A turn that goes on and on delays it by ten seconds at most.
  Game().Run("drag 40 640 300 640 45\n");
  EXPECT_GE(worked(), second + 38);
  EXPECT_LE(worked(), second + 41);
}

// The 30 s save of a model is written in order: the game goes on before its files are, what is saved after it, on
// closing the game, lands after it, and a write of it that fails is heard and loses nothing already written.
TEST_F(ModelTest, TheAutosaveIsWrittenInOrderAndWhatIsSavedAfterItLandsLater) {
  Start().Run(fmt::format("open {}\ndismiss\npaint 10\n", kModel));
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  ASSERT_TRUE(progress && progress->GetSaveWorkData());
  const std::string file = progress->GetSaveWorkData()->FullFileName();
  const std::filesystem::path index = m_options.game.application.dataFolder / "Saves" / SavedWorksList::kIndexFile;
  float painted = 0;
  {
    HeldWriter writer;
    const Bytes fileBefore = ReadFile(file), indexBefore = ReadFile(index);
    const int worked = progress->GetSaveWorkData()->TimeToWork;
    Game().Run("wait 31\n");
    EXPECT_GE(progress->GetSaveWorkData()->TimeToWork, worked + 25) << "the record is saved in memory at once";
    EXPECT_TRUE(ReadFile(file) == fileBefore) << "the work was written at once";
    EXPECT_TRUE(ReadFile(index) == indexBefore) << "the index was written at once";
    Game().Run("paint 30\n");
    painted = Game().State().value("percent", 0.0f);
    const std::jthread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      writer.Release();
    });
    Close();
  }
  Start().Run(fmt::format("open {}\ndismiss\n", kModel));
  EXPECT_FLOAT_EQ(Game().State().value("percent", 0.0f), painted) << "closing lands after the autosave";

  // The autosave's work file cannot be written, nor anything after it: as a kill would leave it.
  FailTheNextAutosaveAndClose();
  Start().Run(fmt::format("open {}\ndismiss\n", kModel));
  EXPECT_FLOAT_EQ(Game().State().value("percent", 0.0f), painted) << "the work as last written";
}

// A large model's autosave draws its shot over several frames. Its colours are written at once, with the preview
// the work had; its new preview follows once drawn. Leaving or closing while the shot is under way ends it, and the
// work is saved as left, its preview the shot of the moment, as after any leave.
TEST_F(ModelTest, AnAutosaveShotInPartsWritesTheColoursAtOnceAndALeaveOrCloseInItsMiddleSavesTheWorkAsLeft) {
  for (const bool leave : {true, false}) {
    SCOPED_TRACE(leave ? "left" : "closed");
    Start().Run(fmt::format("open {}\ndismiss\npaint 10\n", kModel));
    const Handle<ProgressManager> progress = ProgressManager::Existing();
    const Handle<CamShot> shot = World::Find("save_camera")->GetComponent<CamShot>();
    ASSERT_TRUE(progress && progress->GetSaveWorkData() && shot);
    // A part a cube: the shot lasts as many frames as the model has cubes.
    shot->SetMostCubesAPart(1);
    const std::string file = progress->GetSaveWorkData()->FullFileName();
    const auto onDisk = [&] {
      SavesInOrder::WaitForAll();
      return Serializer::LoadFromFile<SavedWorkData3D>(file);
    };
    std::shared_ptr<SavedWorkData3D> written = onDisk();
    ASSERT_TRUE(written);
    const Bytes shownBefore = written->Preview;
    Game().Until([&] { return shot->ShotInPartsUnderWay(); }, "the autosave's shot begins");
    written = onDisk();
    ASSERT_TRUE(written);
    EXPECT_EQ(written->Progress, progress->GetSaveWorkData()->Progress) << "the colours wait for the shot";
    EXPECT_TRUE(written->Preview == shownBefore) << "the preview before the shot is drawn";

    Game().Run("paint 20\n");
    ASSERT_TRUE(shot->ShotInPartsUnderWay());
    const float painted = State().value("percent", 0.0f);
    if (leave) {
      Game().Run("tap top_panel/back\nuntil scene MenuScene\n");
      EXPECT_FALSE(shot && shot->ShotInPartsUnderWay());
    }
    Close();
    written = onDisk();
    ASSERT_TRUE(written);
    Start().Run(fmt::format("open {}\ndismiss\n", kModel));
    EXPECT_FLOAT_EQ(State().value("percent", 0.0f), painted) << "the work as left";
    // The same model and view: the shot of the work as it opens again is the one written on leaving.
    EXPECT_TRUE(World::Find("save_camera")->GetComponent<CamShot>()->TakeShotToEncode()() == written->Preview)
        << "the preview is not that of the work as left";
    Close();
  }
}

// Once the shot in parts is drawn and read back, the work's file gets it as its preview, with the colours of the
// save it shows, and the index stays as that save wrote it.
TEST_F(ModelTest, AnAutosaveShotInPartsWritesItsPreviewOnceDrawnAndLeavesTheIndexAlone) {
  Start().Run(fmt::format("open {}\ndismiss\npaint 10\n", kModel));
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  const Handle<CamShot> shot = World::Find("save_camera")->GetComponent<CamShot>();
  ASSERT_TRUE(progress && progress->GetSaveWorkData() && shot);
  shot->SetMostCubesAPart(1);
  const std::string file = progress->GetSaveWorkData()->FullFileName();
  const std::filesystem::path index = m_options.game.application.dataFolder / "Saves" / SavedWorksList::kIndexFile;
  Game().Until([&] { return shot->ShotInPartsUnderWay(); }, "the autosave's shot begins");
  SavesInOrder::WaitForAll();
  const std::shared_ptr<SavedWorkData3D> before = Serializer::LoadFromFile<SavedWorkData3D>(file);
  ASSERT_TRUE(before);
  const Bytes indexBefore = ReadFile(index);

  Game().Until([&] { return !shot->ShotInPartsUnderWay(); }, "the autosave's shot ends");
  SavesInOrder::WaitForAll();
  // Nothing was coloured since the save: a whole shot now is the one drawn in parts.
  const Bytes shown = shot->TakeShotToEncode()();
  ASSERT_FALSE(before->Preview == shown) << "the preview before the shot was already the new one";
  const std::shared_ptr<SavedWorkData3D> after = Serializer::LoadFromFile<SavedWorkData3D>(file);
  ASSERT_TRUE(after);
  EXPECT_TRUE(after->Preview == shown) << "the work's file does not hold the shot";
  EXPECT_EQ(after->Progress, before->Progress) << "the colours changed with the preview";
  EXPECT_TRUE(ReadFile(index) == indexBefore) << "the preview rewrote the index";
  Close();
}

// Leaving a model and finishing one write their saves in order, with the record current at once: what the menu's
// cell reads before the writer has gone on is the work as left, the win window has the finished work, and both are
// as saved after a restart.
TEST_F(ModelTest, LeavingAndFinishingAModelWriteInOrderWithTheRecordCurrentAtOnce) {
  Start().Run(fmt::format("open {}\ndismiss\npaint 10\n", kModel));
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  ASSERT_TRUE(progress && progress->GetSaveWorkData());
  SavesInOrder::WaitForAll();
  const std::shared_ptr<SavedWorkData3D> work = progress->GetSaveWorkData();
  const std::filesystem::path file = work->FullFileName();
  const std::string name = file.filename().string();
  const std::shared_ptr<SavedWorksList> works = MainManager::Instance()->GetSavedWorksList();
  float painted = 0;
  {
    HeldWriter writer;
    Game().Run("paint 40\n");
    painted = State().value("percent", 0.0f);
    const Bytes before = ReadFile(file);
    Game().Run("tap top_panel/back\n");
    EXPECT_TRUE(ReadFile(file) == before) << "the work was written at once";
    const std::jthread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      writer.Release();
    });
    // As the menu's cells read it, before the writer has gone on.
    const auto read = std::dynamic_pointer_cast<SavedWorkData3D>(works->LoadById(work->Id));
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->Preview == work->Preview) << "the menu's cell would show another shot";
    EXPECT_EQ(read->Progress, work->Progress) << "the file is not the work as left";
    Game().Run("until scene MenuScene\n");
  }
  Close();
  Start().Run(fmt::format("open {}\ndismiss\n", kModel));
  EXPECT_FLOAT_EQ(State().value("percent", 0.0f), painted) << "the work as left";

  // Finishing: neither the work's file nor the index is written off the writer, whose held saves the win window does
  // not wait for.
  std::atomic<int> atOnce = 0;
  {
    const ScopedWriteFault watch = CountWritesAtOnce(atOnce, {name, SavedWorksList::kIndexFile});
    {
      HeldWriter writer;
      Game().Run("paint 100\nuntil shown claim\n");
    }
    SavesInOrder::WaitForAll();
  }
  EXPECT_EQ(atOnce, 0) << "the finished work or the index was written at once";
  const std::shared_ptr<SavedWorkData3D> finished = ProgressManager::Existing()->GetSaveWorkData();
  ASSERT_TRUE(finished);
  EXPECT_TRUE(finished->Completed);

  // Leaving the win window saves the model once more, with the cloud's record: in order as well.
  Game().Run("tap claim\nuntil gone meta_coins_winscreen\nwait 1\n");
  SavesInOrder::WaitForAll();
  {
    const ScopedWriteFault watch = CountWritesAtOnce(atOnce, {name, SavedWorksList::kIndexFile, "cloudInfo"});
    const HeldWriter writer;
    Game().Run("tap more_pictures\n");
  }
  SavesInOrder::WaitForAll();
  EXPECT_EQ(atOnce, 0) << "leaving the win window wrote the model, the index or the cloud's record at once";
  Close();
  Start().Run("until scene MenuScene\n");
  const std::shared_ptr<SavedWorksList> after = MainManager::Instance()->GetSavedWorksList();
  EXPECT_EQ(State().value("works_completed", 0), 1);
  const std::shared_ptr<ISavedWorkData> read = after->LoadById(finished->Id);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->Completed);
}

// The screen's back button leaves as the back key does: the work is saved and its leaving reported once, however
// often the button is pressed.
TEST_F(ModelTest, TheBackButtonSavesAndReportsLeavingTheModelOnce) {
  Start().Run(fmt::format("open {}\ndismiss\npaint 10\n", kModel));
  Game().Run("tap top_panel/back\n");
  if (Game().IsShown("top_panel/back")) Game().Run("tap top_panel/back\n");
  Game().Run("until scene MenuScene\nwait 1\n");
  EXPECT_EQ(State().value("works_in_progress", 0), 1);
  const std::string analytics = ReadTextFile(m_options.game.application.dataFolder / "device" / "analytics.jsonl");
  int quits = 0;
  for (size_t at = analytics.find("\"g_game_quit\""); at != std::string::npos;
       at = analytics.find("\"g_game_quit\"", at + 1)) {
    ++quits;
  }
  EXPECT_EQ(quits, 1);
}

// The centre button over the model goes to the close view and back to where the camera was, reporting the zoom
// each way as the button's; it is gone once the model is finished.
TEST_F(ModelTest, TheCentreButtonZoomsInAndBackAndReportsBoth) {
  Start().Run(fmt::format("open {}\ndismiss\n", kModel));
  const Handle<Camera> camera = CameraManager3D::Instance()->MainCamera();
  const float overview = camera->OrthographicSize();
  Game().Run("tap view/centre\nwait 1\n");
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), CameraManager3D::NORMAL_ORTHOGRAPHIC_SIZE);
  Game().Run("tap view/centre\nwait 1\n");
  EXPECT_FLOAT_EQ(camera->OrthographicSize(), overview);
  Game().Run("wait 1\n");
  std::vector<std::pair<std::string, std::string>> zooms;
  std::istringstream lines(ReadTextFile(m_options.game.application.dataFolder / "device" / "analytics.jsonl"));
  for (std::string line; std::getline(lines, line);) {
    const nlohmann::json event = nlohmann::json::parse(line);
    if (event.value("event", "") != "g_zoom_use") continue;
    zooms.emplace_back(event["params"].value("type", ""), event["params"].value("method", ""));
  }
  using Zoom = std::pair<std::string, std::string>;
  EXPECT_THAT(zooms, testing::ElementsAre(Zoom{"zoom_in", "button"}, Zoom{"zoom_out", "button"}));
  // Once the model is finished the camera frames the replay, and the button goes.
  Game().Run("paint 100\nwait 0.5\n");
  EXPECT_FALSE(Game().IsShown("view/centre"));
}

// A cube coloured right brings the face and then the progress interstitial while at least the remote limit of cubes,
// 50 unless configured, is still to colour, and the controls come back when it closes; with fewer left, neither comes.
TEST_F(ModelTest, AProgressInterstitialComesOnlyWhileEnoughCubesAreLeft) {
  for (const bool enoughLeft : {true, false}) {
    SCOPED_TRACE(enoughLeft ? "enough left" : "too few left");
    Close();
    AppData::Reset();
    DataManager::Reset();
    const std::filesystem::path folder = m_folder.Path() / (enoughLeft ? "enough" : "few");
    m_options.game.application.dataFolder = folder / "data";
    std::filesystem::create_directories(folder);
    WriteFileAtomically(
        folder / "facts.json",
        fmt::format(R"({{"ads": {{"interstitial": {{"fill": true, "min_gap_seconds": 0, "refill_seconds": 0.5}}}},
                                        "remote": {{"gamescreen_inter_enable": 1, "gamescreen_inter_delay": "{{}}"{}}}}})",
                    enoughLeft ? "" : R"(, "gs_inter_cells_limit_3d": 1000000)"));
    m_options.game.application.deviceFile = folder / "facts.json";
    Start().Run(fmt::format("open {}\ndismiss\nwait 2\n", kModel));
    ASSERT_TRUE(AdsWrapper::Instance().IsInterstitialReady(InterstitialPlacementType::GameScreenCell));
    const Handle<GameController> game = GameController::Instance();
    ASSERT_GE(game->MaxVoxCount - 1, NewWorkbook3D::kDefaultCellsLimit);
    Game().Run("paint 0.05\n");  // One cube.
    ASSERT_GT(game->colorsCounter, 0);
    Game().Step(2);
    EXPECT_EQ(Game().IsShown("inter_emoji/container"), enoughLeft);
    Game().Wait(2.5f);
    EXPECT_EQ(CorvaLunePluginWrapper::Instance().InterVisible(), enoughLeft);
    EXPECT_EQ(NewWorkbook3D::Current()->IsHidePanel(), enoughLeft) << "the controls are away while it shows";
    NewWorkbook3D::Current()->CloseButtonClick();  // Ignored while they are away.
    Game().Wait(6);
    if (enoughLeft) {
      EXPECT_FALSE(NewWorkbook3D::Current()->IsHidePanel()) << "and back once it closes";
      EXPECT_EQ(State().value("scene", ""), "GameScene");
    }
  }
}

// A model coloured again from the start keeps the save it replaces until its own first save is written, so that a
// write that fails loses neither.
TEST_F(ModelTest, ARestartKeepsThePreviousSaveUntilItsReplacementIsWritten) {
  Start().Run(fmt::format("open {}\ndismiss\npaint 10\nback\nuntil scene MenuScene\nwait 2\n", kModel));
  const std::shared_ptr<SavedWorksList> store = MainManager::Instance()->GetSavedWorksList();
  const std::optional<std::string> first = RestartTheLeftWork();
  ASSERT_TRUE(first);
  {
    const ScopedWriteFault fullDisk(".dat");
    Game().Run("paint 5\n");
    ProgressManager::Existing()->SaveWork(true);
    EXPECT_TRUE(store->CheckById(*first)) << "the old save goes only once its replacement is written";
  }
  ProgressManager::Existing()->SaveWork(true);
  EXPECT_FALSE(store->CheckById(*first));
  EXPECT_TRUE(store->LastSaveOfImageId(kModel));
}

// A model's first cube and a restart's first cube save in order, as the autosave does: the record is there at once,
// its file lands after, and the save a restart replaces goes only once the new one has landed.
TEST_F(ModelTest, TheFirstCubesSaveAndARestartsAreWrittenInOrder) {
  Start().Run(fmt::format("open {}\ndismiss\n", kModel));
  const std::shared_ptr<SavedWorksList> store = MainManager::Instance()->GetSavedWorksList();
  std::string file;
  {
    HeldWriter writer;
    Game().Run("paint 5\n");
    const Handle<ProgressManager> progress = ProgressManager::Existing();
    ASSERT_TRUE(progress && progress->GetSaveWorkData());
    file = progress->GetSaveWorkData()->FullFileName();
    EXPECT_FALSE(std::filesystem::exists(file)) << "the first cube's save was written at once";
  }
  SavesInOrder::WaitForAll();
  EXPECT_TRUE(std::filesystem::exists(file));
  Game().Run("back\nuntil scene MenuScene\nwait 2\n");
  const std::optional<std::string> first = RestartTheLeftWork();
  ASSERT_TRUE(first);
  ExpectARestartsFirstSaveInOrder(*store, kModel, *first, []() -> std::shared_ptr<ISavedWorkData> {
    const Handle<ProgressManager> progress = ProgressManager::Existing();
    return progress ? progress->GetSaveWorkData() : nullptr;
  });
}

// A cached record that places the cameras but holds no voxels builds nothing: it is forgotten and the player is
// back in the library rather than before an empty scene.
TEST_F(ModelTest, ACachedModelWithoutVoxelsIsDroppedAndThePlayerIsBackInTheLibrary) {
  OpenMenu();
  CustomVox empty;
  empty.Position = SerializableVector3{0, 0, -10};
  empty.Rotation = SerializableQuaternion{0, 0, 0, 1};
  empty.CamSize = 10;
  const std::string cached = AppPathsConfig::DownloadsPath() + kModel + ".asd";
  ASSERT_TRUE(Serializer::SaveToFile(cached, empty));
  StartModel(ImageOpenType::New);
  Game().UntilScene("GameScene");
  Game().UntilScene(MainManager::kMenuScene);
  EXPECT_FALSE(std::filesystem::exists(cached));
}

// A cached record that does not place the cameras is not trusted: the model is fetched again, opens with its cubes,
// and the cache holds the whole record after. Without a connection the player is taken back to the library.
TEST_F(ModelTest, ACachedRecordWithoutCameraPlaceIsFetchedAgain) {
  Start().Run(fmt::format("open {}\ndismiss\nback\nuntil scene MenuScene\n", kModel));
  const std::filesystem::path cached = AppPathsConfig::DownloadsPath() + kModel + ".asd";
  Close();
  const auto record = Serializer::LoadFromFile<CustomVox>(cached.string());
  ASSERT_TRUE(record && record->Position && !record->Vox().empty());
  record->Position.reset();
  ASSERT_TRUE(Serializer::SaveToFile(cached.string(), *record));

  // Offline the model cannot come again: the player is back in the library.
  m_options.game.offline = true;
  OpenMenu();
  StartModel(ImageOpenType::New);
  Game().UntilScene("GameScene");
  Game().UntilScene(MainManager::kMenuScene);
  Close();

  m_options.game.offline = false;
  Start().Run(fmt::format("open {}\n", kModel));
  EXPECT_GT(GameController::Instance()->GetCubesCount(), 0);
  const auto refetched = Serializer::LoadFromFile<CustomVox>(cached.string());
  ASSERT_TRUE(refetched);
  EXPECT_TRUE(refetched->Position);
}

// The coin popups of a model's start follow the coins switch: type 1 offers the doubled reward at once, a higher
// type shows the reward's tip once the game screen is in place, and a model already started shows neither.
TEST_F(ModelTest, TheStartsCoinPopupFollowsTheCoinsSwitchAndComesOnlyForANewModel) {
  m_options.game.application.deviceFile = m_folder.Path() / "facts.json";
  using Popups = std::vector<std::string>;
  const auto popupsAtStart = [&](int type, bool started) {
    WriteFileAtomically(m_folder.Path() / "facts.json",
                        fmt::format(R"({{"remote": {{"coins2_enabled_type": {}}}}})", type));
    Start().Run(fmt::format("open {}\n", kModel));
    if (!started) Game().Run("tap \"Start coloring\"\n");
    Game().Run("wait 2\n");
    const Popups shown = State().value("popups", Popups{});
    Game().Run(started ? "dismiss\n" : "dismiss\npaint 5\n");
    Game().Run("back\nuntil scene MenuScene\n");
    Close();
    return shown;
  };
  EXPECT_THAT(popupsAtStart(1, false), testing::ElementsAre("CoinsAtStartPopup"));
  EXPECT_THAT(popupsAtStart(2, true), testing::IsEmpty());
  m_options.game.application.dataFolder = m_folder.Path() / "fresh";
  EXPECT_THAT(popupsAtStart(2, false), testing::ElementsAre("coins_tip_at_start"));
}

// While the scene waits to open the model, a spinner turns in its place, and the game screen, not opened yet, shows
// none of its frame; the spinner goes once the model opens, and the frame is there.
TEST_F(ModelTest, ASpinnerTurnsUntilTheModelOpens) {
  OpenMenu();
  StartModel(ImageOpenType::New);
  Game().UntilScene("GameScene");
  const Handle<Node> waiter = World::Find("Canvas/waiter");
  ASSERT_TRUE(waiter);
  EXPECT_TRUE(waiter->IsActiveInTree());
  for (const char* part : {"top_panel/back", "view/centre", "coloring_panel"})
    EXPECT_FALSE(Game().IsShown(part)) << part;
  Game().Until(
      [] {
        const Handle<GameScene> scene = World::FindComponent<GameScene>(true);
        return scene && scene->IsOpened();  // Its node is hidden while the tutorial shows.
      },
      "the model opens");
  EXPECT_FALSE(waiter->IsActiveInTree());
  for (const char* part : {"top_panel/back", "view/centre", "coloring_panel"})
    EXPECT_TRUE(Game().IsShown(part)) << part;
}

}  // namespace
}  // namespace dotloom
