// What every picture must satisfy before players get it. A check throws with the rule that is broken.
#pragma once

#include <chrono>
#include <string_view>

#include "bake/art/raster.h"

namespace dotloom::bake {

constexpr size_t kDateLength = 8;

// Reads yyyyMMdd.
std::chrono::sys_days ParseDate(std::string_view text);

// A real date, then only letters, digits and '_'. The game takes an id with a '-' for a photo.
void CheckId(std::string_view id);

// Opaque, with 2 to 99 colours besides white, all distinct from each other and from white.
void CheckPicture(const Raster& picture);

}  // namespace dotloom::bake
