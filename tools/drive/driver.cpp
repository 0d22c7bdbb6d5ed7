/*
 * Runs the game frame by frame and turns commands into input. Nearly everything goes through Step:
 * a gesture queues events through DesktopEvents, and Step moves the clock, pumps those events,
 * steps the world and then looks for newly logged exceptions. The waiting methods repeat Step for
 * a number of frames or until a condition holds. Tree, State and Locate read the world as the last
 * frame left it and take no virtual time. The order of the members matters: the clock is built
 * before the App and destroyed after it.
 */
#include "drive/driver.h"

#include <nlohmann/json.hpp>
#include <ranges>
#include <regex>
#include <thread>

#include "base/files.h"
#include "base/random.h"
#include "drive/commands.h"
#include "drive/desktop_events.h"
#include "drive/sight.h"
#include "engine/net/built_in_host.h"
#include "engine/net/http.h"
#include "engine/net/network.h"
#include "engine/scene/world.h"
#include "engine/tasks/in_order.h"
#include "engine/tasks/workers.h"
#include "game/core/main_manager.h"
#include "game/economy/coins_manager.h"
#include "game/saves/saved_works_list.h"
#include "game/ui/windows/base_window.h"
#include "game/ui/windows/ui_manager.h"

namespace dotloom {
namespace {

constexpr double kFrameSeconds = 1.0 / Time::kFramesPerSecond;
// 0.3 seconds at 60 frames a second.
constexpr int kPinchFrames = 18;
constexpr float kWidestPinch = 0.4f;  // The fingers' greatest distance, as a share of the screen's width.

// Rounds to whole frames: 0.5 seconds are 30 frames, and 0.001 seconds are none.
int FramesIn(float seconds) { return RoundToInt(seconds * Time::kFramesPerSecond); }

Options Headless(Options options) {
  options.window.headless = true;
  return options;
}

// Called for an argument of m_app's constructor, so a folder in use stops the driver before the
// game is built.
DataFolderLock TakeFolder(const std::filesystem::path& folder) {
  std::optional<DataFolderLock> lock = DataFolderLock::TryTake(folder);
  if (!lock) throw DriveError("another game is running on the data folder {}", folder.string());
  return std::move(*lock);
}

// The windows that are open and shown, from the bottom of the stack to its top.
nlohmann::json OpenPopups() {
  nlohmann::json popups = nlohmann::json::array();
  for (const Handle<UiContainerElement>& element : UIManager::Instance().OpenElements()) {
    const Handle<BaseWindow> window = element.As<BaseWindow>();
    if (window && window->GetNode()->IsActiveInTree()) popups.push_back(window->GetWindowName());
  }
  return popups;
}

}  // namespace

bool DriveOptions::SetNow(const std::string& text) {
  std::smatch parts;
  // The first group is lazy, so it leaves a closing Z or offset to the rest of the pattern.
  // "2030-01-31T09:00:00+02:00" splits into the local time, "+" and "02:00", and now becomes 07:00
  // UTC.
  if (!std::regex_match(text, parts, std::regex(R"((\d{4}-.+?)(?:Z|([+-])(\d\d:\d\d))?)"))) return false;
  const std::optional<DateTime> local = DateTime::Parse(parts[1].str());
  const std::optional<TimeSpan> offset = parts[3].matched ? TimeSpan::Parse(parts[3].str() + ":00") : TimeSpan();
  // Both parts are checked before either field is written, so a refused text leaves the options as
  // they were.
  if (!local || !offset) return false;
  utcOffset = parts[2] == "-" ? TimeSpan() - *offset : *offset;
  now = (*local - utcOffset).WithKind(DateTimeKind::Utc);
  return true;
}

Driver::VirtualClock::VirtualClock(const DriveOptions& options)
    : m_start(options.now.value_or(Clock::UtcNow())), m_wall(m_start, options.utcOffset) {
  // The source reads this object, so the destructor has to withdraw it before m_elapsed is gone.
  Time::SetRealSource([this] { return m_elapsed.load(); });
}

Driver::VirtualClock::~VirtualClock() { Time::SetRealSource({}); }

void Driver::VirtualClock::Advance(double seconds) {
  m_elapsed += seconds;
  // Worked out anew from the start and the total, so that rounding a sixtieth of a second does not
  // add up over many frames.
  m_wall.Set(m_start + TimeSpan::FromSeconds(m_elapsed));
}

Driver::Driver(const DriveOptions& options)
    : m_monkeySeed(options.seed.value_or(Random::Bits())),
      m_shots(options.shots),
      m_clock(options),
      m_app(Headless(options.game), TakeFolder(options.game.application.dataFolder)) {
  // Follows the building of m_app and comes before the scene is opened, so whatever the scene
  // draws already depends on the seed.
  if (options.seed) Random::Seed(*options.seed);
  if (options.realTime) m_pacer.emplace();
  // Notes requests that go to a real server; WaitForFrame clears the flag once no request is
  // running.
  Http::Sent().Add(this, [this](const HttpRequest& request) { m_awaitsServer |= !BuiltInHost::Serves(request.url); });
  if (!options.scene) {
    m_app.OpenFirstScene();
  } else if (!options.scene->empty()) {
    World::LoadScene(*options.scene);
  }
  Step();
}

// A script that ends in a newline has an empty last line, which RunCommand ignores. A failing line
// throws out of the loop: later lines do not run, and what earlier ones printed is not returned.
std::string Driver::Run(std::string_view script) {
  std::string output;
  for (const auto line : std::views::split(script, '\n')) output += RunCommand(*this, {line.begin(), line.end()});
  return output;
}

void Driver::Step(int frames) {
  for (int frame = 0; frame < frames && !HasQuit(); ++frame) {
    const double elapsed = WaitForFrame();
    if (m_frameLog) m_frameLog->Wake();
    // The clock moves first, so event handlers and the world already see this frame's time.
    m_clock.Advance(elapsed);
    m_app.PumpEvents();
    World::Step(static_cast<float>(elapsed));
    if (m_frameLog) {
      m_frameLog->NoteScene(World::ActiveSceneName());
      m_frameLog->End(FrameDrawn::Nothing);
    }
    // Must come before the loop tests HasQuit again, or a quit asked for during a monkey run would
    // end it.
    if (m_refusesQuit) Application::WithdrawQuit();
    CheckForExceptions();
  }
}

double Driver::WaitForFrame() {
  // In real time the pacer alone decides the frame's length, and the draining below is skipped.
  if (m_pacer) return m_pacer->WaitForFrame();
  // Background work takes no virtual time, so that a run does not depend on the machine: neither the workers' jobs nor
  // the writes in order, unless a check holds those on purpose. A server cannot be hurried.
  Workers::Drain();
  InOrder::DrainUnlessHeld();
  // The flag can only be cleared here; a request to a server sets it again.
  m_awaitsServer &= Http::RunningCount() > 0;
  // One real frame for each virtual one. Without it the 60 virtual seconds of an until could run
  // out long before a server had time to answer.
  if (m_awaitsServer) std::this_thread::sleep_for(std::chrono::duration<double>(kFrameSeconds));
  return kFrameSeconds;
}

void Driver::CheckForExceptions() {
  const int count = Log::ExceptionCount();
  // The new count is stored before the comparison, so an exception is reported once and a caller
  // that catches the error can go on.
  if (std::exchange(m_knownExceptions, count) != count) throw DriveError("an exception reached the frame loop");
}

void Driver::Wait(float seconds) { Step(FramesIn(seconds)); }

void Driver::Until(const std::function<bool()>& condition, std::string_view goal) {
  // The condition is tested before the first Step, so one that already holds takes no time, and
  // before HasQuit, so it may also come true in the frame in which the game quits. Patience ends
  // after 60 * 60 = 3600 frames.
  for (int frame = 0; !condition(); ++frame) {
    if (HasQuit()) throw DriveError("the game quit before {}", goal);
    if (frame == FramesIn(kPatienceSeconds)) throw DriveError("gave up waiting until {}", goal);
    Step();
  }
}

void Driver::UntilScene(std::string_view name) {
  Until([&] { return World::ActiveSceneName() == name; }, fmt::format("the scene is {}", name));
}

void Driver::UntilShown(std::string_view what) {
  Until([&] { return IsShown(what); }, fmt::format("{} is shown", what));
}

void Driver::UntilGone(std::string_view what) {
  // Succeeds at once when nothing matches, even if it never appeared.
  Until([&] { return !IsShown(what); }, fmt::format("{} is gone", what));
}

void Driver::CheckInWindow(Vec2 point) const {
  if (Rect::FromCorners({}, Geometry().points).Contains(point)) return;
  throw DriveError("{} {} is outside the window", point.x, point.y);
}

void Driver::Press(Vec2 point) {
  // Only the start of a gesture is checked; Move and Release take any point, so a drag may leave
  // the window.
  CheckInWindow(point);
  DesktopEvents::MouseButton(point, true);
  Step();
}

void Driver::Move(Vec2 point) {
  DesktopEvents::MouseMove(point);
  Step();
}

void Driver::Release(Vec2 point) {
  DesktopEvents::MouseButton(point, false);
  Step();
}

// Down and up fall in different frames even for a tap, where Wait(0) runs none: a tap takes two
// frames.
void Driver::Hold(Vec2 point, float seconds) {
  Press(point);
  Wait(seconds);
  Release(point);
}

void Driver::Drag(Vec2 from, Vec2 to, float seconds) {
  Press(from);
  // At least one move, so a drag of 0 seconds still reaches its end before the release. With 0.5
  // seconds there are 30 moves, the last exactly on the end point.
  const int frames = std::max(1, FramesIn(seconds));
  for (int frame = 1; frame <= frames; ++frame) Move(Lerp(from, to, static_cast<float>(frame) / frames));
  Release(to);
}

void Driver::Wheel(Vec2 point, float notches) {
  CheckInWindow(point);
  DesktopEvents::MouseMove(point);
  // One event a frame, of one notch at most: -2.5 notches go out as -1, -1 and -0.5. With 0 the
  // mouse move stays queued until the next Step.
  for (float left = std::abs(notches); left > 0; --left) {
    DesktopEvents::Wheel(std::copysign(std::min(left, 1.0f), notches));
    Step();
  }
}

void Driver::Pinch(Vec2 center, float factor) {
  CheckInWindow(center);
  if (!(factor > 0)) throw DriveError("a pinch's factor must be above 0");
  // The wider end of the pinch is 0.4 of the screen's width in either direction: a factor of 2
  // goes from 0.2 to 0.4, and a factor of 0.5 from 0.4 to 0.2.
  const float start = kWidestPinch * Geometry().ScreenSize().x / std::max(factor, 1.0f);
  const auto place = [&](RawInput::Step step, float distance) {
    // Both fingers are queued before the one Step, so the game gets them in the same frame. The
    // side, -1 or 1, also serves as the finger's id, which must stay the same from Down to Up.
    for (const int side : {-1, 1}) {
      DesktopEvents::Finger(side, step, (center + Vec2(side * distance / 2, 0)) / Vec2(Geometry().points));
    }
    Step();
  };
  place(RawInput::Step::Down, start);
  for (int frame = 1; frame <= kPinchFrames; ++frame) {
    place(RawInput::Step::Move, Lerp(start, start * factor, static_cast<float>(frame) / kPinchFrames));
  }
  place(RawInput::Step::Up, start * factor);
}

void Driver::Back() {
  DesktopEvents::Escape();
  Step();
}

void Driver::PressF1() {
  DesktopEvents::HelpKey();
  Step();
}

void Driver::Type(std::string_view text) {
  // Fails aloud, since characters typed with no field open would have nowhere to go.
  if (!Input::IsTextEntryActive()) throw DriveError("no text field is being edited");
  DesktopEvents::Type(text);
  Step();
}

void Driver::Pause(float seconds) {
  DesktopEvents::SetMinimized(true);
  // Pumped by itself, so that the game learns of the minimising before the time passes and not
  // together with the restoring. The pause is a single jump of the clock, with no frame inside it.
  m_app.PumpEvents();
  m_clock.Advance(seconds);
  if (m_pacer) {
    std::this_thread::sleep_for(std::chrono::duration<float>(seconds));
    // The old pacer was last used before the sleep; a new one has no such gap behind it.
    m_pacer.emplace();
  }
  DesktopEvents::SetMinimized(false);
  Step();
}

void Driver::Link(const std::string& url) {
  // The game being driven holds this folder already, so the link arrives as it would from a second
  // start of the program.
  DataFolderLock::TakeOrHandOver(Application::DataFolder(), url);
  Step();
}

void Driver::SetOnline(bool online) {
  Network::SetOffline(!online);
  Step();
}

bool Driver::IsShown(std::string_view what) const { return !FindShown(what).empty(); }

Vec2 Driver::Locate(std::string_view what) const { return Geometry().ToWindow(FindTapPoint(what)); }

Bitmap Driver::Screenshot() {
  const Bitmap screen = GraphicsDevice::Current()->ReadScreen();
  // Reports what was logged while the screen was read, which no Step has looked at.
  CheckForExceptions();
  // The bars are what remains of this colour after the screen has been copied in, shifted right by
  // its origin.
  Bitmap window = Bitmap::Filled(Geometry().pixels.x, Geometry().pixels.y, App::BarColor().ToBytes());
  for (int y = 0; y < screen.height; ++y) {
    for (int x = 0; x < screen.width; ++x) window.At(x + Geometry().ScreenOrigin().x, y) = screen.At(x, y);
  }
  return window;
}

void Driver::Shot(const std::filesystem::path& file) {
  // An absolute file replaces m_shots altogether. Making the path absolute also gives a bare file
  // name a parent folder for the next line.
  const std::filesystem::path path = std::filesystem::absolute(m_shots / file);
  std::filesystem::create_directories(path.parent_path());
  WriteFileAtomically(path, EncodePng(Screenshot()));
}

std::string Driver::Tree() const {
  std::string tree;
  for (const ShownNode& shown : ShownNodes()) {
    tree += std::string(2 * shown.depth, ' ') + shown.node->Name();
    if (const Rect& rect = shown.rect; !rect.IsEmpty()) {
      // The game's y grows upwards and the window's downwards, so the top left corner is the one
      // at Max().y.
      const Vec2 corner = Geometry().ToWindow({rect.x, rect.Max().y});
      tree += fmt::format(" [{} {} {}x{}]", RoundToInt(corner.x), RoundToInt(corner.y), RoundToInt(rect.width),
                          RoundToInt(rect.height));
    }
    // The debug format escapes quotes and line breaks, so each node stays on one line.
    if (!shown.text.empty()) tree += fmt::format(" {:?}", shown.text);
    tree += '\n';
  }
  return tree;
}

nlohmann::json WorkbookState();  // In workbook_commands.cpp.

nlohmann::json Driver::State() const {
  // The open picture's id and share come from the colouring commands.
  nlohmann::json state = {{"scene", World::ActiveSceneName()}, {"popups", OpenPopups()}};
  // The keys for coins and works are left out, not set to 0, while their managers are not there.
  if (const CoinsManager& coins = CoinsManager::Instance(); coins.IsInit()) state["coins"] = coins.GetCoins().Value();
  const auto manager = MainManager::Instance();
  if (const auto works = manager ? manager->GetSavedWorksList() : nullptr) {
    state["works_in_progress"] = works->InProgressSavesCount();
    state["works_completed"] = works->GetSavedImagesCountComplete();
  }
  // A key that is in both takes the workbook's value.
  if (nlohmann::json workbook = WorkbookState(); workbook.is_object()) state.update(workbook);
  return state;
}

}  // namespace dotloom
