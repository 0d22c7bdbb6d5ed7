// Asks tasks to end early. A wait that was given a token throws OperationCanceled once it is canceled.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "engine/tasks/task.h"

namespace dotloom {

// May be read on any thread. The default token is never canceled.
class CancellationToken {
 public:
  bool IsCanceled() const {
    for (const auto& flag : m_flags) {
      if (*flag) return true;
    }
    return false;
  }
  void ThrowIfCanceled() const {
    if (IsCanceled()) throw OperationCanceled();
  }

 private:
  friend class CancellationSource;
  std::vector<std::shared_ptr<const std::atomic<bool>>> m_flags;
};

class CancellationSource {
 public:
  // Its token is also canceled with the linked one.
  explicit CancellationSource(CancellationToken linked = {}) : m_token(std::move(linked)) {
    m_token.m_flags.push_back(m_flag);
  }

  void Cancel() { *m_flag = true; }
  bool IsCanceled() const { return m_token.IsCanceled(); }
  const CancellationToken& Token() const { return m_token; }

 private:
  std::shared_ptr<std::atomic<bool>> m_flag = std::make_shared<std::atomic<bool>>(false);
  CancellationToken m_token;
};

}  // namespace dotloom
