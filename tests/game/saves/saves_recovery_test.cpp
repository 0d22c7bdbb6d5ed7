/*
 * Exercises the recovery of saved works from a list on the server, from parsing and thinning the
 * list to the downloads behind it. The tests of a whole run put pictures and a list on a fake
 * host, point the remote config at the list, call Run, and then look at the store, the sent
 * reports, the cache folders and the completed flag. Run hands back its failure as an exception
 * pointer, null when the run ended normally. The other tests call the parsing, filter, fetch and
 * cache functions directly. Config, host files and cached files must be in place before the call
 * that reads them.
 */
#include "game/saves/saves_recovery_from_server_manager.h"

#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/saves/recovery_fixture.h"

namespace dotloom {
namespace {

using testing::HasSubstr;
using Record = Recovery::Record;
using List = Recovery::ServerJsonStruct;

const std::vector<std::string> kTen = {"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"};

bool Exists(const std::string& path) { return std::filesystem::exists(path); }

// List holds the finished records first, then the started ones. The outcome hangs on a repeat
// inside the finished list: finishes at 100 and 200 lose to a start at 300, but a single finish at
// 100 wins over that same start.
TEST(RecoveryListTest, DuplicatesLeaveTheNewestRecordAndAFinishedOneOverAStartedOne) {
  const struct {
    const char* what;
    List list;
    List expected;
  } cases[] = {
      {"a newer start wins over two older finishes", {{{"a", 100}, {"a", 200}}, {{"a", 300}}}, {{}, {{"a", 300}}}},
      {"an older start loses to the newest finish", {{{"a", 100}, {"a", 200}}, {{"a", 150}}}, {{{"a", 200}}, {}}},
      {"without a repeat inside the finished list, the finish still wins",
       {{{"a", 100}}, {{"a", 300}}},
       {{{"a", 100}}, {}}},
      {"of two equal starts the later stays", {{}, {{"a", 5}, {"b", 1}, {"a", 5}}}, {{}, {{"b", 1}, {"a", 5}}}},
      {"nothing repeats", {{{"a", 1}}, {{"b", 2}}}, {{{"a", 1}}, {{"b", 2}}}},
  };
  // Taken by value because RemoveDuplicatesIfNeed edits the list in place and the table is const.
  for (auto [what, list, expected] : cases) {
    Recovery::RemoveDuplicatesIfNeed(list);
    EXPECT_EQ(list, expected) << what;
  }
}

TEST(RecoveryListTest, AFileWithoutBothListsIsRefused) {
  EXPECT_EQ(Recovery::ParseServerJson(R"({"completed":[{"pid":"a","dt":7}],"started":[]})"), (List{{{"a", 7}}, {}}));
  // Each text breaks something different: one list absent, the other absent, null, an array in
  // place of the object, a number in place of a record, and a date given as text. An empty list is
  // fine, as the check above shows; an absent one is not.
  for (const char* text : {R"({"completed":[]})", R"({"started":[]})", "null", "[]", R"({"started":[1],
                           "completed":[]})",
                           R"({"started":[{"pid":"a","dt":"x"}],"completed":[]})"}) {
    EXPECT_ANY_THROW(Recovery::ParseServerJson(text)) << text;
  }
}

class SavesRecoveryTest : public RecoveryTest {};

// The remote value, the completed flag, the name of the last used list and the cached list carry
// over from one step to the next, so the steps depend on their order.
TEST_F(SavesRecoveryTest, ARunIsDueForAListNotYetUsedUp) {
  EXPECT_FALSE(Recovery::IsNeedToRecover()) << "no remote value, no marker, no cached list";
  SendConfig(R"({"progress_file": "not an address"})");
  EXPECT_TRUE(Recovery::IsNeedToRecover()) << "validity is not asked before the first full use";
  Recovery::SetRecoveryCompleted(true);
  EXPECT_FALSE(Recovery::IsNeedToRecover()) << "after one, an invalid address gives no run";
  // %5C is an encoded backslash, so the last part of the address decodes to a name that climbs out
  // of its folder on Windows. It must not become the name of a cache file.
  SendConfig(R"({"progress_file": "https://host.example/a/..%5C..%5Cprefs.json"})");
  EXPECT_FALSE(Recovery::IsNeedToRecover()) << "a name that is no plain file name is no valid address";

  ConfigureList();
  // The marker is the list's file name without folder or extension, so a new list is noticed by
  // its new name.
  Recovery::SetLastUsedFile("progress_20300301");
  EXPECT_FALSE(Recovery::IsNeedToRecover()) << "the same list again";
  ConfigureList("players/progress_20300401.json");
  EXPECT_TRUE(Recovery::IsNeedToRecover()) << "a newly published list";

  SendConfig("{}");
  // With no remote value, clearing the flag is not enough to call for a run. A list in the cache
  // folder is, even under the name last marked as used.
  Recovery::SetRecoveryCompleted(false);
  EXPECT_FALSE(Recovery::IsNeedToRecover());
  std::filesystem::create_directories(Recovery::RecoveryFileCacheDir());
  WriteFileAtomically(Recovery::RecoveryFileCacheDir() + "/progress_20300301", ListOf({}));
  EXPECT_TRUE(Recovery::IsNeedToRecover()) << "an interrupted run left its list behind";
}

TEST_F(SavesRecoveryTest, TenPicturesWithTwoPresentStartAtAFifthAndAreAllRestored) {
  Publish(kTen);
  host.Put(kListPath, ListOf({"p0", "p1", "p2", "p3", "p4", "p5", "p6", "p7", "p8", "p9"}));
  ConfigureList();
  // Two of the ten pictures have works before the run, so the first reported share is 2 / 10 =
  // 0.2.
  Start("p3");
  Start("p7");
  std::vector<float> progress;
  Object listener;
  Recovery::ProgressChanged.Add(Owner(&listener), [&](float share) { progress.push_back(share); });

  EXPECT_EQ(RecoveryErrors::Text(Run()), "");
  ASSERT_FALSE(progress.empty());
  EXPECT_FLOAT_EQ(progress.front(), 0.2f);
  EXPECT_FLOAT_EQ(progress.back(), 1.0f);
  EXPECT_TRUE(std::ranges::is_sorted(progress));
  for (const auto& id : kTen) EXPECT_TRUE(store->SaveOfImageIdExists(Id(id))) << id;
  // p0 had no work before the run, so this row comes from the recovery: a started record gives a
  // work without progress.
  const auto row = store->GetSavedWorkInfoById(Id("p0"))->front();
  EXPECT_FALSE(row->Completed);
  EXPECT_TRUE(row->IsEmptyProgress);
  EXPECT_EQ(row->DateTime.ToUnixSeconds(), kListDate) << "dated as the server recorded it";

  EXPECT_TRUE(Recovery::RecoveryCompleted());
  // The name outlives the deleted cache folder and keeps the next start from taking the same list
  // again.
  EXPECT_EQ(Recovery::LastUsedFile(), "progress_20300301");
  EXPECT_FALSE(Exists(Recovery::CacheDirBase())) << "a finished run leaves no cache";
  EXPECT_FALSE(Recovery::IsNeedToRecover()) << "so the next start shows no popup";
  // One report goes out with the counts at the start and one at the end. Both counts refer to the
  // state before restoring: 2 present, 8 to go.
  const auto reports = Sent("content_recovery");
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0]["started_pictures_restored"], "2");
  EXPECT_EQ(reports[0]["started_pictures_left"], "8");
  EXPECT_EQ(reports[1]["is_finished"], "1");
  EXPECT_TRUE(Exists(AppPathsConfig::DownloadsPath() + Id("p0") + ".ast")) << "the catalogue finds the picture later";
  // This fetch must be answered from the .ast file, so the number of GETs stays at the single one
  // made by the run.
  const auto again =
      StepToResult(Recovery::FetchImage(DataManager::Instance().GetImageInfo(Id("p0")), Recovery::Timeout));
  EXPECT_TRUE(again);
  EXPECT_EQ(host.Gets("images/" + Id("p0") + ".png"), 1) << "the cached form keeps the server's date";
}

TEST_F(SavesRecoveryTest, AFinishedPictureIsRebuiltCompletedAndOneOfANoLongerKnownIdIsDropped) {
  Publish({"a", "b"});
  // ListOf takes the started pictures first and the finished ones second, the other way round from
  // List. The id "gone" is in neither the catalogue nor the library, so it is reported and
  // dropped.
  host.Put(kListPath, ListOf({"a"}, {"b", "gone"}));
  // The library needs an entry even though no record here uses it, since an empty library makes a
  // run fail.
  host.Put(Recovery::AdditionalLibRelativeUrl, ToJsonText(Json::array({{{"ID", Id("older")}}})));
  ConfigureList();
  EXPECT_EQ(RecoveryErrors::Text(Run()), "");
  EXPECT_TRUE(store->CheckAnySaveCompleted(Id("b")));
  EXPECT_FALSE(store->CheckAnySaveCompleted(Id("a")));
  EXPECT_FALSE(store->SaveOfImageIdExists(Id("gone")));
  EXPECT_THAT(sentAnalytics.Names(), testing::Contains("game_handled_exception"));
  EXPECT_TRUE(Recovery::RecoveryCompleted()) << "a picture in no library is no skip";
}

// Bad picture data costs one picture, not the run: "a" is restored and no error comes back. The
// flag stays off and the list stays cached, and that is what brings "b" up again at the next
// start.
TEST_F(SavesRecoveryTest, APictureThatDoesNotDecodeIsSkippedAndTriedAgainNextStart) {
  Publish({"a", "b"});
  host.Put("images/" + Id("b") + ".png", "not a picture");
  host.Put(kListPath, ListOf({"a", "b"}));
  ConfigureList();
  EXPECT_EQ(RecoveryErrors::Text(Run()), "") << "a skip ends the run normally";
  EXPECT_TRUE(store->SaveOfImageIdExists(Id("a")));
  EXPECT_FALSE(store->SaveOfImageIdExists(Id("b")));
  EXPECT_FALSE(Recovery::RecoveryCompleted());
  EXPECT_TRUE(Recovery::IsNeedToRecover());
  EXPECT_TRUE(Exists(Recovery::RecoveryFileCacheDir() + "/progress_20300301")) << "the list stays for the next run";

  // Now only "b" is left to restore, so the second run begins at 1 / 2 = 0.5. The "{}" put in
  // place of the list would be refused by ParseServerJson if it were read.
  host.Put("images/" + Id("b") + ".png", PngOf(kPictureSide, kPictureSide));
  host.Put(kListPath, "{}");  // The cached list serves, so a changed file on the server is not read.
  std::vector<float> progress;
  Object listener;
  Recovery::ProgressChanged.Add(Owner(&listener), [&](float share) { progress.push_back(share); });
  EXPECT_EQ(RecoveryErrors::Text(Run()), "");
  EXPECT_TRUE(store->SaveOfImageIdExists(Id("b")));
  EXPECT_FLOAT_EQ(progress.front(), 0.5f) << "what the first run restored counts as restored";
  EXPECT_TRUE(Recovery::RecoveryCompleted());
}

TEST_F(SavesRecoveryTest, WithoutInternetTheRunFailsAsSuchAndCountsWhatItRestored) {
  Publish({"a"});
  host.Put(kListPath, ListOf({"a"}));
  ConfigureList();
  Network::SetOffline(true);
  const std::exception_ptr failure = Run();
  // The offline switch is static and not part of the fixture, so it is turned back as soon as the
  // run has ended.
  Network::SetOffline(false);
  EXPECT_TRUE(RecoveryErrors::Holds<RecoveryNoInternetException>(failure));
  EXPECT_FALSE(Recovery::ProgressOnFail()) << "it failed before it had a list";
  EXPECT_FALSE(Recovery::RecoveryCompleted());
}

// A connection lost while a file comes in ends the run as no internet, after the attempt was handled like any other.
TEST_F(SavesRecoveryTest, AConnectionLostDuringTheListsDownloadIsReportedAsAFailedAttempt) {
  Publish({"a"});
  host.Put(kListPath, ListOf({"a"}), Fault::Held);
  ConfigureList();
  // Run gets the path of the held file, since the connection is to be lost while that file is
  // under way. The two must name the same file.
  const std::exception_ptr failure = Run(kListPath);
  EXPECT_TRUE(RecoveryErrors::Holds<RecoveryNoInternetException>(failure)) << RecoveryErrors::Text(failure);
  const auto reports = Sent("game_handled_exception");
  // Both texts have to stand in one report, so the reports are searched one at a time: the attempt
  // number must belong to this exception.
  EXPECT_TRUE(std::ranges::any_of(reports, [](const Json& report) {
    const std::string text = ToJsonText(report);
    return text.find("Attempt 1/3") != std::string::npos &&
           text.find("RecoveryNoInternetException") != std::string::npos;
  }));
}

// Here the list has arrived and the library has not. Only the library's folder is cleared; the
// list is whole and can serve the next run.
TEST_F(SavesRecoveryTest, AConnectionLostDuringTheLibrarysDownloadClearsWhatTheAttemptLeft) {
  Publish({"a"});
  host.Put(kListPath, ListOf({"a", "old"}));  // A picture the catalogue lacks: the additional library is needed.
  host.Put(Recovery::AdditionalLibRelativeUrl, ToJsonText(Json::array({{{"ID", Id("old")}}})), Fault::Held);
  ConfigureList();
  const std::exception_ptr failure = Run(Recovery::AdditionalLibRelativeUrl);
  EXPECT_TRUE(RecoveryErrors::Holds<RecoveryNoInternetException>(failure)) << RecoveryErrors::Text(failure);
  EXPECT_FALSE(Exists(Recovery::AdditionalLibraryCacheDir()));
  EXPECT_TRUE(Exists(Recovery::RecoveryFileCacheDir() + "/progress_20300301")) << "the list stays for the next run";
}

// There is neither a valid address nor a cached list, so every attempt fails for the same reason,
// and the last failure still names it.
TEST_F(SavesRecoveryTest, AListThatCannotBeFetchedFailsAfterThreeAttempts) {
  Publish({"a"});
  SendConfig(R"({"progress_file": "no address"})");
  const std::exception_ptr failure = Run();
  ASSERT_TRUE(failure);
  EXPECT_THAT(RecoveryErrors::Text(failure), HasSubstr("File url and cache not found"));
  std::vector<std::string> attempts;
  for (const Json& error : Sent("game_handled_exception")) attempts.push_back(ToJsonText(error));
  // At least three, not exactly three, because other handled errors may be sent under the same
  // name.
  ASSERT_GE(attempts.size(), 3u);
  for (const char* attempt : {"1/3", "2/3", "3/3"}) {
    EXPECT_TRUE(std::ranges::any_of(attempts, [&](const auto& text) {
      return text.find(attempt) != std::string::npos;
    })) << attempt;
  }
}

TEST_F(SavesRecoveryTest, ABrokenListIsDeletedSoTheNextAttemptFetchesItAgain) {
  Publish({"a"});
  host.Put(kListPath, "{ broken");
  ConfigureList();
  EXPECT_TRUE(Run());
  // A cached list is used instead of a download, so the count reaches 3 only if each attempt
  // deletes the file it could not parse.
  EXPECT_EQ(host.Gets(kListPath), 3) << "each attempt downloads it anew";
  EXPECT_FALSE(Exists(Recovery::RecoveryFileCacheDir() + "/progress_20300301"));
}

// Having nothing to restore is a success: the flag is set, and the reports for start and end are
// both sent. An empty additional library, by contrast, fails the run.
TEST_F(SavesRecoveryTest, AnEmptyListCompletesAtOnce) {
  Publish({"a"});
  host.Put(kListPath, ListOf({}));
  ConfigureList();
  EXPECT_EQ(RecoveryErrors::Text(Run()), "");
  EXPECT_TRUE(Recovery::RecoveryCompleted());
  EXPECT_EQ(Sent("content_recovery").size(), 2u);
}

TEST_F(SavesRecoveryTest, PicturesOfTheMetaGameAndOfLiveOpsPacksAreLeftOutUncounted) {
  auto catalogue = std::make_shared<ImagesInfo>();
  for (const auto& [id, pack] : {std::pair{"meta", "meta_garden"}, {"ops", "spring_s2_t5"}, {"plain", "summer"}}) {
    catalogue->Add(ImageInfoHelper::CreateImageInfo(Json{{"ID", Id(id)}, {"type", "bonus"}, {"pack", pack}}));
  }
  Start("plain", true);
  Recovery::RecoveryProgress counts;
  // "plain" stands in both lists and has a completed work, so it counts as one restored finish and
  // one restored start. The pictures of the packs meta_garden and spring_s2_t5 drop out before the
  // counting, which leaves the other two counts at 0.
  const List kept = Recovery::FilterRecords({{{Id("meta"), 1}, {Id("ops"), 1}, {Id("plain"), 1}}, {{Id("plain"), 1}}},
                                            IndexationExtensions::IndexAllImages(catalogue), counts);
  EXPECT_EQ(kept, List{});
  EXPECT_EQ(counts, (Recovery::RecoveryProgress{1, 1, 0, 0})) << "a completed work also counts a start as restored";
}

// The picture and host downloads.

TEST_F(SavesRecoveryTest, AFileIsDownloadedOnlyWhenTheServerHasANewerOne) {
  const std::string cache = AppPathsConfig::DownloadsPath() + "x.json";
  host.Put("x.json", "first");
  auto fetched = StepToResult(Recovery::FetchFileFromHosts("x.json", cache, Recovery::Timeout));
  EXPECT_TRUE(fetched.downloaded);
  EXPECT_EQ(ReadTextFile(cache), "first");
  host.Put("x.json", "second");  // The same date: nothing to fetch.
  fetched = StepToResult(Recovery::FetchFileFromHosts("x.json", cache, Recovery::Timeout));
  EXPECT_FALSE(fetched.downloaded);
  EXPECT_EQ(ReadTextFile(cache), "first");
  // Two calls but one GET: the second call sees the same date and leaves the copy alone.
  EXPECT_EQ(host.Gets("x.json"), 1);
}

// The server's dates come as local time and the cache's as UTC: far from UTC an unchanged file must still be kept,
// one an hour newer than the copy still fetched, and one the server gives no date never fetched.
TEST_F(SavesRecoveryTest, TheDateCheckHoldsInAZoneFarFromUtc) {
  const std::chrono::sys_seconds server{std::chrono::sys_days(std::chrono::year(2025) / 1 / 1)};  // kServerDate
  const std::string cache = AppPathsConfig::DownloadsPath() + "x.json";
  host.Put("x.json", "served");
  host.Put("undated.json", "served", Fault::NoDate);
  // Both signs are needed, since local time taken for UTC errs in opposite ways. At +10 the
  // server's date would look ten hours later and an unchanged file would be fetched again; at -10
  // it would look ten hours earlier and a copy one hour behind would pass for current.
  for (const int hours : {-10, 10}) {
    SCOPED_TRACE(hours);
    Clock::SetTimeZone([hours](DateTime) { return TimeSpan::FromHours(hours); });
    // Each zone starts without a copy, so the first fetch has to download. Removing a file that is
    // not there is no error.
    std::filesystem::remove(cache);
    EXPECT_TRUE(StepToResult(Recovery::FetchFileFromHosts("x.json", cache, Recovery::Timeout)).downloaded);
    EXPECT_FALSE(StepToResult(Recovery::FetchFileFromHosts("x.json", cache, Recovery::Timeout)).downloaded)
        << "unchanged on the server";
    // File times are counted in file_clock, hence the conversion from system time.
    std::filesystem::last_write_time(cache, std::chrono::file_clock::from_sys(server - std::chrono::hours(1)));
    EXPECT_TRUE(StepToResult(Recovery::FetchFileFromHosts("x.json", cache, Recovery::Timeout)).downloaded)
        << "the server's copy is an hour newer";
    // Without a date there is nothing to compare, and no copy exists to fall back on, so the fetch
    // throws. No host failed either, which is why the message speaks of no errors.
    try {
      StepToResult(Recovery::FetchFileFromHosts("undated.json", cache + ".undated", Recovery::Timeout));
      ADD_FAILURE() << "a file without a date was fetched";
    } catch (const std::exception& error) {
      EXPECT_STREQ(error.what(), "File not found, but no errors occurred");
    }
  }
  // The zone is set through a static call, so it is taken away again once the loop is done.
  Clock::SetTimeZone({});
}

TEST_F(SavesRecoveryTest, ARefreshThatFailsKeepsTheCachedCopy) {
  const std::string cache = AppPathsConfig::DownloadsPath() + "x.json";
  WriteFileAtomically(cache, std::string_view("cached"));
  const std::chrono::sys_seconds longAgo{std::chrono::sys_days(std::chrono::year(2020) / 1 / 1)};
  // This has to follow the write, which gives the file the present time. With that time the copy
  // would be newer than the server's file and no refresh would be tried.
  std::filesystem::last_write_time(cache, std::chrono::file_clock::from_sys(longAgo));
  host.Put("x.json", "newer but cut short", Fault::Truncated);
  const auto fetched = StepToResult(Recovery::FetchFileFromHosts("x.json", cache, Recovery::Timeout));
  // The shortened body must not replace the copy. Since a copy exists, the failure comes back in
  // lastHostError and is not thrown.
  EXPECT_FALSE(fetched.downloaded);
  EXPECT_TRUE(fetched.lastHostError);
  EXPECT_EQ(ReadTextFile(cache), "cached");
}

TEST_F(SavesRecoveryTest, ASecondHostServesWhenTheFirstFailsAndTheFirstErrorIsHandedBack) {
  FakeHost second;
  ApiUrlInfo hosts;
  // Hosts are tried in this order: the first answers with status 500, so the second is asked, and
  // the result carries both the file and the first host's error.
  hosts.DataUrls = {host.Base(), second.Base()};
  DataManager::Reset();
  DataManager::StoreDownloadedFile(AppPathsConfig::kApiUrlInfoFile, hosts);
  // Lets queued writes land before the fetch begins.
  SavesInOrder::WaitForAll();
  host.Put("x.json", "down", Fault::Status500);
  second.Put("x.json", "up");
  const std::string cache = AppPathsConfig::DownloadsPath() + "x.json";
  const auto fetched = StepToResult(Recovery::FetchFileFromHosts("x.json", cache, Recovery::Timeout));
  EXPECT_TRUE(fetched.downloaded);
  EXPECT_TRUE(fetched.lastHostError);
  EXPECT_EQ(ReadTextFile(cache), "up");

  // Unlike the failed refresh, there is no copy at this path, so the fetch has nothing to return
  // and throws.
  EXPECT_ANY_THROW(StepToResult(Recovery::FetchFileFromHosts("missing.json", cache + ".2", Recovery::Timeout)))
      << "neither on a host nor cached";
}

TEST_F(SavesRecoveryTest, ClearingTheCacheAnswersWhetherItDeletedAnything) {
  EXPECT_FALSE(Recovery::ClearDownloadCache(Recovery::CacheClearMode::All)) << "nothing there";
  std::filesystem::create_directories(Recovery::RecoveryFileCacheDir());
  std::filesystem::create_directories(Recovery::AdditionalLibraryCacheDir());
  WriteFileAtomically(Recovery::AdditionalLibraryCacheDir() + "/library_5.json", std::string_view("[]"));
  Recovery::SetLastUsedFile("old");
  WriteFileAtomically(Recovery::RecoveryFileCacheDir() + "/old", std::string_view("{}"));
  // Each mode clears its own part: the library file must survive this call. The base folder goes
  // only with the next one, when neither part has anything left in it.
  EXPECT_TRUE(Recovery::ClearDownloadCache(Recovery::CacheClearMode::RecoveryFile));
  EXPECT_TRUE(Exists(Recovery::AdditionalLibraryCacheDir() + "/library_5.json"));
  EXPECT_TRUE(Recovery::ClearDownloadCache(Recovery::CacheClearMode::AdditionalLibrary));
  EXPECT_FALSE(Exists(Recovery::CacheDirBase())) << "an empty cache folder goes too";
}

TEST_F(SavesRecoveryTest, APictureMissingFromTheCatalogueComesFromTheAdditionalLibrary) {
  Publish({"a"});
  host.Put("images/" + Id("old") + ".png", PngOf(kPictureSide, kPictureSide));
  // Three entries: an id without a date, the wanted picture, and one the catalogue has as well.
  // The first and the last must not stop the run.
  host.Put(Recovery::AdditionalLibRelativeUrl,
           ToJsonText(Json::array({{{"ID", "no date"}}, {{"ID", Id("old")}}, {{"ID", Id("a")}}})));
  host.Put(kListPath, ListOf({"a"}, {"old"}));
  ConfigureList();
  EXPECT_EQ(RecoveryErrors::Text(Run()), "");
  EXPECT_TRUE(store->CheckAnySaveCompleted(Id("old")));

  // Each round forces a new fetch of the library: the flag is cleared, the list has a new name,
  // its picture "other" is not in the catalogue, and the cache is wiped so that no earlier copy
  // can serve. "{}" is no array and "[]" is an array without entries, so the errors differ.
  for (const char* library : {"{}", "[]"}) {
    Recovery::SetRecoveryCompleted(false);
    ConfigureList("players/progress_20300401.json");
    host.Put("players/progress_20300401.json", ListOf({"other"}));
    host.Put(Recovery::AdditionalLibRelativeUrl, library);
    std::filesystem::remove_all(Recovery::CacheDirBase());
    EXPECT_THAT(RecoveryErrors::Text(Run()), HasSubstr(library[0] == '{' ? "Invalid format" : "List is empty"));
    EXPECT_FALSE(Recovery::ProgressOnFail()) << "a run has its journal only once its library is complete";
  }
}

}  // namespace
}  // namespace dotloom
