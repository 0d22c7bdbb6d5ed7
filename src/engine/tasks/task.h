// The one coroutine type, and the handle of a running one.
//
// A Task does nothing until it is awaited or started; it then runs to its first wait inside that call.
// A coroutine that is a member of an Object never resumes once that object is gone: whoever awaits it gets
// OperationCanceled. Parameters go by value, and no capturing lambda may be a coroutine. Main thread only.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/object.h"

namespace dotloom {

// Ends a routine quietly when nothing catches it.
class OperationCanceled : public std::runtime_error {
 public:
  OperationCanceled() : std::runtime_error("The operation was canceled") {}
};

namespace detail {

class Fiber;

// What every coroutine frame carries: its place in the chain of awaits that makes up one routine.
struct Frame {
  Frame() = default;
  explicit Frame(Owner owner) : self(std::move(owner)) {}

  struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> finished) noexcept {
      return finished.promise().Leave();
    }
    void await_resume() const noexcept {}
  };

  std::suspend_always initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { error = std::current_exception(); }

  void Enter(Frame& caller);
  std::coroutine_handle<> Leave() noexcept;

  std::coroutine_handle<> handle;
  Owner self = Owner::Forever();
  Fiber* fiber = nullptr;
  Frame* parent = nullptr;
  std::exception_ptr error;
};

template <class T>
struct ResultFrame : Frame {
  using Frame::Frame;
  void return_value(T value) { result.emplace(std::move(value)); }
  T Take() { return std::move(*result); }
  std::optional<T> result;
};

template <>
struct ResultFrame<void> : Frame {
  using Frame::Frame;
  void return_void() {}
  void Take() {}
};

// The routines that something resumes the moment it happens, without waiting for the next frame's poll.
class Sleepers {
 public:
  void Add(Fiber& fiber);
  void Wake();

 private:
  std::vector<std::weak_ptr<Fiber>> m_fibers;
};

}  // namespace detail

// The base of everything a coroutine can wait for. It is asked once when the wait begins, then once a frame.
class Wait {
 public:
  enum class Phase { Update, EndOfFrame };

  virtual ~Wait() = default;
  virtual bool IsOver() = 0;
  virtual Phase ResumePhase() const { return Phase::Update; }

  bool await_ready() { return IsOver(); }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> waiting) {
    Suspend(waiting.promise());
  }
  void await_resume() const {}

 protected:
  virtual void OnSuspend(detail::Fiber&) {}

 private:
  void Suspend(detail::Frame& frame);
};

template <class T = void>
class [[nodiscard]] Task {
 public:
  struct promise_type : detail::ResultFrame<T> {
    promise_type() = default;
    template <class Self, class... Rest>
      requires std::derived_from<std::remove_cvref_t<Self>, Object>
    explicit promise_type(Self& self, Rest&...) : detail::ResultFrame<T>(Owner(&self)) {}

    Task get_return_object() {
      const auto created = std::coroutine_handle<promise_type>::from_promise(*this);
      this->handle = created;
      return Task(created);
    }
  };

  Task(Task&& other) noexcept : m_handle(std::exchange(other.m_handle, nullptr)) {}
  Task& operator=(Task other) noexcept {
    std::swap(m_handle, other.m_handle);
    return *this;
  }
  ~Task() {
    if (m_handle) m_handle.destroy();
  }

  bool await_ready() const {
    if (!m_handle) throw std::logic_error("A task can be awaited only once");
    if (!m_handle.promise().self.IsAlive()) throw OperationCanceled();
    return false;
  }
  template <class Promise>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> caller) {
    m_handle.promise().Enter(caller.promise());
    return m_handle;
  }
  T await_resume() {
    // Taken out of the task, so that a frame abandoned in mid-wait lets go of its locals now.
    const Task finished = std::move(*this);
    promise_type& promise = finished.m_handle.promise();
    if (promise.error) std::rethrow_exception(promise.error);
    return promise.Take();
  }

 private:
  friend class detail::Fiber;
  explicit Task(std::coroutine_handle<promise_type> handle) : m_handle(handle) {}

  std::coroutine_handle<promise_type> m_handle;
};

// A started task. Copies name the same routine, and dropping them does not stop it. Awaiting one waits until it has
// ended in any way; its exception goes to the log, not to the waiter.
class Routine {
 public:
  Routine() = default;

  // Starts a task that lasts no longer than its owner. Components use StartRoutine instead.
  static Routine Start(Owner owner, Task<> task);

  bool IsRunning() const;
  // A routine that stops itself runs on to its next wait.
  void Stop() const;

  class Awaiter : public Wait {
   public:
    explicit Awaiter(std::weak_ptr<detail::Fiber> fiber) : m_fiber(std::move(fiber)) {}
    bool IsOver() override;

   private:
    void OnSuspend(detail::Fiber& waiting) override;
    std::weak_ptr<detail::Fiber> m_fiber;
  };
  Awaiter operator co_await() const { return Awaiter(m_fiber); }

 private:
  friend class RoutineGroup;
  std::weak_ptr<detail::Fiber> m_fiber;
};

// Routines that are stopped together, at the latest when the group is destroyed.
class RoutineGroup {
 public:
  RoutineGroup() = default;
  RoutineGroup(const RoutineGroup&) = delete;
  RoutineGroup& operator=(const RoutineGroup&) = delete;
  // Stopping frees the routines' frames, whose locals' destructors do not throw.
  ~RoutineGroup() { StopAll(); }  // NOLINT(bugprone-exception-escape)

  Routine Start(Task<> task);
  void StopAll();

 private:
  std::vector<Routine> m_routines;
};

// For the frame loop.
namespace Scheduler {
void Run(Wait::Phase phase);
// Ends the coroutines whose objects are gone, while the memory that their locals may refer to is still there.
void DropOrphans();
void StopAll();
}  // namespace Scheduler

}  // namespace dotloom
