// The files that ship with the program: data/ and the baked content/, beside it or under ../share/dotloom.
// Safe on any thread.
#pragma once

#include <filesystem>
#include <memory>

#include "engine/assets/asset_source.h"

namespace dotloom::EmbeddedFiles {

std::shared_ptr<const AssetSource> Source();
std::filesystem::path Root();
// The tree that the built-in content host serves.
std::filesystem::path ContentRoot();

// For tests that bring files of their own. Null, or an empty path, puts the shipped ones back.
void SetSource(std::shared_ptr<const AssetSource> source);
void SetContentRoot(const std::filesystem::path& folder);

}  // namespace dotloom::EmbeddedFiles
