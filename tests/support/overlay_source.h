// The shipped files, with some of a test's own in front of them.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/assets/embedded_files.h"

namespace dotloom {

// Serves a test's own files ahead of another source's. Read looks first among the texts given to
// Add, by exact path, and asks the source below only when none matches. Adding a path twice keeps
// the later text.
class OverlaySource : public AssetSource {
 public:
  explicit OverlaySource(std::shared_ptr<const AssetSource> below) : m_below(std::move(below)) {}
  void Add(const std::string& path, std::string text) { m_files[path] = std::move(text); }

  std::optional<Bytes> Read(std::string_view path) const override {
    const auto file = m_files.find(std::string(path));
    return file != m_files.end() ? std::optional(ToBytes(file->second)) : m_below->Read(path);
  }
  std::vector<std::string> List(std::string_view folder) const override { return m_below->List(folder); }

 private:
  std::shared_ptr<const AssetSource> m_below;
  std::map<std::string, std::string> m_files;
};

}  // namespace dotloom
