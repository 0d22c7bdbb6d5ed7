#include "engine/net/transfer_thread.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <thread>

#include "base/strings.h"
#include "engine/net/network.h"

namespace dotloom {
namespace {

constexpr const char* kProtocols = "http,https";
constexpr long kMaxRedirects = 10;
constexpr long kConnectSeconds = 30;
constexpr long kStallSeconds = 60;
constexpr long kConnectionsPerHost = 16;
constexpr size_t kMaxHeaderBytes = size_t{256} << 10;
constexpr int kBusyPollMilliseconds = 100;  // How soon a transfer that nobody wants is noticed.
constexpr int kIdlePollMilliseconds = 60'000;

class Transfer {
 public:
  Transfer(Owner owner, HttpRequest request, Action<HttpResponse> onEnd)
      : m_owner(std::move(owner)), m_request(std::move(request)), m_onEnd(std::move(onEnd)) {
    SetAddress();
    SetLimits();
    SetContent();
    Set(CURLOPT_HEADERFUNCTION, OnHeader);
    Set(CURLOPT_HEADERDATA, this);
    Set(CURLOPT_WRITEFUNCTION, OnBody);
    Set(CURLOPT_WRITEDATA, this);
  }
  ~Transfer() {
    curl_easy_cleanup(m_curl);
    curl_slist_free_all(m_requestHeaders);
  }
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  CURL* Curl() const { return m_curl; }
  bool IsWanted() const { return m_owner.IsAlive(); }

  void End(CURLcode code) {
    if (IsWanted()) Guard([&] { m_onEnd(Outcome(code)); }, "the end of a transfer");
  }

 private:
  template <class T>
  void Set(CURLoption option, T value) {
    curl_easy_setopt(m_curl, option, value);
  }

  void SetAddress() {
    Set(CURLOPT_URL, ReplaceAll(m_request.url, " ", "%20").c_str());
    Set(CURLOPT_PROTOCOLS_STR, kProtocols);
    Set(CURLOPT_REDIR_PROTOCOLS_STR, kProtocols);
    Set(CURLOPT_FOLLOWLOCATION, 1L);
    if (Network::IsOnThisMachine(m_request.url)) Set(CURLOPT_PROXY, "");
  }

  void SetLimits() {
    constexpr float kLongestTimeout = 24 * 60 * 60;
    Set(CURLOPT_NOSIGNAL, 1L);
    Set(CURLOPT_MAXREDIRS, kMaxRedirects);
    Set(CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
    if (m_request.timeoutSeconds > 0) {
      Set(CURLOPT_TIMEOUT_MS, static_cast<long>(std::ceil(std::min(m_request.timeoutSeconds, kLongestTimeout) * 1000)));
    } else {
      Set(CURLOPT_LOW_SPEED_LIMIT, 1L);
      Set(CURLOPT_LOW_SPEED_TIME, kStallSeconds);
    }
  }

  // No compression is asked for, so that Content-Length counts the bytes that the caller gets.
  void SetContent() {
    if (m_request.method == HttpMethod::Head) Set(CURLOPT_NOBODY, 1L);
    if (m_request.method == HttpMethod::Post) {
      Set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_request.body.size()));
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
    transfer.m_headerBytes += size;
    transfer.m_tooLarge |= transfer.m_headerBytes > kMaxHeaderBytes;
    if (transfer.m_tooLarge) return 0;
    const std::string_view line(data, size);
    if (line.starts_with("HTTP/")) {
      transfer.m_headers.clear();  // Those so far were a redirect's.
    } else if (const size_t colon = line.find(':'); colon != line.npos) {
      transfer.m_headers.emplace_back(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
    }
    return size;
  }

  static size_t OnBody(char* data, size_t, size_t size, void* self) {
    auto& transfer = *static_cast<Transfer*>(self);
    transfer.m_tooLarge |= transfer.m_body.size() + size > transfer.m_request.maxBytes;
    if (transfer.m_tooLarge) return 0;
    transfer.m_body.insert(transfer.m_body.end(), data, data + size);
    return size;
  }

  HttpResponse Outcome(CURLcode code) {
    if (m_tooLarge) return HttpResponse::Failure(HttpResult::TooLarge, "The answer is too large");
    if (code != CURLE_OK) {
      const auto result = code == CURLE_OPERATION_TIMEDOUT ? HttpResult::TimedOut : HttpResult::ConnectionFailed;
      return HttpResponse::Failure(result, curl_easy_strerror(code));
    }
    long status = 0;
    curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
    return HttpResponse::Answer(static_cast<int>(status), std::move(m_headers), std::move(m_body));
  }

  Owner m_owner;
  HttpRequest m_request;
  Action<HttpResponse> m_onEnd;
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
    curl_multi_setopt(m_multi, CURLMOPT_MAX_HOST_CONNECTIONS, kConnectionsPerHost);
    m_thread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
  }
  ~Loop() {
    m_thread.request_stop();
    curl_multi_wakeup(m_multi);
    m_thread.join();
    for (const auto& [curl, transfer] : m_active) curl_multi_remove_handle(m_multi, curl);
    m_active.clear();
    curl_multi_cleanup(m_multi);
  }

  void Add(std::unique_ptr<Transfer> transfer) {
    const std::lock_guard lock(m_mutex);
    m_arrivals.push_back(std::move(transfer));
    curl_multi_wakeup(m_multi);
  }

 private:
  void Run(const std::stop_token& stop) {
    while (!stop.stop_requested()) {
      AdmitArrivals();
      DropUnwanted();
      int stillRunning = 0;
      curl_multi_perform(m_multi, &stillRunning);
      EndFinished();
      curl_multi_poll(m_multi, nullptr, 0, m_active.empty() ? kIdlePollMilliseconds : kBusyPollMilliseconds, nullptr);
    }
  }

  void AdmitArrivals() {
    const std::lock_guard lock(m_mutex);
    for (auto& transfer : std::exchange(m_arrivals, {})) {
      CURL* curl = transfer->Curl();
      if (curl_multi_add_handle(m_multi, curl) == CURLM_OK) {
        m_active[curl] = std::move(transfer);
      } else {
        transfer->End(CURLE_FAILED_INIT);
      }
    }
  }

  void DropUnwanted() {
    std::erase_if(m_active, [this](const auto& entry) {
      if (entry.second->IsWanted()) return false;
      curl_multi_remove_handle(m_multi, entry.first);
      return true;
    });
  }

  void EndFinished() {
    int queued = 0;
    while (const CURLMsg* message = curl_multi_info_read(m_multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      const CURLcode code = message->data.result;
      const auto finished = m_active.extract(message->easy_handle);
      curl_multi_remove_handle(m_multi, finished.key());
      finished.mapped()->End(code);
    }
  }

  CURLM* m_multi = nullptr;
  std::mutex m_mutex;
  std::vector<std::unique_ptr<Transfer>> m_arrivals;
  std::map<CURL*, std::unique_ptr<Transfer>> m_active;
  std::jthread m_thread;
};

TransferThread::TransferThread() : m_loop(std::make_unique<Loop>()) {}
TransferThread::~TransferThread() = default;

void TransferThread::Start(Owner owner, HttpRequest request, Action<HttpResponse> onEnd) {
  m_loop->Add(std::make_unique<Transfer>(std::move(owner), std::move(request), std::move(onEnd)));
}

}  // namespace dotloom
