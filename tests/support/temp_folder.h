// A new, empty folder that is deleted with all it holds when the test ends.
#pragma once

#include <filesystem>

#include "base/guid.h"

namespace dotloom {

class TempFolder {
 public:
  TempFolder() { std::filesystem::create_directory(m_path); }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path = std::filesystem::temp_directory_path() / ("dotloom-test-" + NewGuid());
};

}  // namespace dotloom
