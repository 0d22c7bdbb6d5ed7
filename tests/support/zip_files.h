// Makes the zips that tests load as bundles.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/bytes.h"

namespace dotloom {

// Of names and contents. They are stored as they are, so a test can find them in the bytes and damage them.
Bytes MakeZip(const std::vector<std::pair<std::string, std::string>>& files);

}  // namespace dotloom
