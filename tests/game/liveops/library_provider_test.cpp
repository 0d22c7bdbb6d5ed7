/*
 * Checks how a picture list is taken from the content server or from its stored copy, and which
 * date goes out with a request. Fetch runs the provider's task on the frame loop with a scripted
 * server and counts the calls that report a fresh copy. That count matters to callers, since it is
 * their sign to move the stored date on. The last case feeds text straight to the parser, without
 * server or disk.
 */
#include "game/liveops/services/library_provider.h"

#include <gtest/gtest.h>

#include "base/files.h"
#include "game/analytics_stand_in.h"
#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/storage/serializer.h"
#include "liveops_fixture.h"

namespace dotloom {
namespace {

constexpr char kServerPath[] = "ops_events/pfh/pfh_x/images.json";
constexpr char kTwoPictures[] = R"([{"ID": "20240301_pfh_bell"}, {"ID": "20240301_pfh_star"}])";

class LibraryProviderTest : public LiveOpsTest {
 protected:
  // Makes the parent folder only. The list file itself is absent at first, so a first fetch has no
  // copy to fall back on.
  LibraryProviderTest() { std::filesystem::create_directories(std::filesystem::path(localPath).parent_path()); }

  std::shared_ptr<ImagesInfo> Fetch(DateTime date) {
    return Run(provider.GetServerOrLocalLibraryAsync(kServerPath, localPath, date, [this] { ++freshCopies; }));
  }

  std::string localPath = Downloads() + "ops_events/pfh/pfh_x/images.json";
  LibraryProvider provider{server};
  int freshCopies = 0;
  AnalyticsStandIn sentAnalytics;  // A failed write is reported.
};

TEST_F(LibraryProviderTest, AFreshListIsStoredAndDatedAndANotNewerAnswerUsesTheCopy) {
  const DateTime stored(2024, 1, 1);
  server->Queue(kServerPath, {kTwoPictures, DateTime(2024, 2, 1)});
  const auto fresh = Fetch(stored);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->GetAllImages().size(), 2u);
  EXPECT_EQ(server->requests.at(0).date, DateTime::Min()) << "no copy yet, so the server must send the list";
  EXPECT_EQ(freshCopies, 1);

  // The queue is empty by now, so the server answers without data and the pictures can only come
  // from the file the first fetch wrote.
  const auto cached = Fetch(stored);
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->GetAllImages().at(1)->Id, "20240301_pfh_star");
  EXPECT_EQ(server->requests.size(), 2u);
  EXPECT_EQ(server->requests.at(1).date, stored);
  EXPECT_EQ(freshCopies, 1) << "the copy's date stays";
}

TEST_F(LibraryProviderTest, AFailedWriteGivesTheListButLeavesItsDate) {
  server->Queue(kServerPath, {kTwoPictures, DateTime(2024, 2, 1)});
  {
    // The fault lasts to the end of this block, so the fetch has to run inside it.
    const ScopedWriteFault full("pfh_x/images.json");
    EXPECT_TRUE(Fetch(DateTime::Min()));
  }
  EXPECT_EQ(freshCopies, 0) << "a list that was not written must be fetched again";
}

TEST_F(LibraryProviderTest, AStoredListWithAnUnsafePictureIdIsFetchedAgainWithoutADate) {
  ImagesInfo stored;
  auto picture = std::make_shared<ImageInfo>();
  picture->Id = "../../Saves/swl";  // The event's saves are deleted by their picture ids.
  stored.Add(picture);
  ASSERT_TRUE(Serializer::SaveToFile(localPath, stored));
  server->Queue(kServerPath, {});  // Not newer.
  // Answers to one path go out in the order queued: the first request gets nothing and the second,
  // sent with the minimum date, gets the list.
  server->Queue(kServerPath, {kTwoPictures, DateTime(2024, 2, 1)});
  const auto library = Fetch(DateTime(2024, 1, 1));
  ASSERT_TRUE(library);
  EXPECT_EQ(library->GetAllImages().at(0)->Id, "20240301_pfh_bell");
  ASSERT_EQ(server->requests.size(), 2u);
  EXPECT_EQ(server->requests[1].date, DateTime::Min());
}

TEST_F(LibraryProviderTest, AListKeepsItsPicturesAroundOneThatCouldNotNameAFile) {
  struct Case {
    const char* text;
    std::vector<std::string> ids;  // Empty for no library.
  };
  // Bad entries are dropped one by one, so four entries with an unsafe id and a bare 7 leave two
  // pictures. If none is left, or the text is no array, the result is null and not an empty
  // library.
  const Case cases[] = {
      {kTwoPictures, {"20240301_pfh_bell", "20240301_pfh_star"}},
      {R"([{"ID": "20240301_pfh_bell"}, {"ID": "../../Saves/swl"}, 7, {"ID": "20240301_pfh_star"}])",
       {"20240301_pfh_bell", "20240301_pfh_star"}},
      {R"([{"ID": "../x"}, 7])", {}},
      {"[]", {}},
      {R"({"ID": "20240301_pfh_bell"})", {}},
      {"[{", {}},
  };
  for (const Case& c : cases) {
    const auto library = LibraryProvider::Deserialize(c.text);
    std::vector<std::string> ids;
    if (library) {
      EXPECT_EQ(library->Version, 0) << c.text;
      for (const auto& picture : library->GetAllImages()) ids.push_back(picture->Id);
    }
    EXPECT_EQ(ids, c.ids) << c.text;
    EXPECT_EQ(library != nullptr, !c.ids.empty()) << c.text;
  }
}

}  // namespace
}  // namespace dotloom
