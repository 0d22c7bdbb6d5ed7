// For tests that wait on something outside the frame loop: a socket, a worker, another program.
#pragma once

#include <chrono>
#include <thread>

#include "engine/scene/world.h"
#include "engine/tasks/task.h"

namespace dotloom {

// Steps frames until the condition holds, and answers whether it did within the time allowed.
inline bool StepUntil(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(20)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    World::Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

template <class T>
Task<> StoreOutcome(Task<T> task, std::optional<T>* result, std::exception_ptr* error) {
  try {
    result->emplace(co_await std::move(task));
  } catch (...) {
    *error = std::current_exception();
  }
}

// Steps frames until the task ends, and gives its result or throws its exception.
template <class T>
T StepToResult(Task<T> task) {
  std::optional<T> result;
  std::exception_ptr error;
  RoutineGroup routines;
  routines.Start(StoreOutcome(std::move(task), &result, &error));
  if (!StepUntil([&] { return result || error; })) throw std::runtime_error("The task did not end in time");
  if (error) std::rethrow_exception(error);
  return std::move(*result);
}

}  // namespace dotloom
