// The categories that pictures are filed under.
#pragma once

#include "base/json.h"
#include "base/nrbf/codecs.h"

namespace dotloom {

enum class CategoryType { All = 0 };

struct CategoryInfo : Nrbf::Record {
  static constexpr std::string_view kClassName = "CategoryInfo";

  CategoryInfo() = default;
  CategoryInfo(int32_t id, std::string categoryName, std::string lockey,
               dotloom::CategoryType type = CategoryType::All);
  // From an entry of the server's list. Throws JsonError when it is malformed.
  explicit CategoryInfo(const Json& dict);

  void Describe(Nrbf::Members& members) override;

  // In the player's language.
  std::string Name() const;
  bool operator==(const CategoryInfo& other) const { return Id == other.Id; }
  int32_t GetHashCode() const { return Id; }

  int32_t Id = 0;
  std::string CategoryName;
  std::string Lockey;  // The text key of the shown name.
  dotloom::CategoryType CategoryType = CategoryType::All;
};
DOTLOOM_RECORD(CategoryInfo)

// Each view is built when first read and then kept, through a change of language too.
class CategoriesInfo : public Nrbf::Record {
 public:
  static constexpr std::string_view kClassName = "CategoriesInfo";
  using List = std::vector<std::shared_ptr<CategoryInfo>>;

  void Describe(Nrbf::Members& members) override;

  void Add(std::shared_ptr<CategoryInfo> category) { m_categories.push_back(std::move(category)); }
  // In the server's order.
  const List& Categories() const;
  // By shown name, and then those of 3D pictures in the server's order.
  const List& CategoriesSorted() const;

 private:
  List m_categories;
  mutable std::optional<List> m_view;
  mutable std::optional<List> m_sortedView;
};
DOTLOOM_RECORD(CategoriesInfo)

}  // namespace dotloom
