// The stored forms of the standard classes: their names, and the members that other readers expect of them.
#pragma once

#include <vector>

#include "base/nrbf/record.h"

namespace dotloom::Nrbf {

Type StringType();
Type ArrayType(const Type& element);
Type NullableType(const Type& value);
Type ListType(const Type& element);
Type SetType(const Type& element);
Type DictionaryType(const Type& key, const Type& value);
Type PairType(const Type& key, const Type& value);

Value AddArray(Encoder& encoder, const Type& element, std::vector<Value> elements);
Value AddList(Encoder& encoder, const Type& element, std::vector<Value> elements);
Value AddSet(Encoder& encoder, const Type& element, std::vector<Value> elements);
Value AddDictionary(Encoder& encoder, const Type& key, const Type& value, std::vector<Value> pairs);

}  // namespace dotloom::Nrbf
