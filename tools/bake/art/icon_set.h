// The drawings of one art package, by name.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <string>

namespace dotloom::bake {

// The package is read at first use, so a run with nothing to make never pays for it. Safe on any thread.
class IconSet {
 public:
  explicit IconSet(std::filesystem::path file) : m_file(std::move(file)) {}

  // A whole SVG document. Throws when the package has no such drawing.
  const std::string& Svg(const std::string& name) const;

 private:
  void Load() const;

  std::filesystem::path m_file;
  mutable std::mutex m_mutex;
  mutable std::map<std::string, std::string> m_documents;
};

}  // namespace dotloom::bake
