/*
 * Serves files by relative path from two stores, a folder on disk and a map in memory. Both
 * listings first turn the folder into a prefix, and return full paths that can be handed back for
 * reading. On disk, reading and listing pass through the same path check, so a listing leaves out
 * whatever that check refuses.
 */
#include "engine/assets/asset_source.h"

#include <algorithm>

#include "base/files.h"

namespace dotloom {
namespace {

namespace fs = std::filesystem;

// What the paths below a folder start with.
std::string PrefixOf(std::string_view folder) {
  return std::string(folder) + (folder.empty() || folder.ends_with('/') ? "" : "/");
}

}  // namespace

FolderSource::FolderSource(const fs::path& root) {
  std::error_code ignored;
  // The empty last part leaves a closing separator, so that a root of /data/a does not match
  // /data/ab/x when Locate compares the texts.
  m_root = fs::weakly_canonical(fs::absolute(root, ignored), ignored) / "";
}

std::optional<fs::path> FolderSource::Locate(std::string_view path) const {
  if (m_root.empty() || !IsSafeRelativePath(path)) return std::nullopt;
  std::error_code error;
  // Links are resolved before the comparison, so one that leads out of the root is refused. A
  // missing file is an error here.
  fs::path file = fs::canonical(m_root / path, error);
  if (error || !file.native().starts_with(m_root.native()) || !fs::is_regular_file(file, error)) return std::nullopt;
  return file;
}

std::optional<Bytes> FolderSource::Read(std::string_view path) const {
  const auto file = Locate(path);
  return file ? TryReadFile(*file) : std::nullopt;
}

std::vector<std::string> FolderSource::List(std::string_view folder) const {
  const std::string prefix = PrefixOf(folder);
  if (!prefix.empty() && !IsSafeRelativePath(prefix.substr(0, prefix.size() - 1))) return {};
  std::vector<std::string> paths;
  std::error_code error;
  // An error ends the walk and leaves the paths found so far.
  for (fs::recursive_directory_iterator entry(m_root / prefix, error), end; entry != end; entry.increment(error)) {
    std::string path = entry->path().native().substr(m_root.native().size());
    if (Locate(path)) paths.push_back(std::move(path));
  }
  std::ranges::sort(paths);
  return paths;
}

MemorySource::MemorySource(std::initializer_list<std::pair<std::string, std::string>> texts) {
  for (const auto& [path, text] : texts) Add(path, text);
}

void MemorySource::Add(std::string path, Bytes content) { m_files[std::move(path)] = std::move(content); }

std::optional<Bytes> MemorySource::Read(std::string_view path) const {
  const auto file = m_files.find(path);
  if (file == m_files.end()) return std::nullopt;
  return file->second;
}

std::vector<std::string> MemorySource::List(std::string_view folder) const {
  const std::string prefix = PrefixOf(folder);
  std::vector<std::string> paths;
  // Paths with the same prefix are neighbours in the sorted map, so the walk can stop at the first
  // that differs.
  for (auto file = m_files.lower_bound(prefix); file != m_files.end() && file->first.starts_with(prefix); ++file) {
    paths.push_back(file->first);
  }
  return paths;
}

}  // namespace dotloom
