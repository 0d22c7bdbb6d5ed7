#include "engine/net/http_message.h"

#include "base/strings.h"
#include "base/utf8.h"

namespace dotloom {

HttpResponse HttpResponse::Answer(int status, HttpHeaders headers, Bytes body) {
  constexpr int kFirstErrorStatus = 400;
  HttpResponse response{.status = status, .headers = std::move(headers), .body = std::move(body)};
  if (status >= kFirstErrorStatus) {
    response.result = HttpResult::ErrorStatus;
    response.error = "HTTP status " + std::to_string(status);
  }
  return response;
}

HttpResponse HttpResponse::Failure(HttpResult result, std::string error) {
  return {.result = result, .error = std::move(error)};
}

std::optional<std::string> HttpResponse::Header(std::string_view name) const {
  for (const auto& [candidate, value] : headers) {
    if (EqualsIgnoreCase(candidate, name)) return value;
  }
  return std::nullopt;
}

std::string HttpResponse::Text() const { return std::string(Utf8::WithoutByteOrderMark(AsText(body))); }

}  // namespace dotloom
