#include "engine/net/http.h"

#include <algorithm>
#include <map>

#include "base/files.h"
#include "base/strings.h"
#include "engine/net/built_in_host.h"
#include "engine/net/network.h"
#include "engine/net/transfer_thread.h"
#include "engine/scene/world.h"
#include "engine/tasks/workers.h"

namespace dotloom {
namespace {

// The callback stays here, on the main thread, with whatever it captured.
struct Running {
  Owner owner;
  Action<HttpResponse> onAnswer;
  std::unique_ptr<Object> life = std::make_unique<Object>();  // Whatever works on the request stops when this goes.
  bool interrupted = false;
};

std::map<uint64_t, Running> running;
uint64_t lastId = 0;

void Deliver(uint64_t id, HttpResponse response) {
  const auto entry = running.extract(id);
  if (!entry) return;
  const Running& request = entry.mapped();
  if (request.owner.IsAlive() && request.onAnswer) request.onAnswer(std::move(response));
}

void DeliverLater(uint64_t id, Owner life, HttpResponse response) {
  MainThread::Post(std::move(life),
                   [id, response = std::move(response)]() mutable { Deliver(id, std::move(response)); });
}

// Disowns any answer that is on its way, and sends this one in its place. The first interruption holds.
void Interrupt(uint64_t id, Running& request, HttpResponse response) {
  if (std::exchange(request.interrupted, true)) return;
  request.life = std::make_unique<Object>();
  DeliverLater(id, request.life.get(), std::move(response));
}

HttpResponse OfflineFailure() { return HttpResponse::Failure(HttpResult::ConnectionFailed, "The device is offline"); }

bool HasControlCharacter(std::string_view text) {
  return std::ranges::any_of(text, [](unsigned char c) { return c < ' ' && c != '\t'; });
}

std::optional<HttpResponse> Refusal(const HttpRequest& request) {
  const std::string url = ToLowerAscii(request.url);
  if (!(url.starts_with("http://") || url.starts_with("https://")) || HasControlCharacter(url)) {
    return HttpResponse::Failure(HttpResult::InvalidRequest, "Not an http or https address");
  }
  for (const auto& [name, value] : request.headers) {
    if (name.empty() || Contains(name, ":") || HasControlCharacter(name + value)) {
      return HttpResponse::Failure(HttpResult::InvalidRequest, "A request header is malformed");
    }
  }
  if (Network::IsOffline()) return OfflineFailure();
  return std::nullopt;
}

HttpResponse StoreBody(HttpResponse response, const std::filesystem::path& file) {
  constexpr int kFirstRedirectStatus = 300;
  if (file.empty() || !response.Succeeded()) return response;
  if (response.status >= kFirstRedirectStatus) {  // One that led nowhere: its body is not the file.
    response.result = HttpResult::ErrorStatus;
    response.error = "HTTP status " + std::to_string(response.status);
    return response;
  }
  try {
    WriteFileAtomically(file, std::exchange(response.body, {}));
    return response;
  } catch (const FileError& error) {
    return HttpResponse::Failure(HttpResult::WriteFailed, error.what());
  }
}

void Start(uint64_t id, const Owner& life, HttpRequest request) {
  if (auto refusal = Refusal(request)) return DeliverLater(id, life, std::move(*refusal));
  if (request.method == HttpMethod::Head) request.toFile.clear();
  if (BuiltInHost::Serves(request.url)) {
    // Always on the next frame, so that a run on a virtual clock repeats exactly.
    return MainThread::Post(life, [id, request = std::move(request)] {
      Deliver(id, StoreBody(BuiltInHost::Answer(request), request.toFile));
    });
  }
  static TransferThread thread;
  auto onEnd = [id, life, file = request.toFile](HttpResponse response) {
    DeliverLater(id, life, StoreBody(std::move(response), file));
  };
  thread.Start(life, std::move(request), std::move(onEnd));
}

void DropOrphans() {
  std::vector<Running> orphans;  // Destroyed after the walk, since what they captured may send requests as it goes.
  for (auto entry = running.begin(); entry != running.end();) {
    const auto current = entry++;
    if (!current->second.owner.IsAlive()) orphans.push_back(std::move(running.extract(current).mapped()));
  }
}

[[maybe_unused]] const bool kJoinedWorld = [] {
  World::Phase(FramePhase::EndOfFrame).Add(Owner::Forever(), DropOrphans);
  World::WasReset().Add(Owner::Forever(), [] { const auto dropped = std::exchange(running, {}); });
  Network::WentOffline().Add(Owner::Forever(), [] {
    for (auto& [id, request] : running) Interrupt(id, request, OfflineFailure());
  });
  return true;
}();

}  // namespace

bool HttpTransfer::IsRunning() const {
  const auto entry = running.find(m_id);
  return entry != running.end() && entry->second.owner.IsAlive();
}

void HttpTransfer::Abort() const {
  if (IsRunning()) Interrupt(m_id, running.at(m_id), HttpResponse::Failure(HttpResult::Aborted, "Request aborted"));
}

HttpTransfer Http::Send(Owner owner, HttpRequest request, Action<HttpResponse> onAnswer) {
  Sent().Raise(request);
  const uint64_t id = ++lastId;
  const Running& entry = running.emplace(id, Running{std::move(owner), std::move(onAnswer)}).first->second;
  Start(id, entry.life.get(), std::move(request));
  return HttpTransfer(id);
}

Task<HttpResponse> Http::Fetch(HttpRequest request, CancellationToken token) {
  token.ThrowIfCanceled();
  const Object waiting;
  std::optional<HttpResponse> answer;
  Send(&waiting, std::move(request), [&answer](HttpResponse response) { answer = std::move(response); });
  co_await WaitUntil([&] { return answer.has_value(); }, token);
  co_return std::move(*answer);
}

int Http::RunningCount() { return static_cast<int>(running.size()); }

Event<const HttpRequest&>& Http::Sent() {
  static Event<const HttpRequest&> sent;
  return sent;
}

}  // namespace dotloom
