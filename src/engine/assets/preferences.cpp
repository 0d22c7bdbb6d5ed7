#include "engine/assets/preferences.h"

#include <fmt/format.h>

#include <charconv>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

#include "base/files.h"
#include "base/utf8.h"
#include "engine/scene/world.h"
#include "engine/tasks/workers.h"

namespace dotloom::Preferences {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<std::string, int, float>;
using Values = std::map<std::string, Value, std::less<>>;

// A float is written as {"float": "0.5"}: a JSON number could not hold the infinite ones.
constexpr const char* kFloatTag = "float";

struct Store {
  std::mutex writing;  // Taken first and held over a whole save, so that an older state never replaces a newer one.
  std::mutex access;
  fs::path file;
  Values values;
  bool changed = false;
};

// Never destroyed: a worker may still be saving while the process exits.
Store& TheStore() {
  static Store* const store = new Store;
  return *store;
}

std::string Serialize(const Values& values) {
  auto tree = nlohmann::json::object();
  for (const auto& [key, value] : values) {
    if (const float* number = std::get_if<float>(&value)) {
      tree[key][kFloatTag] = fmt::to_string(*number);
    } else {
      std::visit([&](const auto& plain) { tree[key] = plain; }, value);
    }
  }
  return tree.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<Value> ParseValue(const nlohmann::json& stored) {
  if (stored.is_string()) return stored.get<std::string>();
  if (stored.is_number_integer() && stored == stored.get<int>()) return stored.get<int>();
  const auto tagged = stored.find(kFloatTag);
  if (tagged == stored.end() || !tagged->is_string()) return std::nullopt;
  const auto& text = tagged->get_ref<const std::string&>();
  float number = 0;
  if (std::from_chars(text.data(), text.data() + text.size(), number).ec != std::errc()) return std::nullopt;
  return number;
}

// Moves it out of the way, so that the next save puts the preferences in its place.
Values SetAside(const fs::path& file, const std::string& why) {
  Log::Error("The preferences in " + file.string() + " " + why + "; starting with none");
  std::error_code ignored;
  fs::rename(file, file.string() + ".damaged", ignored);
  return {};
}

// What stands in the file's place and will never read as a file: a folder, a pipe or a device, a loop of links, or
// one too large to read. Anything else, such as a disk that failed this once, may read at the next start.
bool NeverReadable(const FileError& error) {
  const std::errc code{error.code().value()};
  return code == std::errc::is_a_directory || code == std::errc::invalid_argument ||
         code == std::errc::too_many_symbolic_link_levels || code == std::errc::file_too_large;
}

Values Load(const fs::path& file) {
  if (std::error_code error; !fs::exists(file, error) && !error) return {};
  std::string text;
  try {
    text = ReadTextFile(file);
  } catch (const FileError& error) {
    if (!NeverReadable(error)) throw;
    return SetAside(file, std::string("cannot be read (") + error.what() + ")");
  }
  const auto tree = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!tree.is_object()) return SetAside(file, "are damaged");
  Values values;
  for (const auto& [key, stored] : tree.items()) {
    if (auto value = ParseValue(stored)) values[key] = std::move(*value);
  }
  return values;
}

void Replace(fs::path file, Values values) {
  Store& store = TheStore();
  const std::scoped_lock lock(store.writing, store.access);
  store.file = std::move(file);
  store.values = std::move(values);
  store.changed = false;
}

template <class T>
std::optional<T> Get(std::string_view key) {
  Store& store = TheStore();
  const std::lock_guard lock(store.access);
  const auto entry = store.values.find(key);
  if (entry == store.values.end() || !std::holds_alternative<T>(entry->second)) return std::nullopt;
  return std::get<T>(entry->second);
}

void Set(std::string_view key, const Value& value) {
  Store& store = TheStore();
  const std::lock_guard lock(store.access);
  const auto [entry, isNew] = store.values.try_emplace(std::string(key));
  store.changed |= isNew || entry->second != value;
  entry->second = value;
}

void SaveNowAndThen() {
  static int frames = 0;
  frames = (frames + 1) % Time::kFramesPerSecond;
  if (frames != 0) return;
  Store& store = TheStore();
  const std::lock_guard lock(store.access);
  if (store.changed && !store.file.empty()) Workers::Post(Save);
}

[[maybe_unused]] const bool kJoinedWorld = [] {
  World::Phase(FramePhase::EndOfFrame).Add(Owner::Forever(), SaveNowAndThen);
  World::WasReset().Add(Owner::Forever(), Close);
  return true;
}();

}  // namespace

void Open(const fs::path& file) {
  Close();
  Replace(file, Load(file));
}

void Close() {
  Save();
  Replace({}, {});
}

bool Save() {
  Store& store = TheStore();
  std::unique_lock writing(store.writing);
  std::unique_lock access(store.access);
  if (!std::exchange(store.changed, false) || store.file.empty()) return true;
  const std::string text = Serialize(store.values);
  access.unlock();
  try {
    WriteFileAtomically(store.file, text);
    return true;
  } catch (const FileError& error) {
    access.lock();
    store.changed = true;
    access.unlock();
    writing.unlock();  // A log hook may save too.
    Log::Error(std::string("The preferences were not saved: ") + error.what());
    return false;
  }
}

bool HasKey(std::string_view key) {
  const std::lock_guard lock(TheStore().access);
  return TheStore().values.contains(key);
}

std::optional<std::string> GetString(std::string_view key) { return Get<std::string>(key); }
std::string GetString(std::string_view key, std::string_view fallback) {
  return GetString(key).value_or(std::string(fallback));
}
int GetInt(std::string_view key, int fallback) { return Get<int>(key).value_or(fallback); }
float GetFloat(std::string_view key, float fallback) { return Get<float>(key).value_or(fallback); }

void SetString(std::string_view key, std::string_view value) { Set(key, Utf8::Sanitize(value)); }
void SetInt(std::string_view key, int value) { Set(key, value); }
void SetFloat(std::string_view key, float value) { Set(key, value); }

void DeleteKey(std::string_view key) {
  Store& store = TheStore();
  const std::lock_guard lock(store.access);
  store.changed |= store.values.erase(std::string(key)) > 0;
}

void DeleteAll() {
  Store& store = TheStore();
  const std::lock_guard lock(store.access);
  store.values.clear();
  store.changed = true;
}

}  // namespace dotloom::Preferences
