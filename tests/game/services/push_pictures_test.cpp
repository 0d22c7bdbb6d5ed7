#include "game/services/push_pictures.h"

#include <gtest/gtest.h>

#include "engine/render/texture.h"
#include "engine/tasks/task.h"
#include "engine/tasks/workers.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/saves/saved_work_data.h"
#include "game/winscreen/rules/finished_image.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

std::shared_ptr<ImageInfo> Picture(std::string id, int32_t published = 0) {
  auto picture = std::make_shared<ImageInfo>();
  picture->Id = std::move(id);
  picture->PublicDate = published;
  return picture;
}

Color32 GreyOfRed() { return GreyOf(Color(kRed)).ToBytes(); }

ImageList<> Pictures(std::initializer_list<const char*> ids) {
  ImageList<> list;
  for (const char* id : ids) list.push_back(Picture(id));
  return list;
}

// Answers every picture at once with a small red file, unless it is one that never comes.
class PushPicturesTest : public WorldTest {
 protected:
  PushPictures pictures{[this](const std::shared_ptr<ImageInfo>& picture, Action<std::shared_ptr<Texture>> done) {
    loaded.push_back(picture->Id);
    if (picture->Id == late) return done(nullptr);
    auto texture = Texture::Create(10, 10);
    texture->Fill(kRed);
    done(texture);
  }};
  // The work's picture is laid over on a worker, and comes back at the start of a frame.
  static void NextFrame() {
    Workers::Drain();
    MainThread::RunPosted();
  }

  std::vector<std::string> loaded;
  std::string late;
  std::set<std::string> saved;
  PushPictures::HasSave hasSave = [this](const std::string& id) { return saved.contains(id); };
};

TEST_F(PushPicturesTest, CatalogueSlotsSkipTheNewestTheStartedAndTheLastTwo) {
  saved = {"b", "d"};
  pictures.UpdatePushImage(Pictures({"a", "b", "c", "d", "e", "f", "g", "h", "i"}), hasSave);
  for (int slot = 0; slot < 4; ++slot) EXPECT_EQ(pictures.SlotId(slot), std::string(1, "cefg"[slot])) << slot;
  EXPECT_EQ(pictures.Slot(0)->Width(), PushPictures::kSide);
  EXPECT_EQ(pictures.Slot(0)->Filter(), TextureFilter::Point);

  // Fewer candidates: the slots they cannot fill keep what they held, and a slot that shows its picture is not
  // loaded again.
  loaded.clear();
  pictures.UpdatePushImage(Pictures({"a", "c", "x", "y", "z"}), hasSave);
  EXPECT_EQ(loaded, (std::vector<std::string>{"x"}));
  EXPECT_EQ(pictures.SlotId(0), "c");
  EXPECT_EQ(pictures.SlotId(1), "x");
  EXPECT_EQ(pictures.SlotId(2), "f");

  // A picture that does not come in time leaves the slot as it was.
  late = "q";
  pictures.UpdatePushImage(Pictures({"a", "q", "x", "y", "z"}), hasSave);
  EXPECT_EQ(pictures.SlotId(0), "c");
}

TEST_F(PushPicturesTest, AWorkReplacesTheFreshPictureWhichIsFreedAndComesBackWhenTheWorkIsGone) {
  const ImageList<> free = Pictures({"started", "fresh", "other"});
  pictures.UpdateSavedWork(nullptr, free, hasSave);
  ASSERT_EQ(pictures.SlotId(PushPictures::kWorkSlot), "started");
  const std::weak_ptr<Texture> fresh = pictures.Slot(PushPictures::kWorkSlot);

  auto progress = Texture::Create(10, 10);
  progress->SetPixel(0, 0, kBlue);  // One coloured cell, at the bottom left.
  auto work = std::make_shared<SavedWorkData>("work");
  work->SetImageInfo(Picture("started"));
  work->Preview = EncodePng(progress->ToBitmap());
  pictures.UpdateSavedWork(work, free, hasSave);
  EXPECT_EQ(pictures.SlotId(PushPictures::kWorkSlot), "started") << "the work was laid over on the main thread";
  NextFrame();
  const auto composed = pictures.Slot(PushPictures::kWorkSlot);
  EXPECT_TRUE(fresh.expired());
  EXPECT_EQ(pictures.SlotId(PushPictures::kWorkSlot), "");
  EXPECT_EQ(composed->GetPixel(0, 0), kBlue);
  EXPECT_EQ(composed->GetPixel(199, 199), GreyOfRed());

  // The work is deleted: the same fresh picture is shown again, though the slot once showed it.
  pictures.UpdateSavedWork(nullptr, free, hasSave);
  EXPECT_EQ(pictures.SlotId(PushPictures::kWorkSlot), "started");
  EXPECT_NE(pictures.Slot(PushPictures::kWorkSlot), composed);

  // A work whose picture is still being laid over when the work goes leaves the fresh picture in the slot.
  pictures.UpdateSavedWork(work, free, hasSave);
  pictures.UpdateSavedWork(nullptr, free, hasSave);
  NextFrame();
  EXPECT_EQ(pictures.SlotId(PushPictures::kWorkSlot), "started");

  // A photo's work leaves the slot alone.
  auto photo = std::make_shared<SavedWorkData>("photo");
  photo->SetImageInfo(Picture("3f2a-photo"));
  loaded.clear();
  pictures.UpdateSavedWork(photo, free, hasSave);
  EXPECT_TRUE(loaded.empty());
  EXPECT_EQ(pictures.SlotId(PushPictures::kWorkSlot), "started");
}

TEST_F(PushPicturesTest, DaysTakeTheirSlotsOrABuiltInPicture) {
  pictures.UpdatePushImage(Pictures({"a", "b", "c", "d", "e", "f", "g"}), hasSave);
  pictures.UpdateSavedWork(nullptr, Pictures({"a"}), hasSave);
  struct Case {
    int day;
    std::shared_ptr<Texture> expected;
  };
  for (const Case& c : {Case{0, pictures.Slot(4)}, Case{1, pictures.Slot(0)}, Case{8, pictures.Slot(1)},
                        Case{12, pictures.Slot(2)}, Case{14, pictures.Slot(3)}, Case{6, nullptr}}) {
    EXPECT_EQ(pictures.GetImageForNotification(c.day, 0), c.expected) << c.day;
  }
  const auto bomb = pictures.GetImageForNotification(3, 0);
  const auto lasso = pictures.GetImageForNotification(3, 1);
  ASSERT_TRUE(bomb && lasso && pictures.GetImageForNotification(5, 0));
  EXPECT_NE(bomb, lasso);
  EXPECT_EQ(pictures.GetImageForNotification(2, 2), bomb);

  // A source of the size wanted is used as it is.
  const auto wide = Texture::Create(PushPictures::kSide, PushPictures::kSide);
  EXPECT_EQ(PushPictures::Resize(wide, PushPictures::kSide, true, nullptr), wide);
}

TEST_F(PushPicturesTest, GreyingRunsOverFramesAndTheProgressIsLaidOverItsBase) {
  // 300 columns of 200 pixels: more than one frame's share after the 251st.
  auto texture = Texture::Create(300, 200);
  texture->Fill(kRed);
  std::shared_ptr<Texture> greyed;
  const Routine routine = Routine::Start(
      Owner::Forever(), PushPictures::ConvertToGrayscale(texture, [&](auto result) { greyed = result; }));
  EXPECT_FALSE(greyed);
  StepFrames(2);
  ASSERT_EQ(greyed, texture);
  const uint8_t grey = Color(0.299f, 0.299f, 0.299f).ToBytes().r;
  EXPECT_EQ(texture->GetPixel(299, 199), (Color32{grey, grey, grey, 255}));

  auto progress = Texture::Create(300, 200);
  progress->SetPixel(1, 1, kBlue);
  progress->SetPixel(2, 2, Color32{0, 255, 0, 150});  // Not opaque enough.
  EXPECT_EQ(PushPictures::CombineTExture(texture, *progress), texture);
  EXPECT_EQ(texture->GetPixel(1, 1), kBlue);
  EXPECT_EQ(texture->GetPixel(2, 2).r, grey);
}

TEST(PushPictureCandidates, AreTheFreePicturesAndOutsideTheBookViewTheBooksNewestFirst) {
  ImagesInfo catalogue;
  catalogue.Add(Picture("old", 20240101));
  auto locked = Picture("locked", 20240301);
  locked->AccessStatus = AccessStatus::Premium;
  catalogue.Add(locked);
  catalogue.Add(Picture("new", 20240201));
  auto book = std::make_shared<BookImageInfo>();
  book->Id = "book";
  book->PublicDate = 20240115;
  catalogue.Add(book);
  const auto ids = [](const ImageList<>& list) {
    std::vector<std::string> result;
    for (const auto& picture : list) result.push_back(picture->Id);
    return result;
  };
  EXPECT_EQ(ids(PushPictures::GetCorrectImages(catalogue, true)), (std::vector<std::string>{"old", "new"}));
  EXPECT_EQ(ids(PushPictures::GetCorrectImages(catalogue, false)), (std::vector<std::string>{"new", "book", "old"}));
}

}  // namespace
}  // namespace dotloom
