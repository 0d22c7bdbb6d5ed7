/*
 * Reads files, folders and manifests for the bake steps, and throws on a file that cannot be
 * opened or a number out of range. ReadManifest passes the text from ReadSource to ParseManifest,
 * which groups its lines into entries.
 */
#include "bake/sources.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace dotloom::bake {

std::string ReadSource(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  std::ostringstream text;
  text << in.rdbuf();
  return std::move(text).str();
}

std::vector<std::string> ListSources(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().filename().string().starts_with('.')) continue;
    files.push_back(entry.path().lexically_relative(folder));
  }
  // Directory iteration has no fixed order, so sorting keeps outputs built from this list the same
  // between runs.
  std::ranges::sort(files);
  return files;
}

int ParseNumber(std::string_view text, int least, int most) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), number);
  // from_chars stops at the first character that does not fit, so "12a" is caught by the end test;
  // empty or overflowing text is caught by the error.
  if (error != std::errc() || end != text.end() || number < least || number > most) {
    throw std::runtime_error(fmt::format("\"{}\" is not a number from {} to {}", text, least, most));
  }
  return number;
}

std::vector<Entry> ParseManifest(const std::string& name, const std::string& text) {
  std::vector<Entry> entries;
  std::istringstream lines(text);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    const size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    // Blank and comment lines do not end an entry. The place names its first line, even when a
    // faulty word stands on a later one.
    if (start == 0 || entries.empty()) entries.push_back({.place = name + ":" + std::to_string(number)});
    std::istringstream words(line);
    for (std::string word; words >> std::quoted(word);) entries.back().words.push_back(word);
  }
  return entries;
}

std::vector<Entry> ReadManifest(const std::filesystem::path& file) { return ParseManifest(file, ReadSource(file)); }

}  // namespace dotloom::bake
