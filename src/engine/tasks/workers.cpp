#include "engine/tasks/workers.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "base/log.h"
#include "engine/tasks/in_order.h"

namespace dotloom {
namespace {

constexpr int kThreads = 3;

thread_local bool t_inOrderThread = false;

// Threads that take posted jobs off one queue. With one thread the jobs run in the order they were posted.
class JobQueue {
 public:
  JobQueue(int threads, const char* what, bool inOrder) : m_what(what), m_inOrder(inOrder) {
    for (int i = 0; i < threads; ++i) {
      m_threads.emplace_back([this](const std::stop_token& stop) {
        t_inOrderThread = m_inOrder;
        Work(stop);
      });
    }
  }

  void Post(std::function<void()> job) {
    const std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
    ++m_unfinished;
    m_changed.notify_all();
  }

  void Drain() {
    if (m_inOrder && t_inOrderThread) return;  // A job of the queue would wait for itself.
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_unfinished == 0; });
  }

 private:
  // Jobs still queued at a stop are run: they may be saves.
  void Work(const std::stop_token& stop) {
    std::unique_lock lock(m_mutex);
    while (m_changed.wait(lock, stop, [this] { return !m_jobs.empty(); })) {
      std::function<void()> job = std::move(m_jobs.front());
      m_jobs.pop_front();
      lock.unlock();
      Guard(std::exchange(job, nullptr), m_what);
      lock.lock();
      if (--m_unfinished == 0) m_changed.notify_all();
    }
  }

  const char* m_what;
  bool m_inOrder;
  std::mutex m_mutex;
  std::condition_variable_any m_changed;
  std::deque<std::function<void()>> m_jobs;
  int m_unfinished = 0;
  std::vector<std::jthread> m_threads;  // Last, so that they stop and are joined before the rest goes.
};

JobQueue& ThePool() {
  static JobQueue pool(kThreads, "a worker", false);
  return pool;
}

std::atomic<bool> g_orderedQueueMade{false};

JobQueue& TheOrderedQueue() {
  static JobQueue queue(1, "a write in order", true);
  g_orderedQueueMade = true;
  return queue;
}

std::mutex postedMutex;
std::vector<std::function<void()>> posted;

std::vector<std::function<void()>> TakePosted() {
  const std::lock_guard lock(postedMutex);
  return std::exchange(posted, {});
}

}  // namespace

void Workers::Post(std::function<void()> job) { ThePool().Post(std::move(job)); }
void Workers::Drain() { ThePool().Drain(); }
void InOrder::Post(std::function<void()> job) { TheOrderedQueue().Post(std::move(job)); }
void InOrder::Drain() {
  if (g_orderedQueueMade) TheOrderedQueue().Drain();
}

namespace {
std::atomic<int> g_holds{0};  // Those that have not yet been let go.
}  // namespace

void InOrder::DrainUnlessHeld() {
  if (g_holds == 0) Drain();
}

InOrder::Hold::Hold(std::chrono::milliseconds longest) {
  ++g_holds;
  Post([held = m_release.get_future().share(), longest] { held.wait_for(longest); });
}

InOrder::Hold::~Hold() { Release(); }

void InOrder::Hold::Release() {
  if (std::exchange(m_released, true)) return;
  m_release.set_value();
  --g_holds;
}
bool InOrder::OnItsThread() { return t_inOrderThread; }

void Workers::ForEach(size_t count, const std::function<void(size_t)>& job) {
  // A worker that comes to its share late, after the caller has gone, finds nothing left and touches nothing else.
  struct Share {
    const std::function<void(size_t)>* job = nullptr;
    size_t count = 0;
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable ended;
    size_t done = 0;
    std::exception_ptr error;

    void Work() {
      for (size_t index; (index = next.fetch_add(1)) < count;) {
        std::exception_ptr thrown;
        try {
          (*job)(index);
        } catch (...) {
          thrown = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        if (thrown && !error) error = thrown;
        if (++done == count) ended.notify_all();
      }
    }
  };
  if (count == 0) return;
  const auto share = std::make_shared<Share>();
  share->job = &job;
  share->count = count;
  for (size_t helper = 1; helper < std::min<size_t>(count, kThreads + 1); ++helper) {
    Post([share] { share->Work(); });
  }
  share->Work();
  std::unique_lock lock(share->mutex);
  share->ended.wait(lock, [&] { return share->done == count; });
  if (share->error) std::rethrow_exception(share->error);
}

void MainThread::Post(Owner owner, std::function<void()> callback) {
  const std::lock_guard lock(postedMutex);
  posted.emplace_back(Bind(std::move(owner), std::move(callback)));
}

void MainThread::RunPosted() {
  for (const auto& callback : TakePosted()) Guard(callback, "a posted callback");
}

void MainThread::DropPosted() { TakePosted(); }

}  // namespace dotloom
