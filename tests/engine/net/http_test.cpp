/*
 * Runs the HTTP client against a local httplib server, and against the built-in host that answers
 * from a content folder. The server's handlers run on its own threads, and some misbehave on
 * purpose: they break off, never end or announce too much. Answers reach a test's callbacks while
 * frames are stepped, so the tests drive them with Ask, StepUntil or StepFrames. Tests that watch
 * connections open and close go by m_streams, which the endless route keeps up to date.
 */
#include "engine/net/http.h"

#include <httplib.h>
#include <utime.h>

#include <mutex>

#include "base/files.h"
#include "base/strings.h"
#include "engine/assets/embedded_files.h"
#include "engine/net/built_in_host.h"
#include "engine/net/network.h"
#include "support/real_time.h"
#include "support/temp_folder.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using namespace std::chrono_literals;
using httplib::Request;
using httplib::Response;
using testing::Contains;

// Steps frames until the answer is in, so a test can treat the transfer as a plain call.
HttpResponse Ask(HttpRequest request) { return StepToResult(Http::Fetch(std::move(request))); }

class HttpTest : public WorldTest {
 protected:
  HttpTest() {
    m_server.Get("/hello", [](const Request&, Response& response) { response.set_content("hello", "text/plain"); });
    // The header marks the redirect itself, to tell it from the headers of the final answer.
    m_server.Get("/go", [](const Request& request, Response& response) {
      response.set_header("X-Hop", "1");
      response.set_redirect(request.get_param_value("to"));
    });
    m_server.Get("/nowhere", [](const Request&, Response& response) { response.status = 302; });
    m_server.Post("/echo", [](const Request& request, Response& response) {
      response.set_content(request.get_header_value("x-id") + ":" + request.body, "text/plain");
    });
    // Promises 100 bytes, sends 4 and gives up, which breaks the connection.
    m_server.Get("/cut", [](const Request&, Response& response) {
      response.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
        sink.write("half", 4);
        return false;
      });
    });
    // Counts itself while it is being sent. When the client hangs up the write fails, httplib
    // releases the provider and the count drops, so m_streams follows the connections the client
    // still holds.
    m_server.Get("/endless", [this](const Request&, Response& response) {
      ++m_streams;
      response.set_chunked_content_provider(
          "text/plain",
          [](size_t, httplib::DataSink& sink) {
            std::this_thread::sleep_for(5ms);
            return sink.write("more", 4);
          },
          [this](bool) { --m_streams; });
    });
    // Sends `mb` megabytes, and holds each answer half-way until three are under way or a second has passed.
    m_server.Get("/big", [this](const Request& request, Response& response) {
      const int megabytes = std::stoi(request.get_param_value("mb"));
      response.set_chunked_content_provider("application/octet-stream",
                                            [this, megabytes, sent = 0](size_t, httplib::DataSink& sink) mutable {
                                              static const std::string kMegabyte(size_t{1} << 20, 'x');
                                              // With mb=24 this is after 12 megabytes; 100 waits
                                              // of 10 ms make up the second.
                                              if (sent == megabytes / 2) {
                                                ++m_halfway;
                                                for (int wait = 0; wait < 100 && m_halfway < 3; ++wait)
                                                  std::this_thread::sleep_for(10ms);
                                              }
                                              if (sent++ == megabytes) return sink.done(), true;
                                              return sink.write(kMegabyte.data(), kMegabyte.size());
                                            });
    });
    // Announces a gigabyte and sends it late.
    m_server.Get("/announced", [](const Request&, Response& response) {
      response.set_content_provider(size_t{1} << 30, "application/octet-stream",
                                    [](size_t, size_t, httplib::DataSink&) {
                                      std::this_thread::sleep_for(1500ms);
                                      return false;
                                    });
    });
    // An endless answer keeps its thread, so there are more threads than the 16 slow transfers
    // that one test sends.
    m_server.new_task_queue = [] { return new httplib::ThreadPool(32); };
    // One request per connection: a thread is free again once its answer is sent, and is not held
    // by an idle connection.
    m_server.set_keep_alive_max_count(1);
    // Binding comes before the thread starts, so the port is known and in m_base before any
    // request.
    m_base = "http://127.0.0.1:" + std::to_string(m_server.bind_to_any_port("127.0.0.1"));
    m_thread = std::jthread([this] { m_server.listen_after_bind(); });
    StepUntil([this] { return m_server.is_running(); });
  }
  // Ends listen_after_bind; without it the join in m_thread's destructor would never return.
  ~HttpTest() override { m_server.stop(); }

  HttpTransfer Send(Owner owner, const std::string& path) {
    return Http::Send(std::move(owner), {.url = m_base + path},
                      [this](const HttpResponse& response) { m_results.push_back(response.result); });
  }
  bool StreamsBecome(int count) {
    return StepUntil([&] { return m_streams == count; });
  }

  // Server threads write these two counters while the test reads them. They are declared before
  // the server so that they outlive its handlers.
  std::atomic<int> m_streams = 0;
  // No route lowers it, so a test that needs three new answers held together sets it back to 0
  // first.
  std::atomic<int> m_halfway = 0;
  httplib::Server m_server;
  std::jthread m_thread;
  std::string m_base;
  std::vector<HttpResult> m_results;
  TempFolder m_temp;
};

TEST_F(HttpTest, GetsHeadsPostsAndFollowsRedirects) {
  const HttpResponse got = Ask({.url = m_base + "/go?to=/hello"});
  EXPECT_TRUE(got.Succeeded()) << got.error;
  EXPECT_EQ(got.Text(), "hello");
  EXPECT_EQ(got.Header("X-Hop"), std::nullopt);

  const HttpResponse head = Ask({.method = HttpMethod::Head, .url = m_base + "/hello"});
  // The lookup ignores case, and a HEAD answer tells the body's length without a body.
  EXPECT_EQ(head.Header("CONTENT-LENGTH"), "5");
  EXPECT_EQ(head.Text(), "");

  HttpRequest post{.method = HttpMethod::Post, .url = m_base + "/echo", .headers = {{"x-id", "7"}}};
  EXPECT_EQ(Ask(post).Text(), "7:");
  post.body = {'a', 0, 'b'};
  // The length 5 is given because a plain literal would end at the zero byte.
  EXPECT_EQ(Ask(post).Text(), std::string("7:a\0b", 5));
}

TEST_F(HttpTest, AFailureIsNamedAndLeavesTheFileAlone) {
  using enum HttpResult;
  const auto file = m_temp.Path() / "file";
  const std::string local = "file://" + file.string();
  WriteFileAtomically(file, "before");
  // Some outcomes are easy to mix up: a redirect without a target counts as its status, a file
  // address is invalid when asked for but a failed connection when redirected to, and a line break
  // in a header value is refused, as it would start another header. With maxBytes 10, the third
  // 4-byte piece of /endless goes over, at 12.
  const std::vector<std::pair<HttpRequest, HttpResult>> cases{
      {{.url = m_base + "/missing"}, ErrorStatus},
      {{.url = m_base + "/nowhere"}, ErrorStatus},
      {{.url = m_base + "/cut"}, ConnectionFailed},
      {{.url = "http://127.0.0.1:1/"}, ConnectionFailed},
      {{.url = m_base + "/endless", .timeoutSeconds = 0.05f}, TimedOut},
      {{.url = m_base + "/endless", .maxBytes = 10}, TooLarge},
      {{.url = local}, InvalidRequest},
      {{.url = m_base + "/go?to=" + local}, ConnectionFailed},
      {{.url = m_base + "/hello", .headers = {{"a", "b\r\nHost: other"}}}, InvalidRequest},
  };
  for (auto [request, result] : cases) {
    request.toFile = file;
    EXPECT_EQ(Ask(request).result, result) << request.url;
  }
  {
    const ScopedWriteFault fullDisk;
    EXPECT_EQ(Ask({.url = m_base + "/hello", .toFile = file}).result, WriteFailed);
  }
  EXPECT_TRUE(Ask({.method = HttpMethod::Head, .url = m_base + "/hello", .toFile = file}).Succeeded());
  EXPECT_EQ(ReadTextFile(file), "before");

  EXPECT_TRUE(Ask({.url = m_base + "/hello", .maxBytes = 5, .toFile = file}).Succeeded());
  EXPECT_EQ(ReadTextFile(file), "hello");
}

TEST_F(HttpTest, BodiesAreRefusedPastTheirCapOrPastWhatAllTransfersMayHoldAtOnce) {
  constexpr size_t kCap = size_t{48} << 20;
  const std::string big = m_base + "/big?mb=24";
  ASSERT_TRUE(Ask({.url = big, .maxBytes = kCap}).Succeeded());
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(Ask({.url = m_base + "/announced", .maxBytes = kCap}).result, HttpResult::TooLarge);
  // The server waits 1.5 s before it gives up, so a refusal within 1 s must rest on the announced
  // length.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 1s) << "waited for a body that was never to be taken";

  // Each is under its cap, but three at once would hold 72 MB.
  m_halfway = 0;
  std::vector<HttpResult> results;
  for (int i = 0; i < 3; ++i) {
    Http::Send(Owner::Forever(), {.url = big, .maxBytes = kCap},
               [&](const HttpResponse& response) { results.push_back(response.result); });
  }
  ASSERT_TRUE(StepUntil([&] { return results.size() == 3; }));
  // Which of the three is refused depends on timing, so the test asks only that both outcomes
  // occur.
  EXPECT_THAT(results, Contains(HttpResult::TooLarge));
  EXPECT_THAT(results, Contains(HttpResult::Success));
}

// A file that several callers ask for, or one caller again and again, is refused each time with one line in all.
TEST_F(HttpTest, ARefusedFileHasOneLineHoweverOftenItIsRefused) {
  std::mutex mutex;  // The transfer thread logs the refusals.
  int lines = 0;
  const Object listener;
  Log::AddHook(&listener, [&](const LogEntry& entry) {
    const std::lock_guard lock(mutex);
    // Qualified, because the using-declaration for testing::Contains hides the one in dotloom.
    lines += dotloom::Contains(entry.message, "/announced?one") ? 1 : 0;
  });
  std::vector<HttpResult> results;
  for (int i = 0; i < 3; ++i) {
    Http::Send(Owner::Forever(), {.url = m_base + "/announced?one", .maxBytes = 1024},
               [&](const HttpResponse& response) { results.push_back(response.result); });
  }
  ASSERT_TRUE(StepUntil([&] { return results.size() == 3; }));
  EXPECT_EQ(Ask({.url = m_base + "/announced?one", .maxBytes = 1024}).result, HttpResult::TooLarge);
  EXPECT_THAT(results, testing::Each(HttpResult::TooLarge));
  const std::lock_guard lock(mutex);
  EXPECT_EQ(lines, 1);
}

TEST_F(HttpTest, SlowTransfersLeaveAHostConnectionsForThePlayerAndTheirDeadlinesCountTheWait) {
  auto slow = std::make_unique<Object>();
  for (int i = 0; i < 16; ++i) Send(slow.get(), "/endless");
  // Sixteen are sent and twelve get through; the other four wait their turn in the client.
  ASSERT_TRUE(StepUntil([this] { return m_streams >= 12; }));
  std::optional<HttpResponse> waited, queued, late;
  const auto keep = [](std::optional<HttpResponse>& into) { return [&into](HttpResponse r) { into = std::move(r); }; };
  Http::Send(Owner::Forever(), {.url = m_base + "/hello", .playerWaits = true}, keep(waited));
  Http::Send(Owner::Forever(), {.url = m_base + "/hello"}, keep(queued));
  // Never gets a connection: its 0.3 s run out while it waits behind the slow ones.
  Http::Send(Owner::Forever(), {.url = m_base + "/hello", .timeoutSeconds = 0.3f}, keep(late));
  ASSERT_TRUE(StepUntil([&] { return waited && late; }, 5s));
  EXPECT_TRUE(waited->Succeeded()) << waited->error;
  EXPECT_EQ(late->result, HttpResult::TimedOut);
  EXPECT_FALSE(queued);
  EXPECT_EQ(m_streams, 12);

  // Ends all the slow transfers at once, so queued can have a freed connection.
  slow.reset();
  ASSERT_TRUE(StepUntil([&] { return queued.has_value(); }));
  EXPECT_TRUE(queued->Succeeded()) << queued->error;
}

TEST_F(HttpTest, AnAnswerThatArrivesAfterItsOwnerIsGoneIsDropped) {
  auto owner = std::make_unique<Object>();
  const auto file = m_temp.Path() / "file";
  Http::Send(owner.get(), {.url = m_base + "/hello", .toFile = file}, [](auto) { ADD_FAILURE() << "answered"; });
  // No frame runs meanwhile, so the answer is left waiting for the next.
  for (int wait = 0; wait < 2000 && !exists(file); ++wait) std::this_thread::sleep_for(10ms);
  ASSERT_TRUE(exists(file));
  // The file may appear shortly before the answer is queued, so this leaves time for that.
  std::this_thread::sleep_for(50ms);
  owner.reset();
  StepFrames(2);
  EXPECT_EQ(Http::RunningCount(), 0);
}

TEST_F(HttpTest, ATransferThatIsGivenUpHangsUp) {
  auto owner = std::make_unique<Object>();
  Send(owner.get(), "/endless");
  const HttpTransfer aborted = Send(Owner::Forever(), "/endless");
  Send(Owner::Forever(), "/endless");
  CancellationSource cancellation;
  const Routine waiting =
      Routine::Start(Owner::Forever(), AsTask(Http::Fetch({.url = m_base + "/endless"}, cancellation.Token())));
  // All four must be streaming first, so that each later step shows as one fewer.
  ASSERT_TRUE(StreamsBecome(4));

  owner.reset();
  EXPECT_TRUE(StreamsBecome(3));
  cancellation.Cancel();
  EXPECT_TRUE(StreamsBecome(2));
  EXPECT_FALSE(waiting.IsRunning());
  aborted.Abort();
  EXPECT_TRUE(StreamsBecome(1));
  Send(Owner::Forever(), "/hello").Abort();  // Going offline in the same frame must not change its outcome.
  Network::SetOffline(true);
  EXPECT_TRUE(StreamsBecome(0));
  StepFrames();
  // Send records three outcomes: the abort, the abort of /hello, and the transfer cut by going
  // offline. The one whose owner died gets no callback, and the cancelled one went through Fetch,
  // which adds nothing to m_results.
  EXPECT_EQ(m_results, (std::vector{HttpResult::Aborted, HttpResult::Aborted, HttpResult::ConnectionFailed}));
}

class BuiltInHostTest : public WorldTest {
 protected:
  BuiltInHostTest() {
    create_directories(m_file.parent_path());
    WriteFileAtomically(m_file, "picture");
    EmbeddedFiles::SetContentRoot(m_temp.Path() / "content");
  }
  // The content root is set globally and would otherwise still point into this test's deleted
  // folder.
  ~BuiltInHostTest() override { EmbeddedFiles::SetContentRoot({}); }

  TempFolder m_temp;
  // Built from m_temp, so it has to be declared after it. The space in the name brings escaping
  // into play.
  std::filesystem::path m_file = m_temp.Path() / "content/images/a b.png";
  std::string m_host = Network::DefaultContentHost();
};

TEST_F(BuiltInHostTest, ServesItsTreeWithDatesAndNothingElse) {
  const utimbuf times{.modtime = 1'700'000'000};
  utime(m_file.c_str(), &times);
  const HttpResponse head = Ask({.method = HttpMethod::Head, .url = m_host + "images/a b.png"});
  EXPECT_EQ(head.Header("last-modified"), "Tue, 14 Nov 2023 22:13:20 GMT");
  EXPECT_EQ(head.Header("content-length"), "7");
  EXPECT_EQ(head.Text(), "");
  // A leading slash, the escapes %20 for a space and %67 for g, and a query all lead to the same
  // file.
  EXPECT_EQ(Ask({.url = m_host + "/images/a%20b.pn%67?v=2"}).Text(), "picture");
  EXPECT_EQ(Ask({.url = m_host + "images/a b.png", .maxBytes = 6}).result, HttpResult::TooLarge);

  const auto secret = m_temp.Path() / "secret";
  WriteFileAtomically(secret, "secret");
  // Steps out of the folder, plain and escaped, then an absolute path, a folder, a zero byte, a
  // broken escape and an empty path: each is answered as missing.
  for (const char* path : {"../secret", "%2e%2e%2fsecret", secret.c_str(), "images", "images/a b.png%00", "%", ""}) {
    EXPECT_EQ(Ask({.url = m_host + path}).status, 404) << path;
  }
}

TEST_F(BuiltInHostTest, AReworkedFileIsAnsweredAsItsReworkMakesItUntilItIsEnded) {
  const utimbuf times{.modtime = 1'700'000'000};
  utime(m_file.c_str(), &times);
  BuiltInHost::SetRework("images/a b.png", [](Bytes& body, DateTime& modified) {
    body = ToBytes("a new picture");
    modified = modified.AddDays(1);
  });
  const HttpResponse head = Ask({.method = HttpMethod::Head, .url = m_host + "images/a b.png"});
  EXPECT_EQ(head.Header("last-modified"), "Wed, 15 Nov 2023 22:13:20 GMT");
  EXPECT_EQ(head.Header("content-length"), "13");
  EXPECT_EQ(Ask({.url = m_host + "/images/a%20b.png"}).Text(), "a new picture");
  // The cap is held against the new body of 13 bytes; the file's own 7 would pass.
  EXPECT_EQ(Ask({.url = m_host + "images/a b.png", .maxBytes = 12}).result, HttpResult::TooLarge);

  BuiltInHost::SetRework("images/a b.png", [](Bytes&, DateTime&) { throw std::runtime_error("unreadable"); });
  EXPECT_EQ(Ask({.url = m_host + "images/a b.png"}).status, 500);
  BuiltInHost::SetRework("images/a b.png", {});
  EXPECT_EQ(Ask({.url = m_host + "images/a b.png"}).Text(), "picture");
}

TEST_F(BuiltInHostTest, AnswersOnTheNextFrameAndIsReachableUnlessOffline) {
  for (const bool offline : {false, true, false}) {
    Network::SetOffline(offline);
    EXPECT_EQ(Network::IsReachable(), !offline);
    std::optional<bool> succeeded;
    Http::Send(Owner::Forever(), {.url = m_host + "images/a b.png"},
               [&](auto answer) { succeeded = answer.Succeeded(); });
    EXPECT_EQ(succeeded, std::nullopt);
    StepFrames();
    // An unset optional equals neither true nor false, so this also fails if one frame brought no
    // answer.
    ASSERT_EQ(succeeded, !offline);
  }
}

}  // namespace
}  // namespace dotloom
