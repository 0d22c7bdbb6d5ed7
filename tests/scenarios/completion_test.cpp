// Finishing a picture: the completion sequence over the board, the reward, and the win window after it.
#include <gmock/gmock.h>

#include <set>

#include <nlohmann/json.hpp>

#include "drive/sight.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "game/catalogue/records/image_info.h"
#include "game/coloring/number_coloring.h"
#include "game/coloring/session/new_workbook_manager.h"
#include "game/economy/coins_manager.h"
#include "game/ui/localization/localization_manager.h"
#include "game/winscreen/next_picture_element.h"
#include "game/winscreen/win_screen.h"
#include "game/winscreen/win_window.h"
#include "scenarios/scenario_fixture.h"

namespace dotloom {
namespace {

constexpr char kPicture[] = "20261220_fox";

class CompletionTest : public ScenarioTest {
 protected:
  std::vector<std::string> Popups() { return Game().State().value("popups", std::vector<std::string>{}); }
  int Balance() { return Game().State().value("coins", -1); }
};

TEST_F(CompletionTest, TheLastCellCreditsTheRewardReplaysThePictureOverTheBoardAndThenOpensTheWinWindow) {
  std::vector<std::string> warnings;
  const Object listener;
  Log::AddHook(&listener, [&](const LogEntry& entry) {
    if (entry.level >= LogLevel::Warning) warnings.push_back(entry.message);
  });
  Start().Run(fmt::format("open {}\ndismiss\n", kPicture));
  EXPECT_THAT(warnings, testing::IsEmpty()) << "a board opens with every part of it in place";
  const Handle<NewWorkbookManager> session = NewWorkbookManager::Instance();
  const int reward =
      CoinsManager::Instance().GetRewardOfCoins(*session->GetImageInfo(), session->GetNumberColoring()->MHeight());
  ASSERT_GT(reward, 0);
  const int before = Balance();
  ASSERT_TRUE(WinScreen::Instance()) << "the workbook scene holds the completion sequence";

  EXPECT_TRUE(Game().IsShown("workbook/board_area/centre"));
  Game().Run("paint 100\nwait 0.5\n");
  EXPECT_EQ(Balance(), before + reward);
  EXPECT_FALSE(Game().IsShown("workbook/board_area/centre")) << "the camera is no longer the player's to frame";
  // The sequence plays first: the panels go, the line pops in and the replay covers the board.
  Game().Run("until shown completion/replay\n");
  EXPECT_THAT(Popups(), testing::Not(testing::Contains("win_screen")));
  EXPECT_TRUE(Game().IsShown("congratulation"));
  EXPECT_FALSE(Game().IsShown("palette"));
  EXPECT_FALSE(Game().IsShown("workbook/coloring_panel")) << "its card goes too, leaving the page's colour below";
  const Rect replay = ScreenRect(*World::Find("Canvas/completion/replay"));
  EXPECT_GT(replay.width, 0);
  EXPECT_NEAR(replay.width, replay.height, 1) << "it lies over the square board, not over the whole screen";

  Game().Run("until shown claim\n");
  EXPECT_THAT(Popups(), testing::Contains("win_screen"));
  const std::string line = WinScreen::Instance()->TitleMessage();
  EXPECT_FALSE(line.empty());
  // The win window's title congratulates in the sequence's own words, which the reward popup keeps for the line
  // after a doubled reward; its own title takes another word, so the doubled popup does not say one twice.
  const std::string title = World::Find("meta_coins_winscreen/box/title")->GetComponent<Text>()->GetText();
  EXPECT_FALSE(title.empty());
  EXPECT_NE(title, line);
  EXPECT_EQ(World::FindComponent<WinWindow>()->GetNode()->Find("header/title")->GetComponent<Text>()->GetText(), line);
}

// The share of the coloured pixels that the node shows in none of the texture's colours: glitter shimmers them.
double ShimmeringShare(Driver& game, const Node& node, const Texture& colouring) {
  std::set<uint32_t> colours;
  const auto key = [](Color32 c) { return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b; };
  for (int y = 0; y < colouring.Height(); ++y)
    for (int x = 0; x < colouring.Width(); ++x) colours.insert(key(colouring.GetPixel(x, y)));
  const Bitmap shot = game.Screenshot();
  const Rect frame = ScreenRect(node);
  int coloured = 0, shimmering = 0;
  for (int y = static_cast<int>(frame.y); y < static_cast<int>(frame.y + frame.height); ++y)
    for (int x = static_cast<int>(frame.x); x < static_cast<int>(frame.x + frame.width); ++x) {
      const Color32 c = shot.At(x, y);
      if (c.r == 255 && c.g == 255 && c.b == 255) continue;
      ++coloured;
      shimmering += !colours.contains(key(c));
    }
  return coloured > 0 ? static_cast<double>(shimmering) / coloured : 0;
}

// A glitter picture sparkles on to the end: in the replay over the board, in the win window's frame and in the
// filters' preview.
TEST_F(CompletionTest, AGlitterPictureSparklesInItsReplayTheWinWindowAndItsFilters) {
  constexpr double kShimmering = 0.25;  // Of the coloured pixels; without glitter only edges, a few percent.
  Start().Run("open 20261220_unicorn\ndismiss\npaint 100\nuntil shown completion/replay\nwait 2.2\n");
  const Handle<Node> replay = World::Find("completion/replay");
  ASSERT_TRUE(replay);
  EXPECT_GT(ShimmeringShare(Game(), *replay, *WinScreen::Instance()->ReplayTexture()), kShimmering)
      << "the replay shows its plain colours";

  Game().Run(
      "until shown completion/skip/button\nwait 0.3\ntap completion/skip/button\nuntil shown claim\nwait 1\n"
      "tap claim\nwait 8\n");
  const Handle<Node> picture = World::Find("win_window/frame/picture");
  ASSERT_TRUE(picture);
  const std::shared_ptr<Texture> result = picture->GetComponent<RawImage>()->GetMaterial()->GetTexture("_ResTex");
  ASSERT_TRUE(result);
  EXPECT_GT(ShimmeringShare(Game(), *picture, *result), kShimmering) << "the framed picture shows its plain colours";

  // The filters' preview takes a shared glitter layer, as every preview of the picture does.
  Game().Run("tap \"Filter\"\nwait 2\n");
  const Handle<Node> filtered = World::Find("filter_window/frame/picture");
  ASSERT_TRUE(filtered);
  EXPECT_GT(ShimmeringShare(Game(), *filtered, *result), kShimmering) << "the filters' preview shows plain colours";
}

TEST_F(CompletionTest, SkipIsAboveTheGameScreenAndGoesStraightToTheWinWindow) {
  Start().Run(fmt::format("open {}\ndismiss\npaint 100\nuntil shown completion/skip/button\nwait 0.3\n", kPicture));
  EXPECT_THAT(Popups(), testing::Not(testing::Contains("win_screen")));
  Game().Run("tap completion/skip/button\nwait 0.5\n");
  EXPECT_THAT(Popups(), testing::Contains("win_screen"));
  EXPECT_FALSE(Game().IsShown("completion/skip"));
}

// The picker's row is padded to the screen's width, so the first filter stops in the middle on phones and tablets,
// and so does each one tapped after it, up to the last.
TEST_F(CompletionTest, TheFilterPickerOpensWithItsFirstThumbnailInTheMiddleAndBringsEachTappedOneThere) {
  for (const Vec2i& size : {Vec2i{540, 960}, Vec2i{768, 1024}}) {
    m_options.game.window.size = size;
    m_options.game.application.dataFolder = m_folder.Path() / fmt::format("data{}", size.x);  // A fresh picture.
    Start().Run(fmt::format(
        "open {}\ndismiss\npaint 100\nuntil shown completion/skip/button\nwait 0.3\n"
        "tap completion/skip/button\nuntil shown claim\nwait 1\ntap claim\nwait 4\ntap \"Filter\"\nwait 1\n",
        kPicture));
    const Handle<Node> picker = World::Find("filter_window/lower/picker");
    ASSERT_TRUE(picker) << size.x;
    const Handle<Node> first = picker->Find("content")->Child(1);  // After the hidden template.
    EXPECT_NEAR(ScreenRect(*first).Center().x, ScreenRect(*picker).Center().x, 1) << size.x;
    const Handle<Text> name = World::Find("filter_window/lower/name")->GetComponent<Text>();
    std::set<std::string> names;
    for (int index = 1; index < picker->Find("content")->ChildCount() - 1; ++index) {
      const std::string filter = fmt::format("filter_{}", index);
      Game().Run(fmt::format("tap {}\nwait 1\n", filter));
      EXPECT_NEAR(ScreenRect(*World::Find(filter)).Center().x, ScreenRect(*picker).Center().x, 1) << filter;
      names.insert(name->GetText());
    }
    EXPECT_EQ(names.size(), 4u) << "every filter was chosen in turn";
    Close();
  }
}

// The win window takes the picture over where the replay left it, and moves it into its frame from there: nothing
// jumps, runs off the top of the screen or hides the header.
TEST_F(CompletionTest, TheWinWindowTakesThePictureOverWhereTheReplayLeftIt) {
  Driver& game = Start();
  game.Run(fmt::format("open {}\ndismiss\npaint 100\nuntil shown completion/replay\n", kPicture));
  Rect replay;
  for (int frame = 0; frame < 1200 && FindShown("win_window/temp_picture").empty(); ++frame) {
    replay = ScreenRect(*World::Find("Canvas/completion/replay"));
    game.Step();
  }
  const std::vector<ShownNode> picture = FindShown("win_window/temp_picture");
  ASSERT_EQ(picture.size(), 1u);
  const Rect taken = ScreenRect(*picture.front().node);
  EXPECT_NEAR(taken.Center().y, replay.Center().y, 2);
  EXPECT_NEAR(taken.width, replay.width, 2);
  const std::vector<ShownNode> back = FindShown("win_window/header/back");
  ASSERT_EQ(back.size(), 1u);
  EXPECT_TRUE(taken.Intersection(ScreenRect(*back.front().node)).IsEmpty());
}

// Each suggestion says what it pays; where the coin rules offer locked pictures here, a locked one also shows its
// price and is dimmed until it is unlocked.
TEST_F(CompletionTest, TheSuggestionsShowWhatTheyPayAndALockedOneItsPrice) {
  WriteFileAtomically(m_folder.Path() / "facts.json", R"({"remote": {"better_coins_visibility": 1}})");
  m_options.game.application.deviceFile = m_folder.Path() / "facts.json";
  Start().Run(fmt::format(
      "open {}\ndismiss\npaint 100\nuntil shown completion/skip/button\nwait 0.3\ntap completion/skip/button\n"
      "until shown claim\nwait 1\ntap claim\nwait 4\n",
      kPicture));
  int locked = 0;
  for (const char* name : {"cell_0", "cell_1"}) {
    const Handle<Node> cell = World::Find(fmt::format("win_window/next/row/{}", name));
    ASSERT_TRUE(cell) << name;
    const auto picture = cell->GetComponent<WinWindowNextPictureElement>()->Picture();
    ASSERT_TRUE(picture) << name;
    const int height = cell->Find("frame/picture")->GetComponent<RawImage>()->GetTexture()->Height();
    const std::string path = fmt::format("win_window/next/row/{}/", name);
    ASSERT_TRUE(Game().IsShown(path + "coins")) << name;
    EXPECT_EQ(cell->Find("coins/amount")->GetComponent<Text>()->GetText(),
              fmt::format("+{}", CoinsManager::Instance().GetRewardOfCoins(*picture, height)));
    const bool premium = picture->AccessStatus == AccessStatus::Premium;
    locked += premium;
    EXPECT_EQ(Game().IsShown(path + "price"), premium) << name;
    EXPECT_FALSE(Game().IsShown(path + "lock")) << name;
    if (premium) {
      EXPECT_EQ(cell->Find("price/amount")->GetComponent<Text>()->GetText(),
                std::to_string(CoinsManager::Instance().GetWasteOfCoins(*picture, height)));
    }
  }
  EXPECT_EQ(locked, 1) << "the right one is a locked picture of the catalogue";
}

// A locked suggestion opens the unlocking window with the balance above it, in the coin header that popups share,
// which the win window puts in place; it goes again with the window.
TEST_F(CompletionTest, ALockedSuggestionsUnlockingWindowShowsTheBalance) {
  WriteFileAtomically(m_folder.Path() / "facts.json", R"({"remote": {"better_coins_visibility": 1}})");
  m_options.game.application.deviceFile = m_folder.Path() / "facts.json";
  Start().Run(fmt::format(
      "open {}\ndismiss\npaint 100\nuntil shown completion/skip/button\nwait 0.3\ntap completion/skip/button\n"
      "until shown claim\nwait 1\ntap claim\nwait 4\ntap win_window/next/row/cell_1\n"
      "until shown \"Unlock this picture\"\nwait 1\n",
      kPicture));
  const std::string balance = fmt::format("\"{}\"", LocalizationManager::LocalizationNumber(std::to_string(Balance())));
  EXPECT_NO_THROW(Game().Tap(balance)) << "no balance above the unlocking window";
  Game().Run("back\nuntil gone unlocking_window\nwait 1\n");
  EXPECT_FALSE(Game().IsShown("popup_coin_header"));
}

}  // namespace
}  // namespace dotloom
