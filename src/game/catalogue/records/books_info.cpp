/*
 * Reads a book from its JSON entry, describes books and their list for the stored form, and finds
 * a book by number with a linear search.
 */
#include "game/catalogue/records/books_info.h"

#include "game/catalogue/records/json_entry.h"
#include "game/catalogue/records/record_list.h"

namespace dotloom {

BookInfo::BookInfo(const Json& dict) {
  const JsonEntry entry(dict);
  // These are the keys read below without a RequiredText call, so a new key that must be present
  // and is read through Number, Flag or Text belongs in this list.
  for (const std::string_view key : {"id", "premium", "promo", "bgColor"}) entry.Require(key);
  BookId = entry.Number<int32_t>("id");
  BookName = SharedText(entry.RequiredText("name"));
  Premium = entry.Flag("premium");
  Promo = entry.Flag("promo");
  BgColor = entry.Text("bgColor");
  ButtonColor = SharedText(entry.RequiredText("buttonColor"));
  Text = SharedText(entry.RequiredText("text"));
  ButtonText = SharedText(entry.RequiredText("buttonText"));
}

void BookInfo::Describe(Nrbf::Members& members) {
  members.Field("BookId", BookId);
  members.Field("BookName", BookName);
  members.Field("Premium", Premium);
  members.Field("Promo", Promo);
  members.Field("BgColor", BgColor);
  members.Field("ButtonColor", ButtonColor);
  members.Field("Text", Text);
  members.Field("ButtonText", ButtonText);
}

void BooksInfo::Describe(Nrbf::Members& members) { DescribeRecordList(members, "BookInfos", BookInfos); }

std::shared_ptr<BookInfo> BooksInfo::Find(int32_t id) const {
  // The projection reads BookId through each pointer, so the list must hold no null entry.
  const auto found = std::ranges::find(BookInfos, id, &BookInfo::BookId);
  return found == BookInfos.end() ? nullptr : *found;
}

}  // namespace dotloom
