#include "game/core/app_data/player_prefs_wrapper.h"

#include "base/strings.h"
#include "engine/assets/preferences.h"
#include "engine/tasks/in_order.h"

namespace dotloom::PlayerPrefsWrapper {

bool Exists(const std::string& key) { return Preferences::HasKey(key); }
void DeleteKey(const std::string& key) { Preferences::DeleteKey(key); }
void Clear() { Preferences::DeleteAll(); }
// Written off the main thread, in order with the other writes that nobody waits for: a burst of flushes costs a
// write or two there, and a pause or the end of the program still saves at once.
void Flush() {
  InOrder::Post([] { Preferences::Save(); });
}

std::optional<std::string> FindString(const std::string& key) { return Preferences::GetString(key); }
std::string GetString(const std::string& key, std::string fallback) { return Preferences::GetString(key, fallback); }
void SetString(const std::string& key, std::string value) { Preferences::SetString(key, value); }
bool GetBool(const std::string& key, bool fallback) {
  return Exists(key) ? GetString(key) == BoolText(true) : fallback;
}
void SetBool(const std::string& key, bool value) { SetString(key, BoolText(value)); }
int GetInt(const std::string& key, int fallback) { return Preferences::GetInt(key, fallback); }
void SetInt(const std::string& key, int value) { Preferences::SetInt(key, value); }
float GetFloat(const std::string& key, float fallback) { return Preferences::GetFloat(key, fallback); }
void SetFloat(const std::string& key, float value) { Preferences::SetFloat(key, value); }

std::vector<std::string> GetStringList(const std::string& key) {
  return Split(GetString(key), kSeparator, EmptyParts::Skip);
}

std::set<std::string> GetStringSet(const std::string& key) {
  const auto items = GetStringList(key);
  return {items.begin(), items.end()};
}

}  // namespace dotloom::PlayerPrefsWrapper
