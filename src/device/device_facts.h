// The device's facts: the shipped device.json with a file of the player's or a test's merged over it, key by key.
#pragma once

#include <filesystem>
#include <string_view>

#include "base/json.h"

namespace dotloom::DeviceFacts {

// Throws std::runtime_error, one line naming the file and the key, for a file that is damaged, has a member of another
// type than the shipped one, or a member the device does not know. Under "remote" and "ab/groups" any key may stand.
Json Load(const std::filesystem::path& overrideFile);
// The same over given texts; `source` names the override in errors.
Json Merge(const Json& shipped, const Json& override, std::string_view source);

// A member by its path, such as "ads/rewarded/fill"; null when any step is missing.
const Json* Find(const Json& facts, std::string_view path);

}  // namespace dotloom::DeviceFacts
