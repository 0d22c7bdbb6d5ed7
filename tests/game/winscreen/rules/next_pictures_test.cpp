/*
 * Runs the choice of suggested pictures against made-up catalogues and a made-up player.
 * Player::Facts turns sets of ids into the callbacks that NextPictureRules queries, and the rules
 * then fill all the places through Choose or a single one through ChooseLeft or ChooseRight.
 * Results are compared by id. The order of the pictures in a catalogue matters, as several tests
 * put a plausible wrong choice ahead of the right one. OpensWithoutUnlocking is checked apart,
 * with just a picture and the unlocked ids.
 */
#include "game/winscreen/rules/next_pictures.h"

#include <gmock/gmock.h>

#include <set>

#include "game/catalogue/records/image_info.h"
#include "game/catalogue/records/image_kinds.h"

namespace dotloom {
namespace {

// The defaults make a free, untagged picture of category 1, so a test spells out just what its
// rule depends on.
std::shared_ptr<ImageInfo> Picture(std::string id, int16_t category = 1, AccessStatus access = AccessStatus::Free,
                                   std::vector<int16_t> tags = {}) {
  auto picture = std::make_shared<ImageInfo>();
  picture->Id = std::move(id);
  picture->Category = category;
  picture->AccessStatus = access;
  picture->Tags = std::move(tags);
  return picture;
}

// The player's works: ids with a work in progress and ids with a completed one.
struct Player {
  // An id may be in both started and completed: a finished picture that is being coloured again.
  std::set<std::string> started, completed, unlocked;
  // The callbacks hold a pointer to this player and read its sets when called, so the player must
  // outlive the facts and the rules made from them.
  SuggestionFacts Facts(bool premiumHere = false) const {
    return {.HasSave = [this](const std::string& id) { return started.contains(id) || completed.contains(id); },
            .IsFinished = [this](const std::string& id) { return completed.contains(id) && !started.contains(id); },
            .HasCompletedSave = [this](const std::string& id) { return completed.contains(id); },
            .IsUnlocked = [this](const std::string& id) { return unlocked.contains(id); },
            .PremiumOnWinWindow = premiumHere};
  }
};

// An empty suggestion becomes "none", so a failed comparison prints a word instead of reading
// through a null pointer.
std::string IdOf(const std::shared_ptr<ImageInfo>& picture) { return picture ? picture->Id : "none"; }

TEST(NextPicturesTest, TheLeftFavoursAnUnstartedPictureOfTheSameCategory) {
  const auto finished = Picture("done", 1);
  // For the left place, "other" fails on category, "started" on its save and "locked" on its
  // access, which leaves "same" although it comes after two of them.
  SuggestionCatalogue catalogue{.Library = {finished, Picture("other", 2), Picture("started", 1), Picture("same", 1),
                                            Picture("locked", 1, AccessStatus::Premium)}};
  Player player{.started = {"started"}, .completed = {"done"}};
  NextPictureRules rules(finished, false, player.Facts());
  const Suggestions chosen = rules.Choose(catalogue, /*isTablet=*/true);
  EXPECT_EQ(IdOf(chosen[0]), "same");
  // The right walks the rest, never repeating one: an unstarted free picture, then an unfinished one.
  EXPECT_EQ(IdOf(chosen[1]), "other");
  // The third place is read here because the choice was made for a tablet.
  EXPECT_EQ(IdOf(chosen[2]), "started");
}

// After a mystery picture the left offers another mystery: one in progress, else an unstarted one, and never a plain
// picture in its place.
TEST(NextPicturesTest, AfterAMysteryTheLeftOffersAnotherMystery) {
  // Each mystery gets a category of its own, so a shared category can't be what selects it.
  const auto mystery = [](std::string id, int16_t category) {
    auto picture = Picture(std::move(id), category);
    picture->IsMysteryPicture = true;
    return picture;
  };
  const auto finished = mystery("done", 1);
  struct Case {
    std::set<std::string> started;
    std::string left;
  };
  // With nothing started, the unstarted mystery is taken. In the second case the started one wins
  // even though it stands later in the library.
  for (const Case& c : {Case{{}, "unsaved_mystery"}, Case{{"started_mystery"}, "started_mystery"}}) {
    SuggestionCatalogue catalogue{
        .Library = {finished, Picture("plain", 2), mystery("unsaved_mystery", 3), mystery("started_mystery", 4)}};
    Player player{.started = c.started, .completed = {"done"}};
    SuggestionFacts facts = player.Facts();
    // Facts leaves this flag at its default, so the test has to switch mysteries on itself.
    facts.ShowMystery = true;
    EXPECT_EQ(IdOf(NextPictureRules(finished, false, facts).ChooseLeft(catalogue, {})), c.left);
  }
}

TEST(NextPicturesTest, WhenEveryPictureIsFinishedNothingIsSuggested) {
  const auto finished = Picture("a");
  SuggestionCatalogue catalogue{.Library = {finished, Picture("b"), Picture("c")}};
  // The library has pictures left, but each has a completed save and none is in progress, so both
  // places stay null.
  Player player{.completed = {"a", "b", "c"}};
  const Suggestions chosen = NextPictureRules(finished, false, player.Facts()).Choose(catalogue, false);
  EXPECT_EQ(chosen[0], nullptr);
  EXPECT_EQ(chosen[1], nullptr);
}

TEST(NextPicturesTest, ADailyPictureSuggestsTheNewestFreeDailyNotYetStarted) {
  const auto finished = Picture("d1");
  SuggestionCatalogue catalogue{
      .Daily = {Picture("d0", 1, AccessStatus::Premium), finished, Picture("d2"), Picture("d3")},
      .Library = {Picture("lib")}};
  Player player{.started = {"d2"}, .completed = {"d1"}};
  // d0 is locked, d1 is completed and d2 is started, so the walk ends at d3. The library picture
  // is free and unstarted too, yet the daily list goes first.
  EXPECT_EQ(IdOf(NextPictureRules(finished, true, player.Facts()).ChooseLeft(catalogue, {})), "d3");
  // With d3 started as well, no free daily is without a save. d0 is still passed over, being
  // locked, and d2 is the first free one in progress.
  player.started.insert("d3");
  // Every one started: the first that is not finished.
  EXPECT_EQ(IdOf(NextPictureRules(finished, true, player.Facts()).ChooseLeft(catalogue, {})), "d2");
}

// The pages start as Premium, so the Free status checked at the end comes from the choice itself.
TEST(NextPicturesTest, ABookSuggestsItsNextUnfinishedPictureAndMakesItFree) {
  std::vector<std::shared_ptr<BookImageInfo>> book;
  for (int i = 0; i < 3; ++i) {
    auto page = std::make_shared<BookImageInfo>();
    page->Id = "b" + std::to_string(i);
    page->IndexInBook = i;
    page->AccessStatus = AccessStatus::Premium;
    book.push_back(page);
  }
  const SuggestionCatalogue catalogue{.Book = book, .IndexInBook = 1};
  // b1 is left out of the completed ids: it has to be skipped for being the current page, not for
  // its save.
  Player player{.completed = {"b0"}};
  const auto next = NextPictureRules(book[1], false, player.Facts()).ChooseLeft(catalogue, {});
  EXPECT_EQ(IdOf(next), "b2");  // b0 is done and b1 is the one just finished.
  EXPECT_EQ(next->AccessStatus, AccessStatus::Free);
}

// "free" shares the category and comes first, so picking "same" shows that the coin rules look for
// a locked picture. "other" is locked too but loses on category.
TEST(NextPicturesTest, TheCoinRulesPutALockedPictureOfTheSameCategoryOnTheRight) {
  const auto finished = Picture("done", 4);
  SuggestionCatalogue catalogue{.Library = {Picture("free", 4), Picture("other", 2, AccessStatus::Premium),
                                            Picture("same", 4, AccessStatus::Premium)}};
  Player player{.completed = {"done"}};
  EXPECT_EQ(IdOf(NextPictureRules(finished, false, player.Facts(true)).ChooseRight(catalogue, {})), "same");
  // Once unlocked it is no longer offered for coins: the other category's locked one is.
  player.unlocked = {"same"};
  EXPECT_EQ(IdOf(NextPictureRules(finished, false, player.Facts(true)).ChooseRight(catalogue, {})), "other");
  // Without the coin rules, locked pictures stay out.
  EXPECT_EQ(IdOf(NextPictureRules(finished, false, player.Facts(false)).ChooseRight(catalogue, {})), "free");
}

TEST(NextPicturesTest, TheRightPrefersAPictureSharingATag) {
  // The two candidates are both free, unstarted and of other categories. Just tag 9 sets "tagged"
  // apart, and it wins from second position.
  const auto finished = Picture("done", 1, AccessStatus::Free, {7, 9});
  SuggestionCatalogue catalogue{
      .Library = {Picture("plain", 2, AccessStatus::Free, {1}), Picture("tagged", 3, AccessStatus::Free, {9})}};
  Player player{.completed = {"done"}};
  EXPECT_EQ(IdOf(NextPictureRules(finished, false, player.Facts()).ChooseRight(catalogue, {})), "tagged");
}

// Either reason is enough: free access, or an id among the unlocked ones. A Premium picture with
// neither still needs the window.
TEST(NextPicturesTest, APictureUnlockedEarlierStartsWithoutTheUnlockingWindow) {
  const std::set<std::string> unlocked = {"bought"};
  EXPECT_TRUE(OpensWithoutUnlocking(*Picture("free"), unlocked));
  EXPECT_TRUE(OpensWithoutUnlocking(*Picture("bought", 1, AccessStatus::Premium), unlocked));
  EXPECT_FALSE(OpensWithoutUnlocking(*Picture("locked", 1, AccessStatus::Premium), unlocked));
}

}  // namespace
}  // namespace dotloom
