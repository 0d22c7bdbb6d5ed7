// Random identifiers.
#pragma once

#include <string>

namespace dotloom {

// A version 4 GUID in lower case with hyphens. It comes from the system's entropy and not from Random, so that two runs
// with one seed never give two works the same name.
std::string NewGuid();

}  // namespace dotloom
