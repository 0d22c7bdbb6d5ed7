#include "engine/tasks/workers.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "base/log.h"

namespace dotloom {
namespace {

class Pool {
 public:
  Pool() {
    constexpr int kThreads = 3;
    for (int i = 0; i < kThreads; ++i) m_threads.emplace_back([this](const std::stop_token& stop) { Work(stop); });
  }

  void Post(std::function<void()> job) {
    const std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
    ++m_unfinished;
    m_changed.notify_all();
  }

  void Drain() {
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
      Guard(std::exchange(job, nullptr), "a worker");
      lock.lock();
      if (--m_unfinished == 0) m_changed.notify_all();
    }
  }

  std::mutex m_mutex;
  std::condition_variable_any m_changed;
  std::deque<std::function<void()>> m_jobs;
  int m_unfinished = 0;
  std::vector<std::jthread> m_threads;
};

Pool& ThePool() {
  static Pool pool;
  return pool;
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

void MainThread::Post(Owner owner, std::function<void()> callback) {
  const std::lock_guard lock(postedMutex);
  posted.emplace_back(Bind(std::move(owner), std::move(callback)));
}

void MainThread::RunPosted() {
  for (const auto& callback : TakePosted()) Guard(callback, "a posted callback");
}

void MainThread::DropPosted() { TakePosted(); }

}  // namespace dotloom
