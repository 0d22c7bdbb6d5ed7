// Carries HTTP transfers side by side, away from the frame loop. The game uses engine/net/http.h.
#pragma once

#include <memory>

#include "base/event.h"
#include "engine/net/http_message.h"

namespace dotloom {

class TransferThread {
 public:
  TransferThread();
  ~TransferThread();

  // The callback runs on the thread. Once the owner is gone the transfer is dropped without it.
  void Start(Owner owner, HttpRequest request, Action<HttpResponse> onEnd);

 private:
  class Loop;
  std::unique_ptr<Loop> m_loop;
};

}  // namespace dotloom
