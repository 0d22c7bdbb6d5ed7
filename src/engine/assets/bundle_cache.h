// Downloaded bundles, kept on disk by name and by a version number that the caller counts.
#pragma once

#include "engine/assets/bundle.h"
#include "engine/net/http_message.h"

namespace dotloom {

struct CachedBundle {
  enum class Failure { None, Download, NotABundle, Write };

  std::shared_ptr<const Bundle> bundle;  // There also after Failure::Write: it loaded, but is not kept.
  Failure failure = Failure::None;
};

// A name that is not a safe file name throws std::invalid_argument.
class BundleCache {
 public:
  explicit BundleCache(std::filesystem::path folder) : m_folder(std::move(folder)) {}

  // The copy kept under this version, or, when there is none that loads, the download of `request` (its address, cap
  // and deadline), which becomes it. Versions before the previous one are then deleted. The task does not need the
  // cache to stay.
  Task<CachedBundle> Fetch(HttpRequest request, const std::string& name, int version,
                           CancellationToken token = {}) const;

  // Ascending.
  std::vector<int> Versions(const std::string& name) const;
  void Clear(const std::string& name) const;

 private:
  std::filesystem::path FolderOf(const std::string& name) const;

  std::filesystem::path m_folder;
};

}  // namespace dotloom
