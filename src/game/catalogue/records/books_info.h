// The books: ordered collections of pictures with a name, colours, texts and an access of their own.
#pragma once

#include "base/json.h"
#include "game/catalogue/records/shared_text.h"

namespace dotloom {

struct BookInfo : Nrbf::Record {
  static constexpr std::string_view kClassName = "BookInfo";

  BookInfo() = default;
  // From an entry of the server's list. Throws JsonError when it is malformed.
  explicit BookInfo(const Json& dict);

  void Describe(Nrbf::Members& members) override;

  int32_t BookId = 0;
  SharedText BookName;
  bool Premium = false;
  bool Promo = false;  // Shown in the main menu's top banner.
  std::optional<std::string> BgColor;
  SharedText ButtonColor;
  SharedText Text;
  SharedText ButtonText;
};
DOTLOOM_RECORD(BookInfo)

struct BooksInfo : Nrbf::Record {
  static constexpr std::string_view kClassName = "BooksInfo";

  void Describe(Nrbf::Members& members) override;

  void Add(std::shared_ptr<BookInfo> bookInfo) { BookInfos.push_back(std::move(bookInfo)); }
  // The first with this number, or null.
  std::shared_ptr<BookInfo> Find(int32_t id) const;

  std::vector<std::shared_ptr<BookInfo>> BookInfos;
};
DOTLOOM_RECORD(BooksInfo)

}  // namespace dotloom
