// Maps the system's locale to one of the language tags that the game has texts for.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dotloom::LocaleTag {

// "de_AT.UTF-8", "de-AT" or "de" may come in. The same tag when supported; else one of the same language (its plain
// form, then the one whose region is the language's own country, then the first); else the first supported.
// Chinese goes by script: Taiwan, Hong Kong and Macao, or an explicit Hant, read traditional.
std::string ToSupported(std::string_view system, const std::vector<std::string>& supported);
// The tags of the text tables that come with the game, sorted.
std::vector<std::string> Supported();

}  // namespace dotloom::LocaleTag
