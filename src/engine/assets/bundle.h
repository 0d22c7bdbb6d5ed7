// A content bundle: a zip of templates, pictures and texts, from a source that is not trusted. It is unpacked into
// memory and checked as a whole, so one that has loaded cannot fail later. Letting go of it unloads it.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/assets/asset_source.h"
#include "engine/tasks/waits.h"

namespace dotloom {

struct BundleLimits {
  size_t entries = 10'000;
  size_t fileBytes = size_t{64} << 20;
  size_t totalBytes = size_t{256} << 20;
};

class Bundle : public MemorySource {
 public:
  // Null for a zip that is missing, damaged or above the limits, or that has an unsafe or repeated name.
  // Safe on any thread.
  static std::shared_ptr<const Bundle> FromBytes(ByteView zip, const BundleLimits& limits = {});
  static std::shared_ptr<const Bundle> FromFile(const std::filesystem::path& file, const BundleLimits& limits = {});
  // The same, on a worker.
  static Task<std::shared_ptr<const Bundle>> FromBytesAsync(Bytes zip, CancellationToken token = {});
  static Task<std::shared_ptr<const Bundle>> FromFileAsync(std::filesystem::path file, CancellationToken token = {});

  // Its templates, sorted, as Template::Load names them.
  std::vector<std::string> TemplateNames() const;
};

}  // namespace dotloom
