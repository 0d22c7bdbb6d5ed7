// What stands behind a Tween: timing, loops and callbacks. It only moves when it is told a time.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "base/event.h"
#include "engine/tasks/waits.h"

namespace dotloom {

enum class LoopType { Restart, Yoyo };
inline constexpr int kLoopForever = -1;

class Timeline {
 public:
  struct Settings {
    float delay = 0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    std::function<float(float)> ease;  // Linear when empty.
    bool unscaledTime = false;
    bool paused = false;
    Action<> onUpdate, onComplete;
  };

  Timeline(Owner owner, double duration) : m_owner(std::move(owner)), m_duration(std::max(0.0, duration)) {}
  virtual ~Timeline() = default;

  // Neither killed nor orphaned.
  bool IsActive() const { return !m_killed && m_owner.IsAlive(); }
  bool BelongsTo(const Owner& owner) const { return m_owner == owner; }
  bool IsComplete() const { return m_complete; }
  bool IsNested() const { return m_nested; }
  bool IsEndless() const { return settings.loops < 0; }
  // The delay and all the loops.
  double TotalDuration() const;

  // Plays on, and kills the timeline at its end.
  void Advance(double seconds);
  // Plays to the end at once, if there is one, and kills the timeline.
  void Complete();
  void Kill();
  const Completion<>& Ended() const { return m_ended; }

  Settings settings;

 protected:
  // Called once, when the delay is over.
  virtual void Begin() {}
  // Shows a moment of one pass; an ease may take the progress outside 0..1.
  virtual void Show(float progress) = 0;
  // Goes back to the start of a pass without calling anyone.
  virtual void Rewind() = 0;
  // Lets go of whatever the timeline's functions hold.
  virtual void Release() = 0;

  void Call(Action<> callback) const;

 private:
  friend class SequenceTimeline;

  void Seek(double elapsed);
  void ShowPass(double fraction);
  void Reset();

  Owner m_owner;
  Completion<> m_ended;
  double m_duration;     // Of one pass.
  double m_elapsed = 0;  // Of a timeline that is not nested.
  double m_shown = -1;   // The time after the delay that was shown last; negative while ahead of the start.
  int64_t m_pass = 0;
  bool m_begun = false;
  bool m_prepared = false;
  bool m_complete = false;
  bool m_completing = false;
  bool m_killed = false;
  bool m_nested = false;
};

// Drives one function with its progress.
class ValueTimeline final : public Timeline {
 public:
  // Reads the start value, and answers the function that applies a progress.
  using Starter = std::function<Action<float>()>;

  ValueTimeline(Owner owner, float duration, Starter starter)
      : Timeline(std::move(owner), duration), m_starter(std::move(starter)) {}

 private:
  void Begin() override;
  void Show(float progress) override;
  void Rewind() override { Show(0); }
  void Release() override;

  Starter m_starter;
  std::shared_ptr<Action<float>> m_apply;
};

// Drives other timelines, each from its own start time.
class SequenceTimeline final : public Timeline {
 public:
  explicit SequenceTimeline(Owner owner) : Timeline(std::move(owner), 0) {}

  void Insert(double start, const std::shared_ptr<Timeline>& child);
  void Append(const std::shared_ptr<Timeline>& child);
  void Join(const std::shared_ptr<Timeline>& child) { Insert(m_lastAppended, child); }
  // A timeline of no length that belongs to this one's owner.
  std::shared_ptr<Timeline> MakeCallback(Action<> callback) const;
  void AppendInterval(double seconds);

 private:
  struct Entry {
    double start;
    std::shared_ptr<Timeline> timeline;
  };

  void Show(float progress) override;
  void Rewind() override;
  void Release() override;

  std::vector<Entry> m_entries;  // By start; stable.
  double m_lastAppended = 0;
  double m_position = 0;
};

}  // namespace dotloom
