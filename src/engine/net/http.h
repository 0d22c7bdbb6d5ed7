// The HTTP client. It is used on the main thread, and answers there at the start of a later frame.
#pragma once

#include <cstdint>

#include "base/event.h"
#include "engine/net/http_message.h"
#include "engine/tasks/waits.h"

namespace dotloom {

// Names a request that was sent. Dropping it changes nothing.
class HttpTransfer {
 public:
  HttpTransfer() = default;
  explicit HttpTransfer(uint64_t id) : m_id(id) {}

  bool IsRunning() const;
  // A request that is still running is answered as Aborted on the next frame.
  void Abort() const;

 private:
  uint64_t m_id = 0;
};

namespace Http {

// Answers exactly once, unless the owner ends first, which also ends the transfer.
HttpTransfer Send(Owner owner, HttpRequest request, Action<HttpResponse> onAnswer);
// The transfer ends with the routine that waits for it. A canceled token throws OperationCanceled.
Task<HttpResponse> Fetch(HttpRequest request, CancellationToken token = {});

// Requests that have not been answered yet. A virtual clock should not run ahead of them.
int RunningCount();
// Raised for each request as it is sent.
Event<const HttpRequest&>& Sent();

}  // namespace Http

}  // namespace dotloom
