// The order in which people look for a word: "apple", "Éclair", "Zebra". The same in every locale.
#pragma once

#include <string_view>

namespace dotloom {

bool CollatesBefore(std::string_view a, std::string_view b);

}  // namespace dotloom
