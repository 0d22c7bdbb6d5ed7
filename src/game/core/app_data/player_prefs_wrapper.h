// The preference store as the game uses it: besides texts and numbers, bools and lists that are kept as text.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dotloom::PlayerPrefsWrapper {

inline constexpr char kSeparator = '\n';
inline const char* BoolText(bool value) { return value ? "1" : "0"; }

bool Exists(const std::string& key);
void DeleteKey(const std::string& key);
void Clear();
// Makes every earlier write durable.
void Flush();

// Nothing unless the key holds a text.
std::optional<std::string> FindString(const std::string& key);
std::string GetString(const std::string& key, std::string fallback = {});
void SetString(const std::string& key, std::string value);
bool GetBool(const std::string& key, bool fallback = false);
void SetBool(const std::string& key, bool value);
int GetInt(const std::string& key, int fallback = 0);
void SetInt(const std::string& key, int value);
float GetFloat(const std::string& key, float fallback = 0);
void SetFloat(const std::string& key, float value);

// Empty items are lost, and an item that holds the separator comes back as two.
std::vector<std::string> GetStringList(const std::string& key);
std::set<std::string> GetStringSet(const std::string& key);

template <class Texts = std::vector<std::string>>
void SetStringList(const std::string& key, const Texts& items) {
  std::string text;
  for (const auto& item : items) text.append(item).push_back(kSeparator);
  SetString(key, std::move(text));
}

}  // namespace dotloom::PlayerPrefsWrapper
