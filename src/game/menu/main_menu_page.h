// The pages of the main menu. The values are stored and passed between scenes, so they never change.
#pragma once

#include <cstdint>

#include "base/enum_names.h"

namespace dotloom {

enum class MainMenuPage : uint8_t {
  None = 0,
  Library = 1,
  Bonus = 2,
  Books = 3,
  Join = 4,
  Category = 5,
  Daily = 6,
  MyWorks = 7,
  InProgress = 8,
  Photos = 9,
  Settings = 10,
  Book = 11,
  About = 12,
  Event = 13,
  Search = 14,
  // 15 is not used.
  SearchOnTab = 16,
  CreateInMyWorks = 17,
  Like = 18,
};
DOTLOOM_ENUM_NAMES(MainMenuPage, None, Library, Bonus, Books, Join, Category, Daily, MyWorks, InProgress, Photos,
                   Settings, Book, About, Event, Search, SearchOnTab, CreateInMyWorks, Like)

}  // namespace dotloom
