// An ordering made from a comparison function, for sorts and ordered containers.
#pragma once

#include <functional>
#include <stdexcept>

namespace dotloom::MyComparer::Comparer {

// The function answers below, at or above zero as x comes before, with or after y.
template <class T>
class ComparisonComparer {
 public:
  using Comparison = std::function<int(const T& x, const T& y)>;

  explicit ComparisonComparer(Comparison comparison) : m_comparison(std::move(comparison)) {}

  int Compare(const T& x, const T& y) const { return m_comparison(x, y); }
  // As a strict ordering, for the standard sorts.
  bool operator()(const T& x, const T& y) const { return Compare(x, y) < 0; }

 private:
  Comparison m_comparison;
};

template <class T>
ComparisonComparer<T> Create(typename ComparisonComparer<T>::Comparison comparison) {
  if (!comparison) throw std::invalid_argument("comparison");
  return ComparisonComparer<T>(std::move(comparison));
}

}  // namespace dotloom::MyComparer::Comparer
