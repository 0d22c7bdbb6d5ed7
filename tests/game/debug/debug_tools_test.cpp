/*
 * Exercises the debug aids: console, frame time readout, memory figures, screenshot options, typed
 * values, the themed event shortcut, the saves generator and the crash simulation. Components are
 * built from markup and stepped by frames, while the static helpers are called directly with plain
 * data. Clocks, memory samples and the question whether a picture is saved or completed come in as
 * lambdas, so those cases need neither waiting nor real saves. The readout's flag and the text
 * registration are static, so the tests that set them also put them back.
 */
#include <gmock/gmock.h>

#include "base/date_time.h"
#include "base/log.h"
#include "engine/assets/image_codec.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/app_data/player_prefs_wrapper.h"
#include "game/debug/cheats/cheat_sections.h"
#include "game/debug/cheats/cheats_controls.h"
#include "game/debug/console.h"
#include "game/debug/debug_controller.h"
#include "game/debug/debug_loggers.h"
#include "game/debug/debug_panels.h"
#include "game/debug/memory_tools.h"
#include "game/debug/saves_generator_window.h"
#include "game/saves/saves_generator.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using testing::ElementsAre;

using DebugToolsTest = WorldTest;

TEST_F(DebugToolsTest, TheConsoleCutsLongLinesAndItsSwitchesFilterThem) {
  const Handle<Console> console = Build("<Node><Console/></Node>")->GetComponent<Console>();
  StepFrames();
  // Lines logged while the console started would upset the counts and indices below.
  console->Clear();
  console->HandleLog(std::string(1000, 'a'), "", Console::LogType::Log);
  console->HandleLog(std::string(1001, 'b'), "", Console::LogType::Log);
  Log::Warning("careful");
  Log::Warning("careful");
  Log::Error("broken");
  const std::vector<Console::Log> logs = console->Logs();
  // Two lines given directly, two equal warnings and one error: repeats are stored separately, and
  // collapsing them is left to the view.
  ASSERT_EQ(logs.size(), 5u);
  EXPECT_EQ(logs[0].Message.size(), 1000u);
  // The limit of 1000 includes the dots: 997 characters and "..." make 1000.
  EXPECT_EQ(logs[1].Message, std::string(997, 'b') + "...");
  EXPECT_EQ(logs[4].Type, Console::LogType::Error);
  // Lengths count characters, so a cut never splits one.
  std::string accents;
  for (int i = 0; i < 1001; ++i) accents += "\u00e9";
  // The accented letter takes two bytes in UTF-8, so a thousand of them are 2000 bytes. A limit
  // that counted bytes would cut this line.
  console->HandleLog(accents.substr(0, 1000 * 2), "", Console::LogType::Log);
  console->HandleLog(accents, "", Console::LogType::Log);
  EXPECT_EQ(console->Logs()[5].Message, accents.substr(0, 1000 * 2)) << "a thousand characters stay whole";
  EXPECT_EQ(console->Logs()[6].Message, accents.substr(0, 997 * 2) + "...");

  console->m_showErrors = true;
  EXPECT_EQ(console->VisibleLogs().size(), 3u) << "warnings count as errors";
  console->m_collapse = true;
  // The two equal warnings become one entry beside the error.
  EXPECT_EQ(console->VisibleLogs().size(), 2u);
}

// A strip along the top of the screen, a fiftieth of its height, in dark blue type as tall as the strip.
TEST_F(DebugToolsTest, TheFrameTimeReadoutShowsOnlyWhileTheTestFlagIsSet) {
  const Handle<Node> root = Build("<Node><Canvas/><Node name=\"readout\"><FPSDisplay/></Node></Node>");
  StepFrames(3);
  EXPECT_FALSE(root->GetComponentInChildren<Text>());
  FPSDisplay::isTest = true;
  StepFrames(30);
  // The flag is cleared before the first assertion that can leave the test, so it cannot stay set
  // for later ones. The label is still there to inspect, since it is hidden on the next stepped
  // frame.
  FPSDisplay::isTest = false;
  const Handle<Text> label = root->GetComponentInChildren<Text>();
  ASSERT_TRUE(label);
  EXPECT_THAT(label->GetText(), testing::MatchesRegex("[0-9]+\\.[0-9] ms \\([0-9]+ fps\\)"));
  const float perUnit = root->GetComponent<Canvas>()->ScaleFactor();
  const float strip = static_cast<float>(Screen::Height() / 50);
  // The type size is in canvas units, so the strip's pixels are divided by the canvas scale before
  // comparing.
  EXPECT_NEAR(label->Settings().size, strip / perUnit, 0.01f);
  EXPECT_EQ(label->GetColor(), (Color{0, 0, 0.5f, 1}));
  const Rect placed = ScreenRect(*label->GetNode());
  EXPECT_NEAR(placed.width, Screen::Width(), 1);
  EXPECT_NEAR(placed.height, strip, 1);
  EXPECT_NEAR(placed.Max().y, Screen::Height(), 1);
  StepFrames();
  EXPECT_FALSE(label->GetNode()->IsActiveSelf()) << "gone with the flag";
}

TEST_F(DebugToolsTest, TheMemoryCheckerSummarisesItsHighestSampleOncePerInterval) {
  double now = 0;
  std::vector<MemoryInfo> samples = {{10, 100, 0}, {30, 90, 5}, {20, 95, 1}};
  size_t next = 0;
  // The sampler hands out the list in order, one entry per Check. The three checks below use it
  // up, so a further check needs a further sample.
  MemoryChecker checker(1, [&] { return samples[next++]; }, [&] { return now; });
  MemoryInfo info;
  EXPECT_TRUE(checker.Check(info)) << "the first check summarises at once";
  EXPECT_EQ(info, samples[0]);
  now = 0.5;
  EXPECT_FALSE(checker.Check(info));
  EXPECT_EQ(info, samples[1]) << "the current sample";
  now = 1.2;
  EXPECT_TRUE(checker.Check(info));
  // The maxima come from the second and third samples: 30 over 20, 95 over 90, 5 over 1. The first
  // sample's 100 is missing because the summary at time 0 closed its interval.
  EXPECT_EQ(info, (MemoryInfo{30, 95, 5})) << "each figure's highest since the last summary";

  // Twelve hours apart on one day, a snapshot has the same name.
  EXPECT_EQ(MemorySnapshoter::FileName(DateTime(2030, 3, 5, 1, 2, 3)),
            MemorySnapshoter::FileName(DateTime(2030, 3, 5, 13, 2, 3)));
  // The name holds the day and the time on a twelve-hour clock, so 13 becomes 01; month and year
  // are not in it.
  EXPECT_EQ(MemorySnapshoter::FileName(DateTime(2030, 3, 5, 13, 2, 3)), "05-010203.snap");
}

// The panel's heap block is garbage that nothing holds: collecting gives it back.
TEST_F(DebugToolsTest, TheMemoryPanelsHeapBlockShowsInTheHeapFigureUntilCollected) {
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
  GTEST_SKIP() << "the sanitizer keeps a heap of its own, which the C library's figures do not see";
#endif
#endif
  const Handle<Node> panel = Build(R"(<Node>
      <DebugMemoryTab gcButton="#gc" allocateHeapButton="#heap"/>
      <Node name="gc"><Button/></Node><Node name="heap"><Button/></Node></Node>)");
  StepFrames();
  const auto button = [&](const char* name) { return panel->Find(name)->GetComponent<Button>(); };
  // The sampled figure is compared in MiB, so the block's bytes are converted first. The slack of
  // one below allows for rounding, and the half after collecting allows for other heap use.
  const auto blockMiB = static_cast<int64_t>(DebugMemoryTab::kHeapBytes / 1048576);
  const int64_t before = MemoryChecker::Sample().Quoll;
  button("heap")->Click();
  EXPECT_GE(MemoryChecker::Sample().Quoll, before + blockMiB - 1) << "a large block counts as heap in use";
  button("gc")->Click();
  EXPECT_LT(MemoryChecker::Sample().Quoll, before + blockMiB / 2);
}

TEST_F(DebugToolsTest, DamagedScreenshotOptionsAreDroppedOnce) {
  // Reading damaged text gives no options and also deletes the key, so the next read starts from
  // nothing stored instead of meeting the same text again.
  PlayerPrefsWrapper::SetString(ScreenshotDebugWindow::KEY, "{not json");
  EXPECT_TRUE(ScreenshotDebugWindow::ReadOptions().empty());
  EXPECT_FALSE(PlayerPrefsWrapper::Exists(ScreenshotDebugWindow::KEY));
  PlayerPrefsWrapper::SetString(ScreenshotDebugWindow::KEY, R"({"Library": true})");
  EXPECT_EQ(ScreenshotDebugWindow::ReadOptions().at("Library"), true);
  PlayerPrefsWrapper::SetString(ScreenshotDebugWindow::KEY, R"({"Library": "yes"})");
  EXPECT_TRUE(ScreenshotDebugWindow::ReadOptions().empty()) << "a value that is no switch damages the text too";
  EXPECT_FALSE(PlayerPrefsWrapper::Exists(ScreenshotDebugWindow::KEY));
}

TEST_F(DebugToolsTest, TypedValuesAndIdsAreReadAsTheToolsSay) {
  // The cheat fields accept more than plain digits: outer spaces, thousands commas, exponents, a
  // trailing minus, and parentheses for a negative. An integer may be written with a fraction if
  // that is zero, so 12.0 passes and 12.5 does not. 3000000000 is above the int32 maximum of
  // 2147483647 and is refused rather than wrapped.
  EXPECT_EQ(ParseCheatInteger(" 1,000 "), 1000);
  EXPECT_EQ(ParseCheatInteger("12.5"), std::nullopt);
  EXPECT_EQ(ParseCheatFloat("-1.5e1"), -15.0f);
  EXPECT_EQ(ParseCheatFloat("abc"), std::nullopt);
  EXPECT_EQ(ParseCheatInteger("12.0"), 12);
  EXPECT_EQ(ParseCheatInteger("1e3"), 1000);
  EXPECT_EQ(ParseCheatInteger("(5)"), -5);
  EXPECT_EQ(ParseCheatInteger("5-"), -5);
  EXPECT_EQ(ParseCheatInteger("--5"), std::nullopt);
  EXPECT_EQ(ParseCheatInteger("3000000000"), std::nullopt);
  EXPECT_EQ(ParseCheatFloat(" (2.5) "), -2.5f);
  // Spaces are removed inside the id as well as around it, but a tab is kept.
  EXPECT_EQ(DebugOpenImagePanel::IdOf(" 2024 0101_cat "), "20240101_cat");
  EXPECT_EQ(DebugOpenImagePanel::IdOf("a\tb"), "a\tb");

  const int owner = 0;
  DebugGUITextController::UnRegister(&owner);  // Before any registration: nothing.
  DebugGUITextController::RegisterUniq(&owner, [] { return std::string("one"); });
  // A second registration under the same owner is ignored, so the first text stays.
  DebugGUITextController::RegisterUniq(&owner, [] { return std::string("two"); });
  std::vector<std::string> texts;
  DebugGUITextController::GetTexts(&texts);
  EXPECT_THAT(texts, ElementsAre("one"));
  EXPECT_THROW(DebugGUITextController::GetTexts(nullptr), std::invalid_argument);
  // The registration is keyed by the address of a local variable and must go before that variable
  // does.
  DebugGUITextController::UnRegister(&owner);
}

TEST_F(DebugToolsTest, TheThemedEventShortcutLeavesTheTargetsLastPictureToThePlayer) {
  std::vector<std::shared_ptr<ImageInfo>> stage;
  for (int i = 0; i < 12; ++i) {
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = "p" + std::to_string(i);
    stage.push_back(picture);
  }
  const auto completed = [](const std::string& id) { return id == "p0" || id == "p3"; };
  // Targets add up: reaching the one at index 1 takes 3 + 4 = 7 pictures. Completed pictures count
  // wherever they stand in the stage, and the rest are taken in stage order.
  const auto taken = DebugController::EventPicturesToComplete({3, 4, 5}, 1, stage, completed);
  std::vector<std::string> ids;
  for (const auto& picture : taken) ids.push_back(picture->Id);
  EXPECT_THAT(ids, ElementsAre("p1", "p2", "p4", "p5"));  // Needed 7, done 2: five missing, the fifth left.
  // With everything completed nothing is missing, and the result is empty rather than a negative
  // count.
  EXPECT_TRUE(DebugController::EventPicturesToComplete({1}, 0, stage, [](const std::string&) { return true; }).empty());
}

TEST_F(DebugToolsTest, TheGeneratorPicksUnsavedPicturesAndWritesTheIndexAtItsSteps) {
  using Category = SavesGenerator::Settings::ECategory;
  ImagesInfo catalogue;
  for (const char* id : {"20240101_a", "20240102_b", "20240103_c", "20240104_d"}) {
    auto picture = std::make_shared<ImageInfo>();
    picture->Id = id;
    catalogue.Add(picture);
  }
  for (int book = 1; book <= 3; ++book) {
    // Pages are added from last to first, so the ascending order expected below cannot come from
    // the order of insertion.
    for (int index = 4; index >= 0; --index) {
      auto picture = std::make_shared<BookImageInfo>();
      picture->Id = "2024020" + std::to_string(book) + "_book" + std::to_string(index);
      picture->BookId = book;
      picture->IndexInBook = index;
      catalogue.Add(picture);
    }
  }
  const auto saved = [](const std::string& id) { return id == "20240102_b" || id == "20240202_book3"; };
  const auto ids = [](const std::vector<std::shared_ptr<ImageInfo>>& pictures) {
    std::vector<std::string> out;
    for (const auto& picture : pictures) out.push_back(picture->Id);
    return out;
  };
  // Five are asked for but three are unsaved, so a short catalogue gives fewer and does not fail.
  EXPECT_THAT(ids(SavesGenerator::SelectImages({5, 1, Category::_2D}, catalogue, saved)),
              ElementsAre("20240101_a", "20240103_c", "20240104_d"));
  // Here the count means books: two books, with the first three pictures of each. Book 2 is passed
  // over whole because one of its pictures is saved, and book 3 takes its place.
  EXPECT_THAT(ids(SavesGenerator::SelectImages({2, 1, Category::Book_In_Progress_3_Of_8_Completed}, catalogue, saved)),
              ElementsAre("20240201_book0", "20240201_book1", "20240201_book2", "20240203_book0", "20240203_book1",
                          "20240203_book2"));
  // A completed book overrides the percentage asked for; a plain picture keeps it.
  EXPECT_EQ(SavesGenerator::GetPercentFromSettings({1, 0.4f, Category::Book_Completed}), 1);
  EXPECT_EQ(SavesGenerator::GetPercentFromSettings({1, 0.4f, Category::_2D}), 0.4f);

  std::vector<size_t> writes;
  for (size_t i = 0; i < 10; ++i) {
    if (SavesGenerator::WritesIndexAfter(i, 10)) writes.push_back(i);
  }
  EXPECT_THAT(writes, ElementsAre(0u)) << "no step below twenty pictures: the first only";
  writes.clear();
  for (size_t i = 0; i < 40; ++i) {
    if (SavesGenerator::WritesIndexAfter(i, 40)) writes.push_back(i);
  }
  // Forty pictures give a step of 40/20 = 2, so the index is written after 0, 2, 4 and so on up to
  // 38.
  EXPECT_EQ(writes.size(), 20u);
  EXPECT_EQ(writes[1], 2u);
}

TEST_F(DebugToolsTest, TheGeneratorsCountFieldTakesOnlyAWholeNumberAboveZero) {
  // -1 marks a refusal, whether the text does not parse or the number is not above zero. This
  // field is stricter than the cheat fields, which take "1,000" and "12.0".
  const std::pair<const char*, int> cases[] = {{"12", 12},  {" +12 ", 12}, {"0", -1},    {"-3", -1},
                                               {"abc", -1}, {"1,000", -1}, {"12.0", -1}, {"", -1}};
  for (const auto& [text, count] : cases) {
    const std::optional<int32_t> parsed = SavesGeneratorWindow::ParseCount(text);
    EXPECT_EQ(parsed && *parsed > 0 ? *parsed : -1, count) << text;
  }
}

TEST_F(DebugToolsTest, TheCrashTestEndsTheRunAndTheNonFatalOneOnlyThrows) {
  // The threadsafe style runs the test binary anew for the child instead of going on from a bare
  // fork, which matters once the process has threads. The crash ends that child, and this process
  // continues.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(DebugSimulator::SimulateCrash(), "This is a test crash, ignore.");
  EXPECT_THROW(DebugSimulator::SimulateNonFatal(), NullHandleError);
}

}  // namespace
}  // namespace dotloom
