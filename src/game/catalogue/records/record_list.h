// Stores a list of records that its readers may walk without testing for null.
#pragma once

#include <algorithm>

#include "base/nrbf/codecs.h"

namespace dotloom {

template <class T>
void RequireNoNull(const std::vector<std::shared_ptr<T>>& list) {
  if (!std::ranges::all_of(list, [](const auto& record) { return record != nullptr; })) {
    throw Nrbf::Error("A list of " + std::string(T::kClassName) + " has a gap");
  }
}

template <class List>
void RequireNoNull(const std::optional<List>& list) {
  if (list) RequireNoNull(*list);
}

// A file with a null in the list counts as damaged.
template <class List>
void DescribeRecordList(Nrbf::Members& members, std::string_view name, List& list) {
  members.Field(name, list);
  RequireNoNull(list);
}

}  // namespace dotloom
