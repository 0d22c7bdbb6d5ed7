// A key of the preference store together with its type. Each Get and Set goes to the store at once. Main thread only.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/date_time.h"

namespace dotloom {

// What else a write does, once the value is stored.
using AfterWrite = void (*)(const char* key);

struct StoredBool {
  const char* key;
  AfterWrite afterWrite = nullptr;
  bool fallback = false;

  bool Get() const;
  void Set(bool value) const;
};

struct StoredInt {
  const char* key;
  AfterWrite afterWrite = nullptr;

  int Get() const;
  void Set(int value) const;
};

struct StoredFloat {
  const char* key;

  float Get() const;
  void Set(float value) const;
};

struct StoredText {
  const char* key;
  AfterWrite afterWrite = nullptr;

  std::optional<std::string> Get() const;
  void Set(std::string value) const;
};

// A date reads as the earliest one when it is missing or damaged, unless it says otherwise.
struct StoredDate {
  enum class IfMissing { Earliest, Now, StoreNow };

  const char* key;
  IfMissing ifMissing = IfMissing::Earliest;
  bool nowIfDamaged = false;
  std::string_view pattern = DatePattern::kGeneral;

  DateTime Get() const;
  void Set(DateTime value) const;
};

struct StoredList {
  const char* key;
  AfterWrite afterWrite = nullptr;

  std::vector<std::string> Get() const;
  void Set(const std::vector<std::string>& items) const;
};

struct StoredIntList {
  const char* key;

  // Throws std::invalid_argument for an item that is no number.
  std::vector<int> Get() const;
  void Set(const std::vector<int>& items) const;
};

// Read from the store only once. Callers may change it in place, but only Set stores it.
template <class Texts>
struct Cached {
  const char* key;
  AfterWrite afterWrite = nullptr;

  Texts& Get() const;
  void Set(const Texts& items) const;
};
using CachedList = Cached<std::vector<std::string>>;
using CachedSet = Cached<std::set<std::string>>;

// The next Get of each cached value reads the store again. References that Get gave are void.
void ForgetCachedValues();

}  // namespace dotloom
