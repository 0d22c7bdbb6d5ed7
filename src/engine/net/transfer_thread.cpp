/*
 * Runs HTTP transfers on one background thread through a single curl multi handle. Start builds a
 * Transfer on the caller's thread and hands it to the Loop, whose thread moves it from the
 * arrivals to the waiting queue and, once its host has room, to the active map. While curl
 * performs, OnHeader and OnBody fill the Transfer or refuse it; End then turns the result into a
 * response for the callback. Only the arrivals are shared under the mutex; the queue, the map, the
 * host counts and the held bytes belong to the thread until it is joined.
 */
#include "engine/net/transfer_thread.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "base/strings.h"
#include "engine/net/network.h"

namespace dotloom {
namespace {

constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 10;
constexpr long kConnectSeconds = 30;
// A transfer that averages under this many bytes a second over this many seconds has stalled.
constexpr long kStallBytesPerSecond = 1024;
constexpr long kStallSeconds = 30;
constexpr size_t kConnectionsPerHost = 16;
// Connections of a host that only requests a player waits for may take, so that slow ones cannot hold them all.
constexpr size_t kConnectionsKeptForThePlayer = 4;
// What the bodies of all transfers under way may hold at once.
constexpr size_t kHeldBytesBudget = size_t{64} << 20;
constexpr size_t kMaxHeaderBytes = size_t{256} << 10;
constexpr int kBusyPollMilliseconds = 100;  // How soon a transfer that nobody wants is noticed.
// It can be this long because Add and the destructor both wake the poll.
constexpr int kIdlePollMilliseconds = 60'000;

using SteadyClock = std::chrono::steady_clock;

// Bytes are counted as the bodies' buffers reserve them, on the transfer thread alone.
struct HeldBytes {
  // The sum of the body capacities of admitted transfers. A body's share is given back in Outcome
  // when it is handed on, otherwise in ~Transfer.
  size_t held = 0;
};

// Addresses whose refusals have had their line, each with the kind of its refusal: a file that is asked for again,
// or by several callers at once, is refused again without flooding the log. Touched on the transfer thread alone.
using RefusalsSaid = std::set<std::string, std::less<>>;

// Scheme, name and port, in lower case: what connections are counted by.
std::string HostOf(std::string_view url) {
  const size_t start = url.find("://");
  const size_t nameStart = start == url.npos ? 0 : start + 3;
  return ToLowerAscii(url.substr(0, url.find_first_of("/?#", nameStart)));
}

std::string Megabytes(size_t bytes) { return fmt::format("{:.1f} MB", static_cast<double>(bytes) / (1 << 20)); }

class Transfer {
 public:
  // The host and the deadline are worked out from m_request, so m_request must stay declared
  // before them. curl is given this object's address, which holds because a Transfer is neither
  // copied nor moved, only the pointer that owns it.
  Transfer(Owner owner, HttpRequest request, Action<HttpResponse> onEnd)
      : m_owner(std::move(owner)),
        m_request(std::move(request)),
        m_onEnd(std::move(onEnd)),
        m_host(HostOf(m_request.url)),
        m_deadline(DeadlineOf(m_request)) {
    SetAddress();
    SetLimits();
    SetContent();
    Set(CURLOPT_HEADERFUNCTION, OnHeader);
    Set(CURLOPT_HEADERDATA, this);
    Set(CURLOPT_WRITEFUNCTION, OnBody);
    Set(CURLOPT_WRITEDATA, this);
  }
  ~Transfer() {
    // After Outcome has moved the body out there is nothing left to give back here; a refused or
    // dropped transfer still returns its whole share. The budget is null if the transfer was never
    // admitted.
    if (m_budget) m_budget->held -= m_body.capacity();
    curl_easy_cleanup(m_curl);
    // The list goes after the handle, because curl refers to it without copying it.
    curl_slist_free_all(m_requestHeaders);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  CURL* Curl() const { return m_curl; }
  bool IsWanted() const { return m_owner.IsAlive(); }
  const std::string& Host() const { return m_host; }
  bool PlayerWaits() const { return m_request.playerWaits; }
  bool IsOverdue(SteadyClock::time_point now) const { return m_deadline && now >= *m_deadline; }

  // Its deadline counts from its start, so the time that it waited for a connection is taken off what is left.
  void Admit(HeldBytes& budget, RefusalsSaid& said, SteadyClock::time_point now) {
    m_budget = &budget;
    m_refusalsSaid = &said;
    if (m_deadline) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*m_deadline - now);
      Set(CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(1, left.count())));
    }
  }

  // Runs on the transfer thread, so no other transfer advances until the callback returns. The
  // callback may call Start: the mutex is not held here, and the new transfer goes to the
  // arrivals, not into the queue that Admit may be walking.
  void End(CURLcode code) {
    if (IsWanted()) Guard([&] { m_onEnd(Outcome(code)); }, "the end of a transfer");
  }

 private:
  template <class T>
  void Set(CURLoption option, T value) {
    // curl reads the value as a variadic argument, so its type must be exactly what the option
    // expects: long for numbers, curl_off_t for the _LARGE ones. That is why the limits are
    // declared long and the flags are written 1L.
    curl_easy_setopt(m_curl, option, value);
  }

  void SetAddress() {
    Set(CURLOPT_URL, ReplaceAll(m_request.url, " ", "%20").c_str());
    Set(CURLOPT_PROTOCOLS_STR, kProtocols);
    // Redirects are held to the same protocols, so that an answer cannot lead to another kind of
    // address, such as a local file.
    Set(CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    Set(CURLOPT_FOLLOWLOCATION, 1L);
    // An empty proxy also overrides the proxies named in the environment, which could not reach
    // this machine's loopback address.
    if (Network::IsOnThisMachine(m_request.url)) Set(CURLOPT_PROXY, "");
  }

  // Zero or less means no deadline. The limit is cut to a day before it is converted, so a huge
  // value cannot overflow the clock or curl's timeout. Rounding up keeps a tiny limit, such as
  // 0.0005 seconds, at 1 ms instead of 0.
  static std::optional<SteadyClock::time_point> DeadlineOf(const HttpRequest& request) {
    constexpr float kLongestTimeout = 24 * 60 * 60;
    if (request.timeoutSeconds <= 0) return std::nullopt;
    const auto limit = std::chrono::duration<double>(std::min(request.timeoutSeconds, kLongestTimeout));
    return SteadyClock::now() + std::chrono::ceil<std::chrono::milliseconds>(limit);
  }

  void SetLimits() {
    // Without this, curl may use signals to time out name lookups, which does not suit a program
    // with several threads.
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_MAXREDIRS, kMaxRedirects);
    Set(CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    Set(CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
    Set(CURLOPT_LOW_SPEED_TIME, kStallSeconds);
  }

  // No compression is asked for, so that Content-Length counts the bytes that the caller gets.
  void SetContent() {
    if (m_request.method == HttpMethod::Head) Set(CURLOPT_NOBODY, 1L);
    if (m_request.method == HttpMethod::Post) {
      Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_request.body.size()));
      // curl keeps this pointer and does not copy the bytes, so the request's body must stay
      // unchanged until the transfer ends. An empty body passes "" because with a null pointer
      // curl would ask a read callback for the data.
      Set(CURLOPT_POSTFIELDS, m_request.body.empty() ? "" : AsText(m_request.body).data());
    }
    for (const auto& [name, value] : m_request.headers) {
      // The semicolon is how curl is told to send a header that has no value.
      const std::string line = value.empty() ? fmt::format("{};", name) : fmt::format("{}: {}", name, value);
      m_requestHeaders = curl_slist_append(m_requestHeaders, line.c_str());
    }
    Set(CURLOPT_HTTPHEADER, m_requestHeaders);
    Set(CURLOPT_USERAGENT, "Dotloom");
  }

  static size_t OnHeader(char* data, size_t, size_t size, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    // Never reset, so the limit covers the headers of a whole chain of redirects together.
    transfer.m_headerBytes += size;
    if (transfer.m_headerBytes > kMaxHeaderBytes) {
      return transfer.Refuse("headers", "its headers pass " + Megabytes(kMaxHeaderBytes));
    }
    const std::string_view line(data, size);
    if (line.starts_with("HTTP/")) {
      transfer.m_headers.clear();  // Those so far were a redirect's.
    } else if (const size_t colon = line.find(':'); colon != line.npos) {
      transfer.m_headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
      // A length that is announced is refused before a byte of the body comes.
      const auto length = EqualsIgnoreCase(transfer.m_headers.back().first, "Content-Length")
                              ? ParseNumber<uint64_t>(transfer.m_headers.back().second)
                              : std::nullopt;
      // The answer to a HEAD request announces the length of a body that is not sent, so the cap
      // does not apply to it.
      if (length && *length > transfer.m_request.maxBytes && transfer.m_request.method != HttpMethod::Head) {
        return transfer.Refuse("cap", "it announces " + Megabytes(*length));
      }
    }
    return size;
  }

  static size_t OnBody(char* data, size_t, size_t size, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    Bytes& body = transfer.m_body;
    const size_t needed = body.size() + size;
    if (needed > transfer.m_request.maxBytes) {
      return transfer.Refuse("cap", "it passes " + Megabytes(transfer.m_request.maxBytes));
    }
    if (needed > body.capacity()) {
      // Doubling keeps the number of copies low, and the cap keeps the last step from reserving
      // more than may come. With a cap of 100 bytes, 60 held in a buffer of 64 and 10 arriving, 70
      // are needed, 128 would be the double, and 100 are reserved.
      const size_t grown = std::min(std::max(needed, 2 * body.capacity()), transfer.m_request.maxBytes);
      HeldBytes& budget = *transfer.m_budget;
      // The old buffer's share is taken off first, as the new one replaces it. With 60 MB held in
      // all, 10 of them here, growing to 20 MB would make 70, past the budget of 64, so this
      // transfer ends; it does not wait for others to finish.
      if (budget.held - body.capacity() + grown > kHeldBytesBudget) {
        return transfer.Refuse("budget", "the downloads under way would hold more than " + Megabytes(kHeldBytesBudget));
      }
      budget.held -= body.capacity();
      body.reserve(grown);
      budget.held += body.capacity();
    }
    body.insert(body.end(), data, data + size);
    return size;
  }

  // Answering 0 to curl ends the transfer.
  size_t Refuse(std::string_view kind, const std::string& reason) {
    if (std::exchange(m_tooLarge, true)) return 0;
    if (m_refusalsSaid->insert(m_request.url + '\n' + std::string(kind)).second) {
      Log::Warning("A download was refused, as " + reason + ": " + m_request.url);
    }
    return 0;
  }

  HttpResponse Outcome(CURLcode code) {
    if (m_tooLarge) return HttpResponse::Failure(HttpResult::TooLarge, "The answer is too large");
    Bytes body = std::move(m_body);
    if (m_budget) m_budget->held -= body.capacity();  // Handed on: the main thread holds it from now.
    if (code != CURLE_OK) {
      // curl gives this one code for a passed deadline, a slow connect and a stalled transfer
      // alike, so all three become TimedOut.
      const auto result = code == CURLE_OPERATION_TIMEDOUT ? HttpResult::TimedOut : HttpResult::ConnectionFailed;
      return HttpResponse::Failure(result, curl_easy_strerror(code));
    }
    long status = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
    // An error status such as 404 is still an answer: curl counts the exchange as a success, and
    // the caller must look at the status.
    return HttpResponse::Answer(static_cast<int>(status), std::move(m_headers), std::move(body));
  }

  Owner m_owner;
  HttpRequest m_request;
  Action<HttpResponse> m_onEnd;
  std::string m_host;
  std::optional<SteadyClock::time_point> m_deadline;
  HeldBytes* m_budget = nullptr;
  RefusalsSaid* m_refusalsSaid = nullptr;
  CURL* m_curl = curl_easy_init();
  curl_slist* m_requestHeaders = nullptr;
  HttpHeaders m_headers;
  Bytes m_body;
  size_t m_headerBytes = 0;
  bool m_tooLarge = false;
};

}  // namespace

class TransferThread::Loop {
 public:
  Loop() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_multi = curl_multi_init();
    // Started last, when the multi handle that Run uses exists.
    m_thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
  }
  ~Loop() {
    m_thread.request_stop();
    // The stop request alone does not interrupt a poll, which could go on for a minute.
    curl_multi_wakeup(m_multi);
    m_thread.join();
    // The order matters. Handles leave the multi handle before their transfers clean them up, and
    // the multi handle goes last. The active map is emptied by hand because its transfers write to
    // m_held when destroyed, and m_held, declared after the map, would be gone before it.
    for (const auto& [curl, transfer] : m_active) curl_multi_remove_handle(m_multi, curl);
    m_active.clear();
    m_waiting.clear();
    curl_multi_cleanup(m_multi);
  }

  void Add(std::unique_ptr<Transfer> transfer) {
    const std::lock_guard lock(m_mutex);
    m_arrivals.push_back(std::move(transfer));
    // A wakeup sent while the thread is not polling makes its next poll return at once, so an
    // arrival is not missed.
    curl_multi_wakeup(m_multi);
  }

 private:
  struct HostLoad {
    size_t all = 0;
    size_t notWaitedFor = 0;
  };

  // Unwanted transfers are dropped before Admit so that their places can be given away in the same
  // round. Places freed by EndFinished are filled in the next round, which starts within 100 ms as
  // long as anything is active or waiting.
  void Run(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      TakeArrivals();
      DropUnwanted();
      Admit();
      int stillRunning = 0;
      curl_multi_perform(m_multi, &stillRunning);
      EndFinished();
      const bool busy = !m_active.empty() || !m_waiting.empty();
      curl_multi_poll(m_multi, nullptr, 0, busy ? kBusyPollMilliseconds : kIdlePollMilliseconds, nullptr);
    }
  }

  void TakeArrivals() {
    const std::lock_guard lock(m_mutex);
    for (auto& transfer : std::exchange(m_arrivals, {})) m_waiting.push_back(std::move(transfer));
  }

  // In order of arrival, each as its host has room. One that waited past its deadline ends unstarted.
  void Admit() {
    const auto now = SteadyClock::now();
    for (auto next = m_waiting.begin(); next != m_waiting.end();) {
      Transfer& transfer = **next;
      // Tested before the room, so that a transfer behind a full host still ends on time.
      if (transfer.IsOverdue(now)) {
        transfer.End(CURLE_OPERATION_TIMEDOUT);
      } else if (!HasRoomFor(transfer)) {
        ++next;
        continue;
      } else {
        transfer.Admit(m_held, m_refusalsSaid, now);
        CURL* curl = transfer.Curl();
        if (curl_multi_add_handle(m_multi, curl) == CURLM_OK) {
          Count(transfer, 1);
          // Leaves a null pointer in the queue, which the erase below removes. The reference stays
          // good, since the Transfer itself does not move.
          m_active[curl] = std::move(*next);
        } else {
          transfer.End(CURLE_FAILED_INIT);
        }
      }
      next = m_waiting.erase(next);
    }
  }

  // A host has 16 places, of which requests no player waits for may take 12. With 12 of those
  // under way a thirteenth waits, while one that a player waits for still starts, until there are
  // 16 in all.
  bool HasRoomFor(const Transfer& transfer) const {
    const auto found = m_loads.find(transfer.Host());
    if (found == m_loads.end()) return true;
    const HostLoad& load = found->second;
    return load.all < kConnectionsPerHost &&
           (transfer.PlayerWaits() || load.notWaitedFor < kConnectionsPerHost - kConnectionsKeptForThePlayer);
  }

  // Called with 1 on admission and with -1 once when the transfer leaves the active map. Adding -1
  // to the unsigned counts wraps round to a subtraction, so an unmatched -1 would leave a huge
  // count and block the host. Hosts with no transfers are erased, which keeps the map small.
  void Count(const Transfer& transfer, int change) {
    HostLoad& load = m_loads[transfer.Host()];
    load.all += change;
    if (!transfer.PlayerWaits()) load.notWaitedFor += change;
    if (load.all == 0) m_loads.erase(transfer.Host());
  }

  void DropUnwanted() {
    std::erase_if(m_waiting, [](const auto& transfer) { return !transfer->IsWanted(); });
    std::erase_if(m_active, [this](const auto& entry) {
      if (entry.second->IsWanted()) return false;
      // Must come before the entry is erased, as that destroys the transfer and its curl handle.
      curl_multi_remove_handle(m_multi, entry.first);
      Count(*entry.second, -1);
      return true;
    });
  }

  void EndFinished() {
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      // Copied now, because removing the handle from the multi handle invalidates the message.
      const CURLcode code = message->data.result;
      // The extracted node owns the transfer until the end of this pass, so it outlives its
      // callback.
      const auto finished = m_active.extract(message->easy_handle);
      curl_multi_remove_handle(m_multi, finished.key());
      Count(*finished.mapped(), -1);
      finished.mapped()->End(code);
    }
  }

  CURLM* m_multi = nullptr;
  std::mutex m_mutex;
  std::vector<std::unique_ptr<Transfer>> m_arrivals;
  std::deque<std::unique_ptr<Transfer>> m_waiting;
  std::map<CURL*, std::unique_ptr<Transfer>> m_active;
  std::map<std::string, HostLoad, std::less<>> m_loads;
  HeldBytes m_held;
  RefusalsSaid m_refusalsSaid;
  std::jthread m_thread;
};

TransferThread::TransferThread() : m_loop(std::make_unique<Loop>()) {}
// Defaulted here, where Loop is complete, as unique_ptr needs that to delete it.
TransferThread::~TransferThread() = default;

void TransferThread::Start(Owner owner, HttpRequest request, Action<HttpResponse> onEnd) {
  m_loop->Add(std::make_unique<Transfer>(std::move(owner), std::move(request), std::move(onEnd)));
}

}  // namespace dotloom
