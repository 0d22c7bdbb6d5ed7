#include "app/app.h"

#include <chrono>
#include <thread>

#include "base/files.h"
#include "engine/assets/embedded_files.h"
#include "engine/assets/preferences.h"
#include "engine/audio/mixer.h"
#include "engine/input/input.h"
#include "engine/net/network.h"
#include "engine/platform/frame_log.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/stop_signals.h"
#include "engine/render/yardstick.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "engine/tasks/in_order.h"
#include "engine/tasks/workers.h"
#include "game/core/app_paths_config.h"
#include "game/core/scene_names.h"
#include "game/core/storage/saves_in_order.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

constexpr char kPreferencesFile[] = "preferences.json";
constexpr std::chrono::milliseconds kPausedPollInterval{100};
// A frame that has taken less than this since it woke readies one thing for the frames to come.
constexpr std::chrono::milliseconds kSpareInFrame{4};

void CheckShippedFiles() {
  if (std::filesystem::is_directory(EmbeddedFiles::Root())) return;
  throw std::runtime_error("the game's files are missing: there is no " + EmbeddedFiles::Root().string());
}

void SetPaused(bool paused) {
  if (paused == World::IsPaused()) return;
  if (paused) Input::Push(RawInput::CancelTouches());
  World::SetPaused(paused);
  if (Device* device = Device::Current()) device->Pause(paused);
  if (paused) Preferences::Save();
}

}  // namespace

App::App(const Options& options, DataFolderLock lock) : m_lock(std::move(lock)), m_window(options.window) {
  CheckShippedFiles();
  if (options.application.debug) Log::SetConsoleLevel(LogLevel::Info);
  Application::Configure(options.application);
  RemoveUnfinishedWrites(Application::DataFolder());
  AppPathsConfig::SweptAtStart(Application::DataFolder());
  std::filesystem::create_directories(Application::CacheFolder());
  Preferences::Open(Application::DataFolder() / kPreferencesFile);
  Network::SetDefaultContentHost(options.application.contentHost);
  Network::SetOffline(options.offline);
  Mixer::UseDevice(!options.window.headless);
  m_graphics.SetBackdrop(BarColor(), Theme::GetColor("page"));
  m_graphics.SetPresentsAreas(m_window.PresentsAreas());
  m_device = std::make_unique<Device>(
      DeviceSettings{options.application.deviceFile, options.application.locale, options.window.headless});
  // Made here, on the main thread, before any worker can report through it; it tells the two apart by that.
  AnalyticsManager::Instance();
}

App::~App() {
  m_lock.StopListening();
  SetPaused(true);
  // What the last writes hand back (a restart's replaced save, the uploads) runs while the scenes still stand.
  SavesInOrder::RunAfterAllNow();
  m_device->Quit();
  World::Quit();
  World::Reset();    // This saves the preferences once more, with what the last callbacks wrote.
  InOrder::Drain();  // The writes that nobody waited for land before the program ends.
  m_device.reset();
  Mixer::UseDevice(false);
  Application::WithdrawQuit();
}

void App::OpenFirstScene() {
  World::LoadScene(World::SceneExists(scenes::kStart) ? scenes::kStart : scenes::kShowcase);
}

void App::Run() {
  FrameLog* const log = m_log.get();
  Guard([&] { m_graphics.DrawAhead(); }, "drawing ahead of the first frame");
  FramePacer pacer;
  while (!ShouldEnd()) {
    const float elapsed = pacer.WaitForFrame();
    const auto woke = std::chrono::steady_clock::now();
    if (log) log->Wake();
    PumpEvents();
    if (World::IsPaused()) {
      std::this_thread::sleep_for(kPausedPollInterval);
      pacer = {};
    } else {
      World::Step(elapsed);
      const FrameDrawn drawn = DrawIfChanged();
      if (std::chrono::steady_clock::now() - woke < kSpareInFrame) {
        Guard([&] { m_graphics.ReadyForLater(); }, "readying the graphics for later frames");
      }
      if (log) {
        log->NoteScene(World::ActiveSceneName());
        log->End(drawn);
      }
    }
  }
  if (log) DrawYardstick(*log);
}

void App::DrawYardstick(FrameLog& log) {
  Yardstick yardstick;
  FramePacer pacer;
  for (int frame = 0; frame < log.YardstickFrames(); ++frame) {
    pacer.WaitForFrame();
    log.Wake();
    yardstick.Draw(Geometry().pixels);
    m_window.Present();
    log.EndYardstick();
  }
}

void App::PumpEvents() {
  m_window.PumpEvents();
  SetPaused(m_window.IsMinimized());
  if (Application::TakeFrontRequest()) m_window.BringToFront();
  while (const std::optional<std::string> link = m_lock.NextHandOver()) {
    m_window.BringToFront();
    if (link->empty()) continue;
    // Posted, so that a game that is still minimised hears of it once it has resumed.
    MainThread::Post(Owner::Forever(), [link] { Application::LinkReceived().Raise(*link); });
  }
}

bool App::ShouldEnd() const {
  return m_window.IsCloseRequested() || StopSignals::Received() || Application::IsQuitRequested();
}

Color App::BarColor() { return Theme::GetColor("ink"); }

FrameDrawn App::DrawIfChanged() {
  const std::optional<Rect> area = World::RedrawArea();
  if (!World::TakeRedrawRequest()) {
    Guard([&] { m_graphics.PrimeIdle(Geometry().pixels, Geometry().ScreenOrigin()); }, "priming the graphics driver");
    return FrameDrawn::Nothing;
  }
  std::optional<WindowPart> part;
  Guard([&] { part = m_graphics.DrawWindowFrame(Geometry().pixels, Geometry().ScreenOrigin(), area); },
        "drawing a frame");
  part ? m_window.PresentArea(part->min, part->size) : m_window.Present();
  return area ? FrameDrawn::Area : FrameDrawn::Whole;
}

}  // namespace dotloom
