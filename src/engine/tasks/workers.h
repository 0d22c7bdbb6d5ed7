// Work off the main thread, and the way back to it.
#pragma once

#include <chrono>
#include <functional>
#include <future>

#include "engine/tasks/waits.h"

namespace dotloom {

namespace Workers {
void Post(std::function<void()> job);
// Blocks until every posted job has ended.
void Drain();
// Calls job(0) to job(count - 1), in no set order, on this thread and on the workers that are free, and returns once
// every call has ended; then the first exception that a call threw is thrown. The calls must touch nothing that
// another thread may be changing.
void ForEach(size_t count, const std::function<void(size_t)>& job);
}  // namespace Workers

namespace MainThread {
// From any thread. Callbacks run in order at the start of the next frame, unless their owner is gone by then.
void Post(Owner owner, std::function<void()> callback);
// For the frame loop.
void RunPosted();
void DropPosted();
}  // namespace MainThread

// Runs a function on a worker and brings back its result or exception, on a later frame. The function must own all
// that it touches: it runs to its end even when the waiting routine is stopped.
template <class F>
Task<std::invoke_result_t<F&>> RunOnWorker(F work, CancellationToken token = {}) {
  token.ThrowIfCanceled();
  auto job = std::make_shared<std::packaged_task<std::invoke_result_t<F&>()>>(std::move(work));
  auto result = job->get_future();
  Workers::Post([job = std::move(job)] { (*job)(); });
  co_await NextFrame(token);  // Even after a quick job, so that the order of events never depends on thread timing.
  co_await WaitUntil([&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }, token);
  co_return result.get();
}

}  // namespace dotloom
