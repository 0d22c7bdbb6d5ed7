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
// A generic class of the game's own library, such as "Table`2[[System.String, ...],[System.Int32, ...]]".
Type GenericGameClass(std::string_view name, std::initializer_list<Type> arguments);

Value AddArray(Encoder& encoder, const Type& element, std::vector<Value> elements);
Value AddList(Encoder& encoder, const Type& element, std::vector<Value> elements);
Value AddSet(Encoder& encoder, const Type& element, std::vector<Value> elements);
Value AddDictionary(Encoder& encoder, const Type& key, const Type& value, std::vector<Value> pairs);
// The same members under a class of another name, such as one derived from the dictionary. Keys of an enumeration
// have a comparer of their own.
Value AddDictionary(Encoder& encoder, const Type& dictionary, const Type& key, const Type& value,
                    std::vector<Value> pairs, bool enumKeys = false);

}  // namespace dotloom::Nrbf
