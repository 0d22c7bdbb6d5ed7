// A read-only tree of files: the embedded ones, or a bundle's.
#pragma once

#include <filesystem>
#include <map>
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

// The files in a folder and no others, whatever a path or a symbolic link says. Safe on any thread.
class FolderSource : public AssetSource {
 public:
  explicit FolderSource(const std::filesystem::path& root);

  std::optional<Bytes> Read(std::string_view path) const override;
  std::vector<std::string> List(std::string_view folder) const override;
  // Where one of its files lies on disk.
  std::optional<std::filesystem::path> Locate(std::string_view path) const;

 private:
  std::filesystem::path m_root;
};

class MemorySource : public AssetSource {
 public:
  MemorySource() = default;
  MemorySource(std::initializer_list<std::pair<std::string, std::string>> texts);

  void Add(std::string path, Bytes content);
  void Add(std::string path, std::string_view text) { Add(std::move(path), ToBytes(text)); }

  std::optional<Bytes> Read(std::string_view path) const override;
  std::vector<std::string> List(std::string_view folder) const override;

 private:
  std::map<std::string, Bytes, std::less<>> m_files;
};

}  // namespace dotloom
