// What an HTTP request asks, and what comes back.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/bytes.h"

namespace dotloom {

enum class HttpMethod { Get, Head, Post };

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

struct HttpRequest {
  HttpMethod method = HttpMethod::Get;
  std::string url;  // Only http and https, also after a redirect.
  HttpHeaders headers;
  Bytes body;
  // Real time for the whole transfer, the wait for a connection included. With 0, only a transfer that stalls (one
  // that averages under a kilobyte a second for half a minute) is given up.
  float timeoutSeconds = 0;
  // A larger body is refused, as is one that would take the bodies of all transfers under way past 64 MB.
  size_t maxBytes = size_t{128} << 20;
  // A player waits for it. Up to 16 transfers to a host run at once, and a few of those are kept for such requests,
  // so that slow transfers of other kinds cannot hold every one.
  bool playerWaits = false;
  // When set, a successful answer's body replaces this file and is not handed back. Its folder must exist.
  std::filesystem::path toFile;
};

enum class HttpResult {
  Success,
  ErrorStatus,  // The server answered with 400 or above (300 for a file); its headers and body are there.
  ConnectionFailed,
  TimedOut,
  Aborted,
  TooLarge,
  InvalidRequest,
  WriteFailed,
};

struct HttpResponse {
  HttpResult result = HttpResult::Success;
  int status = 0;  // 0 without a whole answer.
  HttpHeaders headers;
  Bytes body;
  std::string error;  // For the log.

  static HttpResponse Answer(int status, HttpHeaders headers = {}, Bytes body = {});
  static HttpResponse Failure(HttpResult result, std::string error);

  bool Succeeded() const { return result == HttpResult::Success; }
  // Names match without regard to case.
  std::optional<std::string> Header(std::string_view name) const;
  std::string Text() const;  // Without a byte order mark.
};

}  // namespace dotloom
