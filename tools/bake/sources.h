// Reads what the bake starts from: folders, files and manifests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace dotloom::bake {

// Throws when the file cannot be read.
std::string ReadSource(const std::filesystem::path& file);

// Every file under a folder, relative to it and sorted. Hidden files, such as an editor's, are left out.
std::vector<std::string> ListSources(const std::filesystem::path& folder);

// One entry of a manifest: a line and the indented lines after it. Words are parted by spaces, double quotes keep
// several together, and a line that starts with '#' is a comment.
struct Entry {
  std::string place;  // "file:line"
  std::vector<std::string> words;
};

// Throws unless all of `text` is a whole number from `least` to `most`.
int ParseNumber(std::string_view text, int least, int most);

std::vector<Entry> ParseManifest(const std::string& name, const std::string& text);
std::vector<Entry> ReadManifest(const std::filesystem::path& file);

}  // namespace dotloom::bake
