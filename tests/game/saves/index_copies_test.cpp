#include "game/saves/index_copies.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <functional>

#include "base/nrbf/nrbf.h"
#include "game/core/storage/serializer.h"
#include "game/saves/saved_work_info.h"

namespace dotloom {
namespace {

constexpr int kPictures = 150;  // More than two frames' shares of the walk.

std::shared_ptr<SavedWorkInfo> Row(const std::string& picture, int count) {
  auto row = std::make_shared<SavedWorkInfo>();
  row->Id = picture + "_work";
  row->ImageInfoId = picture;
  row->PixelCount = count;
  return row;
}

SavedWorksDict Index(int pictures = kPictures) {
  SavedWorksDict index;
  for (int i = 0; i < pictures; ++i) {
    const std::string picture = fmt::format("20240101_p{}", i);
    index[picture].push_back(Row(picture, i));
  }
  return index;
}

// A picture that joins the index, as a new work's first save adds one, is taken into the copy as a changed picture
// is, wherever the walk stands: the copier stays caught up and compares nothing else, and every copy writes the bytes
// of the index itself, through an added, a changed and a removed picture. After a removal, the copy that compared
// every picture is taken by the next frame's walk as its own.
TEST(IndexCopierTest, APictureThatJoinsTheIndexIsCopiedWithoutComparingEveryPicture) {
  const std::vector<std::pair<std::string, std::function<void(IndexCopier&, const SavedWorksDict&)>>> stands = {
      {"caught up, half way round",
       [](IndexCopier& copier, const SavedWorksDict& index) { copier.Refresh(index, kPictures + kPictures / 2); }},
      {"at the end of its first round, not yet closed",
       [](IndexCopier& copier, const SavedWorksDict& index) { copier.Refresh(index, kPictures); }},
      {"after a copy that compared all and a frame of the walk",
       [](IndexCopier& copier, const SavedWorksDict& index) {
         copier.CopyComparingAll(index);
         copier.Refresh(index, 1);
       }},
      {"part of the way round its first round",
       [](IndexCopier& copier, const SavedWorksDict& index) { copier.Refresh(index, kPictures / 3); }},
  };
  const auto expectWritesIndex = [](IndexCopier& copier, const SavedWorksDict& index, const std::string& what) {
    EXPECT_EQ(Nrbf::Write(*copier.CopyOf(index)), Nrbf::Write(index)) << what;
  };
  for (const auto& [stand, bring] : stands) {
    SavedWorksDict index = Index();
    IndexCopier copier;
    bring(copier, index);
    const bool firstRound = stand.starts_with("part");

    index["20240102_new"].push_back(Row("20240102_new", 7));
    copier.Changed("20240102_new");
    index.at("20240101_p3").front()->PixelCount = 300;
    copier.Changed("20240101_p3");
    EXPECT_EQ(copier.IsCaughtUp(index), !firstRound) << stand;
    expectWritesIndex(copier, index, stand + ": a picture added, another changed");

    // Changed in place with nothing named, as the start's check does: a round of the walk finds it.
    index.at("20240102_new").front()->PixelCurrentCount = 5;
    index["20240102_other"].push_back(Row("20240102_other", 8));
    copier.Refresh(index, kPictures + 2);
    EXPECT_TRUE(copier.IsCaughtUp(index)) << stand;
    expectWritesIndex(copier, index, stand + ": the added picture changed unnamed, a second added");

    index.erase("20240101_p5");
    EXPECT_FALSE(copier.IsCaughtUp(index)) << stand;
    expectWritesIndex(copier, index, stand + ": a picture removed");
    copier.Refresh(index, 1);
    index["20240102_last"].push_back(Row("20240102_last", 9));
    EXPECT_TRUE(copier.IsCaughtUp(index)) << stand << ": the walk takes the copy that compared all as its own";
    expectWritesIndex(copier, index, stand + ": added after a removal");
  }
}

// A picture erased through the copier, as a deletion in the menu takes a picture's last work, keeps the walk caught up
// wherever it stands and whether its places are made or still being made: each copy writes the bytes of the index,
// a named picture on either side of the erased places is copied afresh, and a change that nothing named is still
// found by the next round over the places that moved. Where the places are being made, the index holds a dozen frames'
// shares of them, so that the first steps erase and name pictures on both sides of where the making has reached.
TEST(IndexCopierTest, APictureErasedThroughTheCopierKeepsItCaughtUp) {
  for (const bool placesMade : {false, true}) {
    const std::string stand = placesMade ? "places made" : "places being made";
    SavedWorksDict index = Index(placesMade ? kPictures : static_cast<int>(IndexCopier::kPlacesPerRefresh) * 12);
    IndexCopier copier;
    copier.CopyComparingAll(index);
    copier.Refresh(index, 0);  // Takes that copy as its own, its places not yet made.
    if (placesMade) copier.Refresh(index, kPictures / 3);
    for (int step = 0; step < 40; ++step) {
      copier.Refresh(index, 7);  // The walk stands somewhere else each time.
      auto gone = index.begin();
      std::advance(gone, (step * 37) % index.size());
      copier.Erase(index, gone);
      auto named = index.begin();
      std::advance(named, (step * 53) % index.size());
      named->second.front()->PixelCount = 1000 + step;
      copier.Changed(named->first);
      if (step % 10 == 0) {
        index[fmt::format("20240102_added{}", step)].push_back(Row("20240102_added", step));
        copier.Changed(fmt::format("20240102_added{}", step));
      }
      ASSERT_TRUE(copier.IsCaughtUp(index)) << stand << ", step " << step;
      ASSERT_EQ(Nrbf::Write(*copier.CopyOf(index)), Nrbf::Write(index)) << stand << ", step " << step;
    }
    for (auto& [key, rows] : index) rows.front()->PixelCurrentCount = 3;  // Nothing named.
    copier.Refresh(index, index.size() + 1);
    EXPECT_EQ(Nrbf::Write(*copier.CopyOf(index)), Nrbf::Write(index)) << stand << ": after a round";
    // Down to nothing, and a picture added to the empty index.
    while (!index.empty()) copier.Erase(index, index.begin());
    EXPECT_TRUE(copier.IsCaughtUp(index)) << stand;
    index["20240103_again"].push_back(Row("20240103_again", 1));
    copier.Refresh(index, 1);
    EXPECT_EQ(Nrbf::Write(*copier.CopyOf(index)), Nrbf::Write(index)) << stand << ": added after all went";
  }
}

// A copy that compared every picture is taken as the walk's own by the index it was made from once moved, as the
// start's worker reads and copies the index that the store then holds.
TEST(IndexCopierTest, ACopyOfAMovedIndexIsTakenAsCaughtUp) {
  SavedWorksDict read = Index();
  IndexCopier copier;
  copier.CopyComparingAll(read);
  SavedWorksDict index;
  index = std::move(read);
  EXPECT_FALSE(copier.IsCaughtUp(index));
  copier.Adopt(index);
  EXPECT_TRUE(copier.IsCaughtUp(index));
  index["20240102_new"].push_back(Row("20240102_new", 7));
  index.at("20240101_p9").front()->PixelCount = 900;
  copier.Changed("20240101_p9");
  EXPECT_TRUE(copier.IsCaughtUp(index));
  EXPECT_EQ(Nrbf::Write(*copier.CopyOf(index)), Nrbf::Write(index));
}

}  // namespace
}  // namespace dotloom
