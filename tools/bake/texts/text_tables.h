// Turns the text sources, a folder for each locale and a file for each area of the game, into complete tables.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace dotloom::bake {

struct TextTable {
  std::string locale;
  std::map<std::string, std::string> texts;  // Every key that English has.
  std::vector<std::string> gaps;             // Keys that stand in English for want of a translation.
};

// `sources` maps paths such as "de-DE/settings.txt" to lines of "key = text". Answers a table for each supported
// locale. Throws with the file and line of a fault.
std::vector<TextTable> BuildTextTables(const std::map<std::string, std::string>& sources);

}  // namespace dotloom::bake
