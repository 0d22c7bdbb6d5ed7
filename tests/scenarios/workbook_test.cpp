// Colouring a picture through the real game: what is kept when the player leaves, quits or the game is killed.
#include <gmock/gmock.h>

#include <sys/wait.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <optional>
#include <set>
#include <thread>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "engine/assets/embedded_files.h"
#include "engine/assets/image_codec.h"
#include "engine/render/camera.h"
#include "engine/scene/world.h"
#include "engine/tasks/in_order.h"
#include "engine/ui/canvas.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/boosters_data.h"
#include "game/coloring/camera_manager.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/palette/colors_panel.h"
#include "game/coloring/session/new_workbook.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/coloring/workbook_model.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_paths_config.h"
#include "game/core/main_manager.h"
#include "game/core/storage/save_failure_notice.h"
#include "game/core/storage/saves_in_order.h"
#include "game/saves/history.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/ab_switches.h"
#include "game/sdk/ads_wrapper.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/winscreen/win_window.h"
#include "scenarios/scenario_fixture.h"
#include "support/held_writer.h"

namespace dotloom {
namespace {

constexpr char kPicture[] = "20260101_daily";

// Leaves the open picture some frames after it is added, as a finished event level or a stray tap on a button does.
class LeaveTheOpenPicture : public Component {
 public:
  explicit LeaveTheOpenPicture(int frames) : m_frames(frames) {}

 private:
  void OnUpdate() override {
    if (--m_frames == 0) NewWorkbookManager::Instance()->Exit(true, false);
  }
  int m_frames;
};

class WorkbookTest : public ScenarioTest {
 protected:
  // As a new process would: nothing of the last run is left in memory.
  Driver& Restart() {
    Close();
    AppData::Reset();
    return Start();
  }
  float Percent() { return Game().State().value("percent", -1.0f); }
  Driver& Open() {
    Driver& game = Start();
    game.Run(fmt::format("open {}\ndismiss\n", kPicture));
    return game;
  }
  static NumberColoring& Board() { return *NewWorkbookManager::Instance()->GetNumberColoring(); }
  // Leaves a work of the picture under way and opens the picture again from the start, as the restart button does;
  // the id of the save the restart is to replace.
  std::optional<std::string> RestartALeftWork() {
    Open().Run("paint 10\ntap back\nuntil scene MenuScene\n");
    const std::optional<std::string> left = MainManager::Instance()->GetSavedWorksList()->LastSaveOfImageId(kPicture);
    const std::shared_ptr<ImageInfo> picture = DataManager::Instance().GetAnyImageInfo(kPicture);
    if (!left || !picture) return std::nullopt;
    // The double-tap lesson would colour a cell, and so save, before the check is ready for it.
    AppData::IsShowDoubleTapTutorial.Set(true);
    MainManager::Instance()->StartWorkbook(picture, nullptr, ImageOpenType::Restart, false, {});
    Game().Until(
        [] {
          return NewWorkbookManager::Instance() && NewWorkbookManager::Instance()->GetNumberColoring() &&
                 NewWorkbookManager::Instance()->GetNumberColoring()->Initialized();
        },
        "the restart opens");
    Game().Run("wait 3\ndismiss\n");
    return left;
  }
  // Two open cells of the current colour side by side in view, as window points: a stroke from one to the other
  // colours both.
  std::optional<std::pair<Vec2, Vec2>> OpenNeighbours() {
    NumberColoring& board = Board();
    const ColoringBoard& rules = board.Board();
    const Color32 colour = rules.Colors().front();
    const Rect area = ScreenRect(*NewWorkbook::Current()->GetNode()->Find("board_area"));
    const Rect centreButton = ScreenRect(*NewWorkbook::Current()->GetNode()->Find("centre"));
    const auto onScreen = [&](int x, int y) {
      const Vec2 world = (board.GetPosPixel(x, y) + board.GetPosPixel(x + 1, y + 1)) / 2.0f;
      return Vec2(board.GetCameraManager()->MainCamera()->WorldToScreen(Vec3(world, 0)));
    };
    const auto open = [&](int x, int y) {
      const int index = rules.Index({x, y});
      const Vec2 point = onScreen(x, y);
      return rules.Pixels()[index] == colour && rules.Result()[index] != colour && area.Contains(point) &&
             !centreButton.Contains(point);
    };
    const auto onWindow = [&](Vec2i cell) { return Game().Geometry().ToWindow(onScreen(cell.x, cell.y)); };
    for (int y = 0; y < rules.Height(); ++y) {
      for (int x = 0; x + 1 < rules.Width(); ++x) {
        if (open(x, y) && open(x + 1, y)) return std::make_pair(onWindow({x, y}), onWindow({x + 1, y}));
      }
    }
    return std::nullopt;
  }
  // An open cell in view of the palette's colour at `index`, with no cell of the first colour near it, as a window
  // point.
  static bool NearFirstColour(const ColoringBoard& rules, Vec2i cell) {
    constexpr int kReach = 2;
    for (int dy = -kReach; dy <= kReach; ++dy) {
      for (int dx = -kReach; dx <= kReach; ++dx) {
        const Vec2i near = cell + Vec2i(dx, dy);
        if (rules.Contains(near) && rules.Pixels()[rules.Index(near)] == rules.Colors().front()) return true;
      }
    }
    return false;
  }
  Vec2 OpenCellOf(int index) {
    NumberColoring& board = Board();
    const ColoringBoard& rules = board.Board();
    const Color32 colour = rules.Colors().at(index);
    const Rect area = ScreenRect(*NewWorkbook::Current()->GetNode()->Find("board_area"));
    for (int y = 0; y < rules.Height(); ++y) {
      for (int x = 0; x < rules.Width(); ++x) {
        const int i = rules.Index({x, y});
        if (rules.Pixels()[i] != colour || rules.Result()[i] == colour || NearFirstColour(rules, {x, y})) continue;
        const Vec2 world = (board.GetPosPixel(x, y) + board.GetPosPixel(x + 1, y + 1)) / 2.0f;
        const Vec2 screen(board.GetCameraManager()->MainCamera()->WorldToScreen(Vec3(world, 0)));
        if (area.Contains(screen)) return Game().Geometry().ToWindow(screen);
      }
    }
    throw std::runtime_error("no open cell of that colour in view");
  }
  // Runs the driver program on the test's folder with `input` and an open end, kills it with SIGKILL once the
  // output holds `ready`, and answers what it printed.
  std::string KillWhen(std::string_view input, std::string_view ready) {
    const std::string script = fmt::format(
        "cd '{}' || exit; mkfifo input; SDL_VIDEODRIVER=offscreen '{}' --data-dir data <input >output 2>&1 & "
        "exec 3>input; printf '%s' '{}' >&3; "
        "while ! grep -q '{}' output && kill -0 $!; do sleep 0.01; done; kill -KILL $!; wait $!",
        m_folder.Path().string(), (EmbeddedFiles::Root().parent_path() / "dotloom-drive").string(), input, ready);
    std::system(script.c_str());
    return ReadTextFile(m_folder.Path() / "output");
  }
};

// Until the session opens it, the game screen, which stands in the scene from its start, shows none of its frame.
TEST_F(WorkbookTest, TheGameScreenShowsItsFrameOnlyOnceItOpens) {
  Driver& game = Start();
  game.UntilScene(MainManager::kMenuScene);
  std::shared_ptr<ImageInfo> picture;
  for (const auto& image : DataManager::Instance().GetLoadedImages()->GetAllImages()) {
    if (image->Id == kPicture) picture = image;
  }
  ASSERT_TRUE(picture);
  MainManager::Instance()->StartWorkbook(picture, nullptr, ImageOpenType::New, false, {});
  game.UntilScene(MainManager::kWorkbookScene);
  ASSERT_TRUE(NewWorkbook::Current());
  ASSERT_FALSE(Board().Initialized()) << "the board is built before the screen opens, and here it is not yet";
  for (const char* part : {"top_panel/back", "workbook/centre", "coloring_panel"}) {
    EXPECT_FALSE(game.IsShown(part)) << part;
  }
  game.Until([] { return !NewWorkbook::Current()->IsOpening(); }, "the screen opens");
  for (const char* part : {"top_panel/back", "workbook/centre", "coloring_panel"}) {
    EXPECT_TRUE(game.IsShown(part)) << part;
  }
}

TEST_F(WorkbookTest, AFreshInstallHasFiveOfEachBooster) {
  Open();
  const SpecBoostersModel& boosters = WorkbookModel::Instance()->specBoostersModel;
  EXPECT_EQ(std::make_tuple(boosters.BombCount(), boosters.LassoCount(), boosters.CellsFindersCount()),
            std::make_tuple(5, 5, 5));
  const Vec2 palette = Game().Locate("palette");
  Game().Run(fmt::format("wheel {} {} 1\nwait 1\nuntil shown bomb\n", palette.x, palette.y));
  EXPECT_TRUE(Game().IsShown("bomb/count/text"));
  EXPECT_FALSE(Game().IsShown("bomb/plus"));
}

// A new player's first picture teaches in turn: the how-to window, then the zoom hint over the board, which a
// wheel notch puts away for good.
TEST_F(WorkbookTest, TheFirstPictureShowsTheHowToWindowThenTheZoomHint) {
  Driver& game = Start();
  game.Run(fmt::format("open {}\nuntil shown tutorial_window\n", kPicture));
  game.Run("tap \"Start coloring\"\nuntil gone tutorial_window\nwait 4\n");
  EXPECT_TRUE(game.IsShown("tutorial_hints/zoom"));
  EXPECT_TRUE(game.IsShown("\"Pinch or turn the wheel to zoom in\""));
  game.Wheel(game.Locate("board_area"), 1);
  game.Wait(1);
  EXPECT_FALSE(game.IsShown("tutorial_hints/zoom"));
  EXPECT_TRUE(AppData::IsShowZoomTutorial.Get());
}

// A player who has learned to zoom meets the double-tap lesson on a new picture. Nothing else is on screen, so it
// opens at once; the palette still starts with no colour, so that the lesson's double tap is what picks one.
TEST_F(WorkbookTest, TheDoubleTapLessonStartsWithNoColourPicked) {
  Driver& game = OpenMenu();
  AppData::TutorialCompleted.Set(true);
  AppData::IsShowZoomTutorial.Set(true);
  game.Run(fmt::format("open {}\nuntil shown tutorial_double_tap\n", kPicture));
  const Color none(0, 0, 0, 0);
  EXPECT_EQ(WorkbookModel::Instance()->currentColorModel.color, none);
  game.Run("dismiss\n");  // Played as a player would: a zoom, then a double tap on a cell.
  EXPECT_TRUE(AppData::IsShowDoubleTapTutorial.Get());
  EXPECT_NE(WorkbookModel::Instance()->currentColorModel.color, none);
}

TEST_F(WorkbookTest, TheCentreButtonTogglesBetweenTheWholePictureAndTheCloseView) {
  Driver& game = Open();
  const Handle<CameraManager> camera = Board().GetCameraManager();
  game.Wheel(game.Locate("board_area"), 8);
  game.Wait(1);
  const float close = camera->Zoom();
  ASSERT_GT(close, 1.5f);
  game.Tap("board_area/centre");
  game.Wait(1);
  EXPECT_FLOAT_EQ(camera->Zoom(), 1);
  game.Tap("board_area/centre");
  game.Wait(1);
  EXPECT_NEAR(camera->Zoom(), close, 0.01f);
}

TEST_F(WorkbookTest, TheCellsColouredComeBackAfterLeavingAndAfterQuitting) {
  Open().Run("paint 20\n");
  const float painted = Percent();
  ASSERT_GE(painted, 20);
  Game().Run("tap back\nuntil scene MenuScene\n");
  Restart().Run(fmt::format("open {}\ndismiss\npaint 35\n", kPicture));
  EXPECT_FLOAT_EQ(Board().Percent() * 100, Percent());
  const float more = Percent();
  ASSERT_GT(more, painted);
  // Closing the window saves as going to the background does.
  Restart().Run(fmt::format("open {}\n", kPicture));
  EXPECT_FLOAT_EQ(Percent(), more);
}

// The step log of a work begun in this run holds every cell coloured, so that its replay shows the player's order.
TEST_F(WorkbookTest, EveryCellColouredReachesTheStepLogOfANewWork) {
  Open().Run("paint 20\n");
  const int coloured = Board().ColoredPixCount();
  Game().Run("tap back\nuntil scene MenuScene\n");
  const auto work = MainManager::Instance()->GetSavedWorksList()->LastSaveOfImageId(kPicture);
  ASSERT_TRUE(work);
  size_t logged = 0;
  for (const std::string& line : History::ReadLines(AppPathsConfig::SavesPath() + *work + ".dat.his")) {
    logged += History::ParseLine(line).Vectors.size();
  }
  EXPECT_EQ(logged, static_cast<size_t>(coloured));
}

// Colours finished one after another in palette order make a run that the work keeps, and a continued work goes on
// with it.
TEST_F(WorkbookTest, TheRunOfColoursFinishedInOrderIsKeptWithTheWorkAndGoesOnAfterARestart) {
  Open().Run("paint 80\n");
  const auto work = [] { return NewWorkbookManager::Instance()->GetSavedWork(); };
  ASSERT_TRUE(work());
  const int done = Board().GetDoneColorCount(), last = work()->LastSequenceIndex;
  ASSERT_GE(done, 3);
  EXPECT_EQ(work()->MaxSequenceLevel, done - 1);
  EXPECT_EQ(last, done - 1);
  Game().Run("tap back\nuntil scene MenuScene\n");
  Restart().Run(fmt::format("open {}\ndismiss\n", kPicture));
  ASSERT_TRUE(work());
  EXPECT_EQ(work()->MaxSequenceLevel, done - 1);
  EXPECT_EQ(work()->LastSequenceIndex, last);
  Game().Run("paint 97\n");
  EXPECT_GT(work()->MaxSequenceLevel, done - 1);
}

TEST_F(WorkbookTest, OpeningAnotherPictureLeavesTheOpenOneSavedFirst) {
  Open().Run("paint 20\n");
  const float painted = Percent();
  Game().Run("open 20261220_fox\ndismiss\n");
  EXPECT_EQ(Game().State().value("picture", ""), "20261220_fox");
  Game().Run(fmt::format("open {}\n", kPicture));
  EXPECT_FLOAT_EQ(Percent(), painted);
}

// The driver's painting waits between taps, and the board it paints may be gone when it looks again.
TEST_F(WorkbookTest, PaintingAPictureThatIsLeftUnderItSaysSo) {
  Driver& game = Open();
  for (const int frames : {1, 90}) {
    if (frames > 1) game.Run(fmt::format("open {}\ndismiss\n", kPicture));
    Template::Parse(R"(<Node name="leaver"/>)").Instantiate()->AddComponent<LeaveTheOpenPicture>(frames);
    EXPECT_THAT([&] { game.Run("paint 100\n"); },
                testing::ThrowsMessage<DriveError>(testing::HasSubstr("the picture was closed")))
        << frames;
    game.Run("until scene MenuScene\n");
  }
}

TEST_F(WorkbookTest, AKilledGameLosesNoMoreThanTheLastHalfMinute) {
  // Painted, then saved by the 30 s timer, then painted more just before the kill.
  const std::string output =
      KillWhen(fmt::format("open {}\ndismiss\npaint 20\nstate\nwait 31\npaint 40\nstate\n", kPicture), "\"percent\":4");
  ASSERT_THAT(output, testing::HasSubstr("\"percent\":4")) << output;
  Start().Run(fmt::format("open {}\n", kPicture));
  EXPECT_GE(Percent(), 20) << output;
  EXPECT_LT(Percent(), 40);
}

// The save of a session's first coloured cell is written in order, as the autosave is: the game goes on before it is
// written, leaving the picture lands after it, and a write of it that fails is heard as the autosave's is.
TEST_F(WorkbookTest, TheFirstCellsSaveIsWrittenInOrderAndWhatComesAfterItLandsLater) {
  Driver& game = Start();
  float painted = 0;
  int coloured = 0;
  {
    HeldWriter writer;
    game.Run(fmt::format("open {}\ndismiss\npaint 5\n", kPicture));  // The lesson colours the first cell.
    painted = Percent();
    coloured = Board().ColoredPixCount();
    ASSERT_TRUE(NewWorkbookManager::Instance()->HasSavedWork());
    const std::string file = NewWorkbookManager::Instance()->GetSavedWork()->FullFileName();
    EXPECT_FALSE(std::filesystem::exists(file)) << "the first cell's save was written at once";
    const std::jthread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      writer.Release();
    });
    Game().Run("tap back\nuntil scene MenuScene\n");
  }
  Restart().Run("until scene MenuScene\n");
  const std::shared_ptr<SavedWorksList> works = MainManager::Instance()->GetSavedWorksList();
  ASSERT_TRUE(works);
  const std::optional<std::string> id = works->LastSaveOfImageId(kPicture);
  ASSERT_TRUE(id);
  EXPECT_EQ(works->GetSwi(kPicture, *id)->PixelCurrentCount, coloured);
  Game().Run(fmt::format("open {}\n", kPicture));
  EXPECT_FLOAT_EQ(Percent(), painted);

  // A new work of another picture, whose file cannot be written.
  constexpr char kOther[] = "20261220_fox";
  {
    const ScopedWriteFault fullDisk(".dat");
    Game().Run(fmt::format("tap back\nuntil scene MenuScene\nopen {}\ndismiss\npaint 5\n", kOther));
    SavesInOrder::WaitForAll();
    ASSERT_TRUE(NewWorkbookManager::Instance()->HasSavedWork());
    EXPECT_TRUE(Serializer::Errors(NewWorkbookManager::Instance()->GetSavedWork()->FullFileName()));
    EXPECT_TRUE(SaveFailureNotice::Failing());
  }
  painted = Percent();
  Game().Run("tap back\nuntil scene MenuScene\n");
  EXPECT_FALSE(SaveFailureNotice::Failing()) << "saved again on leaving";
  Restart().Run(fmt::format("open {}\n", kOther));
  EXPECT_FLOAT_EQ(Percent(), painted);
}

// The game closed with an autosave not yet written writes it before it ends; an autosave whose work file cannot be
// written, with nothing after it written either, as a kill leaves it, costs only its own half minute.
TEST_F(WorkbookTest, AnAutosaveQueuedAtCloseLandsAndOneThatFailsLosesOnlyItsHalfMinute) {
  Open().Run("paint 10\n");
  float saved = 0;
  {
    HeldWriter writer;
    Game().Run("paint 30\nwait 31\n");
    saved = Percent();
    // Only the autosave carries the work: the pause that closing brings saves nothing.
    NewWorkbookManager::Instance()->DisableSaveOnPause = true;
    const std::jthread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      writer.Release();
    });
    Close();
  }
  Start().Run(fmt::format("open {}\n", kPicture));
  EXPECT_FLOAT_EQ(Percent(), saved) << "the queued autosave was lost at close";

  FailTheNextAutosaveAndClose();
  Start().Run(fmt::format("open {}\n", kPicture));
  EXPECT_FLOAT_EQ(Percent(), saved) << "the work as last written";
}

// Leaving a picture writes its save in order, as the autosave is: the work's record, preview and row are current at
// once for the menu, its files land after, the menu's look at them waits for them, and a write of them that fails is
// heard as the autosave's is.
TEST_F(WorkbookTest, LeavingWritesItsSaveInOrderWithTheWorkCurrentAtOnce) {
  Driver& game = Start();
  float painted = 0;
  std::string file;
  {
    HeldWriter writer;
    game.Run(fmt::format("open {}\ndismiss\npaint 20\n", kPicture));  // A new work: its first file is held too.
    painted = Percent();
    const std::shared_ptr<SavedWorksList> works = MainManager::Instance()->GetSavedWorksList();
    const std::shared_ptr<ISavedWorkData> work = NewWorkbookManager::Instance()->GetSavedWork();
    ASSERT_TRUE(works && work);
    file = work->FullFileName();
    const int coloured = Board().ColoredPixCount();
    const Bytes preview = EncodePng(Board().GetResPixels());
    game.Run("tap back\n");
    EXPECT_FALSE(std::filesystem::exists(file)) << "the work was written at once";
    EXPECT_EQ(work->Preview, preview) << "the menu's cell would show an older preview";
    const std::shared_ptr<SavedWorkInfo> row = works->GetSwi(kPicture, work->Id);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->PixelCurrentCount, coloured);
    const std::jthread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      writer.Release();
    });
    // As the menu's cells read it, before the writer has gone on.
    const std::shared_ptr<ISavedWorkData> read = works->LoadById(work->Id);
    ASSERT_TRUE(read) << "the work was looked for before its file landed";
    EXPECT_EQ(read->Preview, preview);
    game.Run("until scene MenuScene\n");
  }
  Restart().Run(fmt::format("open {}\n", kPicture));
  EXPECT_FLOAT_EQ(Percent(), painted);

  {
    const ScopedWriteFault fullDisk(".dat");
    Game().Run("paint 30\ntap back\n");
    SavesInOrder::WaitForAll();
    EXPECT_TRUE(Serializer::Errors(file));
    EXPECT_TRUE(SaveFailureNotice::Failing());
    Game().Run("until scene MenuScene\n");
  }
  Game().Run(fmt::format("open {}\npaint 40\n", kPicture));
  painted = Percent();
  Game().Run("tap back\nuntil scene MenuScene\n");
  SavesInOrder::WaitForAll();
  EXPECT_FALSE(SaveFailureNotice::Failing()) << "saved again on leaving";
  Restart().Run(fmt::format("open {}\n", kPicture));
  EXPECT_FLOAT_EQ(Percent(), painted);
}

// A kill soon after leaving loses nothing once the work's file is on the disk, and the work's file does not wait
// behind a write of the index that a newer one replaces: here the autosave's index, still queued as the player leaves.
// Nothing reaches the disk from the first write of the index on, as a kill there leaves it.
TEST_F(WorkbookTest, AKillAfterLeavingLosesNothingOnceTheWorksFileLandsAndItLandsBeforeAnyIndex) {
  Open().Run("paint 20\n");
  SavesInOrder::WaitForAll();
  float painted = 0;
  std::atomic<bool> killed = false;
  std::optional<ScopedWriteFault> kill;
  {
    HeldWriter writer;
    Game().Run("paint 40\n");
    NewWorkbookManager::Instance()->SaveUnwaited(false);
    Game().Run("paint 50\n");
    painted = Percent();
    Game().Run("tap back\n");
    kill.emplace([&](const std::filesystem::path& target, WriteStep) {
      if (target.filename() == SavedWorksList::kIndexFile) killed = true;
      return killed ? EIO : 0;
    });
  }
  SavesInOrder::WaitForAll();
  EXPECT_TRUE(killed) << "the leave wrote no index";
  Close();
  kill.reset();
  Start().Run(fmt::format("open {}\n", kPicture));
  EXPECT_FLOAT_EQ(Percent(), painted) << "the work's file waited behind an index write";
}

// Completing a picture writes its saves in order too, though the win window shows the finished picture at once: the
// work's file and the index are written on the thread of in-order writes, and the work is finished after a restart.
TEST_F(WorkbookTest, CompletingWritesInOrderAndTheWinWindowShowsTheFinishedPicture) {
  Driver& game = Open();
  game.Run("paint 90\n");
  SavesInOrder::WaitForAll();
  const std::filesystem::path file = NewWorkbookManager::Instance()->GetSavedWork()->FullFileName();
  const std::string work = file.filename().string();
  const auto written = std::filesystem::last_write_time(file);
  std::atomic<int> atOnce = 0;
  {
    const ScopedWriteFault watch = CountWritesAtOnce(atOnce, {work, "swl.swl"});
    {
      HeldWriter writer;
      game.Run("paint 100\nuntil shown claim\n");
      // Had anything of the completion read the work back, it would have waited for the held writer to let go.
      EXPECT_EQ(std::filesystem::last_write_time(file), written) << "the completion waited for its own writes";
    }
    SavesInOrder::WaitForAll();
  }
  EXPECT_EQ(atOnce, 0) << "the completed work or the index was written at once";
  const Handle<WinWindow> win = World::FindComponent<WinWindow>();
  ASSERT_TRUE(win && win->SavedWork());
  EXPECT_TRUE(win->SavedWork()->Completed);
  EXPECT_EQ(win->SavedWork()->Preview, EncodePng(Board().GetResPixels()));

  // Leaving the win window saves the work once more, with the cloud's record: in order as well.
  game.Run("tap claim\nuntil gone meta_coins_winscreen\nwait 1\n");
  SavesInOrder::WaitForAll();
  const auto completed = std::filesystem::last_write_time(file);
  {
    const ScopedWriteFault watch = CountWritesAtOnce(atOnce, {work, "swl.swl", "cloudInfo"});
    HeldWriter writer;
    game.Run("tap more_pictures\n");
    EXPECT_EQ(std::filesystem::last_write_time(file), completed) << "the win window's leaving waited for its writes";
  }
  SavesInOrder::WaitForAll();
  EXPECT_EQ(atOnce, 0) << "leaving the win window wrote the work, the index or the cloud's record at once";

  Restart().Run("until scene MenuScene\n");
  const std::shared_ptr<SavedWorksList> works = MainManager::Instance()->GetSavedWorksList();
  const std::optional<std::string> id = works->LastSaveOfImageId(kPicture);
  ASSERT_TRUE(id);
  EXPECT_TRUE(works->GetSwi(kPicture, *id)->Completed);
  const std::shared_ptr<ISavedWorkData> read = works->LoadById(*id);
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->Completed);
}

TEST_F(WorkbookTest, AStrokeColoursNothingWhileInputIsBlocked) {
  Open().Run("paint 1\n");
  const auto cells = OpenNeighbours();
  ASSERT_TRUE(cells);
  const auto [from, to] = *cells;
  const std::string stroke = fmt::format("drag {} {} {} {} 0.5\n", from.x, from.y, to.x, to.y);
  const float before = Percent();
  NewWorkbookManager::Instance()->IsBlockedInput = true;
  Game().Run(stroke);
  EXPECT_EQ(Percent(), before);
  NewWorkbookManager::Instance()->IsBlockedInput = false;
  Game().Run(stroke);
  EXPECT_GT(Percent(), before) << "the same stroke colours once the input is free";
}

TEST_F(WorkbookTest, TwoQuickTapsOnACellOfAnotherNumberSwitchToItsColourAndColourIt) {
  Open();
  // Close enough that the numbers show, as a player would zoom to read them.
  const Vec2 centre = Game().Locate("input");
  Game().Run(fmt::format("wheel {} {} 6\nwait 1\n", centre.x, centre.y));
  // Any colour but the current one will do, as long as a cell of it is in view. Numbers count from 1.
  std::optional<Vec2> found;
  int number = 0;
  for (int index = 1; !found && index < static_cast<int>(Board().Board().Colors().size()); ++index) {
    try {
      found = OpenCellOf(index);
      number = index + 1;
    } catch (const std::runtime_error&) {
    }
  }
  ASSERT_TRUE(found);
  const Vec2 cell = *found;
  const std::string tap = fmt::format("tap {} {}\n", cell.x, cell.y);
  AbColorSwitcher::Instance().SetIsEnabled(false);
  Game().Run(tap + tap);
  EXPECT_EQ(ColorsPanel::Instance()->IndexColor(), 1) << "with the colour switch off, taps switch nothing";
  AbColorSwitcher::Instance().SetIsEnabled(true);
  Game().Run(tap + "wait 0.6\n" + tap);
  EXPECT_EQ(ColorsPanel::Instance()->IndexColor(), 1) << "taps too far apart switch nothing";
  const float before = Percent();
  Game().Run(tap + tap);
  EXPECT_EQ(ColorsPanel::Instance()->IndexColor(), number) << "the number of the colour tapped";
  EXPECT_GT(Percent(), before) << "the first tap's cell is coloured";
}

TEST_F(WorkbookTest, AStrokeColoursTheCellItWasPressedOn) {
  // Zoomed in, a cell is wider than the drag threshold: the first move that counts as a drag is already over the
  // next cell.
  Open().Run("paint 1\n");
  const Vec2 centre = Game().Locate("input");
  Game().Run(fmt::format("wheel {} {} 6\nwait 1\n", centre.x, centre.y));
  const auto cells = OpenNeighbours();
  ASSERT_TRUE(cells);
  const int before = Board().Board().ColoredPixCount;
  Game().Press(cells->first);
  Game().Move(cells->second);
  Game().Release(cells->second);
  Game().Step(2);
  EXPECT_EQ(Board().Board().ColoredPixCount, before + 2) << "the pressed cell and the one the stroke ended on";
}

TEST_F(WorkbookTest, WithSimpleSwipesOffOnlyAPressHeldAMomentPaintsAndTheFirstStrokeIsReportedOnce) {
  Start();
  AppData::Init();
  AppData::SimpleSwipeEnabled.Set(false);
  Game().Run(fmt::format("open {}\ndismiss\npaint 1\n", kPicture));
  const Vec2 centre = Game().Locate("input");
  Game().Run(fmt::format("wheel {} {} 6\nwait 1\n", centre.x, centre.y));
  // Presses one open cell, waits, and moves to its open neighbour; answers how many cells that coloured.
  const auto press = [&](int heldFrames) {
    const auto cells = OpenNeighbours();
    if (!cells) throw std::runtime_error("no two open cells side by side in view");
    const int before = Board().Board().ColoredPixCount;
    Game().Press(cells->first);
    Game().Step(heldFrames);
    Game().Move(cells->second);
    Game().Release(cells->second);
    Game().Step(2);
    return Board().Board().ColoredPixCount - before;
  };
  EXPECT_EQ(press(0), 0) << "a move straight after the press drags the picture";
  constexpr int kPastTheLongTap = 15;  // A quarter of a second.
  EXPECT_EQ(press(kPastTheLongTap), 2) << "a press held past 0.15 s paints a stroke";
  EXPECT_EQ(press(kPastTheLongTap), 2);
  const std::string analytics = ReadTextFile(m_options.game.application.dataFolder / "device" / "analytics.jsonl");
  size_t firstStrokes = 0;
  for (size_t at = analytics.find("first_gamescreen_longtap"); at != std::string::npos;
       at = analytics.find("first_gamescreen_longtap", at + 1)) {
    ++firstStrokes;
  }
  EXPECT_EQ(firstStrokes, 1u);
}

TEST_F(WorkbookTest, APinchReportsWhetherTheFingersEndedFartherApartOrCloser) {
  Open();
  const Vec2 centre = Game().Locate("input");
  const std::filesystem::path analytics = m_options.game.application.dataFolder / "device" / "analytics.jsonl";
  Game().Run(fmt::format("pinch {} {} 2\nwait 1\n", centre.x, centre.y));
  EXPECT_THAT(ReadTextFile(analytics), testing::HasSubstr(R"("type":"zoom_in")"));
  EXPECT_THAT(ReadTextFile(analytics), testing::Not(testing::HasSubstr(R"("type":"zoom_out")")));
  Game().Run(fmt::format("pinch {} {} 0.5\nwait 1\n", centre.x, centre.y));
  EXPECT_THAT(ReadTextFile(analytics), testing::HasSubstr(R"("type":"zoom_out")"));
}

TEST_F(WorkbookTest, TheMagnifierFollowsAStrokeOnlyWhenTheSettingIsOnAndTheWorkIsNotComplete) {
  Start();
  AppData::Init();
  AppData::LoupeEnabled.Set(true);
  Game().Run(fmt::format("open {}\ndismiss\npaint 1\n", kPicture));
  const auto cells = OpenNeighbours();
  ASSERT_TRUE(cells);
  Game().Press(cells->first);
  Game().Move(cells->second);
  Game().Move(cells->first);
  EXPECT_TRUE(Game().IsShown("loupe"));
  if (const char* shot = std::getenv("WORKBOOK_SHOT")) Game().Shot(shot);
  Game().Release(cells->first);
  Game().Step(2);
  EXPECT_FALSE(Game().IsShown("loupe"));

  // A stroke over two fresh cells; answers whether the magnifier showed during it.
  const auto strokeShowsIt = [&] {
    const auto fresh = OpenNeighbours();
    if (!fresh) throw std::runtime_error("no two open cells side by side in view");
    const int before = Board().Board().ColoredPixCount;
    Game().Press(fresh->first);
    Game().Move(fresh->second);
    const bool shown = Game().IsShown("loupe");
    Game().Release(fresh->second);
    Game().Step(2);
    EXPECT_EQ(Board().Board().ColoredPixCount, before + 2) << "it was a stroke";
    return shown;
  };
  AppData::LoupeEnabled.Set(false);
  EXPECT_FALSE(strokeShowsIt()) << "the setting is off";
  AppData::LoupeEnabled.Set(true);
  NewWorkbookManager& session = *NewWorkbookManager::Instance();
  session.SaveWork(true, false, false);
  ASSERT_TRUE(session.GetSavedWork());
  session.GetSavedWork()->Completed = true;
  EXPECT_FALSE(strokeShowsIt()) << "the work is complete";
}

TEST_F(WorkbookTest, AProgressInterstitialComesAfterTheFaceHasPlayed) {
  WriteFileAtomically(m_folder.Path() / "facts.json",
                      R"({"ads": {"interstitial": {"fill": true, "min_gap_seconds": 0, "refill_seconds": 0.5}},
                          "remote": {"gamescreen_inter_enable": 1, "gamescreen_inter_delay": "{}"}})");
  m_options.game.application.deviceFile = m_folder.Path() / "facts.json";
  Open().Run("wait 2\n");
  ASSERT_TRUE(AdsWrapper::Instance().IsInterstitialReady(InterstitialPlacementType::GameScreenCell));
  const auto cells = OpenNeighbours();
  ASSERT_TRUE(cells);
  Game().Tap(cells->first);
  Game().Step(2);
  EXPECT_TRUE(Game().IsShown("inter_emoji/container"));
  EXPECT_FALSE(CorvaLunePluginWrapper::Instance().InterVisible()) << "the face plays first";
  Game().Wait(2.5f);  // Pop-in 0.6 s, the longest face 1.25 s, pop-out 0.3 s, and the advert's first state.
  EXPECT_TRUE(CorvaLunePluginWrapper::Instance().InterVisible());
}

TEST_F(WorkbookTest, ARestartKeepsThePreviousSaveUntilItsReplacementIsWritten) {
  const std::optional<std::string> first = RestartALeftWork();
  ASSERT_TRUE(first);
  const std::shared_ptr<SavedWorksList> store = MainManager::Instance()->GetSavedWorksList();
  {
    const ScopedWriteFault fullDisk(".dat");
    Game().Run("paint 5\n");
    NewWorkbookManager::Instance()->SaveWork(true, false, true);
    EXPECT_TRUE(store->CheckById(*first)) << "the old save goes only once its replacement is written";
  }
  NewWorkbookManager::Instance()->SaveWork(true, false, true);
  EXPECT_FALSE(store->CheckById(*first));
  EXPECT_TRUE(store->LastSaveOfImageId(kPicture));
}

// A restart's first coloured cell saves in order, as a new work's does, and the save it replaces goes only once the
// new one has landed.
TEST_F(WorkbookTest, ARestartsFirstCellIsWrittenInOrderAndTheOldSaveGoesOnceItHasLanded) {
  const std::optional<std::string> first = RestartALeftWork();
  ASSERT_TRUE(first);
  ExpectARestartsFirstSaveInOrder(*MainManager::Instance()->GetSavedWorksList(), kPicture, *first,
                                  [] { return NewWorkbookManager::Instance()->GetSavedWork(); });
}

// A quit while a restart's first save is still on its way lets it land and then drops the save it replaces, as the
// next frame would have: the next start shows the restarted work alone, not the old one beside it.
TEST_F(WorkbookTest, AQuitJustAfterARestartsFirstSaveStillDropsTheSaveItReplaces) {
  const std::optional<std::string> first = RestartALeftWork();
  ASSERT_TRUE(first);
  std::string restarted;
  {
    const HeldWriter writer;
    Game().Run("paint 5\n");
    restarted = NewWorkbookManager::Instance()->GetSavedWork()->Id;
  }
  Restart().Run("until scene MenuScene\nwait 1\n");
  const std::shared_ptr<SavedWorksList> store = MainManager::Instance()->GetSavedWorksList();
  EXPECT_FALSE(store->CheckById(*first)) << "the replaced save came back";
  EXPECT_FALSE(std::filesystem::exists(AppPathsConfig::SavesPath() + *first + SavedWorksList::kSaveExtension));
  EXPECT_EQ(store->LastSaveOfImageId(kPicture), restarted);
}

// A bomb spent just before a quit is written on the thread of in-order writes, never in the frame, and is spent still
// at the next start.
TEST_F(WorkbookTest, ABoosterSpentJustBeforeAQuitIsSpentAtTheNextStart) {
  Open();
  const std::string file = AppPathsConfig::SavesPath() + AppPathsConfig::kBoostersDataFile;
  const int32_t bombs = DataManager::Instance().BoostersData()->Bombs;
  ASSERT_GT(bombs, 0);
  std::atomic<int> atOnce = 0;
  const ScopedWriteFault watch = CountWritesAtOnce(atOnce, {AppPathsConfig::kBoostersDataFile});
  {
    const HeldWriter writer;
    const std::optional<Bytes> before = TryReadFile(file);
    WorkbookModel::Instance()->specBoostersModel.SpendBomb();
    EXPECT_EQ(TryReadFile(file), before) << "written in the frame";
  }
  Restart().Run("until scene MenuScene\n");
  EXPECT_EQ(atOnce, 0);
  EXPECT_EQ(DataManager::Instance().BoostersData()->Bombs, bombs - 1);
}

TEST_F(WorkbookTest, EveryPaletteButtonCanBePickedSoAPictureOfManyColoursCanBeFinished) {
  // The fox has more colours than a row of the palette holds.
  Start().Run("open 20261220_fox\ndismiss\n");
  const Handle<ColorsPanel> panel = ColorsPanel::Instance();
  ASSERT_GT(panel->AllColorImages().size(), 5u);
  std::set<std::string> paths;
  for (const Handle<ColorImage>& button : panel->AllColorImages()) paths.insert(button->GetNode()->Path());
  EXPECT_EQ(paths.size(), panel->AllColorImages().size());
  Game().Run("paint 100\n");
  EXPECT_FLOAT_EQ(Percent(), 100);
}

}  // namespace
}  // namespace dotloom
