// Plays the real game with no display, on a virtual clock, through real input events.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "app/app.h"
#include "base/clock.h"
#include "drive/drive_error.h"
#include "engine/assets/image_codec.h"
#include "engine/platform/frame_pacer.h"

namespace dotloom {

struct DriveOptions {
  Options game;
  std::optional<DateTime> now;   // In UTC. Without it the clock starts at the real time.
  TimeSpan utcOffset;            // The time zone.
  std::optional<uint64_t> seed;  // Of the game's chance and the monkey's.
  bool realTime = false;         // Frames take as long as they would in a window.
  // In place of the one that the game begins with. Empty for no scene at all.
  std::optional<std::string> scene;
  // What the relative names of `shot` start from; its folders are made when missing. Empty for the working directory.
  std::filesystem::path shots;

  // Sets the time and the zone from ISO 8601 text; with no zone it is UTC. False when the text is no such time.
  bool SetNow(const std::string& text);
};

// Everything here throws DriveError when it cannot be done, or when an exception reached the frame loop meanwhile.
// `what` is as in FindShown; points are window pixels from the top left. Destroying the driver closes the window.
class Driver : public Object {
 public:
  static constexpr float kPatienceSeconds = 60;

  // Starts the game and runs its first frame.
  explicit Driver(const DriveOptions& options);

  // Runs commands, one a line, and answers what they print.
  std::string Run(std::string_view script);

  // ---- Time. It stands still once the game has quit.
  void Step(int frames = 1);
  void Wait(float seconds);
  // `goal` completes "gave up waiting until ...".
  void Until(const std::function<bool()>& condition, std::string_view goal);
  void UntilScene(std::string_view name);
  void UntilShown(std::string_view what);
  void UntilGone(std::string_view what);
  bool HasQuit() const { return m_app.ShouldEnd(); }

  // ---- The player
  void Tap(std::string_view what) { Tap(Locate(what)); }
  void Tap(Vec2 point) { Hold(point, 0); }
  void Hold(Vec2 point, float seconds);
  void Drag(Vec2 from, Vec2 to, float seconds);
  void Wheel(Vec2 point, float notches);
  void Pinch(Vec2 center, float factor);
  void Back();
  void PressF1();
  void Type(std::string_view text);
  void Monkey(int inputs);
  // The parts of a gesture of one's own; each takes a frame.
  void Press(Vec2 point);
  void Move(Vec2 point);
  void Release(Vec2 point);

  // ---- The device
  void Pause(float seconds);
  void Link(const std::string& url);
  void SetOnline(bool online);

  // ---- Looking
  bool IsShown(std::string_view what) const;
  Vec2 Locate(std::string_view what) const;  // Where to tap it.
  const WindowGeometry& Geometry() const { return m_app.Geometry(); }
  Bitmap Screenshot();  // Of the whole window, bars included.
  void Shot(const std::filesystem::path& file);
  std::string Tree() const;
  nlohmann::json State() const;

 private:
  // The wall clock and the real clock, which move only when told to.
  class VirtualClock {
   public:
    explicit VirtualClock(const DriveOptions& options);
    ~VirtualClock();
    void Advance(double seconds);

   private:
    DateTime m_start;
    ManualClock m_wall;
    std::atomic<double> m_elapsed = 0;
  };

  double WaitForFrame();  // Answers its length in seconds.
  void CheckInWindow(Vec2 point) const;
  void CheckForExceptions();

  int m_knownExceptions = Log::ExceptionCount();
  uint64_t m_monkeySeed;
  std::filesystem::path m_shots;
  bool m_refusesQuit = false;
  bool m_awaitsServer = false;
  VirtualClock m_clock;
  App m_app;
  std::optional<FramePacer> m_pacer;  // Only in real time.
  // Each frame's wall-clock cost, as the real program logs it; its frames count virtual time, 60 to a second.
  std::unique_ptr<FrameLog> m_frameLog = FrameLog::FromEnvironment();
};

}  // namespace dotloom
