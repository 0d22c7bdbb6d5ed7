// The pages of the main menu.
#pragma once

#include "base/enum_names.h"

namespace dotloom {

enum class MainMenuPage {
  None,
  Library,
  Bonus,
  Books,
  Join,
  Category,
  Daily,
  MyWorks,
  InProgress,
  Photos,
  Settings,
  Book,
  About,
  Event,
  Search,
  SearchOnTab,
  CreateInMyWorks,
  Like
};

}  // namespace dotloom
