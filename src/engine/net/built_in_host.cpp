#include "engine/net/built_in_host.h"

#include <sys/stat.h>

#include <charconv>

#include "base/date_time.h"
#include "base/files.h"
#include "base/strings.h"
#include "engine/assets/asset_source.h"
#include "engine/assets/embedded_files.h"

namespace dotloom::BuiltInHost {
namespace {

constexpr int kOk = 200, kNotFound = 404, kMethodNotAllowed = 405, kServerError = 500;

std::string PercentDecode(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    uint8_t byte = 0;
    const bool isEscape = text[i] == '%' && i + 2 < text.size() &&
                          std::from_chars(&text[i + 1], &text[i + 2] + 1, byte, 16).ptr == &text[i + 2] + 1;
    decoded += isEscape ? static_cast<char>(byte) : text[i];
    if (isEscape) i += 2;
  }
  return decoded;
}

// Doubled slashes are usual: hosts end in one, and some server paths start with one.
std::string FilePath(std::string_view url) {
  url.remove_prefix(kUrl.size());
  return Join(Split(PercentDecode(url.substr(0, url.find_first_of("?#"))), '/', EmptyParts::Skip), "/");
}

}  // namespace

HttpResponse Answer(const HttpRequest& request) {
  if (request.method == HttpMethod::Post) return HttpResponse::Answer(kMethodNotAllowed);
  const auto file = FolderSource(EmbeddedFiles::ContentRoot()).Locate(FilePath(request.url));
  struct stat facts{};
  if (!file || stat(file->c_str(), &facts) != 0) return HttpResponse::Answer(kNotFound);

  HttpHeaders headers{{"Last-Modified", DateTime::FromUnixSeconds(facts.st_mtime).ToString(DatePattern::kHttp)},
                      {"Content-Length", std::to_string(facts.st_size)}};
  if (request.method == HttpMethod::Head) return HttpResponse::Answer(kOk, std::move(headers));
  if (static_cast<size_t>(facts.st_size) > request.maxBytes) {
    return HttpResponse::Failure(HttpResult::TooLarge, "The file is too large");
  }
  std::optional<Bytes> body = TryReadFile(*file, request.maxBytes);
  return body ? HttpResponse::Answer(kOk, std::move(headers), std::move(*body)) : HttpResponse::Answer(kServerError);
}

}  // namespace dotloom::BuiltInHost
