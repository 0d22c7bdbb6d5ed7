/*
 * Checks a saved work as an object, as a stored file and as the owner of a step log. Works are
 * written through the serializer and loaded by their common interface, so the file itself has to
 * tell a flat work from a 3D one. The last two tests open works from before the log existed:
 * PrepareHistory fills the log from the steps stored in the work or, where there are none, from
 * the coloured cells of its preview.
 */
#include "game/saves/saved_work_data.h"

#include "game/core/storage/serializer.h"
#include "saves_fixture.h"

namespace dotloom {
namespace {

using testing::IsEmpty;

using SavedWorkDataTest = SavesTest;

std::string TextOf(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

TEST_F(SavedWorkDataTest, ANewWorkAndItsTimer) {
  SavedWorkData work;
  EXPECT_EQ(work.Id.size(), 36u);
  EXPECT_NE(work.Id, SavedWorkData().Id);
  EXPECT_EQ(work.LastSequenceIndex, -2);
  EXPECT_FALSE(work.ColorUse);
  EXPECT_FALSE(work.History);
  EXPECT_EQ(work.UvRect1(), (Rect{0, 0, 1, 1}));
  // Without a stored rectangle the work falls back to the whole picture.
  work.UvRect.reset();
  EXPECT_EQ(work.UvRect1(), (Rect{0, 0, 1, 1}));
  EXPECT_THAT(SavedWorkData3D().Progress, IsEmpty());

  // Init adds to the time already there and cuts the fraction: 12.9 counts as 12, the completing
  // call still adds its 5, and the 30 after it is ignored, which leaves 17.
  work.Init(Picture("20240101_a"), {}, 12.9f, false);
  EXPECT_EQ(work.TimeToWork, 12);
  work.Init(Picture("20240101_a"), {}, 5, true);
  work.Init(Picture("20240101_a"), {}, 30, true);  // Time stops once it is completed.
  EXPECT_EQ(work.TimeToWork, 17);
}

TEST_F(SavedWorkDataTest, BothKindsKeepTheirMembersUnderTheirStoredNames) {
  SavedWorkData flat("flat");
  flat.SetImageInfo(Picture("20240101_a"));
  flat.Preview = Preview(2);
  flat.ColorUse = std::vector<int32_t>{50, 100};
  flat.TimeToWork = 77;
  SavedWorkData3D model("model");
  model.SetImageInfo(Picture("20240101_b", true));
  model.Progress = {true, false, true};
  model.CountUsedBomb = 3;
  const std::string flatPath = Saves() + "flat.dat", modelPath = Saves() + "model.dat";
  ASSERT_TRUE(Serializer::SaveToFile(flatPath, flat));
  ASSERT_TRUE(Serializer::SaveToFile(modelPath, model));

  const std::string stored = TextOf(ReadFile(flatPath));
  // The names under which the members are stored, in the form .NET gives the fields behind its
  // properties. Saved files are read by them, so they must stay even if the C++ members are
  // renamed.
  for (const char* name : {"SavedWorkData", "<Id>k__BackingField", "<ImageInfo>k__BackingField",
                           "<UvRect>k__BackingField", "<IsMeta>k__BackingField"}) {
    EXPECT_NE(stored.find(name), std::string::npos) << name;
  }
  // A work without steps stores no history member at all.
  EXPECT_EQ(stored.find("m_history"), std::string::npos);

  const auto readFlat = std::dynamic_pointer_cast<SavedWorkData>(Serializer::LoadFromFile<ISavedWorkData>(flatPath));
  ASSERT_TRUE(readFlat);
  EXPECT_EQ(readFlat->ImageInfo()->Id, "20240101_a");
  EXPECT_EQ(readFlat->Preview, flat.Preview);
  EXPECT_EQ(readFlat->ColorUse, flat.ColorUse);
  EXPECT_EQ(readFlat->TimeToWork, 77);
  const auto readModel =
      std::dynamic_pointer_cast<SavedWorkData3D>(Serializer::LoadFromFile<ISavedWorkData>(modelPath));
  ASSERT_TRUE(readModel);
  EXPECT_TRUE(readModel->Is3D());
  EXPECT_EQ(readModel->Progress, model.Progress);
  EXPECT_EQ(readModel->CountUsedBomb, 3);
}

TEST_F(SavedWorkDataTest, OpeningAnOldWorkMovesItsStepsIntoTheLog) {
  SavedWorkData work("old");
  work.SetImageInfo(Picture("20240101_a"));
  work.History = {History::ParseLine("1:0;"), History::ParseLine("2:0;"), History::ParseLine("0:1;2:1;")};
  work.PrepareHistory();
  EXPECT_EQ(Text(Saves() + "old.dat.his"),
            "\xEF\xBB\xBF"
            "1:0;\n2:0;\n0:1;2:1;\n");
  // Once in the log, the steps leave the work, so saving it again does not store them a second
  // time.
  EXPECT_FALSE(work.History);
  ASSERT_TRUE(Serializer::SaveToFile(work.FullFileName(), work));
  EXPECT_FALSE(Serializer::LoadFromFile<ISavedWorkData>(work.FullFileName())->History);
}

TEST_F(SavedWorkDataTest, AnOldWorkWithoutStepsGetsOneForEachColouredCell) {
  Bitmap bitmap = Bitmap::Filled(5, 3, kInk);
  bitmap.At(0, 0) = kWhite;
  bitmap.At(4, 0) = kWhite;
  bitmap.At(2, 1) = kClear;
  // An alpha of 100 out of 255 counts as uncoloured, like the clear cells.
  bitmap.At(3, 2) = Color32{10, 10, 10, 100};  // Less than half opaque.
  bitmap.At(1, 2) = kClear;
  SavedWorkData work("older");
  work.Preview = EncodePng(bitmap);
  work.PrepareHistory();

  // 15 cells less two white, two clear and one too faint make 10.
  EXPECT_EQ(work.History2()->Steps.size(), 10u);
  EXPECT_EQ(Text(Saves() + "older.dat.his"),
            "\xEF\xBB\xBF"
            "1:0;\n2:0;\n3:0;\n0:1;\n1:1;\n3:1;\n4:1;\n0:2;\n2:2;\n4:2;\n");  // The file keeps pixel order.
}

}  // namespace
}  // namespace dotloom
