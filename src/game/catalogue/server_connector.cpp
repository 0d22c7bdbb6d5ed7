// The requests of the content-server client, each walking the host list.
#include "game/catalogue/server_connector.h"

#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "base/strings.h"
#include "engine/net/built_in_host.h"
#include "engine/net/http.h"
#include "engine/scene/time.h"
#include "engine/tasks/workers.h"
#include "game/catalogue/content_failure_log.h"
#include "game/catalogue/content_limits.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/api_url_info.h"
#include "game/core/app_paths_config.h"
#include "game/core/internet_reachability_controller.h"

namespace dotloom {
namespace {

constexpr float kHostListWait = 2;         // Seconds that a request waits for the host list before it goes without.
constexpr float kReachabilityPeriod = 5;   // Seconds between checks of the internet.
constexpr float kLastModifiedTimeout = 1;  // Seconds for the HEAD of a last-modified check.
constexpr std::string_view kFatalError = "Fatal error";

// Each kind of file has its cap and its deadline, which a shorter time-out of the caller's own overrides.
HttpRequest RequestOf(HttpMethod method, std::string url, float timeout) {
  return ContentLimits::RequestFor(method, std::move(url), timeout);
}

// Dates of server files are local time; one that does not parse counts as now, so the file is fetched.
DateTime ParseLastModified(const std::string& text) { return DateTime::Parse(text).value_or(Clock::Now()); }

std::optional<DateTime> LastModifiedOf(const HttpResponse& response) {
  // A header that is there but does not parse gives the present time; only a missing one gives no
  // date.
  const auto header = response.Header(ServerConnector::LAST_MODIFIED_KEY);
  return header ? std::optional(ParseLastModified(*header)) : std::nullopt;
}

// A successful GET with no date is dated now, in local time like the server's dates it will be compared with: a UTC
// reading is off by the zone's offset, which hides a newer file behind UTC and fetches an older one again ahead of it.
DateTime DateOfDownload(const HttpResponse& response) { return LastModifiedOf(response).value_or(Clock::Now()); }

template <class Callbacks>
void CallAll(const Callbacks& callbacks) {
  for (const auto& callback : callbacks) {
    if (callback && *callback) Guard([&] { (*callback)(); }, "a content request's callback");
  }
}

template <class T>
void AddOnce(std::vector<T>& list, const T& item) {
  // Compares pointers, not functions: the same handler object joins once, while two made from the
  // same lambda count as two.
  if (item && std::ranges::find(list, item) == list.end()) list.push_back(item);
}

// Answers whether the handler took the content; one that throws did not.
bool Offer(const ServerConnector::TextHandler& handler, const Json& response, DateTime date) {
  try {
    return (*handler)(response, date);
  } catch (...) {
    // Content from a server is untrusted: what it breaks is a fault of that host, not of the game.
    Log::Error("Content refused: " + DescribeException(std::current_exception()));
    return false;
  }
}

Json ParseOnWorker(const std::string& text) {
  auto parsed = TryParseJson(text);
  // Null stands for text that is no JSON, and a body of just null is taken the same way.
  return parsed ? std::move(*parsed) : Json();
}

}  // namespace

// Wrapped in a shared pointer because a std::function cannot be compared with another, which
// AddOnce needs to do.
ServerConnector::TextHandler ServerConnector::MakeHandler(std::function<bool(const Json&, DateTime)> handler) {
  return std::make_shared<const std::function<bool(const Json&, DateTime)>>(std::move(handler));
}

ServerConnector::Callback ServerConnector::MakeCallback(Action<> callback) {
  return callback ? std::make_shared<const Action<>>(std::move(callback)) : nullptr;
}

ServerConnector::ServerConnector() = default;

void ServerConnector::Init() {
  if (std::exchange(m_watching, true)) return;
  Routine::Start(this, WatchReachability());
}

Task<> ServerConnector::WatchReachability() {
  for (;;) {
    const bool available = InternetReachabilityController::IsAvailable();
    // The event marks the change from unreachable to reachable; while the state holds, or when the
    // internet goes away, nothing is raised.
    if (available != m_internetAvailable) {
      m_internetAvailable = available;
      if (available) OnInternetAppeared.Raise();
    }
    co_await WaitUnscaledSeconds(kReachabilityPeriod);
  }
}

bool ServerConnector::IsHostOfTheStartedKind(std::string_view host) {
  // Both sides are truth values, so a host passes when it and the default host are both served by
  // the built-in host or both not.
  return BuiltInHost::Serves(host) == BuiltInHost::Serves(AppPathsConfig::DefaultHost());
}

std::string ServerConnector::GetBestHost() {
  const auto& host = AppPathsConfig::Host();
  return host && !host->empty() ? *host : AppPathsConfig::DefaultHost();
}

// Puts together the hosts to try, in order: the current host, or the default if none is set, then
// the others of the same kind from the host list. There is at least one, even when the list does
// not come in time.
Task<ServerConnector::Candidates> ServerConnector::ChooseCandidates() {
  // Held by shared pointers, because the answer may come after the wait is over and this coroutine
  // has ended.
  auto hosts = std::make_shared<std::shared_ptr<ApiUrlInfo>>();
  auto answered = std::make_shared<bool>(false);
  DataManager::Instance().GetHosts(Bind(this, [hosts, answered](std::shared_ptr<ApiUrlInfo> list) {
    *hosts = std::move(list);
    *answered = true;
  }));
  for (float remaining = kHostListWait; !*answered && remaining > 0; remaining -= Time::UnscaledDelta()) {
    co_await NextFrame();
  }

  Candidates candidates;
  const auto& current = AppPathsConfig::Host();
  std::string first = current && !current->empty() ? *current : AppPathsConfig::DefaultHost();
  candidates.onDefaultHost = !current || current->empty();
  if (*hosts) {
    for (const auto& host : (*hosts)->DataUrls) {
      if (IsHostOfTheStartedKind(host)) candidates.hosts.push_back(host);
    }
  }
  // Moves the first host to the front without trying it twice: with b current, the list a, b, c
  // becomes b, a, c.
  if (const auto found = std::ranges::find(candidates.hosts, first); found != candidates.hosts.end()) {
    candidates.hosts.erase(found);
  }
  candidates.hosts.insert(candidates.hosts.begin(), std::move(first));
  co_return candidates;
}

void ServerConnector::ChooseHostAndRequestForTextResponse(std::string targetFile, DateTime currentVersionDateTime,
                                                          TextHandler handler, Callback actualVersionHandler,
                                                          bool parseJson, Callback onFailed, float timeout) {
  Routine::Start(this, TextRequest(std::move(targetFile), currentVersionDateTime, std::move(handler),
                                   std::move(actualVersionHandler), parseJson, std::move(onFailed), timeout));
}

// Leaves it to the caller to run the task, where ChooseHostAndRequestForTextResponse starts it
// itself. For a file already on its way the task ends at once, before the answer is there.
Task<> ServerConnector::GetRequestForTextResponseEnumerator(std::string targetFile, DateTime currentVersionDateTime,
                                                            TextHandler handler, Callback actualVersionHandler,
                                                            bool parseJson, Callback onFailed, float timeout) {
  return TextRequest(std::move(targetFile), currentVersionDateTime, std::move(handler), std::move(actualVersionHandler),
                     parseJson, std::move(onFailed), timeout);
}

// Asks the hosts in turn: a HEAD for the date, then a GET if the file is newer than the stored
// one, then the handlers. A host that fails at one of these steps is passed over for the next, and
// onFailed is called when none is left. Requests for the same file share one entry while the first
// is running, so they share its download too. Parameters are taken by value because the coroutine
// may outlive the call that made it.
Task<> ServerConnector::TextRequest(std::string targetFile, DateTime stored, TextHandler handler,
                                    Callback actualVersionHandler, bool parseJson, Callback onFailed, float timeout) {
  // Joining adds just the callbacks. The stored date, parseJson and the time-out of the first
  // caller hold for the whole request.
  if (const auto running = _requestsInProgress.find(targetFile); running != _requestsInProgress.end()) {
    AddOnce(running->second.handlers, handler);
    AddOnce(running->second.actualVersionHandlers, actualVersionHandler);
    AddOnce(running->second.onFailed, onFailed);
    co_return;
  }
  // Made before the hosts are asked for, because the host list itself comes by a text request.
  Entry& created = _requestsInProgress[targetFile];
  AddOnce(created.handlers, handler);
  AddOnce(created.onFailed, onFailed);
  AddOnce(created.actualVersionHandlers, actualVersionHandler);
  // Taken out of the table before anything is called back, so that a callback may ask for the file again.
  bool finished = false;
  // Marks the request as over and hands its lists to the caller, who may then walk them while new
  // requests for the file build a fresh entry.
  const auto finish = [this, targetFile, &finished] {
    finished = true;
    const auto node = _requestsInProgress.extract(targetFile);
    return node ? std::move(node.mapped()) : Entry();
  };
  // A request that is stopped or fails on its way must not leave its entry behind: every later request for the file
  // would join it, wait for an answer that never comes, and grow its lists without end.
  const struct Unfinished {
    ServerConnector* self;
    const std::string& file;
    const bool& finished;
    Owner life;
    ~Unfinished() {
      // The owner is tested first, because the coroutine may be torn down after the connector is
      // gone, and self would then dangle.
      if (!finished && life.IsAlive()) self->_requestsInProgress.erase(file);
    }
  } unfinished{this, targetFile, finished, this};

  Candidates candidates;
  try {
    candidates = co_await ChooseCandidates();
  } catch (...) {
    finish();
    throw;
  }
  for (const std::string& host : candidates.hosts) {
    const std::string url = host + targetFile;
    const HttpResponse head = co_await Http::Fetch(RequestOf(HttpMethod::Head, url, timeout));
    ContentFailureLog::ReportTransfer(url, "HEAD", head);
    const auto date = LastModifiedOf(head);
    if (!head.Succeeded()) continue;
    if (!date) {
      ContentFailureLog::Report(url, "no date", "HEAD gave no Last-Modified");
      continue;
    }
    // An equal date counts as current, so a file stored with the server's date is not fetched
    // again until the server has a later one.
    if (*date <= stored) {
      CallAll(finish().actualVersionHandlers);
      co_return;
    }
    const HttpResponse got = co_await Http::Fetch(RequestOf(HttpMethod::Get, url, timeout));
    ContentFailureLog::ReportTransfer(url, "GET", got);
    if (!got.Succeeded()) continue;
    std::string text = got.Text();
    // A host can report a failure of its own inside a successful answer, so the text is searched
    // as well as the status.
    if (Contains(text, kFatalError)) {
      ContentFailureLog::Report(url, "fatal error", "the answer reports a fatal error");
      continue;
    }
    // Text that is not to be parsed is wrapped as a JSON string, so that handlers get one type
    // either way; being a string, it passes the null test below.
    Json response = parseJson ? co_await RunOnWorker([text = std::move(text)] { return ParseOnWorker(text); })
                              : Json(std::move(text));
    if (response.is_null()) {
      ContentFailureLog::Report(url, "json", "the answer is no JSON");
      continue;
    }

    // A handler may ask for the same file again, which adds to this list while it is walked: one that joins is offered
    // the same content in turn.
    const DateTime fileDate = DateOfDownload(got);
    auto& handlers = _requestsInProgress.at(targetFile).handlers;
    std::vector<TextHandler> refused;
    // With A accepting and B refusing, A is erased, B goes to refused, and both lists then hold
    // one entry, which ends the walk. Refused handlers stay in the list, so the difference in size
    // is the number not yet asked.
    while (!handlers.empty() && handlers.size() > refused.size()) {
      const auto next = std::ranges::find_if(
          handlers, [&](const TextHandler& each) { return std::ranges::find(refused, each) == refused.end(); });
      const TextHandler handler = *next;  // NOLINT(performance-unnecessary-copy-initialization): erased below
      if (Offer(handler, response, fileDate)) {
        std::erase(handlers, handler);
      } else {
        refused.push_back(handler);
      }
    }
    // Handlers that accepted are gone from the list, so the next host's content is offered to
    // those that refused and to others that joined meanwhile.
    if (!handlers.empty()) {
      ContentFailureLog::Report(url, "refused", "the answer is not what the file should hold");
      continue;
    }
    finish();
    // The host that answered is tried first next time. If no host was set when the request began,
    // nothing is stored and the default stays first.
    if (!candidates.onDefaultHost) AppPathsConfig::SetHost(host);
    co_return;
  }
  // Reached when no host gave content that satisfied the handlers. Those that refused hear no
  // more.
  CallAll(finish().onFailed);
}

void ServerConnector::ChooseHostAndRequestForBinaryResponse(std::string targetFile, DateTime currentVersionDateTime,
                                                            BytesHandler handler, Action<> actualVersionHandler,
                                                            bool withTimeCheck, Action<> onFailed, float timeout) {
  Routine::Start(this, BytesRequest(std::move(targetFile), currentVersionDateTime, std::move(handler),
                                    std::move(actualVersionHandler), withTimeCheck, std::move(onFailed), timeout));
}

Task<> ServerConnector::GetRequestForBytesResponseEnumerator(std::string targetFile, DateTime currentVersionDateTime,
                                                             BytesHandler handler, Action<> actualVersionHandler,
                                                             bool withTimeCheck, Action<> onFailed, float timeout) {
  return BytesRequest(std::move(targetFile), currentVersionDateTime, std::move(handler),
                      std::move(actualVersionHandler), withTimeCheck, std::move(onFailed), timeout);
}

// Fetches a binary file from the first host that delivers it whole. Unlike text requests, these
// are not joined: two for one file download it twice. What the handler makes of the content is not
// asked, so a delivered body ends the search.
Task<> ServerConnector::BytesRequest(std::string targetFile, DateTime stored, BytesHandler handler,
                                     Action<> actualVersionHandler, bool withTimeCheck, Action<> onFailed,
                                     float timeout) {
  const Candidates candidates = co_await ChooseCandidates();
  for (const std::string& host : candidates.hosts) {
    const std::string url = host + targetFile;
    if (withTimeCheck) {
      const HttpResponse head = co_await Http::Fetch(RequestOf(HttpMethod::Head, url, timeout));
      ContentFailureLog::ReportTransfer(url, "HEAD", head);
      // Only an answer without headers rules the host out here; one without a date still goes on
      // to the GET.
      if (head.headers.empty()) continue;
      const auto date = LastModifiedOf(head);
      if (!date && head.Succeeded()) ContentFailureLog::Report(url, "no date", "HEAD gave no Last-Modified");
      if (date && *date <= stored) {
        if (actualVersionHandler) actualVersionHandler();
        co_return;
      }
    }
    HttpResponse got = co_await Http::Fetch(RequestOf(HttpMethod::Get, url, timeout));
    ContentFailureLog::ReportTransfer(url, "GET", got);
    if (!got.Succeeded()) continue;
    // Catches a body that was cut short: a header of 1000 with 900 bytes received moves on to the
    // next host. An answer without the header passes.
    if (const auto length = got.Header("Content-Length"); length && *length != std::to_string(got.body.size())) {
      ContentFailureLog::Report(url, "length",
                                "Content-Length says " + *length + ", " + std::to_string(got.body.size()) + " came");
      continue;
    }
    const DateTime date = withTimeCheck ? DateOfDownload(got) : Clock::Now();
    if (handler) handler(std::move(got.body), date);
    if (!candidates.onDefaultHost) AppPathsConfig::SetHost(host);
    co_return;
  }
  if (onFailed) onFailed();
  // On failure the handler is called too, after onFailed, with no content and the smallest date.
  if (handler) handler(std::nullopt, DateTime::Min());
}

void ServerConnector::ChooseHostAndCheckLastModified(std::string targetFile, DateTime currentVersion,
                                                     Action<DateTime> handler) {
  Routine::Start(this, LastModifiedCheck(std::move(targetFile), currentVersion, std::move(handler)));
}

// Finds the server's date of a file without fetching it. The comparison is left to the handler,
// which gets the stored date back if no host answers, and the smallest date if the host gives
// none; neither reads as newer.
Task<> ServerConnector::LastModifiedCheck(std::string targetFile, DateTime stored, Action<DateTime> handler) {
  const Candidates candidates = co_await ChooseCandidates();
  for (const std::string& host : candidates.hosts) {
    const std::string url = host + targetFile;
    const HttpResponse head = co_await Http::Fetch(RequestOf(HttpMethod::Head, url, kLastModifiedTimeout));
    ContentFailureLog::ReportTransfer(url, "HEAD", head);
    if (!head.Succeeded()) continue;
    if (!head.Header(LAST_MODIFIED_KEY)) ContentFailureLog::Report(url, "no date", "HEAD gave no Last-Modified");
    if (handler) handler(LastModifiedOf(head).value_or(DateTime::Min()));
    if (!candidates.onDefaultHost) AppPathsConfig::SetHost(host);
    co_return;
  }
  if (handler) handler(stored);
}

// Asks exactly this address; the host list plays no part and no other host is tried. On failure,
// or when the text reports a fatal error, the handler gets false and no text.
void ServerConnector::SendDirectServerRequestForTextResponse(
    std::string url, Action<bool, std::optional<std::string>, HttpHeaders> handler, float timeout) {
  Http::Send(this, RequestOf(HttpMethod::Get, std::move(url), timeout), [handler](const HttpResponse& response) {
    if (!handler) return;
    std::string text = response.Text();
    if (response.Succeeded() && !Contains(text, kFatalError)) return handler(true, std::move(text), response.headers);
    if (!response.Succeeded() && response.result != HttpResult::TooLarge) {
      Log::Warning("Request failed: " + response.error);
    }
    handler(false, std::nullopt, {});
  });
}

void ServerConnector::SendDirectServerRequestForBinaryResponse(std::string url,
                                                               Action<bool, std::optional<Bytes>, HttpHeaders> handler,
                                                               float timeout) {
  Http::Send(this, RequestOf(HttpMethod::Get, std::move(url), timeout), [handler](HttpResponse response) {
    if (!handler) return;
    if (response.Succeeded()) return handler(true, std::move(response.body), response.headers);
    handler(false, std::nullopt, {});
  });
}

void ServerConnector::SendDirectServerRequestForCheckLastModified(std::string url, DateTime,
                                                                  Action<bool, DateTime> handler, float timeout) {
  Http::Send(this, RequestOf(HttpMethod::Head, std::move(url), timeout), [handler](const HttpResponse& response) {
    if (!handler) return;
    if (!response.Succeeded()) return handler(false, DateTime::Min());
    // True with the smallest date means that the server answered without a date; false means that
    // the request failed.
    handler(true, LastModifiedOf(response).value_or(DateTime::Min()));
  });
}

// Follows a path of member names parted by dots. The result points into the tree and is valid only
// as long as the tree is. If a holds the number 1, the path a.b gives null, because there is no
// object to look for b in.
const Json* JsonParser::GetObjectFromJson(std::string_view path, const Json& tree) {
  if (!tree.is_object()) {
    Log::Warning("object format parse facebook!");
    return nullptr;
  }
  const Json* current = &tree;
  for (const auto& segment : Split(path, '.', EmptyParts::Keep)) {
    if (!current || !current->is_object()) {
      Log::Warning("error in json path");
      Log::Warning(std::string(path));
      return nullptr;
    }
    if (const auto found = current->find(segment); found != current->end()) current = &*found;
  }
  return current;
}

}  // namespace dotloom
