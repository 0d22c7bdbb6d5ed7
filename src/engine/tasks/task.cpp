#include "engine/tasks/task.h"

#include "base/log.h"

namespace dotloom {
namespace detail {

// One running routine: the chain of coroutine frames from its root task to the one that waits.
class Fiber : public std::enable_shared_from_this<Fiber> {
 public:
  Fiber(Owner owner, Task<> task) : m_owner(std::move(owner)), m_root(std::move(task)) {
    if (!m_root->m_handle) throw std::logic_error("A task can be started only once");
    leaf = &Root();
    leaf->fiber = this;
  }

  bool HasEnded() const { return !m_root; }
  bool IsRunning() const { return m_root && !m_stopped && m_owner.IsAlive(); }

  // Runs on if the wait belongs to this phase and is over. With no phase it only deals with objects that are gone.
  void Poll(std::optional<Wait::Phase> phase) {
    if (m_executing || HasEnded()) return;
    const auto keepAlive = shared_from_this();
    m_executing = true;
    if (IsRunning() && !CancelOrphan() && wait && wait->ResumePhase() == phase && wait->IsOver()) wait = nullptr;
    while (IsRunning() && !wait && leaf) {
      CancelOrphan();
      if (leaf) leaf->handle.resume();
    }
    m_executing = false;
    if (!leaf || !IsRunning()) End();
  }

  void Stop() {
    m_stopped = true;
    Poll(std::nullopt);
  }

  Frame* leaf = nullptr;  // Null once the root has returned.
  Wait* wait = nullptr;   // Null when the leaf is ready to run.
  Sleepers sleepers;

 private:
  Frame& Root() { return m_root->m_handle.promise(); }

  // Gives up the outermost frame whose object is gone, so that its caller resumes with a cancellation.
  bool CancelOrphan() {
    Frame* orphan = nullptr;
    for (Frame* frame = leaf; frame; frame = frame->parent) {
      if (!frame->self.IsAlive()) orphan = frame;
    }
    if (!orphan) return false;
    orphan->error = std::make_exception_ptr(OperationCanceled());
    leaf = orphan->parent;
    wait = nullptr;
    return true;
  }

  void End() {
    const std::exception_ptr error = Root().error;
    // Moved out first: the destructors of the routine's locals may ask about it.
    std::exchange(m_root, std::nullopt).reset();
    try {
      if (error) std::rethrow_exception(error);
    } catch (const OperationCanceled&) {  // NOLINT(bugprone-empty-catch): cancellation is a normal end.
    } catch (...) {
      Log::Exception(error, "a routine");
    }
    if (!m_stopped) sleepers.Wake();  // Whoever stops a routine does not expect other code to run in that call.
  }

  Owner m_owner;
  std::optional<Task<>> m_root;
  bool m_executing = false;
  bool m_stopped = false;
};

void Frame::Enter(Frame& caller) {
  parent = &caller;
  fiber = caller.fiber;
  fiber->leaf = this;
}

std::coroutine_handle<> Frame::Leave() noexcept {
  fiber->leaf = parent;
  return parent && parent->self.IsAlive() ? parent->handle : std::noop_coroutine();
}

void Sleepers::Add(Fiber& fiber) { m_fibers.push_back(fiber.weak_from_this()); }

void Sleepers::Wake() {
  for (const auto& sleeper : std::exchange(m_fibers, {})) {
    if (const auto fiber = sleeper.lock()) fiber->Poll(Wait::Phase::Update);
  }
}

}  // namespace detail

namespace {

std::vector<std::shared_ptr<detail::Fiber>>& Fibers() {
  static auto* const fibers = new std::vector<std::shared_ptr<detail::Fiber>>;  // Outlives static destructors.
  return *fibers;
}

void PollAll(std::optional<Wait::Phase> phase) {
  for (const auto& fiber : std::vector(Fibers())) fiber->Poll(phase);
  std::erase_if(Fibers(), [](const auto& fiber) { return fiber->HasEnded(); });
}

}  // namespace

void Wait::Suspend(detail::Frame& frame) {
  frame.fiber->wait = this;
  OnSuspend(*frame.fiber);
}

Routine Routine::Start(Owner owner, Task<> task) {
  const auto fiber = std::make_shared<detail::Fiber>(std::move(owner), std::move(task));
  Fibers().push_back(fiber);
  fiber->Poll(std::nullopt);
  Routine routine;
  routine.m_fiber = fiber;
  return routine;
}

bool Routine::IsRunning() const {
  const auto fiber = m_fiber.lock();
  return fiber && fiber->IsRunning();
}

void Routine::Stop() const {
  if (const auto fiber = m_fiber.lock()) fiber->Stop();
}

bool Routine::Awaiter::IsOver() {
  const auto fiber = m_fiber.lock();
  return !fiber || !fiber->IsRunning();
}

void Routine::Awaiter::OnSuspend(detail::Fiber& waiting) { m_fiber.lock()->sleepers.Add(waiting); }

Routine RoutineGroup::Start(Task<> task) {
  std::erase_if(m_routines, [](const Routine& routine) { return !routine.IsRunning(); });
  const auto fiber = std::make_shared<detail::Fiber>(Owner::Forever(), std::move(task));
  Routine routine;
  routine.m_fiber = fiber;
  m_routines.push_back(routine);  // Before its first step, which may already stop the group.
  Fibers().push_back(fiber);
  fiber->Poll(std::nullopt);
  return routine;
}

void RoutineGroup::StopAll() {
  for (const Routine& routine : std::exchange(m_routines, {})) routine.Stop();
}

void Scheduler::Run(Wait::Phase phase) { PollAll(phase); }
void Scheduler::DropOrphans() { PollAll(std::nullopt); }

void Scheduler::StopAll() {
  while (!Fibers().empty()) {
    for (const auto& fiber : std::exchange(Fibers(), {})) fiber->Stop();
  }
}

}  // namespace dotloom
