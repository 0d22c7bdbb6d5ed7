// What a live-ops state can take part in: being left, entered with or without a payload, and the machine's
// time-out, withdrawal and configuration messages.
#pragma once

#include "engine/tasks/task.h"

namespace dotloom {

class IExitableState {
 public:
  virtual ~IExitableState() = default;
  virtual void Exit() = 0;
};

class IState : public virtual IExitableState {
 public:
  virtual void Enter() = 0;
};

template <class TPayload>
class IPayloadState : public virtual IExitableState {
 public:
  virtual void Enter(TPayload payload) = 0;
};

class IAsyncState : public virtual IExitableState {
 public:
  virtual Task<> Enter() = 0;
};

template <class TPayload>
class IAsyncPayloadState : public virtual IExitableState {
 public:
  virtual Task<> Enter(TPayload payload) = 0;
};

class ITimeOutReceiver {
 public:
  virtual ~ITimeOutReceiver() = default;
  virtual void OnTimedOut() = 0;
};

class IUnpublishedReceiver {
 public:
  virtual ~IUnpublishedReceiver() = default;
  virtual void OnUnpublish() = 0;
};

class IConfigUpdatedReceiver {
 public:
  virtual ~IConfigUpdatedReceiver() = default;
  virtual void OnConfigUpdated() = 0;
};

}  // namespace dotloom
