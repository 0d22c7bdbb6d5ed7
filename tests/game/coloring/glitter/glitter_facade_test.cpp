/*
 * Checks how the static GlitterFacade chooses a glitter type for a picture and puts the glitter on
 * preview materials. The choice draws on the config, the clock, the stored record of a saved work
 * and the picture's own record, and 0 means no glitter. Because the facade keeps its state between
 * calls, the fixture resets it around each test and installs the default config. A test then
 * changes the config, the clock or the saved work before it asks. The preview tests also need a
 * GlitterUi, whose layers the facade fills.
 */
#include "game/coloring/glitter/glitter_facade.h"

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/glitter/glitter_ui.h"
#include "game/core/app_data/app_data_keys.h"
#include "game/data_folder_fixture.h"
#include "game/saves/saved_work_data.h"

namespace dotloom {
namespace {

// The id begins with the date's digits, so 20231002 gives "20231002_pic". A test that needs the id
// of a photo overwrites it afterwards.
std::shared_ptr<ImageInfo> Picture(int publicDate, bool glitters, AccessStatus access = AccessStatus::Free) {
  auto picture = std::make_shared<ImageInfo>();
  picture->Id = std::to_string(publicDate) + "_pic";
  picture->PublicDate = publicDate;
  picture->Glitters = glitters;
  picture->AccessStatus = access;
  return picture;
}

class GlitterFacadeTest : public DataFolderTest {
 protected:
  GlitterFacadeTest() {
    GlitterFacade::Reset();
    // The lambda reads the field when it is called, so a test can set savedWork after
    // construction. It holds a pointer to this fixture and must not be called once the fixture is
    // gone.
    GlitterFacade::SetSavedWorkSource([this](const ImageInfo&) { return savedWork; });
    GlitterFacade::SetLocalConfig(GlitterConfig(*GlitterData::GetDefault()));
  }
  ~GlitterFacadeTest() override { GlitterFacade::Reset(); }

  // Empty unless a test fills it, which means that no saved work exists and the picture's own
  // record counts.
  std::shared_ptr<ISavedWorkData> savedWork;
};

// After the default test ended (2023-10-01 21:00 UTC), the winner 2 applies to pictures published from then on.
TEST_F(GlitterFacadeTest, DefaultRecordAfterTheTest) {
  clock.Set(DateTime(2024, 1, 1));
  EXPECT_FALSE(GlitterFacade::IsTestActive());
  EXPECT_EQ(GlitterFacade::GlitterType(), 2);
  // A picture needs both the flag and a late enough date. 20231001 has no time of day and counts
  // as before 21:00 on that day, so it gets 0, while 20231002 gets the winner 2.
  struct Case {
    int date;
    bool glitters;
    int type;
  } cases[] = {{20231002, true, 2}, {20231001, true, 0}, {20231002, false, 0}, {20230101, true, 0}};
  for (const Case& c : cases)
    EXPECT_EQ(GlitterFacade::GetGlitterType(*Picture(c.date, c.glitters), true), c.type) << c.date;
}

TEST_F(GlitterFacadeTest, SavedWorkDecidesUnlessIgnored) {
  // Kept in a variable because the work shares this record: the flag set on it further down is
  // seen through the work.
  auto stored = Picture(20231002, false);
  auto work = std::make_shared<SavedWorkData>("w");
  work->SetImageInfo(stored);
  savedWork = work;
  const auto picture = Picture(20231002, true);
  EXPECT_EQ(GlitterFacade::GetGlitterType(*picture, false), 0);  // The stored record has no flag.
  // The second argument set to true passes over the saved work, so the picture's own flag and date
  // count again.
  EXPECT_EQ(GlitterFacade::GetGlitterType(*picture, true), 2);
  stored->Glitters = true;
  // The picture itself is too old and has no flag, yet it gets 2, since the stored record has
  // both.
  EXPECT_EQ(GlitterFacade::GetGlitterType(*Picture(20200101, false), false), 2);
}

TEST_F(GlitterFacadeTest, WinnerFourAndThreeDAndPhotos) {
  GlitterData data;
  // Winner 4 asks for neither the flag nor a date after the test: a picture of 2010 without the
  // flag gets it.
  data.GlitterTypeWinner = 4;
  GlitterFacade::SetLocalConfig(GlitterConfig(data));
  EXPECT_EQ(GlitterFacade::GetGlitterType(*Picture(20100101, false), true), 4);
  auto photo = Picture(0, false);
  // An id without a leading date marks a photo, which gets type 4 despite its date of 0.
  photo->Id = "a-photo";
  EXPECT_EQ(GlitterFacade::GetGlitterType(*photo, true), 4);
  auto model = Picture(20231002, true);
  // Being 3D outweighs everything else here: the flag, the date and a winner that otherwise
  // applies widely.
  model->Is3D = true;
  EXPECT_EQ(GlitterFacade::GetGlitterType(*model, true), 0);
}

TEST_F(GlitterFacadeTest, PremiumPicturesFromTheStartDate) {
  GlitterData data;
  data.GlitterType = 3;
  // Without a winner the type under test, 3, is the one that counts, and the clock is set within
  // the test's span.
  data.GlitterTypeWinner.reset();
  GlitterFacade::SetLocalConfig(GlitterConfig(data));
  clock.Set(DateTime(2023, 6, 1));
  EXPECT_TRUE(GlitterFacade::IsTestActive());
  // Premium access stands in for the flag here, which is false in all three pictures. The other
  // two fail on one condition each: the first is published before the start, the second is free.
  EXPECT_EQ(GlitterFacade::GetGlitterType(*Picture(20230502, false, AccessStatus::Premium), true), 3);
  EXPECT_EQ(GlitterFacade::GetGlitterType(*Picture(20230430, false, AccessStatus::Premium), true), 0);
  EXPECT_EQ(GlitterFacade::GetGlitterType(*Picture(20230502, false, AccessStatus::Free), true), 0);
}

// A date that is no calendar day gives no glitter instead of an error the callers would not catch.
TEST_F(GlitterFacadeTest, BrokenPublicationDateGivesNoGlitter) {
  // Month 13, day 45. As a bare number it is larger than 20231001, so comparing the integers alone
  // would let it through.
  EXPECT_EQ(GlitterFacade::GetGlitterType(*Picture(20231345, true), true), 0);
  EXPECT_EQ(GlitterFacade::GetGlitterType(*Picture(0, true), true), 0);
}

TEST_F(GlitterFacadeTest, MergeTakesOnlyANewerCloudCopy) {
  GlitterData local, cloud;
  // Equal timestamps keep the local copy, so its type stays 0. At 101 against 100 the cloud copy
  // wins.
  local.Timestamp = cloud.Timestamp = 100;
  cloud.GlitterType = 3;
  GlitterFacade::MergeLocalAndCloudParameters(local, cloud);
  EXPECT_EQ(local.GlitterType, 0);
  cloud.Timestamp = 101;
  GlitterFacade::MergeLocalAndCloudParameters(local, cloud);
  EXPECT_EQ(local.GlitterType, 3);
  // The merge changes the record passed in and also makes the result the facade's current config,
  // marked as local.
  EXPECT_EQ(GlitterFacade::Config().GlitterType, 3);
  EXPECT_EQ(GlitterFacade::Config().ConfigType, GlitterConfigType::Local);
}

TEST_F(GlitterFacadeTest, RemoteRecordAppliesOnlyWinnerAndFinish) {
  auto remote = GlitterRemoteConfig::FromJson(Json::parse(R"({"glitter_type": 3, "glitter_date_finish": 1700000000})"));
  ASSERT_TRUE(remote);
  // Keys that are present are read, and a missing one leaves its field empty instead of giving it
  // a default.
  EXPECT_EQ(remote->glitter_type, 3);
  EXPECT_FALSE(remote->glitter_type_winner);
  EXPECT_EQ(remote->glitter_date_finish, 1700000000);
  // JSON that is not an object yields no record at all.
  EXPECT_FALSE(GlitterRemoteConfig::FromJson(Json::array()));
  const GlitterData data;
  const GlitterConfig config(data);
  EXPECT_EQ(GlitterDateToSeconds(*config.GlitterDateFinish), GlitterData::kDefaultFinishTs);
  EXPECT_EQ(config.GlitterDateFinish->ToString("yyyy-MM-dd HH:mm"), "2023-10-01 21:00");
}

TEST_F(GlitterFacadeTest, PreviewsOfHiddenSparklesNeverGlitter) {
  auto ui = Node::Create("GlitterUi")->AddComponent<GlitterUi>();
  auto material = Material::Create();
  clock.Set(DateTime(2024, 1, 1));
  GlitterFacade::SetupGlitterOnPreview(*Picture(20231002, true), material);
  EXPECT_TRUE(material->HasKeyword(GlitterFacade::GlitterOnKeyword));
  // The first bind makes the whole set of three preview layers, not just the one that the material
  // uses.
  EXPECT_EQ(ui->Layers(GlitterLayerType::Preview).size(), 3u);

  AppData::HideSparkles.Set(true);
  bool answered = false;
  // The callback sets the flag only when it is handed a null mask. No frame is stepped before the
  // check, so the answer has to come within the call.
  GlitterFacade::SetupGlitterOnPreview(
      *Picture(20231002, true), material, nullptr, [&](std::shared_ptr<Texture> mask) { answered = !mask; },
      GlitterLayerType::Preview);
  EXPECT_TRUE(answered);
  EXPECT_FALSE(material->HasKeyword(GlitterFacade::GlitterOnKeyword));
  EXPECT_TRUE(ui->Layers(GlitterLayerType::Preview).empty());
}

TEST_F(GlitterFacadeTest, ActionSheetTakesThePreviewsGlitter) {
  Node::Create("GlitterUi")->AddComponent<GlitterUi>();
  auto material = Material::Create();
  auto mask = Texture::Create(2, 2);
  GlitterFacade::SetupGlitterOnActionSheetPreview(material, true, mask);
  GlitterPreviewData data;
  GlitterFacade::FetchGlitterDataForActionSheetPreview(material, data);
  EXPECT_TRUE(data.IsGlitterEnabled);
  EXPECT_EQ(data.GlitterMask, mask);
  EXPECT_TRUE(material->HasKeyword(GlitterFacade::GlitterMaskKeyword));
  // Switching the glitter off also hides the mask from a later fetch, even though a mask is passed
  // in here. The same data object is used again, so the fetch has to clear what the first one
  // left.
  GlitterFacade::SetupGlitterOnActionSheetPreview(material, false, mask);
  GlitterFacade::FetchGlitterDataForActionSheetPreview(material, data);
  EXPECT_FALSE(data.IsGlitterEnabled);
  EXPECT_FALSE(data.GlitterMask);
}

}  // namespace
}  // namespace dotloom
