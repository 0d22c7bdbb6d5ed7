// The real game against content servers that misbehave on purpose: one answers every file with 200 MB, one answers
// everything but the pictures a byte a second. Neither may cost the player more than a failed download.
#include <httplib.h>

#include <fmt/format.h>

#include <fstream>

#include "engine/assets/embedded_files.h"
#include "game/catalogue/content_limits.h"
#include "scenarios/scenario_fixture.h"
#include "support/real_time.h"

namespace dotloom {
namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr size_t kHugeBody = size_t{200} << 20;
[[maybe_unused]] constexpr long kMostPeakKilobytes = 400 << 10;
constexpr const char* kLastModified = "Wed, 01 Jan 2031 00:00:00 GMT";

enum class Misbehaviour { Huge, Trickle };

// Huge: every GET is answered with 200 MB, with no length announced. Trickle: pictures come from the baked tree as
// they should, and every other answer a byte a second for as long as the game listens.
class HostileHost {
 public:
  explicit HostileHost(Misbehaviour misbehaviour) : m_misbehaviour(misbehaviour) {
    m_server.new_task_queue = [] { return new httplib::ThreadPool(48); };
    m_server.Get(".*",
                 [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); });
    m_base = "http://127.0.0.1:" + std::to_string(m_server.bind_to_any_port("127.0.0.1")) + "/";
    m_thread = std::jthread([this] { m_server.listen_after_bind(); });
    StepUntil([this] { return m_server.is_running(); });
  }
  ~HostileHost() {
    m_stopping = true;
    m_server.stop();
  }

  const std::string& Base() const { return m_base; }
  // How long the oldest answer that is still being trickled has been under way.
  SteadyClock::duration OldestTrickle() const {
    const std::lock_guard lock(m_mutex);
    SteadyClock::time_point oldest = SteadyClock::now();
    for (const auto& [id, start] : m_trickles) oldest = std::min(oldest, start);
    return SteadyClock::now() - oldest;
  }
  int Trickles() const { return m_trickleCount; }

 private:
  void Serve(const httplib::Request& request, httplib::Response& response) {
    response.set_header("Last-Modified", kLastModified);
    const std::string path = request.path.substr(1);
    if (m_misbehaviour == Misbehaviour::Trickle && path.starts_with("images/") && path.ends_with(".png")) {
      const auto bytes =
          path.find("..") == std::string::npos ? TryReadFile(EmbeddedFiles::ContentRoot() / path) : std::nullopt;
      if (!bytes) response.status = 404;
      if (bytes) response.set_content(std::string(bytes->begin(), bytes->end()), "image/png");
      return;
    }
    if (m_misbehaviour == Misbehaviour::Huge) {
      if (request.method == "HEAD") return;
      response.set_chunked_content_provider("application/octet-stream",
                                            [this, sent = size_t{0}](size_t, httplib::DataSink& sink) mutable {
                                              static const std::string kMegabyte(size_t{1} << 20, ' ');
                                              if (sent >= kHugeBody || m_stopping) return sink.done(), true;
                                              sent += kMegabyte.size();
                                              return sink.write(kMegabyte.data(), kMegabyte.size());
                                            });
      return;
    }
    if (request.method == "HEAD") return;
    Trickle(response);
  }

  // A body that never ends, a byte a second, until the game hangs up.
  void Trickle(httplib::Response& response) {
    const int id = ++m_trickleCount;
    {
      const std::lock_guard lock(m_mutex);
      m_trickles[id] = SteadyClock::now();
    }
    response.set_chunked_content_provider(
        "application/octet-stream",
        [this](size_t, httplib::DataSink& sink) {
          for (int tenth = 0; tenth < 10 && !m_stopping; ++tenth) std::this_thread::sleep_for(100ms);
          return !m_stopping && sink.write(" ", 1);
        },
        [this, id](bool) {
          const std::lock_guard lock(m_mutex);
          m_trickles.erase(id);
        });
  }

  Misbehaviour m_misbehaviour;
  httplib::Server m_server;
  std::string m_base;
  std::atomic<bool> m_stopping = false;
  std::atomic<int> m_trickleCount = 0;
  mutable std::mutex m_mutex;
  std::map<int, SteadyClock::time_point> m_trickles;
  std::jthread m_thread;
};

// In kilobytes, as the kernel counts them: the most this process has held at once. CTest runs each test in a process
// of its own, so that is this test's game.
long PeakResidentKilobytes() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(line.find_first_of("0123456789")));
  }
  throw std::runtime_error("no VmHWM in /proc/self/status");
}

class HostileServerTest : public ScenarioTest {};

TEST_F(HostileServerTest, AServerThatAnswersHugeBodiesLeavesTheGameSmallAndPlayable) {
  HostileHost host(Misbehaviour::Huge);
  m_options.game.application.contentHost = host.Base();
  Driver& game = Start();
  game.Run(
      "until scene MenuScene\ndismiss\nwait 20\nopen 20261220_fox\ndismiss\npaint 5\nback\nuntil scene "
      "MenuScene\n");
  EXPECT_EQ(game.State().value("works_in_progress", 0), 1);
  const long peak = PeakResidentKilobytes();
  RecordProperty("peak_resident_kb", std::to_string(peak));
  fmt::print("Peak resident memory: {} kB\n", peak);
#if !__has_feature(address_sanitizer)
  EXPECT_LT(peak, kMostPeakKilobytes);
#endif
}

TEST_F(HostileServerTest, AServerThatTricklesHoldsNoConnectionPastItsDeadlineAndPicturesStillOpen) {
  constexpr float kScale = 0.02f;  // A list may take 2.4 s, a bundle 6 s.
  const auto longest = std::chrono::duration<float>(ContentLimits::Of(ContentKind::Bundle).deadlineSeconds * kScale);
  HostileHost host(Misbehaviour::Trickle);
  m_options.game.application.contentHost = host.Base();
  Driver& game = Start();
  ContentLimits::ScaleDeadlinesForTest(kScale);
  game.Run("until scene MenuScene\ndismiss\nwait 3\n");
  EXPECT_GT(host.Trickles(), 0);
  // While the server trickles, time in the game runs as fast as real time.
  for (int check = 0; check < 10; ++check) {
    game.Run("wait 1\n");
    EXPECT_LT(host.OldestTrickle(), longest + 2s);
  }
  game.Run("open 20261220_unicorn\n");  // Not among the pictures that come with the game.
  EXPECT_EQ(game.State().value("picture", ""), "20261220_unicorn");
}

}  // namespace
}  // namespace dotloom
