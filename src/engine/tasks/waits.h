// What a coroutine waits for: frames, time, a condition, or an answer that comes later.
#pragma once

#include <functional>
#include <variant>

#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"

namespace dotloom {

// An exception from the condition is thrown in the waiting coroutine.
class [[nodiscard]] ConditionWait : public Wait {
 public:
  ConditionWait(std::function<bool()> condition, CancellationToken token, Phase phase = Phase::Update)
      : m_condition(std::move(condition)), m_token(std::move(token)), m_phase(phase) {}

  bool IsOver() override;
  Phase ResumePhase() const override { return m_phase; }
  void await_resume() const;

 private:
  std::function<bool()> m_condition;
  CancellationToken m_token;
  Phase m_phase;
  std::exception_ptr m_error;
};

// These do not yield when the condition already holds.
ConditionWait WaitUntil(std::function<bool()> condition, CancellationToken token = {});
ConditionWait WaitWhile(std::function<bool()> condition, CancellationToken token = {});

// These always take at least a frame.
ConditionWait NextFrame(CancellationToken token = {});
ConditionWait WaitFrames(int count, CancellationToken token = {});
ConditionWait WaitSeconds(float seconds, CancellationToken token = {});
ConditionWait WaitUnscaledSeconds(float seconds, CancellationToken token = {});
ConditionWait WaitRealSeconds(float seconds, CancellationToken token = {});

// Resumes after this frame has been drawn.
ConditionWait EndOfFrame();

// An answer that comes later. Copies share it, the first outcome holds, and waiters resume inside the call that sets
// it.
template <class T = std::monostate>
class Completion {
  struct State {
    std::optional<T> value;
    std::exception_ptr error;
    detail::Sleepers sleepers;
    bool IsDone() const { return value || error; }
  };

 public:
  class Awaiter : public Wait {
   public:
    Awaiter(std::shared_ptr<State> state, CancellationToken token)
        : m_state(std::move(state)), m_token(std::move(token)) {}

    bool IsOver() override { return m_state->IsDone() || m_token.IsCanceled(); }
    T await_resume() const {
      m_token.ThrowIfCanceled();
      if (m_state->error) std::rethrow_exception(m_state->error);
      return *m_state->value;
    }

   private:
    void OnSuspend(detail::Fiber& fiber) override { m_state->sleepers.Add(fiber); }
    std::shared_ptr<State> m_state;
    CancellationToken m_token;
  };

  bool IsDone() const { return m_state->IsDone(); }
  void Set(T value = {}) const {
    if (IsDone()) return;
    m_state->value.emplace(std::move(value));
    m_state->sleepers.Wake();
  }
  void Fail(std::exception_ptr error) const {
    if (IsDone()) return;
    m_state->error = std::move(error);
    m_state->sleepers.Wake();
  }
  void Cancel() const { Fail(std::make_exception_ptr(OperationCanceled())); }

  Awaiter operator co_await() const { return {m_state, {}}; }
  Awaiter UnlessCanceled(CancellationToken token) const { return {m_state, std::move(token)}; }

 private:
  std::shared_ptr<State> m_state = std::make_shared<State>();
};

// Any wait or task as a task without a result, to start it or to hand it to WhenAll and WhenAny.
template <class Awaitable>
Task<> AsTask(Awaitable awaitable) {
  static_cast<void>(co_await std::move(awaitable));
}

// Runs the tasks side by side until all have ended, then throws the first failure, if any.
Task<> WhenAll(std::vector<Task<>> tasks);
// Runs the tasks side by side until one ends, stops the others, and answers its index or throws its failure.
Task<int> WhenAny(std::vector<Task<>> tasks);

template <class... Awaitables>
std::vector<Task<>> TaskList(Awaitables... awaitables) {
  std::vector<Task<>> tasks;
  (tasks.push_back(AsTask(std::move(awaitables))), ...);
  return tasks;
}

}  // namespace dotloom
