/*
 * Reads categories from JSON, describes them for the stored form and builds two views of the list
 * on demand. Add changes the list alone, so a view that is already built does not show later
 * additions. The views are described along with the list.
 */
#include "game/catalogue/records/categories_info.h"

#include "engine/text/collation.h"
#include "game/catalogue/records/json_entry.h"
#include "game/catalogue/records/record_list.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {

CategoryInfo::CategoryInfo(int32_t id, std::string categoryName, std::string lockey, dotloom::CategoryType type)
    : Id(id), CategoryName(std::move(categoryName)), Lockey(std::move(lockey)), CategoryType(type) {}

CategoryInfo::CategoryInfo(const Json& dict) {
  const JsonEntry entry(dict);
  // Without a usable number the id is 0, and since equality compares ids alone, all such
  // categories count as equal.
  Id = entry.TryNumber<int32_t>("id").value_or(0);
  CategoryName = entry.RequiredText("category");
  Lockey = entry.RequiredText("lockey");
}

void CategoryInfo::Describe(Nrbf::Members& members) {
  members.Property("Id", Id);
  members.Property("CategoryName", CategoryName);
  members.Property("Lockey", Lockey);
  members.Property("CategoryType", CategoryType);
}

std::string CategoryInfo::Name() const { return LocalizationManager::Instance().GetString(Lockey, true); }

void CategoriesInfo::Describe(Nrbf::Members& members) {
  // Files hold the names in this spelling.
  DescribeRecordList(members, "m_caterories", m_categories);
  DescribeRecordList(members, "caterories", m_view);
  DescribeRecordList(members, "_categoriesSorted", m_sortedView);
}

const CategoriesInfo::List& CategoriesInfo::Categories() const {
  if (!m_view) {
    m_view = m_categories;
    std::erase_if(*m_view, [](const auto& category) { return category->CategoryType != CategoryType::All; });
  }
  return *m_view;
}

const CategoriesInfo::List& CategoriesInfo::CategoriesSorted() const {
  if (!m_sortedView) {
    // Starts from the whole list, not from the filtered one that Categories() returns.
    List sorted = m_categories;
    const auto isFlat = [](const auto& category) { return !Contains(category->Lockey, "3d"); };
    // Keys "b", "3d_x", "a" become "b", "a", "3d_x" here; the sort below then touches only the
    // part before flatEnd, so "3d_x" stays last whatever its shown name.
    const auto flatEnd = std::stable_partition(sorted.begin(), sorted.end(), isFlat);
    std::ranges::stable_sort(sorted.begin(), flatEnd, CollatesBefore, &CategoryInfo::Name);
    m_sortedView = std::move(sorted);
  }
  return *m_sortedView;
}

}  // namespace dotloom
