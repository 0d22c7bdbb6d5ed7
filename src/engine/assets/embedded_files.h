// The files that ship with the program.
#pragma once

#include <memory>

#include "engine/assets/asset_source.h"

namespace dotloom::EmbeddedFiles {

std::shared_ptr<const AssetSource> Source();
// For tests that bring files of their own.
void SetSource(std::shared_ptr<const AssetSource> source);

}  // namespace dotloom::EmbeddedFiles
