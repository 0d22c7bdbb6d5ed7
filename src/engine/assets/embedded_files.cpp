/*
 * Finds the data and content folders and hands out one shared source for reading the data, with
 * the shared state kept under one mutex. Source() builds its folder source on first use and keeps
 * it until SetSource replaces it, whereas Root() works out its folder anew on each call.
 */
#include "engine/assets/embedded_files.h"

#include <mutex>

namespace dotloom::EmbeddedFiles {
namespace {

namespace fs = std::filesystem;

std::mutex mutex;
std::shared_ptr<const AssetSource> currentSource;
fs::path contentRoot;

fs::path ChosenOrShipped(const fs::path& chosen, std::string_view name) {
  if (!chosen.empty()) return chosen;
  std::error_code ignored;
  const fs::path programFolder = fs::read_symlink("/proc/self/exe", ignored).parent_path();
  const fs::path beside = programFolder / name;
  const fs::path installed = programFolder.parent_path() / "share/dotloom" / name;
  // When neither folder exists the answer is the one beside the program, so the path returned may
  // not be there.
  return !fs::is_directory(beside, ignored) && fs::is_directory(installed, ignored) ? installed : beside;
}

}  // namespace

std::shared_ptr<const AssetSource> Source() {
  const std::lock_guard lock(mutex);
  if (!currentSource) currentSource = std::make_shared<FolderSource>(ChosenOrShipped({}, "data"));
  return currentSource;
}

fs::path Root() {
  const std::lock_guard lock(mutex);
  return ChosenOrShipped({}, "data");
}

fs::path ContentRoot() {
  const std::lock_guard lock(mutex);
  return ChosenOrShipped(contentRoot, "content");
}

void SetSource(std::shared_ptr<const AssetSource> source) {
  const std::lock_guard lock(mutex);
  currentSource = std::move(source);
}

void SetContentRoot(const fs::path& folder) {
  const std::lock_guard lock(mutex);
  contentRoot = folder;
}

}  // namespace dotloom::EmbeddedFiles
