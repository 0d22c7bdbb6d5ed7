// Every picture's facts, as the manifests of content/ give them.
#pragma once

#include <chrono>
#include <filesystem>

#include "bake/pictures/recipe.h"

namespace dotloom::bake {

enum class PictureKind { Library, Daily, Bonus, Book };

struct PictureFacts {
  std::string id;  // Starts with the day of publication, which is also a daily picture's day.
  PictureKind kind = PictureKind::Library;
  int category = 0;  // 0 for none.
  bool premium = false;
  bool glitter = false;
  bool mystery = false;
  std::string pack;  // Of a bonus picture; also the text key of its name.
  int bookId = 0;
  int indexInBook = 0;  // From 0.
  Recipe recipe;        // Also tells the size, and whether there is an animation.
  std::string model;    // A 3D picture's source in content/models, without ".txt"; empty for a flat picture.

  bool Is3D() const { return !model.empty(); }
};

struct CategoryFacts {
  int id = 0;
  std::string name;

  std::string TextKey() const { return "category_" + name; }
};

struct BookFacts {
  int id = 0;
  static constexpr char kButtonKey[] = "book_open";  // The text of every book's button.

  std::string name;  // The text keys of its name and of its banner's title.
  std::string text;
  std::string backgroundColor;  // "#RRGGBB"
  std::string buttonColor;
  bool premium = false;
  bool promoted = false;
};

struct Catalogue {
  std::vector<PictureFacts> pictures;  // Newest first; those of one day in the manifests' order.
  std::vector<CategoryFacts> categories;
  std::vector<BookFacts> books;
};

// The daily pictures run to a year after `today`. Throws with the file, line and name of a faulty entry.
Catalogue ReadCatalogue(const std::filesystem::path& folder, std::chrono::sys_days today);

}  // namespace dotloom::bake
