/*
 * Builds a small holiday event as source files in one temporary folder, bakes it into another and
 * reads the served files back. The sources refer to each other by name, id and count, so a valid
 * tree has to agree across its files. One test plans and writes that tree, then opens the dated
 * list, a picture and both bundles. The other spoils one file at a time and expects planning
 * itself to throw, before anything is written out.
 */
#include <gmock/gmock.h>

#include <fstream>

#include "bake/bake.h"
#include "bake/sources.h"
#include "base/json.h"
#include "base/nrbf/nrbf.h"
#include "engine/assets/bundle.h"
#include "game/ui/localization/lockit_info.h"
#include "support/temp_folder.h"

namespace dotloom::bake {
namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Three flat colours: a blue upper half, a pink lower half and a red 2 by 2 square over the
// middle. The levels name this file with on=winter.
constexpr char kBackdrop[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect width="10" height="5" fill="#2040C0"/>)"
    R"(<rect y="5" width="10" height="5" fill="#F0D0E0"/><rect x="4" y="4" width="2" height="2" fill="#E03030"/></svg>)";
constexpr char kDrawing[] =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8"><rect width="8" height="8" fill="#E03030"/></svg>)";
// Portuguese is here as pt-PT alone, yet the test below reads a pt_BR table from the bundle.
constexpr const char* kLocales[] = {"en-US", "ar",    "de-DE", "es", "fr-FR", "it", "ja-JP",   "ko",
                                    "pl",    "pt-PT", "ru",    "th", "tr",    "vi", "zh-Hans", "zh-Hant"};

// One event of two levels in one milestone, whose every picture is its own drawing.
class EventTree {
 public:
  EventTree() {
    Write("content/backdrops/winter.svg", kBackdrop);
    // The two level lines must match the number of difficulties in the balance config, here [1,
    // 1].
    Write(
        "content/events/pfh_test/event.txt",
        "name pfh_test\ndays 10\nlevel 20261201_pfh_a things 24 on=winter\nlevel 20261201_pfh_b things 24 on=winter\n");
    // The single picture reward is matched by the single picture that MakeBake() puts in the
    // catalogue under pack_gifts. The ids tree and star must exist as items in
    // GraphicsPfhConfig.asset.
    Write("content/events/pfh_test/balance/config.json",
          R"({"bonusPackKey": "pack_gifts", "startItemIds": ["tree"],
              "milestones": [{"difficulties": [1, 1], "rewards": {"picture": 1}, "showItemIds": ["star"]}]})");
    Write("content/events/pfh_test/balance/GraphicsPfhConfig.asset",
          R"({"background": "sky", "items": [{"id": "tree", "sprite": "tree"}, {"id": "star", "sprite": "star"}]})");
    Write("content/events/pfh_test/balance/UiContainer.asset",
          R"({"tutorialSlide2Icon": "star", "tutorialSlide3Icon": "star", "checkmarkIcon": "star", "lockIcon": "star",
              "presentIcon": "star", "endEventPopupIconName": "star"})");
    // analyticsName has to equal the name in event.txt, and the icon and background are drawings
    // in the banner's own atlas folder.
    Write(
        "content/events/pfh_test/banner/config.json",
        R"({"analyticsName": "pfh_test", "headerKey": "um_holiday_title", "iconName": "star", "backgroundName": "sky"})");
    for (const char* sprite : {"sky", "tree", "star"}) {
      Write(std::string("content/events/pfh_test/balance/atlas/") + sprite + ".svg", kDrawing);
    }
    Write("content/events/pfh_test/banner/atlas/star.svg", kDrawing);
    Write("content/events/pfh_test/banner/atlas/sky.svg", kDrawing);
    for (const char* locale : kLocales) Write(std::string("content/events/pfh_test/texts/") + locale + ".txt", Texts());
  }

  // Gathers the keys in a set, so a key needed by both the event and the banner is written once.
  // The shared value "Text" is what the test later looks up.
  static std::string Texts() {
    std::string texts;
    std::set<std::string> keys = kHolidayEventKeys;
    keys.insert(kHolidayBannerKeys.begin(), kHolidayBannerKeys.end());
    for (const std::string& key : keys) {
      texts += key + " = Text\n";
    }
    return texts;
  }

  // Replaces a file that already exists, which is how a test spoils one part of a valid tree. The
  // stream is a temporary, so the file is closed before the bake can read it.
  void Write(const std::string& path, const std::string& text) const {
    fs::create_directories((m_source.Path() / path).parent_path());
    std::ofstream(m_source.Path() / path) << text;
  }

  // The fixed date keeps the expected window stable: with today at 10 December and "days 10", it
  // opens on the 9th and closes at the last second of the 19th. The result points into this
  // object's folders, so the tree must outlive it.
  Bake MakeBake() const {
    return {.source = m_source.Path(),
            .today = std::chrono::sys_days(std::chrono::year(2026) / 12 / 10),
            .outputs = Outputs(m_output.Path(), "1"),
            .icons = IconSet(""),
            .subjects = IconSet(""),
            .catalogue = {.pictures = {{.id = "20261101_gift", .kind = PictureKind::Bonus, .pack = "pack_gifts"}}}};
  }

  std::string Served(const std::string& path) const { return ReadSource(m_output.Path() / "content" / path); }

  TempFolder m_source;
  TempFolder m_output;
};

// EventTree stays free of gtest so that a test can also create further trees by itself, as the
// loop over broken cases does.
class EventsTest : public testing::Test, public EventTree {};

TEST_F(EventsTest, PublishesTheDatedListThePicturesAndBothBundlesWithTheirTextTables) {
  Bake bake = MakeBake();
  PlanEvents(bake);
  // Planning registers the outputs; the files read below are on disk once Update() has run.
  bake.outputs.Update();

  const Json windows = ParseJson(Served("ops_events/config.json"));
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]["NameEvent"], "pfh_test");
  EXPECT_EQ(windows[0]["EventType"], 1);
  EXPECT_EQ(windows[0]["TimeToStart"], "2026-12-09T00:00:00");
  EXPECT_EQ(windows[0]["TimeToFinish"], "2026-12-19T23:59:59");

  const Json levels = ParseJson(Served("ops_events/pfh/pfh_test/images.json"));
  // Fatal checks like this one guard the indexing and dereferencing that follow, where a mere
  // expectation would let the test run on into a missing element.
  ASSERT_EQ(levels.size(), 2u);
  EXPECT_EQ(levels[1]["ID"], "20261201_pfh_b");
  EXPECT_TRUE(fs::exists(m_output.Path() / "content/images/20261201_pfh_a.png"));

  const auto balance =
      Bundle::FromFile(m_output.Path() / "content/ops_events/pfh/pfh_test/balance_pfh_test.balance_gp");
  ASSERT_NE(balance, nullptr);
  EXPECT_TRUE(balance->Read("config.json"));
  EXPECT_TRUE(balance->Read("atlas/tree.png"));
  const auto lockit = balance->Read("lockit_pt_BR.bytes");
  ASSERT_TRUE(lockit);
  const auto table = Nrbf::Read<std::shared_ptr<OneLanguageLockitInfo>>(*lockit);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->Item("um_holiday_title", false), "Text");
  const auto banner =
      Bundle::FromFile(m_output.Path() / "content/ops_events/pfh/pfh_test/banner_pfh_test.top_banner_gp");
  ASSERT_NE(banner, nullptr);
  EXPECT_TRUE(banner->Read("atlas/sky.png"));
}

// Each of these would leave the event unable to load on the device.
TEST_F(EventsTest, RefusesEveryBrokenCrossReference) {
  // Each case replaces one file, and message is a part of the expected error. With two milestones
  // of one difficulty each, the level count still comes to 2, so the case reaches the reward
  // check: 2 pictures against 1 in the pack. The name "../saves" is refused because the event's
  // name becomes part of output paths.
  const struct {
    const char* path;
    std::string text;
    const char* message;
  } kCases[] = {
      {"content/events/pfh_test/banner/config.json",
       R"({"analyticsName": "other", "headerKey": "um_holiday_title", "iconName": "star", "backgroundName": "sky"})",
       "analyticsName must be pfh_test"},
      {"content/events/pfh_test/balance/config.json",
       R"({"bonusPackKey": "pack_gifts", "milestones": [{"difficulties": [1, 1], "showItemIds": ["moon"]}]})",
       "names the item moon"},
      {"content/events/pfh_test/balance/config.json",
       R"({"bonusPackKey": "pack_gifts", "milestones": [{"difficulties": [1]}]})",
       "hold 1 levels and event.txt lists 2"},
      {"content/events/pfh_test/balance/config.json",
       R"({"bonusPackKey": "pack_gifts", "milestones": [{"difficulties": [1], "rewards": {"picture": 1}},
           {"difficulties": [1], "rewards": {"picture": 1}}]})",
       "2 picture rewards, and the catalogue's pack pack_gifts has 1"},
      {"content/events/pfh_test/balance/GraphicsPfhConfig.asset",
       R"({"background": "sky", "items": [{"id": "tree", "sprite": "tree"}, {"id": "star", "sprite": "moon"}]})",
       "names the picture moon"},
      {"content/events/pfh_test/event.txt", "name pfh_test\ndays 10\nlevel 20261101_gift things 24 on=winter\n",
       "20261101_gift is in the catalogue"},
      {"content/events/pfh_test/event.txt", "name ../saves\ndays 10\nlevel 20261201_pfh_a things 24\n",
       "expected name pfh or pfh_"},
      {"content/events/pfh_test/texts/ru.txt", "um_holiday_title = Текст\n", "ru lacks"},
  };
  for (const auto& broken : kCases) {
    // A new tree for each case keeps one fault from hiding or causing another.
    EventTree fixture;
    fixture.Write(broken.path, broken.text);
    Bake bake = fixture.MakeBake();
    EXPECT_THAT([&] { PlanEvents(bake); }, ThrowsMessage<std::runtime_error>(HasSubstr(broken.message))) << broken.path;
  }
}

}  // namespace
}  // namespace dotloom::bake
