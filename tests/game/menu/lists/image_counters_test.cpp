/*
 * Checks that impressions are tallied per picture hash and that the tally survives a save and load
 * with its stored layout intact. Both tests feed the counters through NewImpression. The second
 * then reads one file twice: through Serializer for the values, and as a raw graph for the class
 * and member names.
 */
#include <gmock/gmock.h>

#include "base/files.h"
#include "base/nrbf/graph.h"
#include "game/catalogue/records/image_info.h"
#include "game/core/storage/serializer.h"
#include "game/menu/lists/image_counters.h"
#include "support/temp_folder.h"

namespace dotloom {
namespace {

std::shared_ptr<ImageInfo> Picture(std::string id, int32_t hash, int32_t publicDate) {
  auto picture = std::make_shared<ImageInfo>();
  picture->Id = std::move(id);
  picture->IdHash = hash;
  picture->PublicDate = publicDate;
  return picture;
}

TEST(ImageCounters, CountsByHashFromTheFirstCountedDayOn) {
  ImageCounters counters;
  // The dates straddle the threshold: 20180720 adds no record while 20180721 is counted, so the
  // first counted day is inclusive.
  const auto before = Picture("old", 1, 20180720);
  const auto first = Picture("first", 2, 20180721);
  const auto twin = Picture("twin", 2, 20240101);  // The same hash shares the record.
  counters.NewImpression(*before);
  EXPECT_EQ(counters.GetImpressionsCount(*before), 0) << "published too early to count";
  EXPECT_EQ(counters.GetImpressionsCount(*first), 0);
  counters.NewImpression(*first);
  EXPECT_EQ(counters.GetImpressionsCount(*first), 1);
  counters.NewImpression(*twin);
  EXPECT_EQ(counters.GetImpressionsCount(*first), 2);
  // Three impressions leave one record: the early picture added none, and the twin raised the
  // count of the record already there.
  ASSERT_EQ(counters.counters.size(), 1u);
  EXPECT_EQ(counters.counters[0]->Id, "first") << "the first id stays";
}

// The file is the one graph that earlier versions wrote: the class and member names are its format.
TEST(ImageCounters, AFileKeepsTheRecordsInOrderUnderTheirStoredNames) {
  const TempFolder folder;
  const std::string file = folder.Path() / "newImageCounters.bin";
  ImageCounters counters;
  // Neither the ids nor the counts are in sorted order, so a list sorted by either on its way
  // through the file would fail the comparison after loading.
  const std::pair<const char*, int> counts[] = {{"c", 3}, {"a", 1}, {"b", 2}};
  for (int hash = 0; const auto& [id, count] : counts) {
    const auto picture = Picture(id, ++hash, 20240101);
    for (int time = 0; time < count; ++time) counters.NewImpression(*picture);
  }
  ASSERT_TRUE(Serializer::SaveToFile(file, counters));

  const auto loaded = Serializer::LoadFromFile<ImageCounters>(file, true);
  ASSERT_TRUE(loaded);
  ASSERT_EQ(loaded->counters.size(), 3u);
  for (size_t at = 0; at < 3; ++at) {
    EXPECT_EQ(loaded->counters[at]->Id, counts[at].first);
    EXPECT_EQ(loaded->counters[at]->hashId, static_cast<int>(at) + 1);
    EXPECT_EQ(loaded->counters[at]->Count, counts[at].second);
  }

  const Nrbf::Graph graph = Nrbf::ParseGraph(ReadFile(file));
  // The root and the list member are references, so each is resolved through its index into
  // graph.items before its type can be read. std::get throws if a value is of another kind.
  const auto& root = std::get<Nrbf::Instance>(graph.items[std::get<Nrbf::Reference>(graph.root).index]);
  EXPECT_EQ(root.info->type.name, "ImageCounters");
  ASSERT_EQ(root.info->members.size(), 1u);
  EXPECT_EQ(root.info->members[0].name, "counters");
  const auto& list = std::get<Nrbf::Instance>(graph.items[std::get<Nrbf::Reference>(root.values[0]).index]);
  EXPECT_THAT(list.info->type.name, testing::StartsWith("System.Collections.Generic.List`1[[ImageCounterInfo"));
  std::vector<std::string> names;
  for (const auto& member : list.info->members) names.push_back(member.name);
  EXPECT_THAT(names, testing::ElementsAre("_items", "_size", "_version"));
  // Without this flag a graph holding no ImageCounterInfo item would pass, since the loop would
  // compare nothing.
  bool sawRecord = false;
  for (const auto& item : graph.items) {
    const auto* instance = std::get_if<Nrbf::Instance>(&item);
    if (!instance || instance->info->type.name != "ImageCounterInfo") continue;
    sawRecord = true;
    std::vector<std::string> fields;
    for (const auto& member : instance->info->members) fields.push_back(member.name);
    EXPECT_THAT(fields, testing::ElementsAre("hashId", "Id", "Count"));
  }
  EXPECT_TRUE(sawRecord);
}

}  // namespace
}  // namespace dotloom
