// One autosave of a picture being coloured, in the real game, with a long-time player's index of works: the work's
// file, its step log and the whole index are written each time. The main thread takes its copies and goes on; the
// encoding and the writes run on the thread of in-order writes. Two figures: the main thread's time with 20,000 works
// (budget 2 ms), and the time until every write has landed, fsync included, with 2,000 works (budget 30 ms), both on
// a picture of 200 cells a side; the other sides and counts are for the table in docs/performance.md.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

#include "base/files.h"
#include "base/nrbf/nrbf.h"
#include "engine/assets/image_codec.h"
#include "engine/net/built_in_host.h"
#include "engine/tasks/workers.h"
#include "game/catalogue/data_manager.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "game/saves/cloud_manager.h"
#include "game/saves/google_play_connector.h"
#include "game/saves/index_copies.h"
#include "game/saves/photo_info.h"
#include "game/saves/saved_works_list.h"
#include "game/voxel/game_controller.h"
#include "game/voxel/new_workbook_3d.h"
#include "game/voxel/progress_manager.h"
#include "made_up_works.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

constexpr char kPicture[] = "20261206_shark";
constexpr char kPictureFile[] = "images/20261206_shark.png";
constexpr char kModel[] = "20261213_pig_3d";

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Times one save on the main thread as the iteration's time, written in order or, as before, at once.
void TimeSave(benchmark::State& state, bool inOrder, const std::function<void()>& written,
              const std::function<void()>& atOnce) {
  const auto start = Clock::now();
  (inOrder ? written : atOnce)();
  state.SetIterationTime(SecondsSince(start));
}

// Times one call on the main thread as the iteration's time, and gives the time until its writes have landed.
double TimeUntilLanded(benchmark::State& state, const std::function<void()>& call) {
  const auto start = Clock::now();
  call();
  state.SetIterationTime(SecondsSince(start));
  SavesInOrder::WaitForAll();
  return SecondsSince(start);
}

// The same for a save written in order or, as before, at once.
double TimeSaveUntilLanded(benchmark::State& state, bool inOrder, const std::function<void()>& written,
                           const std::function<void()>& atOnce) {
  return TimeUntilLanded(state, inOrder ? written : atOnce);
}

// Lets the writes land and the game run on, untimed.
void LetWritesLand(benchmark::State& state, Driver& game, float seconds) {
  state.PauseTiming();
  SavesInOrder::WaitForAll();
  game.Wait(seconds);
  state.ResumeTiming();
}

// A save's two ways over 20,000 works, ten times each.
void InOrderAndAtOnce(benchmark::internal::Benchmark* bench) {
  bench->ArgsProduct({{20000}, {0, 1}})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
}

// The shipped picture, served scaled to `side` cells a side with its own colours, for as long as it lives.
class PictureOfSide {
 public:
  explicit PictureOfSide(int side) {
    BuiltInHost::SetRework(kPictureFile, [side](Bytes& body, DateTime&) {
      const std::optional<Bitmap> shipped = DecodeImage(body);
      if (!shipped) throw std::runtime_error("the shipped picture does not decode");
      Bitmap scaled = Bitmap::Filled(side, side);
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x)
          scaled.At(x, y) = shipped->At(x * shipped->width / side, y * shipped->height / side);
      }
      body = EncodePng(scaled);
    });
  }
  ~PictureOfSide() { BuiltInHost::SetRework(kPictureFile, {}); }
  PictureOfSide(const PictureOfSide&) = delete;
  PictureOfSide& operator=(const PictureOfSide&) = delete;
};

// The game in its menu with `works` made-up works, and the picture open and coloured a fifth of the way.
Handle<NewWorkbookManager> OpenOverIndex(Driver& game, int works, int side) {
  game.Run("until scene MenuScene\nuntil shown tab_library\n");
  bench::AddMadeUpWorks(works);
  game.Run(fmt::format("open {}\ndismiss\npaint 20\n", kPicture));
  // The first autosave comes this long after the open, as here.
  game.Wait(NewWorkbookManager::kAutosaveSeconds);
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  const NumberColoring* board = session ? session->GetNumberColoring() : nullptr;
  const bool sized = board && board->AllPixelsCount() > 0 && board->Board().Width() == side;
  return sized && bench::WorksInIndex() >= works ? session : nullptr;
}

// Between two autosaves the player colours: a tap on a cell of the chosen colour every 0.3 s for three seconds, so
// that the autosave has these steps to append to the work's step log. Untimed.
constexpr int kTapsBetweenSaves = 10;
constexpr float kSecondsBetweenTaps = 0.3f;

// The steps in the work's step log, as the autosave appends them.
size_t StepsLogged(const Handle<NewWorkbookManager>& session) {
  const NumberColoring* board = session ? session->GetNumberColoring() : nullptr;
  const auto& history = board ? board->GetHistory() : nullptr;
  return history ? history->Steps.size() : 0;
}

void ColourAtAPlayersPace(Driver& game, const Handle<NewWorkbookManager>& session) {
  for (int tap = 0; tap < kTapsBetweenSaves; ++tap) {
    NumberColoring* board = session ? session->GetNumberColoring() : nullptr;
    if (!board) return;
    // Half a cell past the share it has: the next cell of the colour, and only that one.
    const float cell = 100.0f / static_cast<float>(board->AllPixelsCount());
    game.Run(fmt::format("paint {}\n", board->Percent() * 100 + cell / 2));
    game.Wait(kSecondsBetweenTaps);
  }
}

// Times one frame of the game on the main thread.
double TimeFrame(Driver& game) {
  const auto start = Clock::now();
  game.Step();
  return SecondsSince(start);
}

// The main thread's time of the frames after a save's writes have landed, where what the save handed back runs, and
// what that hands back in turn once its own writes land, less as many quiet frames, taken once all of it has run.
constexpr int kFollowOnFrames = 4;
constexpr int kQuietFrames = 3;
double FollowOnFrames(Driver& game) {
  double frames = 0;
  for (int frame = 0; frame < kFollowOnFrames; ++frame) {
    frames += TimeFrame(game);
    SavesInOrder::WaitForAll();  // As between two frames in play, where the writer has the time to land them.
  }
  std::array<double, kQuietFrames> quiet{};
  for (double& frame : quiet) frame = TimeFrame(game);
  std::ranges::sort(quiet);
  return frames - kFollowOnFrames * quiet[kQuietFrames / 2];
}

// range(0): the works in the index; range(1): 1 for the autosave, 0 for the same save made at once, as completing
// the picture makes it; range(2): the picture's side in cells. The iteration's time is the main thread's: the call,
// and the frames once the writes have landed (`FollowOnFrames`, also apart as `follow_on_ms`). `total_ms` runs from the
// call until every write has landed, and `steps_appended` counts the steps that each save appended to the step log.
// Only the frames in play between autosaves are left out.
void Autosave(benchmark::State& state) {
  const int works = static_cast<int>(state.range(0));
  const bool unwaited = state.range(1) != 0;
  const int side = static_cast<int>(state.range(2));
  const TempFolder folder;
  const PictureOfSide picture(side);
  Driver game(bench::GameOn(folder.Path()));
  const Handle<NewWorkbookManager> session = OpenOverIndex(game, works, side);
  if (!session) return state.SkipWithError("the picture did not open at its side over a full index");
  double total = 0;
  double followOn = 0;
  size_t appended = 0;
  ColourAtAPlayersPace(game, session);
  for (auto _ : state) {
    const size_t logged = StepsLogged(session);
    const auto start = Clock::now();
    {
      const SavesInOrder::Unwaited scope(unwaited);
      session->SaveWork(false, false, true);
    }
    const double call = SecondsSince(start);
    SavesInOrder::WaitForAll();
    total += SecondsSince(start);
    const double frame = FollowOnFrames(game);
    followOn += frame;
    state.SetIterationTime(call + frame);
    state.PauseTiming();
    appended += StepsLogged(session) - logged;
    ColourAtAPlayersPace(game, session);  // The frames between autosaves, fewer than in play.
    state.ResumeTiming();
  }
  const auto iterations = static_cast<double>(state.iterations());
  state.counters["total_ms"] = benchmark::Counter(total * 1000 / iterations);
  state.counters["follow_on_ms"] = benchmark::Counter(followOn * 1000 / iterations);
  state.counters["steps_appended"] = benchmark::Counter(static_cast<double>(appended) / iterations);
  state.counters["works"] = bench::WorksInIndex();
}
BENCHMARK(Autosave)
    ->ArgsProduct({{10, 2000, 20000}, {1}, {25, 100, 200, 400}})
    ->ArgsProduct({{10, 2000, 20000}, {0}, {200}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// Opens the picture again from the menu that leaving it brings, untimed.
void OpenAgain(benchmark::State& state, Driver& game) {
  state.PauseTiming();
  game.Run(fmt::format("until scene MenuScene\nopen {}\n", kPicture));
  game.Wait(1);
  state.ResumeTiming();
}

// Once the writes have landed: the counter `name`, the mean of `seconds` over the iterations, in ms, and the works.
void EndWithMean(benchmark::State& state, const char* name, double seconds) {
  SavesInOrder::WaitForAll();
  state.counters[name] = benchmark::Counter(seconds * 1000 / static_cast<double>(state.iterations()));
  state.counters["works"] = bench::WorksInIndex();
}

// The menu over an index of `works` made-up works, their writes landed; the store.
SavedWorksList& MenuOverIndex(Driver& game, int works) {
  game.Run("until scene MenuScene\nuntil shown tab_library\n");
  bench::AddMadeUpWorks(works);
  SavesInOrder::WaitForAll();
  return *MainManager::Instance()->GetSavedWorksList();
}

// The menu's frames keep the index's copy up to date, a round of the walk over 20,000 pictures in about five seconds:
// as the player has the menu a little after the start, a picture or a sync, which leave the copy caught up.
constexpr float kMenuWalkSeconds = 8;

// Deleting one work from the menu's list of the player's works, with 20,000 works: range(0): the works in the index.
// Each iteration deletes one made-up work; only the call is timed, on the main thread, and `total_ms` runs until
// every write has landed.
void DeleteWork(benchmark::State& state) {
  const int works = static_cast<int>(state.range(0));
  const TempFolder folder;
  Driver game(bench::GameOn(folder.Path()));
  SavedWorksList& store = MenuOverIndex(game, works);
  game.Wait(kMenuWalkSeconds);
  int next = 0;
  double total = 0;
  for (auto _ : state) {
    const auto id = store.LastSaveOfImageId(fmt::format("20240101_made_up_{}", next++));
    if (!id) return state.SkipWithError("a made-up work has no row");
    total += TimeUntilLanded(state, [&] { store.Delete(*id); });
    state.PauseTiming();
    game.Wait(0.1f);
    state.ResumeTiming();
  }
  state.counters["total_ms"] = benchmark::Counter(total * 1000 / static_cast<double>(state.iterations()));
  state.counters["works"] = bench::WorksInIndex();
}
BENCHMARK(DeleteWork)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The upkeep of the autosave's copy of the index, which the board does once a frame between autosaves: range(0): the
// works in the index. Each iteration is one frame's share of the walk, timed on the main thread, over rounds of the
// walk that each follow an autosave, as in play. `max_us` is the dearest frame's.
void IndexCopyUpkeep(benchmark::State& state) {
  const int works = static_cast<int>(state.range(0));
  constexpr int kSide = 200;
  const TempFolder folder;
  const PictureOfSide picture(kSide);
  Driver game(bench::GameOn(folder.Path()));
  const Handle<NewWorkbookManager> session = OpenOverIndex(game, works, kSide);
  if (!session) return state.SkipWithError("the picture did not open over a full index");
  SavedWorksList& store = *MainManager::Instance()->GetSavedWorksList();
  // A round of the walk over every picture, then an autosave, which names its picture as changed.
  const int64_t framesPerRound = (works + static_cast<int64_t>(IndexCopier::kPicturesPerRefresh) - 1) /
                                 static_cast<int64_t>(IndexCopier::kPicturesPerRefresh);
  int64_t frame = 0;
  double longest = 0;
  for (auto _ : state) {
    if (frame++ % framesPerRound == 0) {
      state.PauseTiming();
      session->SaveUnwaited(false);
      SavesInOrder::WaitForAll();
      state.ResumeTiming();
    }
    const auto start = Clock::now();
    store.RefreshIndexCopy();
    const double took = SecondsSince(start);
    state.SetIterationTime(took);
    longest = std::max(longest, took);
  }
  state.counters["max_us"] = benchmark::Counter(longest * 1e6);
  state.counters["works"] = bench::WorksInIndex();
}
BENCHMARK(IndexCopyUpkeep)->Arg(20000)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(2000);

// A game in a folder of its own, with the 200 x 200 picture opened over an index of range(0) works.
struct PictureOverIndex {
  static constexpr int kSide = 200;
  explicit PictureOverIndex(benchmark::State& state)
      : inOrder(state.range(1) != 0), opened(OpenOverIndex(game, static_cast<int>(state.range(0)), kSide)) {
    if (!opened) state.SkipWithError("the picture did not open over a full index");
  }
  // Leaves the picture as the close button does, and lets its writes land.
  void Leave() {
    NewWorkbookManager::Instance()->Exit(true, false);
    game.Run("until scene MenuScene\n");
    SavesInOrder::WaitForAll();
  }
  // Times the first save that a board with a cell coloured makes, as the iteration's time.
  void TimeFirstSave(benchmark::State& state, NewWorkbookManager& session) const {
    session.GetNumberColoring()->Board().AnyProgressInSession = true;
    state.ResumeTiming();
    TimeSave(state, inOrder, [&] { session.SaveUnwaited(true); }, [&] { session.SaveWork(true, false, true); });
  }
  const bool inOrder;  // As range(1) asks: the save written in order, or at once.
  const TempFolder folder;
  const PictureOfSide picture{kSide};
  Driver game{bench::GameOn(folder.Path())};
  const bool opened;
};

// The first save of a new work, as the first coloured cell makes it: range(0): the works in the index; range(1): 1
// for the save written in order, 0 for the same save made at once. Each iteration opens the picture afresh, its last
// work deleted; only the save is timed, on the main thread.
void FirstSave(benchmark::State& state) {
  PictureOverIndex run(state);
  if (!run.opened) return;
  Driver& game = run.game;
  SavedWorksList& store = *MainManager::Instance()->GetSavedWorksList();
  for (auto _ : state) {
    state.PauseTiming();
    run.Leave();
    if (const auto last = store.LastSaveOfImageId(kPicture)) store.Delete(*last);
    game.Run(fmt::format("open {}\n", kPicture));  // Its lessons may stay up: nothing here taps the board.
    game.Wait(1);
    const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
    if (!session || session->HasSavedWork()) return state.SkipWithError("the picture did not open as a new work");
    run.TimeFirstSave(state, *session);  // As when the first cell makes its save.
    if (!session->HasSavedWork()) return state.SkipWithError("the first save made no work");
  }
  SavesInOrder::WaitForAll();
  state.counters["works"] = bench::WorksInIndex();
}
BENCHMARK(FirstSave)->Apply(InOrderAndAtOnce);

// The model opened and coloured over an index of `works` works, saved once; none if it did not come to that.
Handle<ProgressManager> OpenModelOverIndex(Driver& game, int works) {
  game.Run("until scene MenuScene\nuntil shown tab_library\n");
  bench::AddMadeUpWorks(works);
  game.Run(fmt::format("open {}\ndismiss\npaint 20\n", kModel));
  const Handle<ProgressManager> progress = ProgressManager::Existing();
  if (!progress || !progress->GetSaveWorkData() || bench::WorksInIndex() < works) return {};
  return progress;
}

// A game in a folder of its own, with the model opened and saved over an index of range(0) works.
struct ModelOverIndex {
  explicit ModelOverIndex(benchmark::State& state)
      : inOrder(state.range(1) != 0), progress(OpenModelOverIndex(game, static_cast<int>(state.range(0)))) {
    if (!progress) state.SkipWithError("the model did not open and save over a full index");
  }
  const bool inOrder;  // As range(1) asks: the save written in order, or at once.
  const TempFolder folder;
  Driver game{bench::GameOn(folder.Path())};
  const Handle<ProgressManager> progress;
};

// The 30 s save of a 3D model, over an index of range(0) works: range(1) is 1 for the autosave, whose shot is encoded
// and written in order, 0 for the same save made at once, as the autosave made it before. Only the main thread's time
// is timed; the shot's read-back is in it, but the driver draws nothing, so the device's part is not.
void ModelAutosave(benchmark::State& state) {
  ModelOverIndex model(state);
  if (!model.progress) return;
  model.game.Wait(NewWorkbookManager::kAutosaveSeconds);
  for (auto _ : state) {
    TimeSave(state, model.inOrder, [&] { model.progress->Autosave(); }, [&] { model.progress->SaveWork(true); });
    LetWritesLand(state, model.game, 1);
  }
  state.counters["works"] = bench::WorksInIndex();
}
BENCHMARK(ModelAutosave)->Apply(InOrderAndAtOnce);
// The save made on leaving a 3D model, over an index of range(0) works: range(1) is 1 for the save as leaving and
// finishing make it, written in order with the shot and the record current at once, 0 for the same save made at once,
// as they made it before. The iteration's time is the main thread's; `total_ms` runs on until every write has landed.
void ModelLeave(benchmark::State& state) {
  ModelOverIndex model(state);
  if (!model.progress) return;
  double total = 0;
  for (auto _ : state) {
    model.progress->onExit = true;
    total += TimeSaveUntilLanded(
        state, model.inOrder, [&] { model.progress->SaveShown({}, true); }, [&] { model.progress->SaveWork(true); });
    state.PauseTiming();
    model.game.Wait(1);
    state.ResumeTiming();
  }
  state.counters["total_ms"] = benchmark::Counter(total * 1000 / static_cast<double>(state.iterations()));
  state.counters["works"] = bench::WorksInIndex();
}
BENCHMARK(ModelLeave)->Apply(InOrderAndAtOnce);
// Adding a photo in the menu, over an index of range(0) works: range(1) is 1 for the call as it is, which writes the
// cloud's record in order, 0 for the same list and record written at once, as it wrote them before. Only the main
// thread's time is timed.
void AddPhoto(benchmark::State& state) {
  const int works = static_cast<int>(state.range(0));
  const bool unwaited = state.range(1) != 0;
  const TempFolder folder;
  Driver game(bench::GameOn(folder.Path()));
  SavedWorksList& store = MenuOverIndex(game, works);
  game.Wait(kMenuWalkSeconds);
  int added = 0;
  for (auto _ : state) {
    auto photo =
        std::make_shared<PhotoInfo>(fmt::format("5c0ffee0-0000-4000-8000-{:012}", ++added), PhotoSource::Album);
    TimeSave(
        state, unwaited, [&] { store.AddPhoto(std::move(photo)); },
        [&] {
          store.GetPhotos().insert(store.GetPhotos().begin(), std::move(photo));
          store.SavePhotos(false);
        });
    LetWritesLand(state, game, 0.2f);
  }
  state.counters["works"] = bench::WorksInIndex();
}
BENCHMARK(AddPhoto)->Apply(InOrderAndAtOnce);
// The first save of a new model, as its first coloured cube makes it, over an index of range(0) works: range(1) is 1
// for the save as the cube makes it, its shot encoded and the files written in order, 0 for the same save made at
// once, as the cube made it before. Each iteration opens the model afresh, its last work deleted; only the save is
// timed, on the main thread.
void ModelFirstSave(benchmark::State& state) {
  ModelOverIndex model(state);
  if (!model.progress) return;
  SavedWorksList& store = *MainManager::Instance()->GetSavedWorksList();
  for (auto _ : state) {
    state.PauseTiming();
    if (const Handle<NewWorkbook3D> screen = NewWorkbook3D::Current()) screen->Exit(true, false, MainMenuPage::None);
    model.game.Run("until scene MenuScene\n");
    SavesInOrder::WaitForAll();
    if (const auto last = store.LastSaveOfImageId(kModel)) store.Delete(*last);
    model.game.Run(fmt::format("open {}\ndismiss\nwait 1\n", kModel));
    const Handle<ProgressManager> progress = ProgressManager::Existing();
    const Handle<GameController> cubes = GameController::Instance();
    if (!progress || !cubes || progress->GetSaveWorkData()) return state.SkipWithError("the model opened on a work");
    cubes->IncreaseCubeCount();  // As when the first cube makes its save.
    state.ResumeTiming();
    TimeSave(state, model.inOrder, [&] { progress->SaveUnwaited({}); }, [&] { progress->SaveWork(false); });
    if (!progress->GetSaveWorkData()) return state.SkipWithError("the first save made no work");
  }
  SavesInOrder::WaitForAll();
  state.counters["works"] = bench::WorksInIndex();
}
BENCHMARK(ModelFirstSave)->Apply(InOrderAndAtOnce);

// The first save of a picture coloured again from the start, as its first coloured cell makes it, over an index of
// range(0) works: range(1) is 1 for the save as the cell makes it, written in order, with the save it replaces
// deleted on a later frame once the new one has landed, 0 for the same save and deletion made at once, as they were
// made before. The iteration's time is the main thread's in the call; `later_ms` is the frame after the writes have
// landed, in which the queued deletion runs.
void RestartFirstSave(benchmark::State& state) {
  PictureOverIndex run(state);
  if (!run.opened) return;
  Driver& game = run.game;
  SavedWorksList& store = *MainManager::Instance()->GetSavedWorksList();
  double later = 0;
  for (auto _ : state) {
    state.PauseTiming();
    run.Leave();
    const std::optional<std::string> replaced = store.LastSaveOfImageId(kPicture);
    const std::shared_ptr<ImageInfo> picture = DataManager::Instance().GetAnyImageInfo(kPicture);
    if (!replaced || !picture) return state.SkipWithError("the picture has no save to restart");
    MainManager::Instance()->StartWorkbook(picture, nullptr, ImageOpenType::Restart, false, {});
    game.Until(
        [] {
          const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
          return session && session->GetNumberColoring() && session->GetNumberColoring()->Initialized();
        },
        "the restart opens");
    game.Wait(1);
    const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
    if (session->HasSavedWork()) return state.SkipWithError("the restart saved before its first cell");
    run.TimeFirstSave(state, *session);
    state.PauseTiming();
    SavesInOrder::WaitForAll();
    const auto frame = Clock::now();
    game.Wait(0.02f);
    later += SecondsSince(frame);
    if (store.CheckById(*replaced)) return state.SkipWithError("the replaced save stayed");
    state.ResumeTiming();
  }
  EndWithMean(state, "later_ms", later);
}
BENCHMARK(RestartFirstSave)->Apply(InOrderAndAtOnce);

// The check of the saved works that ends a cloud sync, over an index of range(0) works, when it mends a row: each
// iteration marks one made-up work's row as finished against its file, and runs the check as the end of a sync calls
// it, which reads every work file, mends the row and writes the index and the cloud's record. range(1) = 1: the files
// are read on a worker and the row mended on a later frame; the iteration's time is the main thread's longest stretch
// of it, the call or a frame until the row is mended (`frames_ms`: all the main thread's time in the call and those
// frames, the menu's own included; `until_mended_ms`: the time until then, the read included). range(1) = 0: as before,
// all at once in the call.
void CheckAfterSync(benchmark::State& state) {
  const int works = static_cast<int>(state.range(0));
  const bool onWorker = state.range(1) == 1;
  const TempFolder folder;
  Driver game(bench::GameOn(folder.Path()));
  SavedWorksList& store = MenuOverIndex(game, works);
  int next = 0;
  double frames = 0, untilMended = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const std::string picture = fmt::format("20240101_made_up_{}", next);
    next += 2;  // The even ones are under way.
    const auto id = store.LastSaveOfImageId(picture);
    if (!id) return state.SkipWithError("a made-up work has no row");
    const auto row = store.GetSwi(picture, *id);
    row->Completed = true;
    state.ResumeTiming();
    const auto start = Clock::now();
    if (!onWorker) {
      if (store.CheckSavedWorks(true) != 1) return state.SkipWithError("the check mended no row");
      state.SetIterationTime(SecondsSince(start));
    } else {
      store.CheckSavedWorksAfterSync();
      double longest = SecondsSince(start), all = longest;
      while (store.IsCheckingAfterSync()) {
        // The driver lets the workers end before each frame, which the game's frames do not: that wait is left out.
        Workers::Drain();
        SavesInOrder::WaitForAll();
        const auto frame = Clock::now();
        game.Step();
        longest = std::max(longest, SecondsSince(frame));
        all += SecondsSince(frame);
      }
      state.SetIterationTime(longest);
      frames += all;
      untilMended += SecondsSince(start);
      if (row->Completed) return state.SkipWithError("the check mended no row");
    }
    state.PauseTiming();
    SavesInOrder::WaitForAll();
    game.Wait(0.1f);
    state.ResumeTiming();
  }
  if (onWorker) {
    state.counters["frames_ms"] = frames * 1000 / static_cast<double>(state.iterations());
    state.counters["until_mended_ms"] = untilMended * 1000 / static_cast<double>(state.iterations());
  }
  state.counters["works"] = bench::WorksInIndex();
}
BENCHMARK(CheckAfterSync)
    ->ArgsProduct({{20000}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// The writes that end the cloud merge, over an index of range(0) works: the photo list and the cloud's record, which
// holds the whole index. range(1) = 1: as the merge's end makes them, in order from copies; the iteration's time is the
// main thread's in the call (`total_ms`: until both have landed). range(1) = 0: as before, at once.
void MergeEndWrites(benchmark::State& state) {
  const int works = static_cast<int>(state.range(0));
  const TempFolder folder;
  Driver game(bench::GameOn(folder.Path()));
  SavedWorksList& store = MenuOverIndex(game, works);
  double total = 0;
  for (auto _ : state) {
    total += TimeSaveUntilLanded(
        state, state.range(1) == 1, [&] { store.SaveListsInOrder({.photos = true, .cloudInfo = true}); },
        [&] { store.SavePhotos(false); });
    LetWritesLand(state, game, 0.1f);
  }
  EndWithMean(state, "total_ms", total);
}
BENCHMARK(MergeEndWrites)->Apply(InOrderAndAtOnce);

// The copy of the cloud's index that the connector keeps beside the live file when the index comes down, as
// megabytes as a cloud of range(0) works makes it (the store's own record, encoded once). range(1) = 1: posted in
// order; the iteration's time is the main thread's in the call (`total_ms`: until it has landed). range(1) = 0: as
// before, written at once with its fsync.
void CloudIndexCopy(benchmark::State& state) {
  const int works = static_cast<int>(state.range(0));
  const TempFolder folder;
  Driver game(bench::GameOn(folder.Path()));
  SavedWorksList& store = MenuOverIndex(game, works);
  const Bytes record = Nrbf::Write(*store.ToCloudInfo());
  const std::string bytes(AsText(record));
  const std::string slot = SavedWorksList::kCloudInfoFile;
  double total = 0;
  for (auto _ : state) {
    total += TimeSaveUntilLanded(
        state, state.range(1) == 1, [&] { GooglePlayConnector::KeepIndexCopyInOrder(slot, bytes); },
        [&] { WriteFileAtomically(AppPathsConfig::SavesPath() + slot + GooglePlayConnector::kCloudSuffix, bytes); });
    LetWritesLand(state, game, 0.1f);
  }
  state.counters["megabytes"] = static_cast<double>(bytes.size()) / 1e6;
  EndWithMean(state, "total_ms", total);
}
BENCHMARK(CloudIndexCopy)->Apply(InOrderAndAtOnce);

// A finished work that a cloud merge brings down as its row alone, rebuilt from its picture (`GenerateOneWork`), over
// an index of range(0) works: each iteration rebuilds one, and its time is the main thread's longest frame from the
// call until the work's file is written or on its way (the driver's wait for the workers and the server left out).
void RebuiltWork(benchmark::State& state) {
  const int works = static_cast<int>(state.range(0));
  const TempFolder folder;
  Driver game(bench::GameOn(folder.Path()));
  MenuOverIndex(game, works);
  CloudManager* cloud = CloudManager::Instance();
  if (!cloud) return state.SkipWithError("no cloud manager");
  int next = 0;
  for (auto _ : state) {
    auto row = std::make_shared<SavedWorkInfo>();
    row->Id = fmt::format("rebuilt_{}", next++);
    row->ImageInfoId = kPicture;
    row->Completed = row->IsWasCompleted = true;
    const std::string file = SavedWorksList::GetPathToSave(row->Id);
    const auto start = Clock::now();
    cloud->GenerateOneWorkWithWaiterLocal(row, kPicture);
    double longest = SecondsSince(start);
    for (int frame = 0; frame < 2000 && !SavesInOrder::Pending(file) && !std::filesystem::exists(file); ++frame) {
      Workers::Drain();
      SavesInOrder::WaitForAll();
      const auto at = Clock::now();
      game.Step();
      longest = std::max(longest, SecondsSince(at));
    }
    state.SetIterationTime(longest);
    if (!SavesInOrder::Pending(file) && !std::filesystem::exists(file)) return state.SkipWithError("not rebuilt");
    LetWritesLand(state, game, 0.1f);
  }
  state.counters["works"] = bench::WorksInIndex();
}
BENCHMARK(RebuiltWork)->Arg(20000)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// Leaving a picture under way by its close button, range(0): the works in the index. Each iteration reopens the
// picture and marks its board as coloured in this sitting; the iteration's time is the main thread's in the call
// that leaves, which saves the work; `total_ms` runs on until every write it queued has landed.
void Leave(benchmark::State& state) {
  const int works = static_cast<int>(state.range(0));
  constexpr int kSide = 200;
  const TempFolder folder;
  const PictureOfSide picture(kSide);
  Driver game(bench::GameOn(folder.Path()));
  if (!OpenOverIndex(game, works, kSide)) return state.SkipWithError("the picture did not open over a full index");
  double total = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
    if (!session || !session->HasSavedWork()) return state.SkipWithError("the picture did not open on its work");
    session->GetNumberColoring()->Board().AnyProgressInSession = true;
    state.ResumeTiming();
    total += TimeUntilLanded(state, [&] { session->Exit(true, false); });
    OpenAgain(state, game);
  }
  EndWithMean(state, "total_ms", total);
}
BENCHMARK(Leave)->ArgsProduct({{20000}})->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
// The time a kill after leaving a picture loses what was coloured since its last landed save: from the call that
// leaves until the work's file is on the disk, range(0): the works in the index; range(1): 1 where the autosave has
// just been made before the player leaves, so that its writes are still queued, 0 where nothing is. `index_ms` runs
// on until the last index write of the leave has landed.
void LeaveKillWindow(benchmark::State& state) {
  const int works = static_cast<int>(state.range(0));
  const bool afterAutosave = state.range(1) != 0;
  constexpr int kSide = 200;
  const TempFolder folder;
  const PictureOfSide picture(kSide);
  Driver game(bench::GameOn(folder.Path()));
  if (!OpenOverIndex(game, works, kSide)) return state.SkipWithError("the picture did not open over a full index");
  std::mutex mutex;
  std::string watched;
  std::optional<Clock::time_point> fileLanded, indexLanded;
  const ScopedWriteFault watch([&](const std::filesystem::path& target, WriteStep step) {
    if (step != WriteStep::Rename) return 0;
    const std::scoped_lock lock(mutex);
    const auto now = Clock::now();
    if (target.filename() == watched) fileLanded = now;
    if (target.filename() == SavedWorksList::kIndexFile) indexLanded = now;
    return 0;
  });
  double indexTotal = 0;
  for (auto _ : state) {
    state.PauseTiming();
    const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
    if (!session || !session->HasSavedWork()) return state.SkipWithError("the picture did not open on its work");
    session->GetNumberColoring()->Board().AnyProgressInSession = true;
    if (afterAutosave) session->SaveUnwaited(false);
    session->GetNumberColoring()->Board().AnyProgressInSession = true;
    {
      const std::scoped_lock lock(mutex);
      watched = std::filesystem::path(session->GetSavedWork()->FullFileName()).filename().string();
      fileLanded.reset();
      indexLanded.reset();
    }
    state.ResumeTiming();
    const auto start = Clock::now();
    session->Exit(true, false);
    SavesInOrder::WaitForAll();
    {
      const std::scoped_lock lock(mutex);
      if (!fileLanded || !indexLanded) return state.SkipWithError("the leave wrote no work file or no index");
      state.SetIterationTime(std::chrono::duration<double>(*fileLanded - start).count());
      indexTotal += std::chrono::duration<double>(*indexLanded - start).count();
    }
    OpenAgain(state, game);
  }
  EndWithMean(state, "index_ms", indexTotal);
}
BENCHMARK(LeaveKillWindow)->Apply(InOrderAndAtOnce);

}  // namespace
}  // namespace dotloom
