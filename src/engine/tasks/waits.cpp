/*
 * Expresses waits for time and frames as conditions over the clocks of Time, and combines tasks on
 * top of routines. A condition is asked once as co_await begins and, while it does not hold, again
 * when the routine is polled in the wait's phase. WhenAll and WhenAny start tasks in a
 * RoutineGroup through Report, which hands each outcome to a Completion that the combining
 * coroutine awaits.
 */
#include "engine/tasks/waits.h"

#include "engine/scene/time.h"

namespace dotloom {
namespace {

ConditionWait WaitOnClock(double (*clock)(), float seconds, CancellationToken token) {
  // Keeps rounding in the sum of frame times from costing a whole extra frame.
  constexpr double kTolerance = 1e-6;
  const double end = clock() + seconds - kTolerance;
  // The first ask comes in this same frame, so without the frame check a wait of 0 seconds would
  // not yield.
  const int64_t frame = Time::FrameCount();
  return {[=] { return Time::FrameCount() > frame && clock() >= end; }, std::move(token)};
}

Task<> Report(Task<> task, std::function<void(std::exception_ptr)> ended) {
  std::exception_ptr error;
  try {
    co_await task;
  } catch (...) {
    // Left uncaught, it would end in the routine's log, or vanish if a cancellation, and the
    // combiner would wait on.
    error = std::current_exception();
  }
  ended(error);
}

}  // namespace

bool ConditionWait::IsOver() {
  try {
    m_token.ThrowIfCanceled();
    return m_condition();
  } catch (...) {
    // Polls run outside the coroutine, so the exception is kept for await_resume, and true lets
    // the coroutine resume to receive it.
    m_error = std::current_exception();
    return true;
  }
}

void ConditionWait::await_resume() const {
  if (m_error) std::rethrow_exception(m_error);
}

ConditionWait WaitUntil(std::function<bool()> condition, CancellationToken token) {
  return {std::move(condition), std::move(token)};
}

ConditionWait WaitWhile(std::function<bool()> condition, CancellationToken token) {
  return {std::not_fn(std::move(condition)), std::move(token)};
}

ConditionWait NextFrame(CancellationToken token) { return WaitFrames(1, std::move(token)); }

ConditionWait WaitFrames(int count, CancellationToken token) {
  // In frame 10, counts of 0 and 1 both give 11.
  const int64_t frame = Time::FrameCount() + std::max(count, 1);
  return {[frame] { return Time::FrameCount() >= frame; }, std::move(token)};
}

ConditionWait WaitSeconds(float seconds, CancellationToken token) {
  return WaitOnClock(Time::Now, seconds, std::move(token));
}

ConditionWait WaitUnscaledSeconds(float seconds, CancellationToken token) {
  return WaitOnClock(Time::UnscaledNow, seconds, std::move(token));
}

ConditionWait WaitRealSeconds(float seconds, CancellationToken token) {
  return WaitOnClock(Time::RealNow, seconds, std::move(token));
}

ConditionWait EndOfFrame() {
  // False when co_await asks, which forces the suspension, then true at the first poll of the
  // EndOfFrame phase.
  return {[asked = false]() mutable { return std::exchange(asked, true); }, {}, Wait::Phase::EndOfFrame};
}

Task<> WhenAll(std::vector<Task<>> tasks) {
  struct Tally {
    size_t left = 0;
    std::exception_ptr firstError;
    Completion<> done;
  };
  if (tasks.empty()) co_return;
  // Counted in full before the first start, since a task may end inside Start.
  const auto tally = std::make_shared<Tally>(Tally{tasks.size()});
  RoutineGroup group;
  for (Task<>& task : tasks) {
    group.Start(Report(std::move(task), [tally](std::exception_ptr error) {
      if (!tally->firstError) tally->firstError = std::move(error);
      if (--tally->left == 0) tally->done.Set();
    }));
  }
  co_await tally->done;
  if (tally->firstError) std::rethrow_exception(tally->firstError);
}

Task<int> WhenAny(std::vector<Task<>> tasks) {
  if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task");
  const Completion<int> winner;
  RoutineGroup group;
  // A task that ends in its first step keeps the later ones from starting.
  for (int index = 0; index < std::ssize(tasks) && !winner.IsDone(); ++index) {
    group.Start(Report(std::move(tasks[index]), [winner, index](const std::exception_ptr& error) {
      error ? winner.Fail(error) : winner.Set(index);
    }));
  }
  co_return co_await winner;
}

}  // namespace dotloom
