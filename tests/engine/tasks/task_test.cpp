/*
 * Drives coroutines, worker jobs and ordered background writes, and checks the order in which they
 * progress. Most tests start a routine on a host component and let it append to a shared string,
 * so one comparison shows both what ran and when. Outcome turns the way an awaitable ends into a
 * bracketed word. What is in the string before the first StepFrames was written inside the
 * starting call or by a call the test made itself.
 */
#include <atomic>
#include <mutex>
#include <thread>

#include "engine/tasks/in_order.h"
#include "engine/tasks/workers.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using Trace = std::shared_ptr<std::string>;

class TaskTest : public WorldTest {
 protected:
  static Handle<Component> Host() { return Node::Create("host")->AddComponent<Component>(); }
  Trace trace = std::make_shared<std::string>();
};

// Writes "a", runs the callback, writes "b", waits a frame and writes "c".
Task<> Steps(Trace trace, Action<> between = [] {}) {
  *trace += "a";
  between();
  // The condition already holds, so this does not suspend and "b" is still written within the
  // starting call.
  co_await WaitUntil([] { return true; });
  *trace += "b";
  co_await NextFrame();
  *trace += "c";
}

// Takes the trace by value so that the coroutine frame shares ownership of the string. An awaited
// value is dropped, and a runtime_error adds its own message, which is why the errors bring their
// own brackets.
template <class Awaitable>
Task<> Outcome(Trace trace, Awaitable awaitable) {
  try {
    static_cast<void>(co_await std::move(awaitable));
    *trace += "[done]";
  } catch (const OperationCanceled&) {
    *trace += "[canceled]";
  } catch (const std::runtime_error& error) {
    *trace += error.what();
  }
}

Task<> FailAfter(int frames) {
  co_await WaitFrames(frames);
  throw std::runtime_error("[failed]");
}

TEST_F(TaskTest, RunsToItsFirstRealWaitInsideTheStartingCall) {
  const Routine routine = Host()->StartRoutine(Steps(trace));
  Host()->StartRoutine(Outcome(trace, routine));
  EXPECT_EQ(*trace, "ab");
  StepFrames();
  EXPECT_EQ(*trace, "abc[done]");
  EXPECT_FALSE(routine.IsRunning());
}

// The frame holds its own copy of the trace, so a count of 1 proves that it is gone. Ended from
// inside, Steps is still running: it goes on to write "b" and is dropped at NextFrame, so both
// ways give "ab" without "c".
TEST_F(TaskTest, EndsWithItsHostButRunsOnToItsNextWait) {
  const std::vector<Action<Handle<Component>>> endings{
      [](auto host) { host->StopAllRoutines(); },
      [](auto host) { host->SetActive(false), host->SetActive(true); },
      [](auto host) { host->GetNode()->DestroyNow(); },
  };
  for (const auto& end : endings) {
    for (const bool fromInside : {false, true}) {
      trace->clear();
      const Handle<Component> host = Host();
      host->StartRoutine(Steps(trace, [&] { fromInside ? end(host) : void(); }));
      if (!fromInside) end(host);
      EXPECT_EQ(trace.use_count(), 1) << "the frame is freed at once";
      StepFrames(2);
      EXPECT_EQ(*trace, "ab");
    }
  }
}

// The outer routine lives on another host, so the fader's death alone must stop Fade. If it
// resumed, GetNode() would run on a destroyed component.
TEST_F(TaskTest, AMemberCoroutineNeverResumesOnADeadObject) {
  struct Fader : Component {
    Task<> Fade(Trace trace) {
      co_await Steps(trace);
      *trace += GetNode()->Name();
    }
  };
  const auto fader = Node::Create("fader")->AddComponent<Fader>();
  Host()->StartRoutine(Outcome(trace, fader->Fade(trace)));
  fader->GetNode()->DestroyNow();
  StepFrames(2);
  EXPECT_EQ(*trace, "ab[canceled]");
}

TEST_F(TaskTest, AnExceptionEndsOnlyItsOwnRoutine) {
  const Handle<Component> host = Host();
  host->StartRoutine(FailAfter(1));
  host->StartRoutine(Steps(trace));
  // False on frame 0, then throws one frame later. Outcome catches this error, so only the one
  // from FailAfter is expected below.
  host->StartRoutine(Outcome(trace, WaitUntil([] {
                               if (Time::FrameCount() > 0) throw std::runtime_error("[condition]");
                               return false;
                             })));
  ExpectExceptions(1);
  StepFrames();
  EXPECT_EQ(*trace, "abc[condition]");
}

TEST_F(TaskTest, TimedWaitsFollowTheirOwnClocks) {
  Time::SetScale(0.5f);
  const Routine scaled = Host()->StartRoutine(AsTask(WaitSeconds(0.2f)));
  const Routine unscaled = Host()->StartRoutine(AsTask(WaitUnscaledSeconds(0.2f)));
  // A frame lasts 1/60 s here: 0.2 s is 12 frames unscaled and 24 at half scale.
  for (int frame = 1; frame <= 24; ++frame) {
    StepFrames();
    EXPECT_EQ(unscaled.IsRunning(), frame < 12);
    EXPECT_EQ(scaled.IsRunning(), frame < 24);
  }
}

TEST_F(TaskTest, CompletionsResumeAtOnceAndTokensCancelThroughLinks) {
  const Completion<int> answer;
  CancellationSource outer;
  const CancellationSource inner(outer.Token());
  Host()->StartRoutine(Outcome(trace, answer));
  Host()->StartRoutine(Outcome(trace, WaitSeconds(9, inner.Token())));
  answer.Set(1);
  // The value is already set, so this cancel changes nothing. Canceling outer reaches the wait
  // through inner, but the waiting routine hears of it only on the next frame.
  answer.Cancel();
  outer.Cancel();
  EXPECT_EQ(*trace, "[done]");
  StepFrames();
  EXPECT_EQ(*trace, "[done][canceled]");
}

TEST_F(TaskTest, WhenAllWaitsForEveryTaskAndWhenAnyStopsTheLosers) {
  Host()->StartRoutine(Outcome(trace, WhenAll(TaskList(FailAfter(1), WaitFrames(2)))));
  StepFrames();
  EXPECT_EQ(*trace, "");
  StepFrames();
  EXPECT_EQ(*trace, "[failed]");

  // Task 1 ends first, so its index is written. Five frames leave time for the three-frame loser,
  // which would append "[done]" to the "1" if it were still running.
  const auto race = [](Trace result) -> Task<> {
    *result = std::to_string(co_await WhenAny(TaskList(Outcome(result, WaitFrames(3)), WaitFrames(2))));
  };
  Host()->StartRoutine(race(trace));
  StepFrames(5);
  EXPECT_EQ(*trace, "1");
}

TEST_F(TaskTest, WorkersBringBackResultsAndFailuresUnlessTheHostIsGone) {
  const auto fetch = [](Trace result) -> Task<> {
    const auto worker = co_await RunOnWorker([] { return std::this_thread::get_id(); });
    *result += worker == std::this_thread::get_id() ? "[main]" : "[worker]";
  };
  const Handle<Component> doomed = Host();
  Host()->StartRoutine(fetch(trace));
  Host()->StartRoutine(Outcome(trace, RunOnWorker([] { throw std::runtime_error("[failed]"); })));
  // Neither this result nor the callback posted for the same host may arrive, so one "[worker]" is
  // expected, not two.
  doomed->StartRoutine(fetch(trace));
  MainThread::Post(doomed, [&] { *trace += "[late]"; });
  doomed->GetNode()->DestroyNow();
  Workers::Drain();
  StepFrames();
  EXPECT_EQ(*trace, "[worker][failed]");
}

TEST(WorkersTest, ForEachCallsEveryIndexOnceAndThrowsOnlyWhenAllHaveEnded) {
  constexpr size_t kCount = 500;
  std::vector<std::atomic<int>> calls(kCount);
  std::atomic<bool> otherThread = false;
  const auto caller = std::this_thread::get_id();
  Workers::ForEach(kCount, [&](size_t index) {
    ++calls[index];
    if (std::this_thread::get_id() != caller) otherThread = true;
    std::this_thread::sleep_for(std::chrono::microseconds(20));
  });
  EXPECT_TRUE(std::ranges::all_of(calls, [](const std::atomic<int>& count) { return count == 1; }));
  EXPECT_TRUE(otherThread);

  std::atomic<size_t> ended = 0;
  // Indices 7, 107, 207, 307 and 407 throw, so 495 calls reach the increment. Giving up at the
  // first error could leave the count lower.
  const auto failing = [&](size_t index) {
    if (index % 100 == 7) throw std::runtime_error("failed");
    ++ended;
  };
  EXPECT_THROW(Workers::ForEach(kCount, failing), std::runtime_error);
  EXPECT_EQ(ended, kCount - 5);
  Workers::ForEach(0, [](size_t) { FAIL(); });
}

// A held writer keeps what is posted after it, in order, until let go; a drain that a hold may not stall returns at
// once meanwhile and waits for the writes once there is none.
TEST(InOrderTest, AHoldKeepsTheWritesAfterItAndOnlyTheDrainThatMayWaitWaits) {
  std::string written;
  std::mutex mutex;
  const auto write = [&](char what) {
    InOrder::Post([&, what] {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      const std::scoped_lock lock(mutex);
      written += what;
    });
  };
  const auto seen = [&] {
    const std::scoped_lock lock(mutex);
    return written;
  };
  {
    InOrder::Hold hold;
    write('a');
    write('b');
    InOrder::DrainUnlessHeld();
    EXPECT_EQ(seen(), "");
    // Declared after hold, so the thread is joined before hold is destroyed. Drain has to wait out
    // the 20 ms until the release and then both slow writes.
    std::jthread release([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      hold.Release();
    });
    InOrder::Drain();
    EXPECT_EQ(seen(), "ab");
  }
  write('c');
  InOrder::DrainUnlessHeld();
  EXPECT_EQ(seen(), "abc");
}

}  // namespace
}  // namespace dotloom
