// JSON text to and from types that have from_json and to_json. Every failure is a JsonError.
// Callers include <nlohmann/json.hpp>; the Tree parameter only puts off the need for it until then.
#pragma once

#include "base/json.h"

namespace dotloom::JsonConverterWrapper {

template <class T, class Tree = Json>
T DeserializeObject(std::string_view text) {
  try {
    return static_cast<Tree (*)(std::string_view)>(ParseJson)(text).template get<T>();
  } catch (const typename Tree::exception& error) {
    throw JsonError(error.what());
  }
}

template <class T, class Tree = Json>
std::string SerializeObject(const T& object, bool indented = false) {
  try {
    return ToJsonText(Tree(object), indented);
  } catch (const typename Tree::exception& error) {
    throw JsonError(error.what());
  }
}

}  // namespace dotloom::JsonConverterWrapper
