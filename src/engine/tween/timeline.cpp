/*
 * Turns elapsed time into a pass and a progress, and shows it. Advance feeds Seek, which takes off
 * the delay, finds the pass, lets ShowPass apply direction and ease, and then calls the callbacks.
 * A sequence's Show seeks its parts, which go through the same steps with their own delays and
 * loops. Callbacks can kill the timeline, so IsActive is asked again after them.
 */
#include "engine/tween/timeline.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "base/math.h"

namespace dotloom {
namespace {

// Frame times are rounded, so eighteen frames can fall a hair short of 0.3 s. That must not cost a frame.
constexpr double kTimeTolerance = 1e-5;
constexpr double kNever = std::numeric_limits<double>::infinity();

}  // namespace

// Infinity keeps Seek from ever finding the end of an endless timeline. A delay of 0.5 and 3 loops
// of 2 s make 6.5 s.
double Timeline::TotalDuration() const { return IsEndless() ? kNever : settings.delay + m_duration * settings.loops; }

void Timeline::Advance(double seconds) {
  m_elapsed += seconds;
  const bool ran = Guard([this] { Seek(m_elapsed); }, "a tween");
  if (!ran || m_complete) Kill();
}

void Timeline::Complete() {
  // A callback that runs during the jump may call this again.
  if (std::exchange(m_completing, true)) return;
  if (!IsEndless()) Advance(TotalDuration());
  Kill();
}

void Timeline::Kill() {
  if (std::exchange(m_killed, true)) return;
  // Callbacks often hold their own tween, so they are dropped.
  settings.onUpdate = settings.onComplete = nullptr;
  Release();
  m_ended.Set();
}

// The callback comes by value, since Kill clears the settings while it may still be running.
void Timeline::Call(Action<> callback) const {
  if (callback && IsActive()) Guard(callback, "a tween's callback");
}

void Timeline::Seek(double elapsed) {
  const bool reached = elapsed + kTimeTolerance >= settings.delay;
  // Before the delay is over there is nothing to show, unless a sequence running backwards has
  // just taken the part back past its start: then the start is shown once.
  if (!IsActive() || (!reached && m_shown < 0)) return;
  const bool atEnd = elapsed + kTimeTolerance >= TotalDuration();
  // A sequence goes on seeking parts that are over; onComplete must not come again each time.
  if (atEnd && m_complete) return;
  m_begun = true;
  if (!std::exchange(m_prepared, true)) Begin();

  const double time = std::max(0.0, elapsed - settings.delay);
  // At the end, 3 loops of 2 s would give pass 6 / 2 = 3, but the last is 2, shown at fraction 1.
  const int64_t pass = atEnd ? settings.loops - 1 : m_duration > 0 ? static_cast<int64_t>(time / m_duration) : 0;
  // No pass is skipped, however long the frame: a sequence's callbacks are due in each.
  while (m_pass < pass && IsActive()) {
    ShowPass(1);
    ++m_pass;
    if (settings.loopType == LoopType::Restart && IsActive()) Rewind();
  }
  m_pass = pass;
  m_shown = reached ? time : -1;
  ShowPass(atEnd ? 1 : m_duration > 0 ? time / m_duration - static_cast<double>(pass) : 0);
  Call(settings.onUpdate);

  if (!IsActive()) return;
  m_complete = atEnd;
  if (atEnd) Call(settings.onComplete);
}

void Timeline::ShowPass(double fraction) {
  if (!IsActive()) return;
  const bool backwards = settings.loopType == LoopType::Yoyo && m_pass % 2 == 1;
  const auto progress = static_cast<float>(backwards ? 1 - fraction : fraction);
  Show(settings.ease ? settings.ease(progress) : progress);
}

// Keeps m_prepared, so the start value is not read again in the next pass.
void Timeline::Reset() {
  if (m_shown >= 0 && IsActive()) Rewind();
  m_shown = -1;
  m_pass = 0;
  m_complete = false;
}

void ValueTimeline::Begin() {
  if (const Starter starter = std::exchange(m_starter, nullptr)) m_apply = std::make_shared<Action<float>>(starter());
}

void ValueTimeline::Show(float progress) {
  // Held, since the function may kill its own tween.
  if (const auto apply = m_apply) (*apply)(progress);
}

void ValueTimeline::Release() {
  m_starter = nullptr;
  m_apply.reset();
}

void SequenceTimeline::Insert(double start, const std::shared_ptr<Timeline>& child) {
  if (!child) return;
  if (!IsActive()) return child->Kill();
  if (m_begun || child->m_begun) throw std::logic_error("A sequence must be built before it or its parts play");
  if (child->m_nested || child.get() == this) throw std::logic_error("A tween can be part of one sequence only");
  if (child->IsEndless()) throw std::logic_error("An endless tween cannot be part of a sequence");
  child->m_nested = true;
  // Goes after parts with the same start, so they run in the order they were added.
  m_entries.insert(std::ranges::upper_bound(m_entries, start, {}, &Entry::start), {start, child});
  m_duration = std::max(m_duration, start + child->TotalDuration());
}

void SequenceTimeline::Append(const std::shared_ptr<Timeline>& child) {
  m_lastAppended = m_duration;
  Insert(m_lastAppended, child);
}

std::shared_ptr<Timeline> SequenceTimeline::MakeCallback(Action<> callback) const {
  // With no length, its end is reached together with its start, and onComplete is the callback.
  auto timeline = std::make_shared<ValueTimeline>(m_owner, 0, nullptr);
  timeline->settings.onComplete = std::move(callback);
  return timeline;
}

void SequenceTimeline::AppendInterval(double seconds) {
  m_lastAppended = m_duration;
  m_duration += std::max(0.0, seconds);
}

void SequenceTimeline::Show(float progress) {
  const double position = Clamp01(progress) * m_duration;
  const bool forwards = position >= std::exchange(m_position, position);
  // Where two parts drive one value, the part that is met last must write last.
  const size_t count = m_entries.size();
  for (size_t step = 0; step < count && IsActive(); ++step) {
    // A copy, since Seek may lead to Kill, which empties m_entries.
    const Entry entry = m_entries[forwards ? step : count - 1 - step];
    entry.timeline->Seek(position - entry.start);
  }
}

void SequenceTimeline::Rewind() {
  m_position = 0;
  // Last part first, so where two drive one value the earliest has the final say.
  for (size_t index = m_entries.size(); index-- > 0 && IsActive();) {
    const auto part = m_entries[index].timeline;
    part->Reset();
  }
}

void SequenceTimeline::Release() {
  for (const Entry& entry : std::exchange(m_entries, {})) entry.timeline->Kill();
}

}  // namespace dotloom
