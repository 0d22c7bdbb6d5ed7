/*
 * Checks the rules that turn saved rows into the my-works and in-progress lists, and the one that
 * picks which of two nested scrolls takes a drag. They are plain functions of their arguments, so
 * no scene is needed: rows are built from short specs, passed through a rule, and compared by id,
 * which also checks their order.
 */
#include "game/menu/my_works/saved_work_rules.h"

#include <gtest/gtest.h>

#include "game/menu/my_works/sub_page_scroll.h"

namespace dotloom {
namespace {

using SavedWorkRules::Rows;

// The defaults describe an unfinished single picture, so a spec names only what departs from that.
struct RowSpec {
  std::string id;
  std::string picture;
  bool completed = false;
  int32_t book = 0;  // 0 for a single picture.
  bool event = false;
  bool meta = false;
};

Rows MakeRows(std::initializer_list<RowSpec> specs) {
  Rows rows;
  for (const RowSpec& spec : specs) {
    auto row = std::make_shared<SavedWorkInfo>();
    row->Id = spec.id;
    row->ImageInfoId = spec.picture;
    row->Completed = spec.completed;
    // Book number 0 means no book, so the flag and the number cannot disagree.
    row->IsBook = spec.book != 0;
    row->BookId = spec.book;
    row->IsEventImage = spec.event;
    row->IsMeta = spec.meta;
    rows.push_back(row);
  }
  return rows;
}

std::vector<std::string> Ids(const Rows& rows) {
  std::vector<std::string> ids;
  // The cast is to a reference, so an entry of another type throws and fails the test.
  for (const auto& entry : rows) ids.push_back(dynamic_cast<const SavedWorkInfo&>(*entry).Id);
  return ids;
}

bool AnyBook(const SavedWorkInfo& row) { return row.IsBook; }

TEST(SavedWorkRulesTest, MyWorksKeepsEveryWorkButEventsAndMetaOncePerBookInOrder) {
  const Rows rows = MakeRows({{"a", "p1", true},
                              {"b", "b1", false, 7},
                              {"c", "ev", false, 0, true},
                              {"d", "b2", true, 7},
                              {"e", "mt", false, 0, false, true},
                              {"f", "p2"}});
  // Rows b and d belong to book 7, and the first stands for it. The event c and the meta work e
  // drop out.
  EXPECT_EQ(Ids(SavedWorkRules::MyWorks(rows, AnyBook)), (std::vector<std::string>{"a", "b", "f"}));
}

TEST(SavedWorkRulesTest, InProgressDropsFinishedWorksAndBooksFinishedByDistinctPictures) {
  // A finished row may stand for a book that is still under way.
  const Rows underWay = MakeRows({{"a", "p1", true}, {"b", "b1", true, 7}, {"c", "p2"}, {"d", "ev", false, 0, true}});
  EXPECT_EQ(Ids(SavedWorkRules::InProgress(underWay, AnyBook)), (std::vector<std::string>{"b", "c"}));

  // Book 7 with one unfinished row and the given number of finished ones, which have either
  // distinct pictures or a single shared one.
  const auto book = [](int finished, bool sharePicture) {
    Rows rows = MakeRows({{"open", "next", false, 7}});
    for (int index = 0; index < finished; ++index) {
      const std::string n = std::to_string(index);
      const Rows more = MakeRows({{"done" + n, sharePicture ? "same" : "pic" + n, true, 7}});
      rows.insert(rows.end(), more.begin(), more.end());
    }
    return SavedWorkRules::InProgress(rows, AnyBook);
  };
  EXPECT_EQ(book(7, false).size(), 1u);
  // Eight distinct finished pictures complete the book, so even its unfinished row goes, while
  // seven leave one row for it.
  EXPECT_TRUE(book(8, false).empty());
  // Eight finished works of one picture finish one picture, not the book.
  EXPECT_EQ(book(8, true).size(), 1u);
}

TEST(SavedWorkRulesTest, AllCompletedNeedsAKnownNonMetaWorkAndAnEmptyList) {
  const auto known = [](const std::string& id) { return id != "gone"; };
  const Rows finished = MakeRows({{"a", "p1", true}});
  EXPECT_TRUE(SavedWorkRules::AllCompleted(finished, {}, known));
  // The same finished work fails once the list holds something, so the second argument alone
  // decides here.
  EXPECT_FALSE(SavedWorkRules::AllCompleted(finished, finished, known));
  EXPECT_FALSE(SavedWorkRules::AllCompleted(MakeRows({{"a", "mt", true, 0, false, true}}), {}, known));
  EXPECT_FALSE(SavedWorkRules::AllCompleted(MakeRows({{"a", "gone", true}}), {}, known));
}

TEST(ScrollHandOverTest, EachEdgeHandsTheDragToTheRightScroll) {
  struct Case {
    float dy;
    bool open, closed, atTop, listEnabled, pageEnabled;
    std::optional<ScrollHandOver> expected;
  };
  // The first value is true only where the drag passes on into the list. No value means the scroll
  // that has the drag keeps it.
  const Case cases[] = {
      {-3, true, false, true, true, false, ScrollHandOver{false, false}},  // Down at the list's top: open more.
      {-3, false, true, true, true, false, ScrollHandOver{false, true}},   // Down with the strip closed.
      {-3, false, true, false, true, false, std::nullopt},                 // Down inside the list: the list scrolls.
      {3, false, true, true, false, true, ScrollHandOver{true, true}},     // Up once the strip is closed.
      {3, true, false, true, true, false, ScrollHandOver{false, true}},    // Up with the strip open: close it first.
      {3, false, false, true, false, true, std::nullopt},                  // Midway the page keeps the drag.
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ChooseHandOver(c.dy, c.open, c.closed, c.atTop, c.listEnabled, c.pageEnabled), c.expected)
        << c.dy << " open " << c.open << " closed " << c.closed;
  }
}

}  // namespace
}  // namespace dotloom
