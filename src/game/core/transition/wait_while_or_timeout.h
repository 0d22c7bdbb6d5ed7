// A wait for routines: while a condition holds, but no longer than a real time.
#pragma once

#include "engine/scene/time.h"
#include "engine/tasks/waits.h"

namespace dotloom {

class WaitWhileOrTimeout : public Wait {
 public:
  WaitWhileOrTimeout(float timeout, std::function<bool()> predicate, std::function<void()> onTimedOut)
      : timeout(timeout), _predicate(std::move(predicate)), _onTimedOut(std::move(onTimedOut)) {}

  // The deadline starts with the first question and is cleared when it passes, so the wait can be used again.
  bool IsOver() override {
    if (_waitUntilTime < 0) _waitUntilTime = static_cast<float>(Time::RealNow()) + timeout;
    if (Time::RealNow() < _waitUntilTime) return !_predicate();
    _waitUntilTime = -1;
    if (_predicate() && _onTimedOut) _onTimedOut();
    return true;
  }

  float timeout;

 private:
  float _waitUntilTime = -1;
  std::function<bool()> _predicate;
  std::function<void()> _onTimedOut;
};

}  // namespace dotloom
