// Content hosts on loopback for the catalogue's tests: one that misbehaves first in the host list, a good one second.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include "engine/assets/image_codec.h"
#include "engine/net/network.h"
#include "game/catalogue/catalogue_fixture.h"
#include "game/catalogue/records/api_url_info.h"
#include "game/catalogue/server_connector.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "game/sdk/ab_tests.h"
#include "support/real_time.h"

namespace dotloom {

// Sent as Last-Modified with each file that is found, error answers included, except under
// Fault::NoDate.
inline constexpr char kServerDate[] = "Wed, 01 Jan 2025 00:00:00 GMT";
// How long a stalled GET sends nothing before half of its body follows.
inline constexpr std::chrono::milliseconds kStall{1500};

// Huge: an endless body. Trickle: a body of a byte a second.
enum class Fault { None, Status500, Html, Truncated, Stall, Held, NoDate, Redirect, Huge, Trickle };

// Serves files from memory, each with its own fault, and counts the GETs of each path and the bytes of its bodies.
class FakeHost {
 public:
  FakeHost() {
    // One request to a connection, so an idle client does not keep a server thread busy.
    m_server.set_keep_alive_max_count(1);
    // The library routes HEAD requests to Get handlers as well, which is why Serve looks at the
    // method.
    m_server.Get(".*",
                 [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); });
    // The system picks a free port, so hosts can run side by side. Binding before the thread
    // starts makes the address known at once.
    m_base = "http://127.0.0.1:" + std::to_string(m_server.bind_to_any_port("127.0.0.1")) + "/";
    m_thread = std::jthread([this] { m_server.listen_after_bind(); });
    // The library's stop acts only on a running server. Without this wait, a host destroyed early
    // could leave its thread listening and the join waiting for it.
    StepUntil([this] { return m_server.is_running(); });
  }
  ~FakeHost() {
    // Comes before stop, since a held or endless answer would otherwise keep its handler busy and
    // the shutdown waiting.
    Release();
    m_server.stop();
  }

  // `path` as it follows the host, which ends in a slash.
  void Put(const std::string& path, std::string body, Fault fault = Fault::None) {
    std::lock_guard lock(m_mutex);
    // The slash matches the form of request.path: "images/a.png" is kept as "/images/a.png". A
    // second Put replaces body and fault but leaves the count of GETs alone.
    m_files["/" + path] = {std::move(body), fault};
  }
  int Gets(const std::string& path) {
    std::lock_guard lock(m_mutex);
    // A path not asked for yet gets an entry of 0 here, so the method cannot be const.
    return m_gets["/" + path];
  }
  size_t BytesSent() const { return m_sent; }
  // Lets the held answers go.
  void Release() { m_released = true; }
  const std::string& Base() const { return m_base; }

 private:
  struct File {
    std::string body;
    Fault fault = Fault::None;
  };

  // Runs on the server's threads while the test goes on. The file is copied under the lock and
  // answered without it, so a sleeping or held answer does not block Put, Gets or other requests.
  void Serve(const httplib::Request& request, httplib::Response& response) {
    File file;
    {
      std::lock_guard lock(m_mutex);
      const auto found = m_files.find(request.path);
      if (found == m_files.end()) {
        response.status = 404;
        return;
      }
      file = found->second;
      // Counted before the fault is looked at, so failed GETs count too; HEAD requests and unknown
      // paths do not.
      if (request.method == "GET") ++m_gets[request.path];
    }
    if (file.fault != Fault::NoDate) response.set_header("Last-Modified", kServerDate);
    switch (file.fault) {
      case Fault::Status500: response.status = 500; return;
      case Fault::Redirect: response.status = 302; return;  // With nowhere to go.
      case Fault::Html: return response.set_content("<html><body>Down for maintenance</body></html>", "text/html");
      case Fault::Truncated:
      case Fault::Stall:
        // The HEAD is answered in full, so the fault appears only once the body is fetched.
        if (request.method == "HEAD") return response.set_content(file.body, "application/octet-stream");
        // Promises the full length, sends half and returns false, which ends the connection: of a
        // body of 1000 bytes, 500 arrive. The lambda holds its own copy of the file because it
        // runs after Serve has returned.
        response.set_content_provider(
            file.body.size(), "application/octet-stream",
            [file, stall = file.fault == Fault::Stall](size_t, size_t, httplib::DataSink& sink) {
              if (stall) std::this_thread::sleep_for(kStall);
              sink.write(file.body.data(), file.body.size() / 2);
              return false;
            });
        return;
      case Fault::Huge:
      case Fault::Trickle:
        if (request.method == "HEAD") return response.set_content(file.body, "application/octet-stream");
        // Chunked, so no length is announced and the client can find out the size only by reading
        // on. The body ends when the client goes away or Release is called.
        response.set_chunked_content_provider(
            "application/octet-stream", [this, huge = file.fault == Fault::Huge](size_t, httplib::DataSink& sink) {
              static const std::string kMegabyte(size_t{1} << 20, ' ');
              if (!huge) std::this_thread::sleep_for(std::chrono::seconds(1));
              const size_t size = huge ? kMegabyte.size() : 1;
              // Trickle sends the first byte of the same blank block. The flag is looked at after
              // the sleep, so a release takes up to a second to end it.
              if (m_released || !sink.write(kMegabyte.data(), size)) return false;
              m_sent += size;
              return true;
            });
        return;
      // A GET waits here for Release and is then answered as if there were no fault; a HEAD is
      // answered at once.
      case Fault::Held:
        while (request.method == "GET" && !m_released) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        [[fallthrough]];
      case Fault::None:
      case Fault::NoDate: return response.set_content(file.body, "application/octet-stream");
    }
  }

  // Guards the two maps. The flag and the byte count are atomic instead, as the answers use them
  // without the lock.
  std::mutex m_mutex;
  std::map<std::string, File> m_files;
  std::map<std::string, int> m_gets;
  // Is not set back, so after Release a later held GET is answered at once.
  std::atomic<bool> m_released = false;
  // Grows only with the endless bodies, Huge and Trickle, after each block that was written.
  std::atomic<size_t> m_sent = 0;
  httplib::Server m_server;
  // Declared after the server, the maps and the mutex, so it is destroyed, and thereby joined,
  // while they still exist.
  std::jthread m_thread;
  std::string m_base;
};

// Reports all tests as started and no group for any of them, so that nothing has to wait for a
// test to start.
class StartedTests final : public IABTest {
 public:
  std::map<std::string, std::string> TestsAndGroups() const override { return {}; }
  void Init() override {}
  std::optional<std::string> GetGroup(ABTests) override { return std::nullopt; }
  bool IsAllTestsStarted() const override { return true; }
};

inline std::string PngOf(int width, int height) {
  const Bytes png = EncodePng(Bitmap::Filled(width, height, {200, 40, 90, 255}));
  return {png.begin(), png.end()};
}

// A PNG header that claims 30000 x 30000 pixels, with nothing after it.
inline std::string HugePngHeader() {
  // The first 33 bytes of a PNG are its signature of 8 and the header chunk of 25. Width and
  // height stand at 16 and 20, high byte first, so 30000 is written as 0, 0, 0x75, 0x30.
  std::string png = PngOf(16, 16).substr(0, 33);
  for (const size_t offset : {16, 20}) {
    constexpr uint32_t kSide = 30000;
    for (int byte = 0; byte < 4; ++byte) png[offset + byte] = static_cast<char>(kSide >> (24 - 8 * byte) & 0xFF);
  }
  return png;
}

// Gives the manager a stored host list with the two fake hosts, so that its requests go to
// loopback. Both hosts are destroyed before the base fixture resets the manager.
class ContentServerTest : public CatalogueTest {
 protected:
  ContentServerTest() {
    ABGroups::SetControllerForTest(std::make_unique<StartedTests>(), true);
    Network::SetDefaultContentHost(bad.Base());
    ApiUrlInfo hosts;
    hosts.DataUrls = {bad.Base(), good.Base()};
    std::filesystem::create_directories(AppPathsConfig::DownloadsPath());
    DataManager::StoreDownloadedFile(AppPathsConfig::kApiUrlInfoFile, hosts);
    // The host list is stored through the writer's queue, so it is waited for here; a test must
    // find it on disk.
    SavesInOrder::WaitForAll();
  }
  ~ContentServerTest() override { ABGroups::SetControllerForTest(nullptr, false); }

  static std::string CatalogueJson(const std::vector<std::string>& ids) {
    Json list = Json::array();
    // One id "a" gives [{"ID":"a"}], an entry with no other members.
    for (const auto& id : ids) list.push_back({{"ID", id}});
    return list.dump();
  }
  std::shared_ptr<ImagesInfo> FetchCatalogue() {
    std::shared_ptr<ImagesInfo> fetched;
    manager.GetImages(true, [&](std::shared_ptr<ImagesInfo> catalogue) { fetched = std::move(catalogue); });
    // Waits for the manager's own flag rather than for the callback. The result is null if the
    // callback brought no catalogue.
    EXPECT_TRUE(StepUntil([&] { return manager.ImagesInfoUpdated.load(); }));
    return fetched;
  }
  static std::vector<std::string> IdsOf(const std::shared_ptr<ImagesInfo>& catalogue) {
    std::vector<std::string> ids;
    // A missing catalogue gives the same empty list as one without pictures.
    if (catalogue) {
      for (const auto& image : catalogue->Images()) ids.push_back(image->Id);
    }
    return ids;
  }
  // Everything that the data folder's parent holds besides the data folder.
  std::vector<std::string> Strays() const {
    std::vector<std::string> strays;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path().parent_path())) {
      if (entry.path().filename() == "dotloom-stray" || entry.path().filename() == "dotloom-stray.ast")
        strays.push_back(entry.path());
    }
    return strays;
  }

  FakeHost bad;
  FakeHost good;
  // Asked for once for each test, before the constructor's body puts StartedTests in place.
  const std::string library = ServerConnector::GetTargetLibraryFile();
};

}  // namespace dotloom
