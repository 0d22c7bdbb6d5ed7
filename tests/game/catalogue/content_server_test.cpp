// The content client against real servers on loopback: one that misbehaves first in the host list, a good one second.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "base/files.h"
#include "engine/assets/image_codec.h"
#include "engine/net/network.h"
#include "engine/render/texture.h"
#include "game/catalogue/catalogue_fixture.h"
#include "game/catalogue/records/api_url_info.h"
#include "game/catalogue/server_connector.h"
#include "game/catalogue/server_paths.h"
#include "game/core/app_paths_config.h"
#include "game/sdk/ab_tests.h"
#include "support/real_time.h"

namespace dotloom {
namespace {

using namespace std::chrono_literals;

constexpr char kServerDate[] = "Wed, 01 Jan 2025 00:00:00 GMT";
constexpr auto kStall = 1500ms;

enum class Fault { None, Status500, Html, Truncated, Stall, Held };

// Serves files from memory, each with its own fault, and counts the GETs of each path.
class FakeHost {
 public:
  FakeHost() {
    m_server.set_keep_alive_max_count(1);
    m_server.Get(".*",
                 [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); });
    m_base = "http://127.0.0.1:" + std::to_string(m_server.bind_to_any_port("127.0.0.1")) + "/";
    m_thread = std::jthread([this] { m_server.listen_after_bind(); });
    StepUntil([this] { return m_server.is_running(); });
  }
  ~FakeHost() {
    Release();
    m_server.stop();
  }

  // `path` as it follows the host, which ends in a slash.
  void Put(const std::string& path, std::string body, Fault fault = Fault::None) {
    std::lock_guard lock(m_mutex);
    m_files["/" + path] = {std::move(body), fault};
  }
  int Gets(const std::string& path) {
    std::lock_guard lock(m_mutex);
    return m_gets["/" + path];
  }
  // Lets the held answers go.
  void Release() { m_released = true; }
  const std::string& Base() const { return m_base; }

 private:
  struct File {
    std::string body;
    Fault fault = Fault::None;
  };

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
      if (request.method == "GET") ++m_gets[request.path];
    }
    response.set_header("Last-Modified", kServerDate);
    switch (file.fault) {
      case Fault::Status500: response.status = 500; return;
      case Fault::Html: return response.set_content("<html><body>Down for maintenance</body></html>", "text/html");
      case Fault::Truncated:
      case Fault::Stall:
        if (request.method == "HEAD") return response.set_content(file.body, "application/octet-stream");
        response.set_content_provider(
            file.body.size(), "application/octet-stream",
            [file, stall = file.fault == Fault::Stall](size_t, size_t, httplib::DataSink& sink) {
              if (stall) std::this_thread::sleep_for(kStall);
              sink.write(file.body.data(), file.body.size() / 2);
              return false;
            });
        return;
      case Fault::Held:
        while (request.method == "GET" && !m_released) std::this_thread::sleep_for(5ms);
        [[fallthrough]];
      case Fault::None: return response.set_content(file.body, "application/octet-stream");
    }
  }

  std::mutex m_mutex;
  std::map<std::string, File> m_files;
  std::map<std::string, int> m_gets;
  std::atomic<bool> m_released = false;
  httplib::Server m_server;
  std::jthread m_thread;
  std::string m_base;
};

class StartedTests final : public IABTest {
 public:
  std::map<std::string, std::string> TestsAndGroups() const override { return {}; }
  void Init() override {}
  std::optional<std::string> GetGroup(ABTests) override { return std::nullopt; }
  bool IsAllTestsStarted() const override { return true; }
};

std::string PngOf(int width, int height) {
  const Bytes png = EncodePng(Bitmap::Filled(width, height, {200, 40, 90, 255}));
  return {png.begin(), png.end()};
}

// A PNG header that claims 30000 x 30000 pixels, with nothing after it.
std::string HugePngHeader() {
  std::string png = PngOf(16, 16).substr(0, 33);
  for (const size_t offset : {16, 20}) {
    constexpr uint32_t kSide = 30000;
    for (int byte = 0; byte < 4; ++byte) png[offset + byte] = static_cast<char>(kSide >> (24 - 8 * byte) & 0xFF);
  }
  return png;
}

class ContentServerTest : public CatalogueTest {
 protected:
  ContentServerTest() {
    ABGroups::SetControllerForTest(std::make_unique<StartedTests>(), true);
    Network::SetDefaultContentHost(bad.Base());
    ApiUrlInfo hosts;
    hosts.DataUrls = {bad.Base(), good.Base()};
    std::filesystem::create_directories(AppPathsConfig::DownloadsPath());
    DataManager::StoreDownloadedFile(AppPathsConfig::kApiUrlInfoFile, hosts);
  }
  ~ContentServerTest() override { ABGroups::SetControllerForTest(nullptr, false); }

  static std::string CatalogueJson(const std::vector<std::string>& ids) {
    Json list = Json::array();
    for (const auto& id : ids) list.push_back({{"ID", id}});
    return list.dump();
  }
  std::shared_ptr<ImagesInfo> FetchCatalogue() {
    std::shared_ptr<ImagesInfo> fetched;
    manager.GetImages(true, [&](std::shared_ptr<ImagesInfo> catalogue) { fetched = std::move(catalogue); });
    EXPECT_TRUE(StepUntil([&] { return manager.ImagesInfoUpdated.load(); }));
    return fetched;
  }
  static std::vector<std::string> IdsOf(const std::shared_ptr<ImagesInfo>& catalogue) {
    std::vector<std::string> ids;
    if (catalogue) {
      for (const auto& image : catalogue->Images()) ids.push_back(image->Id);
    }
    return ids;
  }
  // Everything that the data folder's parent holds besides the data folder.
  std::vector<std::string> Strays() const {
    std::vector<std::string> strays;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path().parent_path())) {
      if (entry.path().filename() == "x" || entry.path().filename() == "x.ast") strays.push_back(entry.path());
    }
    return strays;
  }

  FakeHost bad;
  FakeHost good;
  const std::string library = ServerConnector::GetTargetLibraryFile();
};

struct BadCatalogue {
  const char* name;
  Fault fault;
};

class BadCatalogueTest : public ContentServerTest, public testing::WithParamInterface<BadCatalogue> {};

TEST_P(BadCatalogueTest, PassesToTheNextHostAndKeepsTheCacheGood) {
  manager.SetImagesInfo(CatalogueOf({Picture("20250101_old")}));
  manager.SaveImagesInfo();
  manager.SetImagesInfo(nullptr);
  bad.Put(library, CatalogueJson({"20260101_wrong"}), GetParam().fault);
  good.Put(library, CatalogueJson({"20260102_cat", "20260101_dog"}));

  EXPECT_THAT(IdsOf(FetchCatalogue()), testing::ElementsAre("20260102_cat", "20260101_dog"));
  EXPECT_THAT(IdsOf(DataManager::LoadDownloadedImagesInfo()), testing::ElementsAre("20260102_cat", "20260101_dog"));
  EXPECT_EQ(good.Gets(library), 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, BadCatalogueTest,
                         testing::Values(BadCatalogue{"Status500", Fault::Status500}, BadCatalogue{"Html", Fault::Html},
                                         BadCatalogue{"Truncated", Fault::Truncated},
                                         BadCatalogue{"Stall", Fault::Stall}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentServerTest, AnIdThatIsNoFileNameIsSkippedAndNeverReachesAPath) {
  bad.Put(library, CatalogueJson({"../../x", "20260101_dog"}));
  bad.Put("/images/20260101_dog.png", PngOf(16, 16));

  EXPECT_THAT(IdsOf(FetchCatalogue()), testing::ElementsAre("20260101_dog"));
  const auto unsafe = Picture("20260101_dog");
  unsafe->Id = "../../x";
  std::optional<bool> answer;
  manager.GetImageAsset(unsafe, [&](bool success, auto, auto) { answer = success; });
  ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
  EXPECT_FALSE(*answer);
  EXPECT_EQ(bad.Gets("/images/x.png") + good.Gets("/images/x.png"), 0);
  EXPECT_TRUE(Strays().empty());
}

TEST_F(ContentServerTest, AListOfTheWrongShapeNeverReplacesTheCachedBooks) {
  bad.Put(std::string(ServerPaths::kBookList), R"({"error":"maintenance"})");
  good.Put(std::string(ServerPaths::kBookList), "[" + BookEntry().dump() + "]");
  std::shared_ptr<BooksInfo> books;
  manager.GetBooksInfo(true, [&](std::shared_ptr<BooksInfo> loaded) { books = loaded; }, false);
  ASSERT_TRUE(StepUntil([&] { return books && !books->BookInfos.empty(); }));
  EXPECT_EQ(books->BookInfos.front()->BookId, 8);
  EXPECT_EQ(good.Gets(std::string(ServerPaths::kBookList)), 1);
}

struct BadPicture {
  const char* name;
  std::string body;
  Fault fault;
  bool fromTheNextHost;
};

class BadPictureTest : public ContentServerTest, public testing::WithParamInterface<BadPicture> {};

TEST_P(BadPictureTest, AnswersOnceAndCachesOnlyAPictureThatDecodes) {
  const auto picture = Picture("20260101_dog");
  const std::string path = "/images/20260101_dog.png";
  bad.Put(path, GetParam().body, GetParam().fault);
  good.Put(path, PngOf(16, 16));

  int answers = 0;
  bool success = false;
  manager.GetImageAsset(picture, [&](bool ok, auto, std::shared_ptr<Texture> texture) {
    ++answers;
    success = ok && texture;
  });
  ASSERT_TRUE(StepUntil([&] { return answers > 0; }));
  StepFrames(30);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(success, GetParam().fromTheNextHost);
  EXPECT_EQ(std::filesystem::exists(AppPathsConfig::DownloadsPath() + "20260101_dog.ast"), GetParam().fromTheNextHost);
}

INSTANTIATE_TEST_SUITE_P(Faults, BadPictureTest,
                         testing::Values(BadPicture{"Status500", PngOf(16, 16), Fault::Status500, true},
                                         BadPicture{"Truncated", PngOf(16, 16), Fault::Truncated, true},
                                         BadPicture{"Html", "", Fault::Html, false},
                                         BadPicture{"HugePng", HugePngHeader(), Fault::None, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentServerTest, ADownloadThatOutlastsItsLimitFailsOnceAndStillFillsTheCache) {
  const auto picture = Picture("20260101_dog");
  const std::string path = "/images/20260101_dog.png";
  bad.Put(path, PngOf(16, 16), Fault::Held);
  std::vector<bool> answers;
  const auto record = [&](bool ok, auto, auto) { answers.push_back(ok); };

  manager.GetImageAsset(picture, record, DataManager::kPictureTimeLimit);
  ASSERT_TRUE(StepUntil([&] { return bad.Gets(path) == 1; }));  // The limit counts from here, give or take a frame.
  StepSeconds(9);
  EXPECT_TRUE(answers.empty());
  StepSeconds(1.5f);
  EXPECT_THAT(answers, testing::ElementsAre(false));
  StepSeconds(2);
  bad.Release();
  const std::string cache = AppPathsConfig::DownloadsPath() + "20260101_dog.ast";
  ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(cache); }));
  EXPECT_THAT(answers, testing::ElementsAre(false));

  manager.GetImageAsset(picture, record, DataManager::kPictureTimeLimit);
  ASSERT_TRUE(StepUntil([&] { return answers.size() == 2; }));
  EXPECT_TRUE(answers.back());
  EXPECT_EQ(bad.Gets(path) + good.Gets(path), 1);
}

}  // namespace
}  // namespace dotloom
