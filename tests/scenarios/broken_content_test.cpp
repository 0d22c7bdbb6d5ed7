// The game against a content server on loopback that serves the baked tree but answers some files badly: what such a
// server costs the player, in requests, in the log and in what the device reports.
#include <httplib.h>

#include <gmock/gmock.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>

#include "base/files.h"
#include "base/strings.h"
#include "engine/assets/embedded_files.h"
#include "game/catalogue/retry_backoff.h"
#include "scenarios/scenario_fixture.h"
#include "support/real_time.h"

namespace dotloom {
namespace {

namespace fs = std::filesystem;

constexpr char kLastModified[] = "Wed, 01 Jan 2025 00:00:00 GMT";
constexpr int kGardenPictures = 18;

// Serves the baked content tree, except where `answer` says otherwise, and counts the GETs of each path.
class ContentHost {
 public:
  // Gives the body for a path, or nothing for the file as baked.
  using Answer = std::function<std::optional<std::string>(const std::string& path)>;

  explicit ContentHost(Answer answer) : m_root(EmbeddedFiles::ContentRoot()), m_answer(std::move(answer)) {
    m_server.Get(".*",
                 [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); });
    m_base = "http://127.0.0.1:" + std::to_string(m_server.bind_to_any_port("127.0.0.1")) + "/";
    m_thread = std::jthread([this] { m_server.listen_after_bind(); });
    StepUntil([this] { return m_server.is_running(); });
  }
  ~ContentHost() { m_server.stop(); }

  const std::string& Base() const { return m_base; }
  // The GETs of the paths that hold `part`.
  int Gets(std::string_view part) {
    const std::lock_guard lock(m_mutex);
    int count = 0;
    for (const auto& [path, gets] : m_gets) count += Contains(path, part) ? gets : 0;
    return count;
  }
  std::map<std::string, int> GetsOf(std::string_view part) {
    const std::lock_guard lock(m_mutex);
    std::map<std::string, int> found;
    for (const auto& [path, gets] : m_gets) {
      if (Contains(path, part)) found[path] = gets;
    }
    return found;
  }

 private:
  void Serve(const httplib::Request& request, httplib::Response& response) {
    const std::string path = request.path.substr(request.path.find_first_not_of('/'));
    if (request.method == "GET") {
      const std::lock_guard lock(m_mutex);
      ++m_gets[path];
    }
    std::optional<std::string> body = m_answer(path);
    if (!body && path.find("..") == std::string::npos) {
      if (const auto bytes = TryReadFile(m_root / path)) body.emplace(bytes->begin(), bytes->end());
    }
    if (!body) {
      response.status = 404;
      return;
    }
    response.set_header("Last-Modified", kLastModified);
    response.set_content(*body, "application/octet-stream");
  }

  fs::path m_root;
  Answer m_answer;
  std::mutex m_mutex;
  std::map<std::string, int> m_gets;
  httplib::Server m_server;
  std::string m_base;
  std::jthread m_thread;
};

class BrokenContentTest : public ScenarioTest {
 protected:
  BrokenContentTest() {
    Log::AddHook(&m_logOwner, [this](const LogEntry& entry) { Note(entry); });
  }

  void Note(const LogEntry& entry) {
    const std::lock_guard lock(m_logMutex);
    m_log.push_back(entry.message);
  }
  std::vector<std::string> LinesWith(std::string_view part) {
    const std::lock_guard lock(m_logMutex);
    std::vector<std::string> lines;
    for (const auto& line : m_log) {
      if (Contains(line, part)) lines.push_back(line);
    }
    return lines;
  }

 private:
  Object m_logOwner;
  std::mutex m_logMutex;
  std::vector<std::string> m_log;
};

// Every garden picture downloads but does not decode. The meta game asks for its previews at every start: before, it
// did so every second for as long as the game ran.
TEST_F(BrokenContentTest, AGardenPictureThatDoesNotDecodeCostsAHandfulOfRequestsAndOneLine) {
  ContentHost host([](const std::string& path) -> std::optional<std::string> {
    if (Contains(path, "_garden_") && path.ends_with(".png")) return "no picture at all";
    return std::nullopt;
  });
  m_options.game.application.contentHost = host.Base();
  Driver& game = Start();
  game.Run("until scene MenuScene\nwait 120\n");  // Two minutes of play: the game gives up within one.

  const auto gets = host.GetsOf("_garden_");
  EXPECT_EQ(gets.size(), size_t{kGardenPictures});
  for (const auto& [path, count] : gets) EXPECT_LE(count, RetryBackoff::kMostFailures) << path;
  EXPECT_EQ(LinesWith("the picture does not decode").size(), size_t{kGardenPictures});
  game.Run("open 20261220_fox\nwait 2\ndismiss\npaint 10\n");  // Still a game to play.
}

// A content host given with a user and a password, whose meta-game bundle is missing, so that its address is logged
// and reported.
TEST_F(BrokenContentTest, AHostsPasswordReachesNeitherTheLogNorTheAnalyticsFile) {
  const std::string secret = "s3cret";
  ContentHost host([](const std::string& path) -> std::optional<std::string> {
    if (Contains(path, "data/meta/")) return "";
    return std::nullopt;
  });
  m_options.game.application.contentHost = ReplaceAll(host.Base(), "://", "://player:" + secret + "@");
  Start().Run("until scene MenuScene\nwait 20\n");
  Close();

  const auto analytics = TryReadFile(m_options.game.application.dataFolder / "device" / "analytics.jsonl");
  ASSERT_TRUE(analytics);
  const std::string text(analytics->begin(), analytics->end());
  EXPECT_THAT(text, testing::HasSubstr("meta_v2_gp"));  // The failure is reported, without the password.
  EXPECT_FALSE(Contains(text, secret));
  EXPECT_TRUE(LinesWith(secret).empty());
  for (const auto& entry : fs::recursive_directory_iterator(m_options.game.application.dataFolder)) {
    if (!entry.is_regular_file()) continue;
    const auto bytes = TryReadFile(entry.path());
    EXPECT_FALSE(bytes && Contains(AsText(*bytes), secret)) << entry.path();
  }
}

}  // namespace
}  // namespace dotloom
