// The meta world's zones, its saved count, the season's time text and the reconciliation of the stored count.
#include <gtest/gtest.h>

#include <limits>

#include "engine/assets/bundle.h"
#include "engine/assets/image_codec.h"
#include "engine/scene/time.h"
#include "engine/tasks/task.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/catalogue/records/images_info.h"
#include "game/catalogue/retry_backoff.h"
#include "game/core/storage/serializer.h"
#include "game/data_folder_fixture.h"
#include "game/economy/meta_game_service.h"
#include "game/meta/meta_content.h"
#include "game/meta/meta_zones.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/localization/lockit_info.h"

namespace dotloom {
namespace {

// The key of this world's count in `MetaProgress`; it has to equal the `metaName` in the template
// below.
constexpr char kWorld[] = "test_world";

// Zones of 3 and 4 objects.
constexpr char kContent[] = R"(<Node><MetaContent metaName="test_world"><zones>
  <Item wandsCount="2" bombCount="3"><pixelObjects><Item spriteId="a"/><Item spriteId="b"/><Item spriteId="c"/>
  </pixelObjects></Item>
  <Item wandsCount="1" bombCount="0"><pixelObjects><Item spriteId="d"/><Item spriteId="e"/><Item spriteId="f"/>
    <Item spriteId="g"/></pixelObjects></Item>
</zones></MetaContent></Node>)";

// Both services are singletons, so they are reset before and after each test. Each test then
// starts with an empty progress record and a freshly built two-zone world of seven objects.
class MetaWorldTest : public DataFolderTest {
 protected:
  // A content of one zone with one picture, which the catalogue holds.
  Handle<MetaContent> OnePictureInTheCatalogue() {
    const Handle<MetaContent> one = Build(R"(<Node><MetaContent metaName="one"><zones>
      <Item><pixelObjects><Item spriteId="20240101_meta"/></pixelObjects></Item></zones></MetaContent></Node>)")
                                        ->GetComponent<MetaContent>();
    auto catalogue = std::make_shared<ImagesInfo>();
    auto picture = std::make_shared<BonusImageInfo>();
    // The same id as the object's `spriteId`, which is how a preview is found in the catalogue.
    picture->Id = "20240101_meta";
    catalogue->Add(picture);
    DataManager::Instance().SetImagesInfo(catalogue);
    return one;
  }
  MetaWorldTest() {
    DataManager::Reset();
    MetaGameService::Reset();
    DataManager::Instance().SetGameProgress(std::make_shared<GameProgress>());
    content = Build(kContent)->GetComponent<MetaContent>();
  }
  ~MetaWorldTest() override {
    MetaGameService::Reset();
    DataManager::Reset();
  }

  static GameProgress& Progress() { return *DataManager::Instance().gameProgress(); }
  void Store(int count) { Progress().MetaProgress[kWorld] = count; }

  Handle<MetaContent> content;
};

TEST_F(MetaWorldTest, TheStoredCountFillsTheZonesInOrderAndAFullZoneIsPassedOnce) {
  struct Case {
    int stored;
    int current;  // After the start's check.
    int placedInFirst;
    int placedInSecond;
    int zoneEnds;
  };
  // A damaged count is kept inside the world: below nothing, above everything.
  for (const Case& c : {Case{0, 0, 0, 0, 0}, Case{2, 0, 2, 0, 0}, Case{3, 1, 3, 0, 1}, Case{5, 1, 3, 2, 0},
                        Case{7, 2, 3, 4, 1}, Case{99, 2, 3, 4, 1}, Case{-4, 0, 0, 0, 0}}) {
    Store(c.stored);
    MetaZones zones;
    int ends = 0;
    zones.OnZoneEnd.Add(Owner::Forever(), [&ends] { ++ends; });
    zones.OnInitialize(content);
    // A stored 5 fills the first zone with 3 and leaves 2 for the second, so zone 1 is current and
    // nothing ends. A stored 3 or 7 exactly fills a zone, so the check raises one end and steps
    // past it; at 7 the index becomes 2, one past the last zone. The first zone's end is not
    // raised again at 5 or 7.
    zones.CheckEndZone();
    EXPECT_EQ(zones.CurrenZoneInd(), c.current) << c.stored;
    EXPECT_EQ(zones[0].OpenPixelObjects, c.placedInFirst) << c.stored;
    EXPECT_EQ(zones[1].OpenPixelObjects, c.placedInSecond) << c.stored;
    EXPECT_EQ(ends, c.zoneEnds) << c.stored;
    EXPECT_EQ(zones.OpenPixelObjectCount(), c.placedInFirst + c.placedInSecond) << c.stored;
  }
}

TEST_F(MetaWorldTest, EachPlacementIsStoredAtOnceAndTheZonesLastMovesOn) {
  MetaZones zones;
  int ends = 0;
  zones.OnZoneEnd.Add(Owner::Forever(), [&ends] { ++ends; });
  zones.OnInitialize(content);
  ASSERT_TRUE(Progress().MetaProgress.contains(kWorld)) << "a new world's key is added with 0";
  for (int placed = 1; placed <= 3; ++placed) {
    // The current object is the next one to place, so it is read before the placement: "a", "b",
    // then "c".
    EXPECT_EQ(zones.CurrentPixelObject().SpriteId, std::string(1, char('a' + placed - 1)));
    zones.OpenPixelObject();
    EXPECT_EQ(Progress().MetaProgress[kWorld], placed);
  }
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(zones.CurrenZoneInd(), 1);
  EXPECT_EQ(zones.CurrentPixelObject().SpriteId, "d");
  // The pair is the zone's wands and then its bombs, as the template gives them.
  EXPECT_EQ(zones.GetRewards(0), std::make_pair(2, 3));
  // What was stored is what the next start reads.
  ASSERT_TRUE(DataManager::Instance().SaveGameProgress());
  DataManager::Instance().LoadGameProgress();
  EXPECT_EQ(Progress().MetaProgress[kWorld], 3);
  // Storing a count also stamps the date of that field, and the stamp survives the save and load.
  EXPECT_NE(Progress().GetDateField(GameProgress::FieldType::MetaProgress), 0);
}

TEST_F(MetaWorldTest, ACompleteWorldOffersNothingMore) {
  Store(7);
  MetaZones zones;
  zones.OnInitialize(content);
  zones.CheckEndZone();
  ASSERT_TRUE(zones.IsZoneEnd());
  zones.OpenPixelObject();
  EXPECT_EQ(Progress().MetaProgress[kWorld], 7);
  // The index is past the last zone here, so callers have to ask `IsZoneEnd` before they ask for
  // the current object.
  EXPECT_THROW(zones.CurrentPixelObject(), std::out_of_range);
  EXPECT_EQ(zones.PixelObjectCountInZone(), 4) << "the last zone's";
}

TEST_F(MetaWorldTest, ACountPastTheWorldIsCutAndEndsTheWorld) {
  Store(12);
  MetaGameService& service = MetaGameService::Instance();
  service.SetContentForTests(content);
  // Empty until the routine finishes, so "not done yet" can be told from an answer of false.
  auto changed = std::make_shared<std::optional<bool>>();
  // The service and the result are parameters, not captures: a coroutine keeps its parameters in
  // its own frame, while captures would die with this temporary lambda.
  Routine::Start(Owner::Forever(), [](MetaGameService* meta, std::shared_ptr<std::optional<bool>> result) -> Task<> {
    *result = co_await meta->RecoverProgressIfNeed();
  }(&service, changed));
  StepFrames(2);
  ASSERT_TRUE(changed->has_value());
  EXPECT_TRUE(**changed);
  // The 12 stored is cut to the 3 + 4 objects the world has; that makes it complete, so the end
  // and its date are recorded too.
  EXPECT_EQ(Progress().MetaProgress[kWorld], 7);
  EXPECT_TRUE(Progress().IsMetaEnd());
  EXPECT_EQ(Progress().MetaFinishDate, MetaGameService::LocalNowSeconds());
}

TEST_F(MetaWorldTest, TheWorldsPicturesAreDecodedWhenShownAndADamagedOneStillRefusesTheWorld) {
  // The template names the picture without an extension, while the bundle holds it as a png file.
  const auto bundleWith = [](Bytes background) {
    auto bundle = std::make_shared<Bundle>();
    bundle->Add("templates/metazonecontent.xml",
                R"(<Node><MetaContent metaName="w" background="art/background"><zones><Item><pixelObjects>
                   <Item spriteId="a"/></pixelObjects></Item></zones></MetaContent></Node>)");
    bundle->Add("art/background.png", std::move(background));
    return bundle;
  };
  const Bytes sound = EncodePng(Bitmap::Filled(6, 10, {40, 120, 60, 255}));
  const Handle<MetaContent> world = MetaGameService::TakeContent(bundleWith(sound));
  ASSERT_TRUE(world);
  EXPECT_EQ(world->Background()->texture->Size(), Vec2i(6, 10));
  // The last pixel of the 6 by 10 picture, so a decode that stopped early would show.
  EXPECT_EQ(world->Background()->texture->GetPixel(5, 9), (Color32{40, 120, 60, 255}));
  world->GetNode()->Destroy();

  Bytes damaged = sound;
  // One flipped bit in the middle leaves the length and the header as they were. The damage must
  // still be noticed while the content is taken, before anything asks for the picture's pixels.
  damaged[damaged.size() / 2] ^= 0x10;
  EXPECT_THROW(MetaGameService::TakeContent(bundleWith(damaged)), TemplateError);
}

TEST_F(MetaWorldTest, APreviewThatFailedIsAskedForAgainUntilItComes) {
  const Handle<MetaContent> one = OnePictureInTheCatalogue();
  const MetaPixelObject& object = one->Zones()[0].PixelObjects[0];
  auto ready = std::make_shared<bool>(false);
  // The waits run on real time; tying it to the frames lets the test step through them at once and
  // get the same result on every run.
  Time::SetRealSource([] { return Time::UnscaledNow(); });  // Real time as the frames count it.
  const double start = Time::UnscaledNow();
  Routine::Start(Owner::Forever(), MetaGameService::MetaDownloadAllSpritesPreview(one, [ready] { *ready = true; }));
  StepSeconds(0.5f);
  object.SetPreview(nullptr);  // As a download that failed answers.
  double askedAgain = 0;
  // Gives up after ten seconds of frames; `askedAgain` stays 0 until the object is seen loading
  // again, and a 0 fails the lower bound below.
  for (int frame = 0; frame < 10 * Time::kFramesPerSecond && askedAgain == 0; ++frame) {
    StepFrames();
    if (object.IsSpriteLoading()) askedAgain = Time::UnscaledNow() - start;
  }
  // The failure is seen at the next look, a second in, and the pause runs from there.
  constexpr double kFrame = 1.0 / Time::kFramesPerSecond;
  // The earliest is the look at one second plus the pause. As looks come a second apart, the
  // repeat may wait up to one second more, hence the 2 in the upper bound. A frame either way
  // covers the rounding to whole frames.
  EXPECT_GE(askedAgain, 1 + RetryBackoff::PauseAfter(1) - kFrame);
  EXPECT_LE(askedAgain, 2 + RetryBackoff::PauseAfter(1) + kFrame);
  EXPECT_FALSE(*ready);
  object.SetPreview(Sprite::Create(Texture::Create(4, 4)));
  // Longer than the second between two looks, so at least one look finds the preview in place.
  StepSeconds(1.5f);
  EXPECT_TRUE(*ready);
  Time::SetRealSource({});
  DataManager::Instance().SetImagesInfo(nullptr);
}

TEST_F(MetaWorldTest, APreviewThatKeepsFailingIsAskedForAFewTimesAndThenTheWaitEnds) {
  const Handle<MetaContent> one = OnePictureInTheCatalogue();
  const MetaPixelObject& object = one->Zones()[0].PixelObjects[0];
  auto ready = std::make_shared<bool>(false);
  Time::SetRealSource([] { return Time::UnscaledNow(); });
  // The handle is kept to see that the wait itself ends and does not go on idling after the last
  // attempt.
  const Routine waiting =
      Routine::Start(Owner::Forever(), MetaGameService::MetaDownloadAllSpritesPreview(one, [ready] { *ready = true; }));
  int asks = 0;
  for (int frame = 0; frame < 10 * 60 * Time::kFramesPerSecond; ++frame) {  // Ten minutes.
    // Answering with a null preview ends the loading at once, so each request is counted a single
    // time and not once for every frame it lasts.
    if (object.IsSpriteLoading()) {
      ++asks;
      object.SetPreview(nullptr);  // Every download fails.
    }
    StepFrames();
  }
  // The attempts stop at the limit although the ten minutes leave time for more.
  EXPECT_EQ(asks, RetryBackoff::kMostFailures);
  EXPECT_FALSE(waiting.IsRunning());
  EXPECT_FALSE(*ready);  // The season waits for the next start.
  Time::SetRealSource({});
  DataManager::Instance().SetImagesInfo(nullptr);
}

TEST_F(MetaWorldTest, ARecordWithoutItsTablesGainsEveryDateField) {
  GameProgress record;
  record.MetaProgress = {{"old", 4}};
  record.UpdateDate(GameProgress::FieldType::IsMetaEnd, 77, false);
  const auto path = folder.Path() / "progress.sav";
  ASSERT_TRUE(Serializer::SaveToFile(path.string(), record));
  const auto read = Serializer::LoadFromFile<GameProgress>(path.string());
  ASSERT_TRUE(read);
  // Adds the date fields the loaded record lacks and leaves the present ones alone: the 77 written
  // before saving is still there afterwards.
  read->ReinitNullable();
  EXPECT_EQ(read->GetDateFields().size(), GameProgress::kFieldTypeCount);
  EXPECT_EQ(read->GetDateField(GameProgress::FieldType::IsMetaEnd), 77);
  EXPECT_EQ(read->MetaProgress.at("old"), 4);
}

TEST_F(MetaWorldTest, TheTimeLeftReadsInTheLargestTwoUnitsAndNeverBelowZero) {
  LocalizationManager& texts = LocalizationManager::Instance();
  texts.DebugInit("en-US");
  // Each format has its own unit letters, so the result shows which one was picked.
  texts.ApplyLockit(std::make_shared<OneLanguageLockitInfo>("en-US",
                                                            TextsByName{{"event_format_date", "{0}d {1}h"},
                                                                        {"event_format_hours", "{0}h {1}m"},
                                                                        {"event_format_minuts", "{0}m {1}s"}},
                                                            "en-US"));
  constexpr int64_t kHour = 3600;
  // Smaller units are dropped, not rounded: the 59 seconds beyond two days and five hours do not
  // show. Zero still reads in minutes and seconds, while a negative time falls into the day format
  // with both numbers at 0.
  for (const auto& [seconds, text] : std::vector<std::pair<int64_t, std::string>>{{(2 * 24 + 5) * kHour + 59, "2d 5h"},
                                                                                  {3 * kHour + 20 * 60, "3h 20m"},
                                                                                  {4 * 60 + 10, "4m 10s"},
                                                                                  {0, "0m 0s"},
                                                                                  {-30, "0d 0h"},
                                                                                  {-60, "0d 0h"},
                                                                                  {-2 * kHour, "0d 0h"}}) {
    EXPECT_EQ(MetaGameService::FormatTimeLeft(seconds), text) << seconds;
  }
  texts.DebugInit("");
}

TEST_F(MetaWorldTest, ASeasonOfAnyRemoteLengthEndsWithinTheStoredRange) {
  const int64_t now = MetaGameService::LocalNowSeconds();
  EXPECT_EQ(MetaGameService::FinishAfterDays(28), now + 28 * 24 * 3600);
  // The largest int of days is about 1.86e14 seconds, which fits in 64 bits but not in the stored
  // 32, so the result is held at the 32-bit maximum. The million days below, 86.4 billion seconds,
  // is past that limit as well.
  EXPECT_EQ(MetaGameService::FinishAfterDays(std::numeric_limits<int>::max()), std::numeric_limits<int32_t>::max());
  EXPECT_GT(MetaGameService::FinishAfterDays(1'000'000), now) << "a long season does not wrap into the past";
}

}  // namespace
}  // namespace dotloom
