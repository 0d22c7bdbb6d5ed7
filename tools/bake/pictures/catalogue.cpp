/*
 * Reads the manifests of a content folder into one checked catalogue. ReadEach hands the entries
 * of a file to the reader method for its kind, and these lead to Add, which all pictures pass
 * through. Some entries lean on earlier ones: pictures look up categories by name, and those in
 * books and packs belong to the last heading read. Daily pictures are not listed but worked out
 * from rotas once all the manifests are in. The first fault throws and ends the reading.
 */
#include "bake/pictures/catalogue.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <set>

#include "bake/pictures/rules.h"
#include "bake/sources.h"
#include "base/color.h"

namespace dotloom::bake {
namespace {

using Words = std::vector<std::string>;
using std::chrono::sys_days;

constexpr int kPicturesPerBook = 8;
constexpr int kMaxId = INT16_MAX;
// Long enough to reach the same date next year even across a leap day.
constexpr std::chrono::days kDailiesAhead{366};
constexpr char kPackKeyPrefix[] = "pack_";
// The meta game knows its pictures by this pack name, as it stands.
constexpr char kMetaPack[] = "meta_garden";
constexpr char kMetaManifest[] = "meta/garden.txt";

// The daily pictures from one day until the next rota starts.
struct Rota {
  Words sizes;
  Words backdrops;
  Words subjects;

  // Each pass through the subjects starts one backdrop further on, so that a subject comes back in a new setting.
  Recipe RecipeFor(size_t day) const {
    const size_t pass = day / subjects.size();
    const size_t turn = day % subjects.size();
    return ParseRecipe(Words{sizes[day % sizes.size()], backdrops[(turn + pass) % backdrops.size()], subjects[turn]});
  }
};

// Removes the flag wherever it stands, so callers must take their flags before they count words or
// read them by position.
bool TakeFlag(Words& words, const std::string& flag) { return std::erase(words, flag) > 0; }

void Require(bool holds, const std::string& message) {
  if (!holds) throw std::runtime_error(message);
}

std::string DailyId(std::chrono::year_month_day date) {
  // Zero padding keeps text order the same as date order, which the sort in Read depends on.
  return fmt::format("{:04}{:02}{:02}_daily", int(date.year()), unsigned(date.month()), unsigned(date.day()));
}

class Reader {
 public:
  explicit Reader(std::filesystem::path folder) : m_folder(std::move(folder)) {}

  // Categories come first because picture entries look them up. The order of the other files shows
  // in the result, as the stable sort leaves pictures of one day in the order they were read. The
  // catalogue is moved out at the end, so a Reader serves one call.
  Catalogue Read(sys_days today) {
    ReadEach("categories.txt", &Reader::ReadCategory);
    ReadEach("library.txt", &Reader::ReadLibraryEntry);
    ReadEach("scenes.txt", &Reader::ReadLibraryEntry);
    ReadEach("books.txt", &Reader::ReadBookEntry);
    ReadEach("packs.txt", &Reader::ReadPackEntry);
    // A content tree without the meta game has no garden.
    if (std::filesystem::exists(m_folder / kMetaManifest)) ReadEach(kMetaManifest, &Reader::ReadMetaEntry);
    ReadEach("models.txt", &Reader::ReadModelEntry);
    ReadEach("dailies.txt", &Reader::ReadRota);
    CheckBookSizes();
    AddDailies(today + kDailiesAhead);
    std::ranges::stable_sort(m_catalogue.pictures, std::greater(), [](const PictureFacts& picture) {
      return std::string_view(picture.id).substr(0, kDateLength);
    });
    return std::move(m_catalogue);
  }

 private:
  // The reader gets its own copy of the words and may take flags out of it, while the message
  // below still finds the entry's first word.
  void ReadEach(const std::string& file, void (Reader::*read)(Words)) {
    for (const auto& entry : ReadManifest(m_folder / file)) {
      try {
        (this->*read)(entry.words);
      } catch (const std::exception& error) {
        throw std::runtime_error(fmt::format("{}: {}: {}", entry.place, entry.words.at(0), error.what()));
      }
    }
  }

  void ReadCategory(Words words) {
    Require(words.size() == 2, "expected NUMBER NAME");
    // Numbers start at 1, which leaves 0 to mean no category.
    const int id = ParseNumber(words[0], 1, kMaxId);
    auto& categories = m_catalogue.categories;
    Require(std::ranges::count(categories, id, &CategoryFacts::id) == 0, "the number is taken");
    categories.push_back({id, words[1]});
  }

  void ReadLibraryEntry(Words words) { ReadPicture(std::move(words), {}); }

  void ReadBookEntry(Words words) {
    if (words[0] == "book") return ReadBook(std::move(words));
    Require(!m_catalogue.books.empty(), "a picture comes before the first book");
    const int bookId = m_catalogue.books.back().id;
    // The size before this picture is added is its index: 0 for the first, 7 for the eighth.
    ReadPicture(std::move(words), {.kind = PictureKind::Book, .bookId = bookId, .indexInBook = BookSize(bookId)});
  }

  void ReadBook(Words words) {
    BookFacts book{.premium = TakeFlag(words, "premium"), .promoted = TakeFlag(words, "promoted")};
    // The flags are gone by now, so four words are left however many flags the line had.
    Require(words.size() == 4, "expected book NUMBER BACKGROUND BUTTON");
    book.id = ParseNumber(words[1], 1, kMaxId);
    book.name = fmt::format("book_{}", book.id);
    book.text = book.name + "_text";
    book.backgroundColor = words[2];
    book.buttonColor = words[3];
    // Parsed just to check them; the catalogue keeps the text.
    Require(Color::Parse(book.backgroundColor) && Color::Parse(book.buttonColor), "a colour is written #RRGGBB");
    Require(std::ranges::count(m_catalogue.books, book.id, &BookFacts::id) == 0, "the number is taken");
    m_catalogue.books.push_back(std::move(book));
  }

  void ReadPackEntry(Words words) {
    if (words[0] == "pack") {
      Require(words.size() == 2, "expected pack NAME");
      // Holds for the pictures that follow, until the next pack line: after "pack autumn" they get
      // "pack_autumn". The prefix also means that an empty m_pack can only be the state before the
      // first pack.
      m_pack = kPackKeyPrefix + words[1];
      return;
    }
    Require(!m_pack.empty(), "a picture comes before the first pack");
    ReadPicture(std::move(words), {.kind = PictureKind::Bonus, .pack = m_pack});
  }

  void ReadMetaEntry(Words words) { ReadPicture(std::move(words), {.kind = PictureKind::Bonus, .pack = kMetaPack}); }

  void ReadPicture(Words words, PictureFacts picture) {
    picture.premium = TakeFlag(words, "premium");
    picture.glitter = TakeFlag(words, "glitter");
    picture.mystery = TakeFlag(words, "mystery");
    // Two words are enough for subspan(2) to be valid; ParseRecipe itself demands a size and
    // something to show.
    Require(words.size() >= 2, "expected ID CATEGORY SIZE LAYER...");
    picture.id = words[0];
    picture.category = CategoryNamed(words[1]);
    picture.recipe = ParseRecipe(std::span(words).subspan(2));
    Add(std::move(picture));
  }

  // ID CATEGORY MODEL [premium]
  void ReadModelEntry(Words words) {
    PictureFacts picture{.premium = TakeFlag(words, "premium")};
    // Only premium is taken out above, so glitter or mystery counts as a surplus word and is
    // refused here.
    Require(words.size() == 3, "expected ID CATEGORY MODEL [premium]");
    picture.id = words[0];
    picture.category = CategoryNamed(words[1]);
    picture.model = words[2];
    Require(std::filesystem::exists(m_folder / "models" / (picture.model + ".txt")), "no model is named " + words[2]);
    Add(std::move(picture));
  }

  int CategoryNamed(const std::string& name) const {
    const auto category = std::ranges::find(m_catalogue.categories, name, &CategoryFacts::name);
    Require(category != m_catalogue.categories.end(), "no category is named " + name);
    return category->id;
  }

  void ReadRota(Words words) {
    Rota rota;
    for (const auto& word : std::span(words).subspan(1)) {
      // Words are told apart by their form, so they may come in any order: "32x32" is a size,
      // "on=beach" a backdrop and "cat+hop" a subject. Backdrops keep their "on=", which
      // ParseRecipe expects.
      const bool isSize = word.find_first_not_of("0123456789x") == word.npos;
      (isSize ? rota.sizes : word.starts_with("on=") ? rota.backdrops : rota.subjects).push_back(word);
    }
    Require(!rota.sizes.empty() && !rota.backdrops.empty() && !rota.subjects.empty(),
            "expected DATE SIZE... on=BACKDROP... SUBJECT...");
    Require(m_rotas.emplace(ParseDate(words[0]), std::move(rota)).second, "another rota starts that day");
  }

  void AddDailies(sys_days last) {
    if (m_rotas.empty()) return;
    for (sys_days day = m_rotas.begin()->first; day <= last; ++day) {
      // upper_bound finds the first rota that starts after `day`, so the one before it is in
      // force. There is one, because the loop begins at the earliest start. If a second rota
      // starts ten days after the first, day 9 is the old one's 9 and the next day is the new
      // one's 0.
      const auto& [start, rota] = *std::prev(m_rotas.upper_bound(day));
      Add({.id = DailyId(day), .kind = PictureKind::Daily, .recipe = rota.RecipeFor((day - start).count())});
    }
  }

  void Add(PictureFacts picture) {
    CheckId(picture.id);
    // One set serves all kinds, so a library picture cannot share an id with a daily one either.
    Require(m_ids.insert(picture.id).second, "the id " + picture.id + " is taken");
    m_catalogue.pictures.push_back(std::move(picture));
  }

  // Pictures outside books have bookId 0, which no book can have, as book numbers start at 1.
  int BookSize(int id) const { return std::ranges::count(m_catalogue.pictures, id, &PictureFacts::bookId); }

  void CheckBookSizes() const {
    for (const auto& book : m_catalogue.books) {
      const int size = BookSize(book.id);
      Require(size == kPicturesPerBook,
              fmt::format("the book \"{}\" needs {} pictures, not {}", book.name, kPicturesPerBook, size));
    }
  }

  std::filesystem::path m_folder;
  Catalogue m_catalogue;
  std::set<std::string> m_ids;
  std::string m_pack;
  // Keyed by first day. Each rota lasts until the next key, and the last has no end of its own.
  std::map<sys_days, Rota> m_rotas;
};

}  // namespace

Catalogue ReadCatalogue(const std::filesystem::path& folder, sys_days today) { return Reader(folder).Read(today); }

}  // namespace dotloom::bake
