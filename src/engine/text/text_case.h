// Upper and lower case for every script. The length may change: "ß" becomes "SS".
#pragma once

#include <string>
#include <string_view>

namespace dotloom {

// With no locale the rules are those that hold in every language; "tr" gives the Turkish dotted and dotless i.
std::string ToUpperCase(std::string_view text, std::string_view locale = {});
std::string ToLowerCase(std::string_view text, std::string_view locale = {});

}  // namespace dotloom
