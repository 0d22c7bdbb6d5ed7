/*
 * Turns typed reads and writes into calls on the preference store, where dates and lists are kept
 * as text. A write stores the value first and then runs the afterWrite hook of the types that have
 * one, so a hook that reads the key finds the new value. Cached lists and sets also live in a map
 * in memory, which Set updates along with the store and ForgetCachedValues empties.
 */
#include "game/core/app_data/stored_value.h"

#include <map>
#include <stdexcept>

#include "base/clock.h"
#include "base/strings.h"
#include "game/core/app_data/player_prefs_wrapper.h"

namespace dotloom {
namespace {

namespace Prefs = PlayerPrefsWrapper;

void Written(const auto& value) {
  if (value.afterWrite) value.afterWrite(value.key);
}

// Each Texts has a map of its own. An entry holds only a view of its key, whose characters must
// outlive it.
template <class Texts>
std::map<std::string_view, Texts>& Cache() {
  static std::map<std::string_view, Texts> cache;
  return cache;
}

}  // namespace

bool StoredBool::Get() const { return Prefs::GetBool(key, fallback); }
void StoredBool::Set(bool value) const {
  Prefs::SetBool(key, value);
  Written(*this);
}

int StoredInt::Get() const { return Prefs::GetInt(key); }
void StoredInt::Set(int value) const {
  Prefs::SetInt(key, value);
  Written(*this);
}

float StoredFloat::Get() const { return Prefs::GetFloat(key); }
void StoredFloat::Set(float value) const { Prefs::SetFloat(key, value); }

std::optional<std::string> StoredText::Get() const { return Prefs::FindString(key); }
void StoredText::Set(std::string value) const {
  Prefs::SetString(key, std::move(value));
  Written(*this);
}

DateTime StoredDate::Get() const {
  // The date just stored is read back below, so the first call returns it as the pattern keeps it,
  // like later calls.
  if (ifMissing == IfMissing::StoreNow && !Prefs::Exists(key)) Set(Clock::Now());
  const auto text = Prefs::FindString(key);
  if (const auto date = text ? DateTime::Parse(*text) : std::nullopt) return *date;
  // A text that does not parse counts as damaged and stays in the store; no text counts as
  // missing.
  const bool now = text ? nowIfDamaged : ifMissing != IfMissing::Earliest;
  return now ? Clock::Now() : DateTime::Min();
}
void StoredDate::Set(DateTime value) const { Prefs::SetString(key, value.ToString(pattern)); }

std::vector<std::string> StoredList::Get() const { return Prefs::GetStringList(key); }
void StoredList::Set(const std::vector<std::string>& items) const {
  Prefs::SetStringList(key, items);
  Written(*this);
}

std::vector<int> StoredIntList::Get() const {
  std::vector<int> numbers;
  for (const std::string& item : Prefs::GetStringList(key)) {
    const auto number = ParseNumber<int>(item);
    if (!number) throw std::invalid_argument("\"" + item + "\" in " + key + " is not a number");
    numbers.push_back(*number);
  }
  return numbers;
}
void StoredIntList::Set(const std::vector<int>& items) const {
  std::vector<std::string> texts;
  for (const int item : items) texts.push_back(std::to_string(item));
  Prefs::SetStringList(key, texts);
}

template <class Texts>
Texts& Cached<Texts>::Get() const {
  // A std::map moves no entry when others are added, so references given earlier hold.
  const auto [entry, isNew] = Cache<Texts>().try_emplace(key);
  if (isNew) {
    const auto items = Prefs::GetStringList(key);
    entry->second = Texts(items.begin(), items.end());
  }
  return entry->second;
}

template <class Texts>
void Cached<Texts>::Set(const Texts& items) const {
  Cache<Texts>()[key] = items;
  Prefs::SetStringList(key, items);
  Written(*this);
}

// The bodies are in this file: another Texts needs a line here and in ForgetCachedValues.
template struct Cached<std::vector<std::string>>;
template struct Cached<std::set<std::string>>;

void ForgetCachedValues() {
  Cache<std::vector<std::string>>().clear();
  Cache<std::set<std::string>>().clear();
}

}  // namespace dotloom
