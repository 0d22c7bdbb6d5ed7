// The names under which records keep their members, as other writers of the format give them and as earlier
// versions of the game did, and what becomes of a member that only one side knows.
#include "base/log.h"
#include "game/coloring/boosters_data.h"
#include "game/economy/game_progress.h"
#include "game/saves/saved_work_data.h"
#include "saves_fixture.h"

namespace dotloom {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

using StoredMemberNamesTest = SavesTest;

// Built from the whole byte range, so zero bytes inside the binary record do not cut the text
// short and the substring checks below search all of it.
std::string TextOf(const Bytes& bytes) { return {bytes.begin(), bytes.end()}; }

// A daily picture as versions before the base class's name was written stored it: every member under its bare name.
struct BareDailyPicture {
  // Carries the real class's name, so the reader takes the record for a DailyImageInfo although
  // this struct shares no code with it.
  static constexpr std::string_view kClassName = "DailyImageInfo";
  std::string id = "20240105_bare";
  int32_t idHash = 17;
  std::string bonusPack = "spring";
  DateTime day{2024, 1, 5};

  // Property and Field choose the stored spelling: Property("Id") is kept as <Id>k__BackingField,
  // the name .NET gives the hidden field of an automatic property, while Field("BonusPack") is
  // kept as it stands. Neither adds a class prefix here.
  void Describe(Nrbf::Members& members) {
    members.Property("Id", id);
    members.Property("IdHash", idHash);
    members.Field("BonusPack", bonusPack);
    members.Property("DateTime", day);
  }
};

// A step of a work as earlier versions kept it inside the work's file: its cells and theirs as plain fields.
struct FieldCell {
  static constexpr std::string_view kClassName = "ShortVector2";
  int16_t x = 0, y = 0;
  void Describe(Nrbf::Members& members) { members.Field("X", x), members.Field("Y", y); }
};
// The stored list has the bare name Vectors, where the current class writes
// <Vectors>k__BackingField; the reader has to accept both.
struct FieldStep {
  static constexpr std::string_view kClassName = "HistoryStep";
  std::vector<FieldCell> cells;
  void Describe(Nrbf::Members& members) { members.Field("Vectors", cells); }
};

// Booster counts from some other version: one member more, and one less, than this one knows.
struct OtherBoosters {
  // The member too many is Gems and the one too few is CellsFinders. The warning test names both,
  // so a change to this list has to be matched there.
  static constexpr std::string_view kClassName = "BoostersData";
  int32_t bombs = 7, wands = 8, timestamp = 9, gems = 10;
  void Describe(Nrbf::Members& members) {
    members.Field("Bombs", bombs), members.Field("Wands", wands), members.Field("Timestamp", timestamp);
    members.Field("Gems", gems);
  }
};

// A picture record that lost its id.
struct PictureWithoutId {
  static constexpr std::string_view kClassName = "BonusImageInfo";
  std::string source = "bonus";
  void Describe(Nrbf::Members& members) { members.Property("Source", source); }
};

// A picture whose id another writer left null.
struct PictureWithNullId {
  // Unlike PictureWithoutId, the member is present in the record and only its value is null, so a
  // check for missing members does not catch it.
  static constexpr std::string_view kClassName = "BonusImageInfo";
  std::optional<std::string> id;
  std::string source = "bonus";
  void Describe(Nrbf::Members& members) { members.Property("Id", id), members.Property("Source", source); }
};

// The work's own id is valid, so a refusal can only be due to the picture.
struct WorkOfAPictureWithNullId {
  static constexpr std::string_view kClassName = "SavedWorkData";
  std::string id = "nullid";
  PictureWithNullId picture;
  void Describe(Nrbf::Members& members) { members.Property("Id", id), members.Property("ImageInfo", picture); }
};

// Uses the 3D class name, so its error can be told from that of the picture without an id when
// both are in one list.
struct WorkWithoutId {
  static constexpr std::string_view kClassName = "SavedWorkData3D";
  std::string fileName = "20240105_a";
  void Describe(Nrbf::Members& members) { members.Property("FileName", fileName); }
};

struct WorkOfAPictureWithoutId {
  static constexpr std::string_view kClassName = "SavedWorkData";
  std::string id = "noid";
  PictureWithoutId picture;
  void Describe(Nrbf::Members& members) { members.Property("Id", id), members.Property("ImageInfo", picture); }
};

// Each picture is written inside a work and read back through a pointer to the base class, so the
// test covers the stored names, the choice of the derived class and the values together. The last
// part reads the older bare names, which the writer no longer produces for derived pictures.
TEST_F(StoredMemberNamesTest, EveryKindOfPictureKeepsItsBaseMembersUnderTheBaseClassName) {
  auto daily = std::make_shared<DailyImageInfo>();
  daily->DateTime = DateTime(2024, 1, 5);
  auto bonus = std::make_shared<BonusImageInfo>();
  bonus->Pack = SharedText("spring");
  auto book = std::make_shared<BookImageInfo>();
  book->BookId = 4;
  const std::vector<std::shared_ptr<ImageInfo>> pictures = {daily, bonus, book};
  for (const auto& picture : pictures) {
    picture->Id = "20240105_" + picture->Source;
    picture->IdHash = 99;
    picture->BonusPack = SharedText("pack");
    picture->Tags = {3, 4};
    SavedWorkData work("w");
    work.SetImageInfo(picture);
    const Bytes bytes = Nrbf::Write(work);

    const std::string stored = TextOf(bytes);
    EXPECT_THAT(stored, HasSubstr("ImageInfo+<Id>k__BackingField")) << picture->Source;
    EXPECT_THAT(stored, HasSubstr("ImageInfo+<Tags>k__BackingField")) << picture->Source;
    // Only the hidden fields behind properties get the "ImageInfo+" prefix in a derived class.
    // BonusPack is inherited too, but as a public field it is stored without one.
    EXPECT_THAT(stored, Not(HasSubstr("ImageInfo+BonusPack"))) << "a public field keeps its name";
    const auto read = Nrbf::Read<SavedWorkData>(bytes).ImageInfo();
    // An assertion that stops the test, because the lines after it dereference the pointer.
    ASSERT_TRUE(read);
    EXPECT_EQ(read->ImageType(), picture->ImageType());
    EXPECT_EQ(read->Id, picture->Id);
    EXPECT_EQ(read->IdHash, 99);
    EXPECT_EQ(read->GetBonusPack(), "pack");
    EXPECT_THAT(read->Tags, ElementsAre(3, 4));
  }
  // A plain picture has no base class to name.
  EXPECT_THAT(TextOf(Nrbf::Write(*Picture("20240105_a"))), Not(HasSubstr("ImageInfo+")));

  // The static type asked for is the base; the class name in the record decides what is created,
  // which the cast below confirms.
  const auto bare = Nrbf::Read<std::shared_ptr<ImageInfo>>(Nrbf::Write(BareDailyPicture()));
  const auto* readBare = dynamic_cast<const DailyImageInfo*>(bare.get());
  ASSERT_TRUE(readBare);
  EXPECT_EQ(readBare->Id, "20240105_bare");
  EXPECT_EQ(readBare->IdHash, 17);
  EXPECT_EQ(readBare->GetBonusPack(), "spring");
  EXPECT_EQ(readBare->DateTime, DateTime(2024, 1, 5));
}

// Covers both directions: what is written now uses the property names for the list and for both
// coordinates, and a step with plain field names still reads to the same cells.
TEST_F(StoredMemberNamesTest, StepsKeepTheirCellsUnderPropertyNamesAndOldFilesKeepTheirs) {
  SavedWorkData work("w");
  work.SetImageInfo(Picture("20240105_a"));
  work.History = {History::ParseLine("1:2;3:4;"), History::ParseLine("5:6;")};
  const Bytes bytes = Nrbf::Write(work);
  for (const char* name : {"<Vectors>k__BackingField", "<X>k__BackingField", "<Y>k__BackingField"}) {
    EXPECT_THAT(TextOf(bytes), HasSubstr(name));
  }
  EXPECT_EQ(Nrbf::Read<SavedWorkData>(bytes).History, work.History);

  // The braces nest as step, list, cell: the first cell has X 1 and Y 2, the second X 3 and Y 4.
  const HistoryStep old = Nrbf::Read<HistoryStep>(Nrbf::Write(FieldStep{{{1, 2}, {3, 4}}}));
  EXPECT_THAT(old.Vectors, ElementsAre(ShortVector2(int16_t{1}, int16_t{2}), ShortVector2(int16_t{3}, int16_t{4})));
}

// The stored comparer of the dictionary spells out its key type, so the enumeration's full name is
// part of the format. Nesting FieldType in GameProgress would change that text to
// GameProgress+FieldType.
TEST_F(StoredMemberNamesTest, TheStampedFieldsAreKeyedByAnEnumerationOfTheirOwn) {
  GameProgress progress;
  progress.UpdateDate(FieldType::IsMetaEnd, 77, false);
  const Bytes bytes = Nrbf::Write(progress);
  EXPECT_THAT(TextOf(bytes), Not(HasSubstr("GameProgress+FieldType")));
  EXPECT_THAT(TextOf(bytes), HasSubstr("EnumEqualityComparer`1[[FieldType, Dotloom,"));
  EXPECT_EQ(Nrbf::Read<std::shared_ptr<GameProgress>>(bytes)->GetDateField(FieldType::IsMetaEnd), 77);
}

// Mismatched members are tolerated with a warning, but a missing id is an error. Read reports it
// by throwing, while LoadFromFile logs it and returns null.
TEST_F(StoredMemberNamesTest, MembersOnlyOneSideKnowsAreToldAndAPictureWithoutItsIdIsRefused) {
  const Object listener;
  std::vector<std::string> warnings, errors;
  // Sorts the messages by level, so the checks can require the exact warnings without other log
  // entries getting in the way.
  Log::AddHook(&listener, [&](const LogEntry& entry) {
    if (entry.level == LogLevel::Warning) warnings.push_back(entry.message);
    if (entry.level == LogLevel::Error) errors.push_back(entry.message);
  });
  const auto boosters = Nrbf::Read<BoostersData>(Nrbf::Write(OtherBoosters()));
  EXPECT_EQ(boosters.Bombs, 7);
  // A member the file lacks keeps the value the class starts with; it is not set to zero.
  EXPECT_EQ(boosters.CellsFinders, BoostersData::kDefaultCount);
  EXPECT_THAT(warnings, ElementsAre(HasSubstr("BoostersData has the member Gems"),
                                    HasSubstr("BoostersData lacks its member CellsFinders")));

  // Three objects with two mismatches each would give six warnings if each object were reported;
  // the expected two are one for Gems and one for CellsFinders.
  warnings.clear();
  (void)Nrbf::Read<std::vector<BoostersData>>(Nrbf::Write(std::vector<OtherBoosters>(3)));
  EXPECT_EQ(warnings.size(), 2u) << "once for each class of a file, not for each object";

  // This direct read adds nothing to the errors, as the exact list of two further down shows; the
  // logging belongs to loading from a file.
  EXPECT_THROW(Nrbf::Read<std::shared_ptr<ImageInfo>>(Nrbf::Write(PictureWithoutId())), Nrbf::Error);
  const std::string path = Saves() + "noid.dat";
  WriteFileAtomically(path, Nrbf::Write(SavedWorkData("noid")));  // Its picture is null, which is allowed.
  // Shows that a file at this path loads when its content is acceptable, so the two refusals that
  // follow come from the records and not from the path.
  ASSERT_TRUE(Serializer::LoadFromFile<ISavedWorkData>(path));
  WriteFileAtomically(path, Nrbf::Write(WorkOfAPictureWithoutId()));
  EXPECT_FALSE(Serializer::LoadFromFile<ISavedWorkData>(path));
  WriteFileAtomically(path, Nrbf::Write(WorkWithoutId()));
  EXPECT_FALSE(Serializer::LoadFromFile<ISavedWorkData>(path));
  // One error for each refused file, in the order of loading. The first names the picture's class
  // although the file holds a work, since that is the record lacking the id.
  EXPECT_THAT(errors, ElementsAre(HasSubstr("BonusImageInfo lacks its member Id"),
                                  HasSubstr("SavedWorkData3D lacks its member Id")));

  // An id that is there but names nothing is no better: the start-up check must not list the work under no picture.
  std::filesystem::remove(path);
  errors.clear();
  WriteFileAtomically(Saves() + "nullid.dat", Nrbf::Write(WorkOfAPictureWithNullId()));
  auto blank = std::make_shared<SavedWorkData>("blankid");
  blank->SetImageInfo(Picture(""));
  WriteFileAtomically(Saves() + "blankid.dat", Nrbf::Write(*blank));
  EXPECT_FALSE(Serializer::LoadFromFile<ISavedWorkData>(Saves() + "nullid.dat"));
  EXPECT_FALSE(Serializer::LoadFromFile<ISavedWorkData>(Saves() + "blankid.dat"));
  // The store starts again over a folder that still holds both files, so the start-up check meets
  // them itself.
  Restart();
  EXPECT_FALSE(store->GetSavedWorkInfoById("")) << "no row under an empty picture id";
  EXPECT_EQ(store->GetSavedImagesCount(), 0);
  // Contains rather than an exact list, because the two loads and the restart may each add errors.
  EXPECT_THAT(errors, Contains(HasSubstr("picture has no id")));
}

}  // namespace
}  // namespace dotloom
