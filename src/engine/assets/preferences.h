// The key-value store of settings and counters. A key holds a text, an integer or a float; asked for as another type,
// it reads as absent. Safe on any thread.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace dotloom::Preferences {

// Saves and forgets what was open, then keeps the store in this file. Until then it lives in memory alone.
// A damaged file is set aside as <file>.damaged, and so is what can never be read as one: a folder, a pipe, a loop of
// links, a file above the read limit. One that cannot be read for another reason throws FileError, and is never
// overwritten.
void Open(const std::filesystem::path& file);
// Saves, and goes back to an empty store in memory. World::Reset does this too.
void Close();
// Makes every change so far durable; without it they are written within a second of frames. A failure is logged, and
// the changes stay due.
bool Save();

bool HasKey(std::string_view key);
std::optional<std::string> GetString(std::string_view key);
std::string GetString(std::string_view key, std::string_view fallback);
int GetInt(std::string_view key, int fallback = 0);
float GetFloat(std::string_view key, float fallback = 0);

// Bytes that are not UTF-8 are stored as U+FFFD.
void SetString(std::string_view key, std::string_view value);
void SetInt(std::string_view key, int value);
void SetFloat(std::string_view key, float value);
void DeleteKey(std::string_view key);
void DeleteAll();

}  // namespace dotloom::Preferences
