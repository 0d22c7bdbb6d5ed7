// A read-only tree of files: the embedded ones, or a bundle's.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/bytes.h"

namespace dotloom {

class AssetSource {
 public:
  virtual ~AssetSource() = default;
  virtual std::optional<Bytes> Read(std::string_view path) const = 0;
  // Every file below the folder, by full path, sorted.
  virtual std::vector<std::string> List(std::string_view folder) const = 0;
};

}  // namespace dotloom
