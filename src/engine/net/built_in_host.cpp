#include "engine/net/built_in_host.h"

#include <sys/stat.h>

#include <charconv>
#include <map>
#include <mutex>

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

std::mutex reworksLock;
std::map<std::string, Rework>& Reworks() {
  static std::map<std::string, Rework> reworks;
  return reworks;
}

Rework ReworkOf(const std::string& path) {
  const std::scoped_lock lock(reworksLock);
  const auto found = Reworks().find(path);
  return found == Reworks().end() ? Rework() : found->second;
}

HttpHeaders Headers(DateTime modified, size_t size) {
  return {{"Last-Modified", modified.ToString(DatePattern::kHttp)}, {"Content-Length", std::to_string(size)}};
}

}  // namespace

void SetRework(const std::string& path, Rework rework) {
  const std::scoped_lock lock(reworksLock);
  if (rework) {
    Reworks()[path] = std::move(rework);
  } else {
    Reworks().erase(path);
  }
}

HttpResponse Answer(const HttpRequest& request) {
  if (request.method == HttpMethod::Post) return HttpResponse::Answer(kMethodNotAllowed);
  const std::string path = FilePath(request.url);
  const auto file = FolderSource(EmbeddedFiles::ContentRoot()).Locate(path);
  struct stat facts{};
  if (!file || stat(file->c_str(), &facts) != 0) return HttpResponse::Answer(kNotFound);
  if (const Rework rework = ReworkOf(path)) {
    std::optional<Bytes> body = TryReadFile(*file);
    if (!body) return HttpResponse::Answer(kServerError);
    DateTime modified = DateTime::FromUnixSeconds(facts.st_mtime);
    try {
      rework(*body, modified);
    } catch (const std::exception&) {
      return HttpResponse::Answer(kServerError);
    }
    if (request.method == HttpMethod::Head) return HttpResponse::Answer(kOk, Headers(modified, body->size()));
    if (body->size() > request.maxBytes) return HttpResponse::Failure(HttpResult::TooLarge, "The file is too large");
    HttpHeaders headers = Headers(modified, body->size());
    return HttpResponse::Answer(kOk, std::move(headers), std::move(*body));
  }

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
