// The content client against real servers on loopback: one that misbehaves first in the host list, a good one second.
#include <atomic>
#include <future>
#include <optional>

#include <nlohmann/json.hpp>

#include "base/clock.h"
#include "base/files.h"
#include "engine/net/built_in_host.h"
#include "engine/net/http.h"
#include "engine/render/texture.h"
#include "engine/tasks/in_order.h"
#include "game/catalogue/content_limits.h"
#include "game/catalogue/content_server_fixture.h"
#include "game/catalogue/records/cash_image.h"
#include "game/catalogue/retry_backoff.h"
#include "game/catalogue/server_connector.h"
#include "game/catalogue/server_paths.h"
#include "game/core/app_data/app_data.h"
#include "game/core/storage/serializer.h"
#include "game/services/analytics_args.h"
#include "support/zip_files.h"

namespace dotloom {
namespace {

struct BadCatalogue {
  const char* name;
  Fault fault;
};

class BadCatalogueTest : public ContentServerTest, public testing::WithParamInterface<BadCatalogue> {};

TEST_P(BadCatalogueTest, PassesToTheNextHostAndKeepsTheCacheGood) {
  ContentLimits::ScaleDeadlinesForTest(0.03f);  // A list may take 3.6 s, a HEAD 0.6 s.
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
                                         BadCatalogue{"Stall", Fault::Stall}, BadCatalogue{"Trickle", Fault::Trickle}),
                         [](const auto& info) { return std::string(info.param.name); });

// The server's catalogue is written to the cache on the thread of in-order writes, and only when it changed; a read
// of the cache waits for the write on its way.
TEST_F(ContentServerTest, TheServersCatalogueIsCachedInOrderAndOnlyWhenItChanged) {
  bad.Put(library, CatalogueJson({"20260102_cat"}));
  std::atomic<int> writes = 0;
  const ScopedWriteFault count([&](const std::filesystem::path& target, WriteStep step) {
    if (step == WriteStep::Write && target.filename() == AppPathsConfig::kImagesFormatableFile) ++writes;
    return 0;
  });
  {
    const InOrder::Hold writer;
    EXPECT_THAT(IdsOf(FetchCatalogue()), testing::ElementsAre("20260102_cat"));
    EXPECT_EQ(writes, 0) << "written at once";
  }
  EXPECT_THAT(IdsOf(DataManager::LoadDownloadedImagesInfo()), testing::ElementsAre("20260102_cat"));
  EXPECT_EQ(writes, 1);

  manager.ImagesInfoUpdated = false;
  FetchCatalogue();
  InOrder::Drain();
  EXPECT_EQ(writes, 1) << "the same catalogue written again";
}

TEST_F(ContentServerTest, AnAnswerPastItsCapIsRefusedInOneLineAndCostsLittleMore) {
  bad.Put(library, "", Fault::Huge);
  good.Put(library, CatalogueJson({"20260101_dog"}));
  std::mutex mutex;  // The transfer thread logs the refusal.
  std::vector<std::string> lines;
  const Object listener;
  Log::AddHook(&listener, [&](const LogEntry& entry) {
    const std::lock_guard lock(mutex);
    if (Contains(entry.message, bad.Base() + library)) lines.push_back(entry.message);
  });

  EXPECT_THAT(IdsOf(FetchCatalogue()), testing::ElementsAre("20260101_dog"));
  const std::lock_guard lock(mutex);
  EXPECT_THAT(lines, testing::ElementsAre(testing::HasSubstr("refused")));
  const size_t cap = ContentLimits::Of(ContentKind::List).maxBytes;
  // The answer never ends, so any bound shows that the reading stopped near the cap; the rest is what the two
  // sockets took in before the refusal closed them, which reaches 8 MB on a loaded machine.
  EXPECT_LT(bad.BytesSent(), cap + (size_t{16} << 20)) << "what the sockets buffer is the rest";
}

TEST_F(ContentServerTest, AnIdThatIsNoFileNameIsSkippedAndNeverReachesAPath) {
  bad.Put(library, CatalogueJson({"../../dotloom-stray", "20260101_dog"}));
  bad.Put("/images/20260101_dog.png", PngOf(16, 16));

  EXPECT_THAT(IdsOf(FetchCatalogue()), testing::ElementsAre("20260101_dog"));
  const auto unsafe = Picture("20260101_dog");
  unsafe->Id = "../../dotloom-stray";
  std::optional<bool> answer;
  manager.GetImageAsset(unsafe, [&](bool success, auto, auto) { answer = success; });
  ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
  EXPECT_FALSE(*answer);
  EXPECT_EQ(bad.Gets("/images/dotloom-stray.png") + good.Gets("/images/dotloom-stray.png"), 0);
  EXPECT_TRUE(Strays().empty());
}

TEST_F(ContentServerTest, ARecordThatCannotBeBuiltIsDroppedAloneAndAListOfNothingElseIsRefused) {
  bad.Put(library, R"([{"ID":"20260102_cat"}, {"ID":"20260103_owl","pack":{"a":1}}, {"ID":7},
                       {"ID":"owl_20260103"}, {"ID":"20260104_elk","popularity":"many"}, "cat", {"ID":"20260101_dog"}])");
  EXPECT_THAT(IdsOf(FetchCatalogue()), testing::ElementsAre("20260102_cat", "20260101_dog"));
  // Reported once a run, not once a record.
  EXPECT_EQ(std::ranges::count(sentAnalytics.Names(), "game_handled_exception"), 1);

  AppData::LibraryFileDate.Set(DateTime::Min());
  manager.ImagesInfoUpdated = false;
  bad.Put(library, R"([{"ID":7}, "cat"])");
  good.Put(library, CatalogueJson({"20260105_fox"}));
  EXPECT_THAT(IdsOf(FetchCatalogue()), testing::ElementsAre("20260105_fox"));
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

// A newer catalogue with as many plain and book pictures replaces the old one and its cache, but tells nobody.
TEST_F(ContentServerTest, ACatalogueOfTheSameSizeReplacesTheOldOneQuietly) {
  manager.SetImagesInfo(CatalogueOf({Picture("20250101_old")}));
  bad.Put(library, "", Fault::Status500);
  const Json daily = {{"ID", "20260101_day"}, {"type", "daily"}, {"pdate", "2026-01-01"}};
  good.Put(library, Json::array({{{"ID", "20260101_new"}}, daily}).dump());
  const Object listener;
  int answers = 0;
  int updates = 0;
  manager.OnLibraryUpdated.Add(Owner(&listener), [&] { ++updates; });
  manager.GetImages(true, [&](std::shared_ptr<ImagesInfo>) { ++answers; });
  ASSERT_TRUE(StepUntil([&] { return manager.ImagesInfoUpdated.load(); }));
  EXPECT_THAT(IdsOf(manager.GetLoadedImages()), testing::ElementsAre("20260101_new"));
  EXPECT_THAT(IdsOf(DataManager::LoadDownloadedImagesInfo()), testing::ElementsAre("20260101_new"));
  EXPECT_EQ(AppData::LibraryFileDate.Get(), *DateTime::Parse(kServerDate));
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(updates, 0);
}

// A newer list of as many books replaces the old one without a word; a forced request while the list is empty
// downloads whatever date is stored.
TEST_F(ContentServerTest, ABookListOfTheSameLengthReplacesTheOldOneQuietly) {
  const std::string path(ServerPaths::kBookList);
  LoadBooks();
  Json renamed = BookEntry();
  renamed["name"] = "Dogs";
  good.Put(path, Json::array({renamed}).dump());
  const Object listener;
  int answers = 0;
  int updates = 0;
  manager.OnLibraryUpdated.Add(Owner(&listener), [&] { ++updates; });
  AppData::BookFileDate.Set(DateTime::Min());
  manager.GetBooksInfo(true, [&](std::shared_ptr<BooksInfo>) { ++answers; }, false);
  ASSERT_TRUE(StepUntil([&] { return manager.GetBookInfo(8)->BookName == "Dogs"; }));
  StepFrames();
  EXPECT_EQ(answers, 0);
  EXPECT_EQ(updates, 0);

  manager.SetBooksInfo(std::make_shared<BooksInfo>());
  AppData::BookFileDate.Set(DateTime::Max());
  manager.GetBooksInfo(true, [&](std::shared_ptr<BooksInfo>) { ++answers; }, false);
  ASSERT_TRUE(StepUntil([&] { return answers == 1; }));
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(good.Gets(path), 2);
}

// The first host's list holds one book that cannot be built: that book is dropped, the others are kept, and the list
// is not asked for again elsewhere. A list of nothing but such books is refused and the next host answers.
TEST_F(ContentServerTest, ABookThatCannotBeBuiltIsDroppedAloneAndAListOfNothingElseIsRefused) {
  const std::string path(ServerPaths::kBookList);
  Json broken = BookEntry();
  broken["id"] = "9";
  broken.erase("name");
  bad.Put(path, Json::array({broken, BookEntry()}).dump());
  good.Put(path, "[]");
  std::shared_ptr<BooksInfo> books;
  manager.GetBooksInfo(true, [&](std::shared_ptr<BooksInfo> loaded) { books = loaded; }, false);
  ASSERT_TRUE(StepUntil([&] { return books != nullptr; }));
  ASSERT_EQ(books->BookInfos.size(), size_t{1});
  EXPECT_EQ(books->BookInfos.front()->BookId, 8);
  EXPECT_EQ(good.Gets(path), 0);

  books = nullptr;
  bad.Put(path, Json::array({broken}).dump());
  good.Put(path, Json::array({BookEntry(), BookEntry()}).dump());
  AppData::BookFileDate.Set(DateTime::Min());
  manager.GetBooksInfo(true, [&](std::shared_ptr<BooksInfo> loaded) { books = loaded; }, false);
  ASSERT_TRUE(StepUntil([&] { return books && books->BookInfos.size() == 2; }));
  EXPECT_EQ(good.Gets(path), 1);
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
  const std::string cache = AppPathsConfig::DownloadsPath() + "20260101_dog.ast";
  // The cache is written on a worker after the answer; a file that must not come is given the same time.
  const bool cached = StepUntil([&] { return std::filesystem::exists(cache); }, std::chrono::seconds(1));
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(success, GetParam().fromTheNextHost);
  EXPECT_EQ(cached, GetParam().fromTheNextHost);
}

INSTANTIATE_TEST_SUITE_P(Faults, BadPictureTest,
                         testing::Values(BadPicture{"Status500", PngOf(16, 16), Fault::Status500, true},
                                         BadPicture{"Truncated", PngOf(16, 16), Fault::Truncated, true},
                                         BadPicture{"Html", "", Fault::Html, false},
                                         BadPicture{"HugePng", HugePngHeader(), Fault::None, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The cache is read and decoded away from the frame: what comes back must still be the cached picture, and a cached
// file that does not decode must still send the request to the server.
struct CachedPicture {
  const char* name;
  std::string cached;
  int side;
  int downloads;
};

class CachedPictureTest : public ContentServerTest, public testing::WithParamInterface<CachedPicture> {};

TEST_P(CachedPictureTest, ComesWithItsPixelsAndFilterOrFromTheServer) {
  const std::string path = "/images/20260101_dog.png";
  good.Put(path, PngOf(12, 12));
  const std::string cached = GetParam().cached;
  Serializer::SaveToFile(AppPathsConfig::DownloadsPath() + "20260101_dog.ast",
                         CashImage(Bytes(cached.begin(), cached.end())));

  std::shared_ptr<Texture> texture;
  int answers = 0;
  manager.GetImageAsset(Picture("20260101_dog"), [&](bool ok, auto id, std::shared_ptr<Texture> got) {
    ++answers;
    if (ok) texture = got;
    EXPECT_EQ(id, "20260101_dog");
  });
  ASSERT_TRUE(StepUntil([&] { return answers > 0; }));
  ASSERT_TRUE(texture);
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(texture->Width(), GetParam().side);
  EXPECT_EQ(texture->Filter(), TextureFilter::Point);
  EXPECT_EQ(texture->GetPixels().front(), (Color32{200, 40, 90, 255}));
  EXPECT_EQ(bad.Gets(path) + good.Gets(path) > 0, GetParam().downloads > 0);
}

INSTANTIATE_TEST_SUITE_P(Files, CachedPictureTest,
                         testing::Values(CachedPicture{"Sound", PngOf(20, 20), 20, 0},
                                         CachedPicture{"Broken", PngOf(20, 20).substr(0, 60), 12, 1},
                                         CachedPicture{"TooNarrow", PngOf(4, 4), 12, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A cell that leaves the view stops its load while the worker still decodes the picture: the stopped load answers
// nothing, even once the worker is done, and the cell that asks next gets the picture.
TEST_F(ContentServerTest, ALoadStoppedWhileItsPictureDecodesAnswersNothingAndTheNextGetsThePicture) {
  const std::string cached = PngOf(20, 20);
  Serializer::SaveToFile(AppPathsConfig::DownloadsPath() + "20260101_dog.ast",
                         CashImage(Bytes(cached.begin(), cached.end())));
  int stoppedAnswers = 0;
  manager.GetImageAsset(Picture("20260101_dog"), [&](bool, auto, auto) { ++stoppedAnswers; });
  manager.StopLoading("20260101_dog");

  std::vector<std::shared_ptr<Texture>> answers;
  manager.GetImageAsset(Picture("20260101_dog"),
                        [&](bool ok, auto, std::shared_ptr<Texture> got) { answers.push_back(ok ? got : nullptr); });
  ASSERT_TRUE(StepUntil([&] { return !answers.empty(); }));
  const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  StepUntil([&] { return std::chrono::steady_clock::now() > settled; });
  EXPECT_EQ(stoppedAnswers, 0);
  ASSERT_EQ(answers.size(), 1u);
  ASSERT_TRUE(answers.front());
  EXPECT_EQ(answers.front()->Width(), 20);
  EXPECT_EQ(bad.Gets("/images/20260101_dog.png") + good.Gets("/images/20260101_dog.png"), 0);
}

TEST_F(ContentServerTest, APictureThatNeverDecodesIsAskedForLessAndLessOftenAndThenNotAtAllThisRun) {
  const auto picture = Picture("20260101_dog");
  const std::string path = "/images/20260101_dog.png";
  const auto ask = [&] {
    std::optional<bool> answer;
    manager.GetImageAsset(picture, [&](bool ok, auto, auto) { answer = ok; });
    EXPECT_TRUE(StepUntil([&] { return answer.has_value(); }));
    return answer.value_or(false);
  };
  // Offline, a request makes no transfer, and its failure says nothing of the server.
  Network::SetOffline(true);
  for (int tries = 0; tries < 2 * RetryBackoff::kMostFailures; ++tries) EXPECT_FALSE(ask());
  Network::SetOffline(false);

  bad.Put(path, "no picture");
  good.Put(path, "no picture");
  // Asked for every second for ten minutes, as a list's cell or a waiting screen might.
  std::vector<int> requestedAt;
  for (int second = 0; second < 600; ++second) {
    const int before = bad.Gets(path);
    EXPECT_FALSE(ask());
    if (bad.Gets(path) > before) requestedAt.push_back(second);
    StepSeconds(1);
  }
  // Pauses of 2, 4, 8 and 16 seconds, from each failure; the frames that the answers take make them a little longer.
  ASSERT_EQ(requestedAt.size(), size_t{RetryBackoff::kMostFailures});
  for (size_t failures = 1; failures < requestedAt.size(); ++failures) {
    const int pause = requestedAt[failures] - requestedAt[failures - 1];
    const int expected = RoundToInt(RetryBackoff::PauseAfter(static_cast<int>(failures)));
    EXPECT_TRUE(pause >= expected && pause <= expected + 1) << pause << " after failure " << failures;
  }
  EXPECT_EQ(RetryBackoff::PauseAfter(20), RetryBackoff::kLongestPause);
}

// Every content request asks for the host list as well: a list that no host has is not asked for at every picture.
TEST_F(ContentServerTest, AHostListThatNoHostHasIsAskedForAFewTimesARun) {
  int asks = 0;
  const Object owner;
  Http::Sent().Add(&owner, [&](const HttpRequest& request) {
    if (request.method == HttpMethod::Head && Contains(request.url, bad.Base() + ServerPaths::kHostList.data())) {
      ++asks;
    }
  });
  for (int second = 0; second < 120; ++second) {
    const std::string path = "/images/2026010" + std::to_string(second % 10) + "_dog.png";
    bad.Put(path, PngOf(16, 16));
    std::optional<bool> answer;
    manager.GetServerConnector().GetImageAsset(std::optional(path), [&](bool ok, auto) { answer = ok; });
    ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(*answer);  // The host on the device serves meanwhile.
    ASSERT_TRUE(StepUntil([&] { return manager.GetServerConnector().RequestsInProgress() == 0; }));
    StepSeconds(1);
  }
  EXPECT_EQ(asks, RetryBackoff::kMostFailures);
}

struct FailedFile {
  const char* name;
  std::optional<std::string> body;  // None for a file that the host lacks.
  Fault fault;
  const char* reason;
};

class FailedFileTest : public ContentServerTest, public testing::WithParamInterface<FailedFile> {};

TEST_P(FailedFileTest, GivesOneLineThatNamesTheFileAndTheReasonOnceARun) {
  const std::string path = "data/list.json";
  if (GetParam().body) bad.Put(path, *GetParam().body, GetParam().fault);
  std::vector<std::string> lines;
  const Object owner;
  Log::AddHook(&owner, [&](const LogEntry& entry) {
    if (Contains(entry.message, bad.Base() + path)) lines.push_back(entry.message);
  });
  ServerConnector& connector = manager.GetServerConnector();
  const auto lists = ServerConnector::MakeHandler([](const Json& response, DateTime) { return response.is_array(); });
  const auto request = [&] {
    connector.ChooseHostAndRequestForTextResponse(path, DateTime::Min(), lists, nullptr, true, nullptr, 0);
    EXPECT_TRUE(StepUntil([&] { return connector.RequestsInProgress() == 0; }));
  };
  request();
  EXPECT_THAT(lines, testing::Contains("Content failed: " + bad.Base() + path + ": " + GetParam().reason));
  const size_t once = lines.size();
  request();
  EXPECT_EQ(lines.size(), once);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedFileTest,
    testing::Values(FailedFile{"Missing", std::nullopt, Fault::None, "HEAD answered HTTP 404"},
                    FailedFile{"Status500", "[1]", Fault::Status500, "HEAD answered HTTP 500"},
                    FailedFile{"NoDate", "[1]", Fault::NoDate, "HEAD gave no Last-Modified"},
                    FailedFile{"Redirect", "[1]", Fault::Redirect, "HEAD was redirected to no file (HTTP 302)"},
                    FailedFile{"NoJson", "[1]", Fault::Html, "the answer is no JSON"},
                    FailedFile{"WrongShape", "{}", Fault::None, "the answer is not what the file should hold"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ContentServerTest, APictureThatIsNoneOrTooLargeIsSaidSoAndAForgedIdStaysOneLine) {
  std::vector<std::string> lines;
  const Object owner;
  Log::AddHook(&owner, [&](const LogEntry& entry) { lines.push_back(entry.message); });
  bad.Put("/images/20260101_dog.png", "no picture");
  bad.Put("/images/20260102_cat.png", HugePngHeader());
  bad.Put("/images/20260104_elk.png", PngOf(16, 16).substr(0, 8) + std::string(40, 'x'));  // A signature, no header.
  for (const char* id : {"20260101_dog", "20260102_cat", "20260104_elk"}) {
    bool answered = false;
    manager.GetImageAsset(Picture(id), [&](auto...) { answered = true; });
    ASSERT_TRUE(StepUntil([&] { return answered; }));
  }
  EXPECT_THAT(lines, testing::Contains("Content failed: /images/20260101_dog.png: the picture does not decode"));
  EXPECT_THAT(lines, testing::Contains("Content failed: /images/20260102_cat.png: the picture is too large (30000 x "
                                       "30000)"));
  EXPECT_THAT(lines, testing::Contains("Content failed: /images/20260104_elk.png: the picture does not decode"));
  // Asked for as bytes, it is handed over as it came, and not cached as though it were a picture.
  bad.Put("/images/20260103_owl.png", "no picture");
  std::optional<std::optional<Bytes>> png;
  manager.GetImagePng("20260103_owl", [&](bool, auto, std::optional<Bytes> bytes) { png = std::move(bytes); });
  ASSERT_TRUE(StepUntil([&] { return png.has_value(); }));
  EXPECT_EQ(*png, Bytes(std::string_view("no picture").begin(), std::string_view("no picture").end()));
  StepUntil([] { return false; }, std::chrono::seconds(1));  // A cache write would be done by now.
  EXPECT_FALSE(std::filesystem::exists(AppPathsConfig::DownloadsPath() + "20260103_owl.ast"));

  lines.clear();
  bad.Put(library, R"([{"ID":"20260101_dog\nerror: forged\u001b[2J"}, {"ID":"20260102_cat"}])");
  EXPECT_THAT(IdsOf(FetchCatalogue()), testing::ElementsAre("20260102_cat"));
  ASSERT_FALSE(lines.empty());
  for (const auto& line : lines) EXPECT_FALSE(Contains(line, "\n") || Contains(line, "\x1b")) << line;
  EXPECT_THAT(lines, testing::Contains(testing::HasSubstr("20260101_dog\\nerror: forged\\x1b[2J")));
}

TEST_F(ContentServerTest, ADownloadThatOutlastsItsLimitFailsOnceAndStillFillsTheCache) {
  const auto picture = Picture("20260101_dog");
  const std::string path = "/images/20260101_dog.png";
  bad.Put(path, PngOf(16, 16), Fault::Held);
  std::vector<bool> answers;
  const auto record = [&](bool ok, auto, auto) { answers.push_back(ok); };

  // The limit counts from some frame before the server sees the request: the frames until then bound the error.
  const int limit = RoundToInt(DataManager::kPictureTimeLimit * Time::kFramesPerSecond);
  manager.GetImageAsset(picture, record, DataManager::kPictureTimeLimit);
  int beforeTheServer = 0;
  ASSERT_TRUE(StepUntil([&] { return ++beforeTheServer, bad.Gets(path) == 1; }));
  ASSERT_LT(beforeTheServer, limit / 2);
  StepFrames(limit - beforeTheServer - 1);
  EXPECT_TRUE(answers.empty());
  StepFrames(beforeTheServer + 3);
  EXPECT_THAT(answers, testing::ElementsAre(false));
  StepSeconds(2);  // Twelve seconds in all.
  bad.Release();
  const std::string cache = AppPathsConfig::DownloadsPath() + "20260101_dog.ast";
  ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(cache); }));
  EXPECT_THAT(answers, testing::ElementsAre(false));

  manager.GetImageAsset(picture, record, DataManager::kPictureTimeLimit);
  ASSERT_TRUE(StepUntil([&] { return answers.size() == 2; }));
  EXPECT_TRUE(answers.back());
  EXPECT_EQ(bad.Gets(path) + good.Gets(path), 1);
}

TEST_F(ContentServerTest, ParallelTextRequestsShareOneTransferAndAThrowingHandlerFailsOnlyItsHost) {
  const std::string path = "data/shared.json";
  bad.Put(path, "[1]");
  good.Put(path, "[1]");
  int taken = 0;
  int offers = 0;
  int failures = 0;
  const auto accepts = ServerConnector::MakeHandler([&](const Json&, DateTime) { return ++taken > 0; });
  const auto throwsOnce = ServerConnector::MakeHandler([&](const Json&, DateTime) -> bool {
    if (++offers == 1) throw std::runtime_error("refused");
    return true;
  });
  const auto failed = ServerConnector::MakeCallback([&] { ++failures; });
  ServerConnector& connector = manager.GetServerConnector();
  for (const auto& handler : {accepts, accepts, throwsOnce}) {
    connector.ChooseHostAndRequestForTextResponse(path, DateTime::Min(), handler, nullptr, true, failed, 0);
  }
  ASSERT_TRUE(StepUntil([&] { return connector.RequestsInProgress() == 0; }));
  EXPECT_EQ(taken, 1);
  EXPECT_EQ(offers, 2);
  EXPECT_EQ(failures, 0);
  EXPECT_EQ(bad.Gets(path), 1);
  EXPECT_EQ(good.Gets(path), 1);
}

// Freshness is the server's date against the stored one, and a copy as old as the server's is current. A text request
// needs that date; a bytes request goes on to its GET without it. While the game runs on its default host, the list
// host that delivered is not remembered. A check that no host answers gives back the caller's own date.
TEST_F(ContentServerTest, TheServersDateDecidesWhatIsFetchedAndTheDefaultHostKeepsItsPlace) {
  const std::string path = "data/dated.json";
  const DateTime serverDate = *DateTime::Parse(kServerDate);
  bad.Put(path, "[1]");
  good.Put(path, "[2]");
  ServerConnector& connector = manager.GetServerConnector();
  std::string heard;
  const auto note = [&](char mark) { return ServerConnector::MakeCallback([&heard, mark] { heard += mark; }); };
  const auto take = ServerConnector::MakeHandler([&](const Json& response, DateTime) {
    heard += response.dump();
    return true;
  });
  connector.ChooseHostAndRequestForTextResponse(path, serverDate, take, note('c'), true, note('f'), 0);
  ASSERT_TRUE(StepUntil([&] { return connector.RequestsInProgress() == 0; }));
  EXPECT_EQ(heard, "c");
  EXPECT_EQ(bad.Gets(path) + good.Gets(path), 0);

  bad.Put(path, "[1]", Fault::NoDate);
  connector.ChooseHostAndRequestForTextResponse(path, serverDate - TimeSpan::FromSeconds(1), take, note('c'), true,
                                                note('f'), 0);
  ASSERT_TRUE(StepUntil([&] { return connector.RequestsInProgress() == 0; }));
  EXPECT_EQ(heard, "c[2]");
  EXPECT_EQ(bad.Gets(path), 0) << "a HEAD without a date fails the host of a text request";
  EXPECT_FALSE(AppPathsConfig::Host().has_value()) << "the default host stays first";

  std::optional<Bytes> bytes;
  connector.ChooseHostAndRequestForBinaryResponse(
      path, DateTime::Max(), [&](std::optional<Bytes> got, DateTime) { bytes = std::move(got); }, [&] { heard += 'C'; },
      true, [&] { heard += 'F'; }, 0);
  ASSERT_TRUE(StepUntil([&] { return bytes.has_value(); }));
  EXPECT_EQ(AsText(*bytes), "[1]");
  EXPECT_EQ(heard, "c[2]");

  bad.Put(path, "", Fault::Status500);
  good.Put(path, "", Fault::Status500);
  std::optional<DateTime> answered;
  connector.ChooseHostAndCheckLastModified(path, DateTime(2020, 5, 6), [&](DateTime date) { answered = date; });
  ASSERT_TRUE(StepUntil([&] { return answered.has_value(); }));
  EXPECT_EQ(*answered, DateTime(2020, 5, 6));
}

// The watch looks every 5 s. Since it starts without the internet, a start that has it announces it at once.
TEST_F(ContentServerTest, TheInternetIsAnnouncedAtTheFirstCheckAndAgainOnlyAfterItWent) {
  ServerConnector& connector = manager.GetServerConnector();
  int appeared = 0;
  const Object listener;
  connector.OnInternetAppeared.Add(&listener, [&] { ++appeared; });
  connector.Init();
  EXPECT_EQ(appeared, 1);
  StepSeconds(6);
  EXPECT_EQ(appeared, 1);
  Network::SetOffline(true);
  StepSeconds(6);
  Network::SetOffline(false);
  StepSeconds(6);
  EXPECT_EQ(appeared, 2);
}

TEST_F(ContentServerTest, AHandlerThatAsksForTheSameFileAgainIsAnsweredByTheSameTransfer) {
  const std::string path = "data/shared.json";
  bad.Put(path, "[1]");
  ServerConnector& connector = manager.GetServerConnector();
  int late = 0;
  const auto lateHandler = ServerConnector::MakeHandler([&](const Json&, DateTime) { return ++late > 0; });
  const auto first = ServerConnector::MakeHandler([&](const Json&, DateTime) {
    connector.ChooseHostAndRequestForTextResponse(path, DateTime::Min(), lateHandler, nullptr, true, nullptr, 0);
    return true;
  });
  connector.ChooseHostAndRequestForTextResponse(path, DateTime::Min(), first, nullptr, true, nullptr, 0);
  ASSERT_TRUE(StepUntil([&] { return connector.RequestsInProgress() == 0; }));
  EXPECT_EQ(late, 1);
  EXPECT_EQ(bad.Gets(path), 1);
}

TEST_F(ContentServerTest, ARequestStoppedOnItsWayLeavesNothingForTheNextToJoin) {
  const std::string path = "data/shared.json";
  bad.Put(path, "[1]");
  ServerConnector& connector = manager.GetServerConnector();
  int answers = 0;
  const auto handler = ServerConnector::MakeHandler([&](const Json&, DateTime) { return ++answers > 0; });
  connector.ChooseHostAndRequestForTextResponse(path, DateTime::Min(), handler, nullptr, true, nullptr, 0);
  ASSERT_GT(connector.RequestsInProgress(), 0u);  // With the host list that it asks for.
  Scheduler::StopAll();                           // As a reset does, with the connector still there.
  EXPECT_EQ(connector.RequestsInProgress(), 0u);
  EXPECT_EQ(answers, 0);

  connector.ChooseHostAndRequestForTextResponse(path, DateTime::Min(), handler, nullptr, true, nullptr, 0);
  ASSERT_TRUE(StepUntil([&] { return connector.RequestsInProgress() == 0; }));
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(bad.Gets(path), 1);
}

// A file that came without a date is dated by the device's clock on the same footing as the server's dates, which
// arrive in local time: far from UTC, a copy must neither hide a newer file on the server nor make an older one look
// newer. The server's file is dated 4 hours after the download in a zone behind UTC, 4 hours before it in one ahead.
TEST_F(ContentServerTest, AFileThatCameWithoutADateIsDatedInTheZoneOfTheServersDates) {
  struct Zone {
    int hours;
    int serverAfterDownload;
    bool fetchedAgain;
  };
  const DateTime serverDate(2025, 1, 1, 0, 0, 0, DateTimeKind::Utc);  // kServerDate
  for (const Zone zone : {Zone{-10, 4, true}, Zone{10, -4, false}}) {
    SCOPED_TRACE(zone.hours);
    Clock::SetTimeZone([zone](DateTime) { return TimeSpan::FromHours(zone.hours); });
    clock.Set(serverDate - TimeSpan::FromHours(zone.serverAfterDownload));
    const std::string path = fmt::format("data/undated{}.bin", zone.hours);
    bad.Put(path, "old", Fault::NoDate);
    ServerConnector& connector = manager.GetServerConnector();
    std::optional<DateTime> dated;
    connector.ChooseHostAndRequestForBinaryResponse(
        path, DateTime::Min(),
        [&](std::optional<Bytes> got, DateTime date) {
          if (got) dated = date;
        },
        {}, true, {}, 0);
    ASSERT_TRUE(StepUntil([&] { return dated.has_value(); }));

    bad.Put(path, "new");
    std::optional<std::string> answer;
    connector.ChooseHostAndRequestForBinaryResponse(
        path, *dated, [&](std::optional<Bytes> got, DateTime) { answer = got ? AsText(*got) : "none"; },
        [&] { answer = "current"; }, true, {}, 0);
    ASSERT_TRUE(StepUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(*answer, zone.fetchedAgain ? "new" : "current");
  }
}

TEST_F(ContentServerTest, ABytesRequestGoesOnWithoutAHostList) {
  std::filesystem::remove(AppPathsConfig::DownloadsPath() + AppPathsConfig::kApiUrlInfoFile);
  bad.Put("images/one.png", PngOf(16, 16));
  std::optional<bool> delivered;
  manager.GetServerConnector().GetImageAsset(std::optional<std::string>("images/one.png"),
                                             [&](bool success, auto) { delivered = success; });
  StepSeconds(3);
  ASSERT_TRUE(StepUntil([&] { return delivered.has_value(); }));
  EXPECT_TRUE(*delivered);
}

TEST_F(ContentServerTest, AHostListNamingTheBuiltInTreeKeepsTheGameOnItsServer) {
  std::filesystem::remove(AppPathsConfig::DownloadsPath() + AppPathsConfig::kApiUrlInfoFile);
  const Json hosts = {
      {"data", {{"list", {{"api", ""}, {"file", {{{"url", BuiltInHost::kUrl}}, {{"url", good.Base()}}}}}}}}};
  bad.Put(std::string(ServerPaths::kHostList), hosts.dump());
  manager.GetHosts({});
  ASSERT_TRUE(StepUntil([&] { return manager.GetLoadedHosts() != nullptr; }));
  EXPECT_EQ(AppPathsConfig::Host(), std::nullopt);

  bad.Put(library, "", Fault::Status500);
  good.Put(library, CatalogueJson({"20260101_dog"}));
  EXPECT_THAT(IdsOf(FetchCatalogue()), testing::ElementsAre("20260101_dog"));
}

// Every content request asks for the host list again: a list that the device holds already is not written again,
// which would wait for the disk at each picture of a scrolled list.
TEST_F(ContentServerTest, TheHostListIsWrittenToTheDeviceOnlyWhenItChanges) {
  const auto serve = [&](const std::vector<std::string>& hosts) {
    Json files = Json::array();
    for (const std::string& host : hosts) files.push_back({{"url", host}});
    bad.Put(std::string(ServerPaths::kHostList), Json{{"data", {{"list", {{"api", ""}, {"file", files}}}}}}.dump());
  };
  std::atomic<int> writes = 0;  // Counted on the thread of in-order writes.
  const ScopedWriteFault counter([&](const std::filesystem::path& target, WriteStep step) {
    if (step == WriteStep::Rename && target.filename() == AppPathsConfig::kApiUrlInfoFile) ++writes;
    return 0;
  });
  // Each answer makes a new loaded list, even when it holds the same hosts.
  const auto answered = [&](const std::vector<std::string>& hosts) {
    const std::shared_ptr<ApiUrlInfo> before = manager.GetLoadedHosts();
    manager.GetHosts({});
    return StepUntil([&] {
      const std::shared_ptr<ApiUrlInfo> now = manager.GetLoadedHosts();
      return now && now != before && now->DataUrls == hosts;
    });
  };

  const std::vector<std::string> one = {good.Base()};
  serve(one);
  for (int call = 0; call < 3; ++call) ASSERT_TRUE(answered(one)) << call;
  InOrder::Drain();
  EXPECT_EQ(writes, 1);

  const std::vector<std::string> two = {good.Base(), bad.Base()};
  serve(two);
  ASSERT_TRUE(answered(two));
  InOrder::Drain();
  EXPECT_EQ(writes, 2);
  const auto stored =
      Serializer::LoadFromFile<ApiUrlInfo>(AppPathsConfig::DownloadsPath() + AppPathsConfig::kApiUrlInfoFile);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->DataUrls, two);
}

TEST_F(ContentServerTest, APictureCorrectedSinceItWasCachedIsDroppedFromTheCache) {
  const std::string folder = AppPathsConfig::DownloadsPath();
  for (const char* file : {"20260101_dog.ast", "20260101_dog.asd", "20260102_cat.ast", "../x.ast"}) {
    WriteFileAtomically(folder + file, "cached");
  }
  bad.Put(
      std::string(ServerPaths::kCorrectedImages),
      R"({"data":{"20260101_dog":"01/01/2100 00:00:00","20260102_cat":"01/01/2000 00:00:00","../x":"01/01/2100 00:00:00"}})");
  manager.CheckCorrectedImagesOnServer();
  ASSERT_TRUE(StepUntil([&] { return !std::filesystem::exists(folder + "20260101_dog.ast"); }));
  EXPECT_FALSE(std::filesystem::exists(folder + "20260101_dog.asd"));
  EXPECT_TRUE(std::filesystem::exists(folder + "20260102_cat.ast"));
  EXPECT_TRUE(std::filesystem::exists(folder + "../x.ast"));
  EXPECT_GT(AppData::CorrectedImagesFileDate.Get(), DateTime::Min());
}

TEST_F(ContentServerTest, BannersComeInTheirOrderAndAreKeptUntilTheServerHasNewerOnes) {
  const std::string bundle(ServerPaths::kTopBanners);
  const Bytes zip = MakeZip({{"templates/", ""},
                             {"templates/banners/late.xml", "<Node name='late'><TopBannerUrl order='20'/></Node>"},
                             {"templates/banners/early.xml", "<Node name='early'><TopBannerUrl order='10'/></Node>"},
                             // A banner of a later version, which this one cannot build.
                             {"templates/banners/later.xml", "<Node name='later'><NoSuchBanner/></Node>"}});
  bad.Put(bundle, std::string(zip.begin(), zip.end()));
  // The banners of the handler's last answer, once the load has settled.
  const auto load = [&] {
    std::vector<std::string> names;
    DataManager::Instance().GetBanners(
        [&](bool, auto banners) {
          names.clear();
          for (const auto& banner : banners ? *banners : std::vector<LoadedTopBanner>()) {
            names.push_back(banner.prefab.Instantiate()->Name());
          }
        },
        true);
    StepUntil([&] { return !names.empty(); }, std::chrono::seconds(2));
    StepFrames(30);
    return names;
  };

  EXPECT_THAT(load(), testing::ElementsAre("early", "late"));
  ASSERT_TRUE(StepUntil([&] { return std::filesystem::exists(AppPathsConfig::DownloadsPath() + bundle); }));
  DataManager::Reset();
  EXPECT_THAT(load(), testing::ElementsAre("early", "late"));
  EXPECT_EQ(bad.Gets(bundle), 1);

  DataManager::Reset();
  WriteFileAtomically(AppPathsConfig::DownloadsPath() + bundle, "damaged");
  bad.Put(bundle, "", Fault::Status500);
  EXPECT_THAT(load(), testing::IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(AppPathsConfig::DownloadsPath() + bundle));
}

TEST_F(ContentServerTest, ABannerDownloadThatComesAfterTheWaitIsDroppedAndTheNextLoadRuns) {
  const std::string bundle(ServerPaths::kTopBanners);
  const Bytes zip =
      MakeZip({{"templates/", ""}, {"templates/banners/one.xml", "<Node name='one'><TopBanner/></Node>"}});
  bad.Put(bundle, std::string(zip.begin(), zip.end()), Fault::Held);
  int answers = 0;
  DataManager::Instance().GetBanners([&](bool, auto) { ++answers; }, true);
  ASSERT_TRUE(StepUntil([&] { return bad.Gets(bundle) == 1; }));
  StepSeconds(16);
  bad.Release();
  StepUntil([] { return false; }, std::chrono::seconds(1));  // The late answer comes in meanwhile.
  EXPECT_FALSE(std::filesystem::exists(AppPathsConfig::DownloadsPath() + bundle));

  const int before = answers;
  DataManager::Instance().GetBanners([&](bool, auto) { ++answers; }, false);
  EXPECT_TRUE(StepUntil([&] { return answers > before; }));
}

// A newer bundle that cannot be written leaves no copy on the device, so that the next start takes the shipped banners
// and fetches the bundle again, not an old copy whose date is gone.
TEST_F(ContentServerTest, ABannerBundleThatCannotBeKeptLeavesNoOldCopyBehind) {
  const std::string bundle(ServerPaths::kTopBanners);
  const std::string cache = AppPathsConfig::DownloadsPath() + bundle;
  const Bytes old =
      MakeZip({{"templates/", ""}, {"templates/banners/old.xml", "<Node name='old'><TopBannerUrl order='1'/></Node>"}});
  WriteFileAtomically(cache, old);
  const Bytes zip =
      MakeZip({{"templates/", ""}, {"templates/banners/new.xml", "<Node name='new'><TopBannerUrl order='1'/></Node>"}});
  bad.Put(bundle, std::string(zip.begin(), zip.end()));
  const ScopedWriteFault fullDisk(bundle);
  std::vector<bool> answers;
  DataManager::Instance().GetBanners([&](bool updated, auto) { answers.push_back(updated); }, true);
  ASSERT_TRUE(StepUntil([&] { return bad.Gets(bundle) == 1 && answers.size() == 2; }));
  // The write fails on a worker, which a busy machine may be slow to run.
  EXPECT_TRUE(StepUntil([] { return AppData::BannersFileDate.Get() == DateTime::Min(); }));
  EXPECT_FALSE(std::filesystem::exists(cache));
  ASSERT_TRUE(DataManager::Instance().GetLoadedBanners());
  EXPECT_EQ(DataManager::Instance().GetLoadedBanners()->at(0).prefab.Instantiate()->Name(), "new");
}

// A banner load asked for while another runs waits for it, and then, the banners being there, only answers with them;
// so does any load that is not forced, once at once and once at its end.
TEST_F(ContentServerTest, ABannerLoadWaitsForTheOneRunningAndThenAnswersWithItsBanners) {
  const std::string bundle(ServerPaths::kTopBanners);
  const Bytes zip =
      MakeZip({{"templates/", ""}, {"templates/banners/one.xml", "<Node name='one'><TopBannerUrl order='1'/></Node>"}});
  bad.Put(bundle, std::string(zip.begin(), zip.end()));
  using Answers = std::vector<std::pair<bool, size_t>>;
  const auto into = [](Answers& answers) {
    return [&answers](bool updated, auto banners) { answers.emplace_back(updated, banners ? banners->size() : 0); };
  };
  Answers forced, waiting;
  DataManager::Instance().GetBanners(into(forced), true);
  DataManager::Instance().GetBanners(into(waiting), false);  // In the same frame.
  ASSERT_TRUE(StepUntil([&] { return !forced.empty() && forced.back() == std::pair(true, size_t{1}); }));
  EXPECT_TRUE(StepUntil([&] { return !waiting.empty(); }, std::chrono::seconds(2)));
  StepFrames(30);
  EXPECT_THAT(waiting, testing::ElementsAre(std::pair(false, size_t{1})));
  EXPECT_EQ(bad.Gets(bundle), 1);

  Answers later;
  DataManager::Instance().GetBanners(into(later), false);
  StepFrames(30);
  EXPECT_THAT(later, testing::ElementsAre(std::pair(false, size_t{1}), std::pair(false, size_t{1})));
  EXPECT_EQ(bad.Gets(bundle), 1);
}

Task<> SetWhenDone(Task<> task, bool* done) {
  co_await std::move(task);
  *done = true;
}

TEST_F(ContentServerTest, AHostsPasswordIsNeitherLoggedNorReported) {
  const std::string secret = "s3cret";
  Network::SetDefaultContentHost(ReplaceAll(bad.Base(), "://", "://player:" + secret + "@"));
  std::vector<std::string> logged;
  const Object owner;
  Log::AddHook(&owner, [&](const LogEntry& entry) { logged.push_back(entry.message + entry.context); });
  bool done = false;
  RoutineGroup routines;
  routines.Start(SetWhenDone(manager.DownloadMetaAssetBundle("meta_v2_gp", {}), &done));  // Which the host lacks.
  ASSERT_TRUE(StepUntil([&] { return done; }));

  ASSERT_FALSE(sentAnalytics.events.empty());
  for (const auto& event : sentAnalytics.events) EXPECT_FALSE(Contains(event.json.value_or(""), secret)) << *event.json;
  for (const auto& line : logged) EXPECT_FALSE(Contains(line, secret)) << line;
  const std::string address = JsonEscapeTool::EscapeCharacters(bad.Base() + "data/meta/v2/meta_v2_gp");
  EXPECT_TRUE(Contains(sentAnalytics.events.back().json.value_or(""), address));  // Reported, without its user.
}

TEST_F(ContentServerTest, TheMetaBundlesDateIsKeptOnlyOnceItsFileIsHere) {
  const std::string path = "data/meta/v2/meta_v2_gp";
  int loaded = 0;
  const auto fetch = [&] {
    bool done = false;
    RoutineGroup routines;
    routines.Start(
        SetWhenDone(manager.DownloadMetaAssetBundle("meta_v2_gp", [&](auto bundle) { loaded += !!bundle; }), &done));
    EXPECT_TRUE(StepUntil([&] { return done; }));
  };

  bad.Put(path, "not a bundle");
  fetch();
  EXPECT_EQ(loaded, 0);
  EXPECT_EQ(AppData::MetaBundleFileDate.Get(), DateTime::Min());

  const Bytes zip = MakeZip({{"templates/", ""}, {"templates/garden.xml", "<Node name='garden'/>"}});
  bad.Put(path, std::string(zip.begin(), zip.end()));
  fetch();
  EXPECT_EQ(loaded, 1);
  EXPECT_GT(AppData::MetaBundleFileDate.Get(), DateTime::Min());
  EXPECT_EQ(AppData::MetaBundleVersion.Get(), 1);
}

// A meta bundle that does not come says why: a copy the device could not keep, a file that is no bundle, or any other
// failure of the request. The game goes on with no meta bundle and nothing handed to the caller.
TEST_F(ContentServerTest, AMetaBundleThatDoesNotComeIsReportedWithItsReason) {
  const std::string path = "data/meta/v2/meta_v2_gp";
  const Bytes zip = MakeZip({{"templates/", ""}, {"templates/garden.xml", "<Node name='garden'/>"}});
  struct Case {
    std::string body;
    Fault fault;
    bool fullDisk;
    std::string message;
  };
  const Case cases[] = {{std::string(zip.begin(), zip.end()), Fault::None, true, "Unable to write data"},
                        {"not a bundle", Fault::None, false, "meta bundle not loaded"},
                        {"", Fault::Status500, false, "meta_bundle_error"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    bad.Put(path, c.body, c.fault);
    sentAnalytics.events.clear();
    std::optional<ScopedWriteFault> fullDisk;
    if (c.fullDisk) fullDisk.emplace("meta_v2_gp");
    int handed = 0;
    bool done = false;
    RoutineGroup routines;
    routines.Start(SetWhenDone(manager.DownloadMetaAssetBundle("meta_v2_gp", [&](auto) { ++handed; }), &done));
    ASSERT_TRUE(StepUntil([&] { return done; }));
    std::vector<std::string> messages;
    for (const auto& event : sentAnalytics.events) {
      const auto json = nlohmann::json::parse(event.json.value_or("{}"));
      if (json.value("source", "") == "ContentFile_Meta" && json.value("reason", "") == "parse_error")
        messages.push_back(json.value("message", ""));
    }
    EXPECT_THAT(messages, testing::ElementsAre(c.message));
    EXPECT_EQ(handed, 0);
    EXPECT_EQ(manager.GetLoadedMetaBundle(), nullptr);
  }
}

// A file as the game ships it, to serve as the server's copy.
std::string ShippedFile(const std::string& path) {
  const Bytes file = ReadFile(EmbeddedFiles::ContentRoot() / path);
  return std::string(file.begin(), file.end());
}

// The lists the server sends that the device keeps a copy of, each with the date kept for it and a request for it.
struct ServerList {
  std::string localFile;
  std::string serverFile;
  std::remove_cv_t<decltype(AppData::BookFileDate)> storedDate;
  std::function<void(DataManager&, int&)> request;
};

std::vector<ServerList> ServerLists() {
  return {
      {std::string(AppPathsConfig::kBookListFile), std::string(ServerPaths::kBookList), AppData::BookFileDate,
       [](DataManager& manager, int& answers) { manager.GetBooksInfo(true, [&](auto) { ++answers; }, false); }},
      {std::string(AppPathsConfig::kCategoriesFile), std::string(ServerPaths::kCategories), AppData::CategoryFileDate,
       [](DataManager& manager, int& answers) { manager.GetCaterories(true, [&](auto) { ++answers; }, false); }},
      {"lockit_de_DE.bin", "data/lockit/lockit_de_DE.bin", AppData::LockitFileDate,
       [](DataManager& manager, int& answers) {
         manager.GetOneLanguageLockit(true, "de-DE", [&](auto) { ++answers; });
       }},
  };
}

// A list whose copy on the device could not be written keeps the date of the copy that is there, so that the next
// request fetches it again rather than take the old copy for the server's latest.
TEST_F(ContentServerTest, AListThatCouldNotBeKeptOnTheDeviceIsFetchedAgain) {
  const std::vector<ServerList> lists = ServerLists();
  for (const ServerList& list : lists) {
    SCOPED_TRACE(list.localFile);
    good.Put(list.serverFile, ShippedFile(list.serverFile));
    const std::string copy = AppPathsConfig::DownloadsPath() + list.localFile;
    int answers = 0;
    {
      const ScopedWriteFault fullDisk(list.localFile);
      list.request(manager, answers);
      ASSERT_TRUE(StepUntil([&] { return answers == 1; }));
      InOrder::Drain();
    }
    EXPECT_FALSE(std::filesystem::exists(copy));
    EXPECT_EQ(list.storedDate.Get(), DateTime::Min());

    list.request(manager, answers);
    ASSERT_TRUE(StepUntil([&] { return list.storedDate.Get() != DateTime::Min(); }));
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(good.Gets(list.serverFile), 2);
    EXPECT_EQ(list.storedDate.Get(), *DateTime::Parse(kServerDate));
  }
}

// The lists the server sends are kept on the device on the thread of in-order writes, and only when their bytes
// changed. A list's date moves on once its copy is there, and a read of the copy waits for the write on its way.
TEST_F(ContentServerTest, TheServersListsAreKeptInOrderAndOnlyWhenTheyChanged) {
  const std::vector<ServerList> lists = ServerLists();
  for (const ServerList& list : lists) {
    SCOPED_TRACE(list.localFile);
    good.Put(list.serverFile, ShippedFile(list.serverFile));
    const std::string copy = AppPathsConfig::DownloadsPath() + list.localFile;
    std::atomic<int> writes = 0;
    const ScopedWriteFault count([&](const std::filesystem::path& target, WriteStep step) {
      if (step == WriteStep::Write && target.filename() == list.localFile) ++writes;
      return 0;
    });
    int answers = 0;
    std::future<std::optional<Bytes>> read;
    {
      const InOrder::Hold writer;
      list.request(manager, answers);
      ASSERT_TRUE(StepUntil([&] { return answers == 1; }));
      EXPECT_FALSE(std::filesystem::exists(copy)) << "written at once";
      EXPECT_EQ(list.storedDate.Get(), DateTime::Min()) << "the date moved on before the copy was there";
      read = std::async(std::launch::async, [&] { return DataManager::ReadDownloadedFile(list.localFile); });
    }
    const std::optional<Bytes> got = read.get();
    ASSERT_TRUE(got) << "the read did not wait for the write on its way";
    EXPECT_EQ(*got, ReadFile(copy));
    EXPECT_EQ(writes, 1);
    ASSERT_TRUE(StepUntil([&] { return list.storedDate.Get() == *DateTime::Parse(kServerDate); }));

    // The same list again moves the date on and writes nothing.
    list.storedDate.Set(DateTime::Min());
    list.request(manager, answers);
    ASSERT_TRUE(StepUntil([&] { return list.storedDate.Get() == *DateTime::Parse(kServerDate); }));
    EXPECT_EQ(good.Gets(list.serverFile), 2);
    EXPECT_EQ(writes, 1) << "the same list written again";
  }
}

}  // namespace
}  // namespace dotloom
