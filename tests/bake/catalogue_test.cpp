/*
 * Writes short manifests to a temporary folder and checks what ReadCatalogue makes of them: the
 * order and fields of the pictures, the daily pictures of a rota, and the messages for faulty
 * entries. Read fills in the manifests a test leaves out, so a case holds just the lines it is
 * about.
 */
#include "bake/pictures/catalogue.h"

#include <gmock/gmock.h>

#include <fstream>

#include "support/temp_folder.h"

namespace dotloom::bake {
namespace {

using namespace std::chrono_literals;
using testing::HasSubstr;
using testing::ThrowsMessage;

// The date is fixed by default, so results do not depend on the day of the run. Categories given
// by the caller are kept, as emplace does not replace an entry.
Catalogue Read(std::map<std::string, std::string> manifests, std::chrono::sys_days today = 2026y / 1 / 1) {
  const TempFolder folder;
  manifests.emplace("categories", "4 animals");
  for (const std::string name : {"categories", "library", "scenes", "books", "packs", "dailies", "models"}) {
    // For a manifest that was not given, operator[] adds an empty text, so each file exists.
    std::ofstream(folder.Path() / (name + ".txt")) << manifests[name];
  }
  return ReadCatalogue(folder.Path(), today);
}

std::string Book(int pictures) {
  std::string text = "book 7 #112233 #445566 promoted\n";
  for (int i = 0; i < pictures; ++i) text += fmt::format("20260301_cat{} animals 40 cat\n", i);
  return text;
}

TEST(Catalogue, ListsEveryKindNewestFirst) {
  const auto catalogue = Read({{"library", "20260101_z animals 24 fox\n20260101_a animals 24 owl+hop premium glitter"},
                               {"scenes", "# A comment\n20260401_b animals 120x160 on=night mystery\n  fox@1,2,3 owl"},
                               {"books", Book(8)},
                               {"packs", "pack pets\n20260201_c animals 32 dog"}});
  const auto& pictures = catalogue.pictures;
  // Two from the library, one scene, eight of the book and one of the pack. By date the scene of
  // April comes at 0, the book of March at 1 to 8, the pack of February at 9 and the library of
  // January at 10 and 11.
  ASSERT_EQ(pictures.size(), 12u);
  EXPECT_TRUE(pictures[0].mystery && pictures[0].category == 4 && pictures[0].recipe.layers.size() == 2);
  EXPECT_TRUE(pictures[8].kind == PictureKind::Book && pictures[8].bookId == 7 && pictures[8].indexInBook == 7);
  EXPECT_TRUE(pictures[9].kind == PictureKind::Bonus && pictures[9].pack == "pack_pets");
  // Both library pictures share a date, and z stays before a as in the manifest.
  EXPECT_EQ(pictures[10].id, "20260101_z");
  EXPECT_FALSE(pictures[10].premium || pictures[10].glitter || pictures[10].recipe.IsAnimated());
  EXPECT_TRUE(pictures[11].premium && pictures[11].glitter && pictures[11].recipe.IsAnimated());
  const auto& book = catalogue.books.at(0);
  EXPECT_TRUE(book.name == "book_7" && book.text == "book_7_text" && book.promoted && !book.premium);
}

TEST(Catalogue, ADayKeepsItsDailyThroughLaterBakesAndNewRotas) {
  const auto recipes = [](const std::string& rotas, std::chrono::sys_days today) {
    std::map<std::string, std::string> byId;
    for (const auto& picture : Read({{"dailies", rotas}}, today).pictures) byId[picture.id] = picture.recipe.text;
    return byId;
  };
  const std::string rota = "20260101 40 on=a on=b fox owl\n";
  const auto early = recipes(rota, 2026y / 1 / 1);
  const auto late = recipes(rota + "20280229 50 on=c cat", 2027y / 6 / 1);
  EXPECT_TRUE(early.contains("20270101_daily"));
  // Compares ids and recipes together, and relies on std::map keeping both sides sorted by id.
  EXPECT_TRUE(std::ranges::includes(late, early));
  EXPECT_EQ(early.at("20260101_daily"), "40 on=a fox");
  // Two days on, the subject is back at fox while the background has moved from a to b, so the two
  // do not advance in step.
  EXPECT_EQ(early.at("20260103_daily"), "40 on=b fox");
  EXPECT_EQ(late.at("20280229_daily"), "50 on=c cat");
}

TEST(Catalogue, RefusesFaultyEntriesByName) {
  const std::array<std::string, 3> cases[] = {
      {"library", "\n20260230_a animals 24 fox", "library.txt:2: 20260230_a: 20260230 is not a date"},
      {"library", "2026_a animals 24 fox", "2026_a: \"2026_a\" is not a number"},
      {"library", "20260101-a animals 24 fox", "20260101-a: an id holds only"},
      {"library", "20260101/../a animals 24 fox", "an id holds only"},
      {"library", "20260101_a animals 24 fox\n20260101_a animals 24 owl", "20260101_a is taken"},
      {"library", "20260101_a pets 24 fox", "no category is named pets"},
      {"library", "20260101_a animals 24", "needs a size and something to show"},
      {"library", "20260101_a animals 24x9000 fox", "\"9000\" is not a number"},
      {"library", "20260101_a animals 24 fox@1,2", "is not CENTRE,FOOT,SIZE"},
      {"library", "20260101_a animals 24 fox+spin", "+spin"},
      {"books", Book(7), "\"book_7\" needs 8 pictures, not 7"},
      {"books", "book 7 \"Big Cats\" #112233 #445566", "expected book NUMBER BACKGROUND BUTTON"},
      {"packs", "20260101_a animals 24 fox", "before the first pack"},
      {"dailies", "20260101 40 on=a", "expected DATE"},
      {"models", "20260101_a animals ghost", "no model is named ghost"},
      {"models", "20260101_a animals", "expected ID CATEGORY MODEL"},
  };
  for (const auto& [manifest, text, message] : cases) {
    EXPECT_THAT([&] { Read({{manifest, text}}); }, ThrowsMessage<std::runtime_error>(HasSubstr(message)));
  }
}

}  // namespace
}  // namespace dotloom::bake
