// The streak screens' rules: a calendar row, the column labels, the freezes count and the statuses' colours.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/render/sprite.h"
#include "engine/scene/templates.h"
#include "engine/scene/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/economy/streaks.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

// FillWeek returns seven cells and the date at which the next row starts, so a month is filled by
// passing that date back in. A cell outside the month is empty.
TEST(StreaksTest, AWeekRowShowsOnlyTheDaysOfItsMonthInTheirColumns) {
  // 1 March 2030 is a Friday; weeks start on Monday.
  const auto [first, next] = StreakCalendar::FillWeek(DateTime(2030, 3, 1), 3, DayOfWeek::Monday);
  // With Monday as column 0, Friday is column 4, so the 1st to the 3rd take columns 4 to 6 and the
  // next row starts on Monday the 4th.
  const std::vector<std::optional<int>> firstRow{std::nullopt, std::nullopt, std::nullopt, std::nullopt, 1, 2, 3};
  EXPECT_EQ(first, firstRow);
  EXPECT_EQ(next, DateTime(2030, 3, 4));
  // The 25th is a Monday and the 31st a Sunday, so this row is full and the date handed on is
  // already 1 April.
  const auto [last, after] = StreakCalendar::FillWeek(DateTime(2030, 3, 25), 3, DayOfWeek::Monday);
  const std::vector<std::optional<int>> lastRow{25, 26, 27, 28, 29, 30, 31};
  EXPECT_EQ(last, lastRow);
  // The month stays 3 while the date lies in April. It is the month argument that decides which
  // days are shown, so a page can have more rows than its month needs.
  const auto [april, _] = StreakCalendar::FillWeek(after, 3, DayOfWeek::Monday);
  EXPECT_EQ(std::ranges::count(april, std::optional<int>()), 7) << "the next month's days stay empty";
  EXPECT_EQ(StreakCalendar::DayShortKey(DayOfWeek::Saturday, 2), "day_short_2");
}

// The count is capped before it is put into the text: 5 freezes read as 2/2. An empty format gives
// the bare count.
TEST(StreaksTest, TheFreezesCountStopsAtTwoAndEveryStatusHasItsColour) {
  EXPECT_EQ(FreezePlate::CountText("", 1), "1/2");
  EXPECT_EQ(FreezePlate::CountText("Freezes {0}", 5), "Freezes 2/2");
  EXPECT_EQ(StreakDayStatusExtensions::GetColor(StreakDayStatus::Frozen), StreakConstants::FrozenStatusColor);
  // A value outside the enumeration has no fallback colour; it throws.
  EXPECT_THROW(StreakDayStatusExtensions::GetColor(StreakDayStatus{7}), std::invalid_argument);
  // Each With call changes one field and keeps the rest, so the calls can be chained and EndStatus
  // still has its default.
  const auto data = StreakIncreasedPopup::AnimationData::Default().WithStartCounter(3).WithEndDay(4);
  EXPECT_EQ(data.StartCounter, 3);
  EXPECT_EQ(data.EndDay, 4);
  EXPECT_EQ(data.EndStatus, StreakDayStatus::Empty);
}

// One cell is reused for each state, as a calendar does when it turns to another month, so SetDay
// must also undo what the call before it switched on.
TEST(StreaksTest, ADayCellShowsItsIconUnderAWhiteNumberAndTheStreakInItsColours) {
  // A plain TEST has no fixture to make a scene, and the node is instantiated without a parent.
  World::CreateScene("Test");
  const Handle<Node> node = Template::Parse(R"(<Node>
      <CalendarNumberDay number="#number" fire="#fire" emptyFire="#emptyFire" ice="#ice" bandLeft="#left"
                         bandRight="#right"/>
      <Node name="number"><Text/></Node><Node name="fire"/><Node name="emptyFire"/><Node name="ice"/>
      <Node name="left"><Image/></Node><Node name="right"><Image/></Node></Node>)")
                                .Instantiate();
  const Handle<CalendarNumberDay> cell = node->GetComponent<CalendarNumberDay>();
  const Handle<Text> number = node->Find("number")->GetComponent<Text>();
  // Reads the node's own switch, whatever its parents are set to.
  const auto shown = [&](const char* path) { return node->Find(path)->IsActiveSelf(); };

  // The last two arguments switch the bands to the left and right of the day. With only the left
  // one on, the streak ends at this day.
  cell->SetDay(12, StreakDayStatus::Active, true, false);
  EXPECT_EQ(number->GetText(), "12");
  EXPECT_EQ(number->GetColor(), Color::White()) << "a fire day's number is white, outlined in the streak's colour";
  EXPECT_TRUE(shown("fire") && !shown("emptyFire") && !shown("ice"));
  EXPECT_TRUE(shown("left") && !shown("right"));
  EXPECT_EQ(node->Find("left")->GetComponent<Image>()->GetColor(), StreakConstants::ActiveCalendarColorBg);

  // The ice must replace the fire left on by the previous call.
  cell->SetDay(13, StreakDayStatus::Frozen, true, true);
  EXPECT_EQ(number->GetColor(), Color::White());
  EXPECT_TRUE(shown("ice") && !shown("fire"));

  // A missed day has no icon to sit on, so its number takes the streak's text colour if a band
  // touches it and the default colour if none does.
  cell->SetDay(14, StreakDayStatus::Missed, true, false);
  EXPECT_EQ(number->GetColor(), StreakConstants::ActiveCalendarColorText) << "inside the streak";
  cell->SetDay(20, StreakDayStatus::Missed, false, false);
  EXPECT_EQ(number->GetColor(), StreakConstants::DefaultDayNumberColor);
  EXPECT_TRUE(!shown("fire") && !shown("emptyFire") && !shown("ice"));

  // Without a day the other arguments are ignored: Active with both bands still shows no number,
  // icon or band.
  cell->SetDay(std::nullopt, StreakDayStatus::Active, true, true);
  EXPECT_EQ(number->GetText(), "");
  EXPECT_EQ(number->GetColor(), StreakConstants::DefaultDayNumberColor) << "a disabled cell";
  EXPECT_TRUE(!shown("fire") && !shown("left") && !shown("right"));
}

// SetMonth takes the month shown, then the first and last months that can be reached. An arrow is
// shown only if there is a month to go to on its side.
TEST(StreaksTest, TheMonthTitleOffersTheMonthsBeforeAndAfterAcrossAYearsEnd) {
  World::CreateScene("Test");
  const Handle<Node> node = Template::Parse(R"(<Node>
      <CalendarTitlePanel title="#title" left="#left" right="#right"/>
      <Node name="title"><Text/></Node><Node name="left"/><Node name="right"/></Node>)")
                                .Instantiate();
  const Handle<CalendarTitlePanel> panel = node->GetComponent<CalendarTitlePanel>();
  const auto shown = [&](const char* path) { return node->Find(path)->IsActiveSelf(); };

  // The years must count in the comparison. By month number alone, 12 would already be past 1 and
  // the right arrow would vanish.
  panel->SetMonth(DateTime(2029, 12, 1), DateTime(2029, 11, 1), DateTime(2030, 1, 1));
  EXPECT_TRUE(shown("left") && shown("right")) << "January comes after December";
  EXPECT_EQ(node->Find("title")->GetComponent<Text>()->GetText(), "month_12_year");

  // At the last month only the way back remains, and at the first month only the way forward.
  panel->SetMonth(DateTime(2030, 1, 1), DateTime(2029, 11, 1), DateTime(2030, 1, 1));
  EXPECT_TRUE(shown("left") && !shown("right"));
  panel->SetMonth(DateTime(2029, 11, 1), DateTime(2029, 11, 1), DateTime(2030, 1, 1));
  EXPECT_TRUE(!shown("left") && shown("right"));
}

// These views change over time, so they use the fixture's scene and its StepFrames and
// StepSeconds.
class StreakViewsTest : public WorldTest {};

// The number rests at (10, 20) and travels the offset of 50. y grows upwards, so it hides at 70
// when it leaves by the top and at -30 by the bottom.
TEST_F(StreakViewsTest, TheCounterSlidesInFromBelowAndOutEitherWay) {
  const Handle<Node> node = Build(R"(<Node><AnimatedCounter number="#number" offset="50"/>
      <Node name="number" pos="10 20"><Text/></Node></Node>)");
  const Handle<AnimatedCounter> counter = node->GetComponent<AnimatedCounter>();
  const Handle<Node> number = node->Find("number");

  // The text changes at once; only the position is animated.
  counter->Show(4, 0.5f);
  EXPECT_EQ(number->GetComponent<Text>()->GetText(), "4");
  StepFrames();
  EXPECT_LT(number->AnchoredPosition().y, 20) << "it comes from below";
  // Slightly longer than the 0.5 s asked for, so the slide has ended and the exact resting place
  // can be compared.
  StepSeconds(0.6f);
  EXPECT_EQ(number->AnchoredPosition(), Vec2(10, 20));

  counter->Hide(true, 0.5f);
  StepSeconds(0.6f);
  EXPECT_EQ(number->AnchoredPosition(), Vec2(10, 70));
  // The counter was left at 70. Show must bring it back to 20, and the next Hide must count from
  // there: 20 - 50 = -30.
  counter->Show(5, 0.5f);
  StepSeconds(0.6f);
  counter->Hide(false, 0.5f);
  StepSeconds(0.6f);
  EXPECT_EQ(number->AnchoredPosition(), Vec2(10, -30));
}

// The time passed to Play replaces the animation's own delay between frames.
TEST_F(StreakViewsTest, AnImagePlaysItsFramesSpreadOverTheTimeGiven) {
  const Handle<Node> node = Build(R"(<Node><Image/><AnimatedImage image="#."/></Node>)");
  FrameAnimation animation;
  // The sprites are empty but separate objects, so comparing pointers tells the frames apart.
  for (int frame = 0; frame < 3; ++frame) animation.Sprites.push_back(std::make_shared<Sprite>());
  animation.DelayBetweenFramesMs = 40;
  // The duration counts the gaps and not the frames: three frames have two gaps, 2 x 40 ms = 0.08
  // s.
  EXPECT_FLOAT_EQ(animation.Duration(), 0.08f);
  const Handle<Image> image = node->GetComponent<Image>();

  // Two gaps over one second put the changes at 0.5 s and 1 s. The checks fall between them, at
  // 0.4, 0.6 and 1.1 s, and the last frame stays once the time is up.
  node->GetComponent<AnimatedImage>()->Play(animation, 1);
  EXPECT_EQ(image->GetSprite(), animation.Sprites[0]);
  StepSeconds(0.4f);
  EXPECT_EQ(image->GetSprite(), animation.Sprites[0]);
  StepSeconds(0.2f);
  EXPECT_EQ(image->GetSprite(), animation.Sprites[1]);
  StepSeconds(0.5f);
  EXPECT_EQ(image->GetSprite(), animation.Sprites[2]);
}

// The row is 1200 wide in a strip of 400, which leaves 800 to scroll. The page is 3000 high in a
// view of 1000, so it has room to move as well.
TEST_F(StreakViewsTest, ASidewaysStripHandsUpAndDownDragsToItsPageAndCanBeHeldAtItsMiddle) {
  const Handle<Node> root = Build(R"(<Node size="400 1000"><ScrollRect content="#page" movement="Clamped"/>
      <Node name="page" anchor="stretch-top" pivot="0.5 1" size="0 3000">
        <Node name="strip" size="400 200">
          <HorizontalScrollInVerticalScroll content="#row" horizontal="true" vertical="false" movement="Clamped"
                                            inertia="false"/>
          <Node name="row" anchor="left" pivot="0 0.5" size="1200 200"/></Node></Node></Node>)");
  const Handle<ScrollRect> page = root->GetComponent<ScrollRect>();
  const auto strip = root->Find("page/strip")->GetComponent<HorizontalScrollInVerticalScroll>();
  std::vector<float> ended;
  strip->DragEnded.Add(Owner::Forever(), [&](float position) { ended.push_back(position); });
  StepFrames();
  // Plays a finger in the order the scroll expects: touch, begin, ten moves, end. The step made
  // before OnBeginDrag shows the direction, by which the strip keeps the drag or passes it to the
  // page.
  const auto drag = [&](Vec2 step) {
    PointerEvent finger;
    strip->OnPotentialDrag(finger);
    finger.position += step;
    strip->OnBeginDrag(finger);
    for (int frame = 0; frame < 10; ++frame) {
      finger.position += step;
      strip->OnDrag(finger);
      StepFrames();
    }
    strip->OnEndDrag(finger);
    StepFrames();
  };

  // Mostly vertical, so the page gets it. Ten steps of 20 could move it 200, and the check asks
  // for more than 100. The strip neither moves nor reports an end.
  drag({-2, 20});
  EXPECT_GT(page->Content()->AnchoredPosition().y, 100) << "the page took the upward drag";
  EXPECT_EQ(strip->NormalizedPosition(Axis::Horizontal), 0);
  EXPECT_TRUE(ended.empty());

  // Mostly horizontal, so the strip keeps it. With inertia off, the position reported at release
  // is where the row stays.
  drag({-30, 2});
  ASSERT_EQ(ended.size(), 1u);
  EXPECT_NEAR(ended[0], 300.0f / 800, 0.01f) << "ten steps of 30 over 800 to go";

  // From 0.375 another 300 of 800 would lead to 0.75, but with the first flag false the row stops
  // at 0.5.
  strip->SetDragsEnabled(false, true);
  drag({-30, 0});
  EXPECT_FLOAT_EQ(strip->NormalizedPosition(Axis::Horizontal), 0.5f) << "held at its middle";
  // The other direction is still free. 600 to the right is more than the way back, so the check
  // asks only for a place left of the middle.
  drag({60, 0});
  EXPECT_LT(strip->NormalizedPosition(Axis::Horizontal), 0.5f) << "it still goes back to the left";
}

// Time adds up over the steps: the checks are made at 0, 0.5, 1.05 and 1.3 s after Play.
TEST_F(StreakViewsTest, ATutorialPageLightsItsDaysOnTimeAndThenLetsThePlayerGoOn) {
  std::string cells;
  // Each cell has its own number and fire, and its index makes the name day0 to day6 that the
  // page's list of days refers to.
  for (int cell = 0; cell < 7; ++cell) {
    cells += fmt::format(R"(<Node name="day{0}"><CalendarNumberDay number="#n" fire="#f"/><Node name="n"><Text/></Node>
        <Node name="f"/></Node>)",
                         cell);
  }
  const Handle<Node> node = Build(fmt::format(R"(<Node>
      <StreakTutorialPage page="1" counter="#counter" days="#day0 #day1 #day2 #day3 #day4 #day5 #day6" fire="#fire"
                          continueButton="#go" continueBackground="#go" continueText="#go/label"/>
      <Node name="counter"><AnimatedCounter number="#number"/><Node name="number"><Text/></Node></Node>
      <Node name="fire"><Image/><AnimatedImage image="#."/></Node>
      <Node name="go"><Image/><Button/><Node name="label"><Text/></Node></Node>{}</Node>)",
                                              cells));
  // Five frames have four gaps of 250 ms, so the fire lasts one second. The moment at which the
  // button wakes depends on this.
  FrameAnimation fire;
  for (int frame = 0; frame < 5; ++frame) fire.Sprites.push_back(std::make_shared<Sprite>());
  fire.DelayBetweenFramesMs = 250;
  // Adds up true and false as 1 and 0, which gives the number of lit days.
  const auto burning = [&] {
    int count = 0;
    for (int cell = 0; cell < 7; ++cell) count += node->Find(fmt::format("day{}/f", cell))->IsActiveSelf();
    return count;
  };
  const Handle<Button> go = node->Find("go")->GetComponent<Button>();
  const Handle<Text> counter = node->Find("counter/number")->GetComponent<Text>();
  using enum StreakDayStatus;

  // One day is lit from the start. The three Empty days light up one by one and the Missed ones
  // stay dark, so both the lit days and the counter end at 4.
  node->GetComponent<StreakTutorialPage>()->Play(1, {Active, Empty, Empty, Empty, Missed, Missed, Missed}, fire);
  EXPECT_EQ(burning(), 1);
  EXPECT_EQ(counter->GetText(), "1");
  EXPECT_FALSE(go->IsInteractable());
  EXPECT_EQ(node->Find("go")->GetComponent<Image>()->GetColor(), StreakConstants::DisabledContinueButtonBgColor);
  StepSeconds(0.5f);
  EXPECT_EQ(burning(), 2) << "the first day lights at 0.3 s";
  // 1.05 s after the start: the last two days are lit, but the 1.2 s of fire and pause are not
  // over.
  StepSeconds(0.55f);
  EXPECT_EQ(burning(), 4) << "and the others at 0.62 and 0.98 s";
  EXPECT_EQ(counter->GetText(), "4");
  EXPECT_FALSE(go->IsInteractable()) << "the fire burns for a second, and 0.2 s pass after it";
  // At 1.3 s the pause is over. The button answers and its label takes the active colour.
  StepSeconds(0.25f);
  EXPECT_TRUE(go->IsInteractable());
  EXPECT_EQ(node->Find("go/label")->GetComponent<Text>()->GetColor(), StreakConstants::ActiveContinueButtonTextColor);
}

// Pages are made in the template beforehand, and Init fills as many as there are months and hides
// the rest.
TEST_F(StreakViewsTest, TheCalendarFillsAPageAMonthAndTitlesThePageInView) {
  std::string pages;
  // Four pages for three months, so that one is left over. Two rows a page are enough for the days
  // checked here.
  for (int page = 0; page < 4; ++page) {
    pages += fmt::format(R"(<Node name="page{}">)", page);
    for (int row = 0; row < 2; ++row) {
      pages += fmt::format(R"(<Node name="row{}"><Week days="#d0 #d1 #d2 #d3 #d4 #d5 #d6"/>)", row);
      for (int cell = 0; cell < 7; ++cell) pages += fmt::format(R"(<Node name="d{}"><Text/></Node>)", cell);
      pages += "</Node>";
    }
    pages += "</Node>";
  }
  const Handle<Node> node = Build(fmt::format(R"(<Node>
      <CalendarPagesScroll title="#title" pages="#page0 #page1 #page2 #page3"/>
      <Node name="title"><CalendarTitlePanel title="#text" left="#left" right="#right"/>
        <Node name="text"><Text/></Node><Node name="left"/><Node name="right"/></Node>{}</Node>)",
                                              pages));
  const Handle<CalendarPagesScroll> calendar = node->GetComponent<CalendarPagesScroll>();
  // Gives a dash for a hidden cell, so that neighbours can be joined and compared at once: for
  // December's first row, Friday hidden and then 1 and 2 make "-12".
  const auto day = [&](const std::string& path) {
    const Handle<Node> cell = node->Find(path);
    return cell->IsActiveSelf() ? cell->GetComponent<Text>()->GetText() : "-";
  };
  const auto shown = [&](const char* path) { return node->Find(path)->IsActiveSelf(); };

  // The days within the dates do not matter: from 20 November to 5 January is three months, and so
  // three pages.
  calendar->Init(DateTime(2029, 11, 20), DateTime(2030, 1, 5), DayOfWeek::Monday);

  EXPECT_EQ(calendar->PageCount(), 3);
  EXPECT_FALSE(shown("page3"));
  // 1 December 2029 is a Saturday.
  EXPECT_EQ(day("page1/row0/d4") + day("page1/row0/d5") + day("page1/row0/d6"), "-12");
  // The second row goes on from the Monday after the 1st and 2nd, a Saturday and a Sunday.
  EXPECT_EQ(day("page1/row1/d0"), "3");
  EXPECT_EQ(node->Find("title/text")->GetComponent<Text>()->GetText(), "month_1_year") << "the latest month first";
  EXPECT_TRUE(shown("title/left") && !shown("title/right"));
  // Pages run from the oldest month to the latest, so page 0 is November. The title and arrows
  // must follow at once, as no frame is stepped before they are read.
  calendar->ShowPage(0);
  EXPECT_EQ(node->Find("title/text")->GetComponent<Text>()->GetText(), "month_11_year");
  EXPECT_TRUE(!shown("title/left") && shown("title/right"));
}

}  // namespace
}  // namespace dotloom
