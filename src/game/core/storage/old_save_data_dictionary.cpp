/*
 * Keeps a flag for each thread that says whether its loads translate stored class names, and does
 * the translation. A Scope sets the flag and puts the former value back when it ends, so scopes
 * nest and must end on the thread that made them, in reverse order.
 */
#include "game/core/storage/old_save_data_dictionary.h"

#include <map>
#include <mutex>
#include <thread>
#include <utility>

namespace dotloom {
namespace {

// Whether each thread reads through the binder. Not thread_local, which the game's shared libraries cannot hold.
std::mutex g_mutex;
std::map<std::thread::id, bool> g_active;

bool Exchange(bool active) {
  const std::scoped_lock lock(g_mutex);
  // A thread without an entry gets false here, so its first scope remembers false.
  bool& entry = g_active[std::this_thread::get_id()];
  return std::exchange(entry, active);
}

}  // namespace

OlderDotNetVersionMigrationBinder::Scope::Scope(bool active) : m_wasActive(Exchange(active)) {}

OlderDotNetVersionMigrationBinder::Scope::~Scope() {
  // Erasing stands for false and keeps the map from growing with each thread that ever loaded.
  // With Scope(false) inside Scope(true), the inner one remembers true and restores it below.
  if (!m_wasActive) {
    const std::scoped_lock lock(g_mutex);
    g_active.erase(std::this_thread::get_id());
  } else {
    Exchange(true);
  }
}

bool OlderDotNetVersionMigrationBinder::IsActive() {
  const std::scoped_lock lock(g_mutex);
  const auto found = g_active.find(std::this_thread::get_id());
  return found != g_active.end() && found->second;
}

std::string OlderDotNetVersionMigrationBinder::BindToType(std::string_view className) {
  if (!className.starts_with(kStoredDictionary)) return std::string(className);
  return std::string(kOldSaveDataDictionary) + std::string(className.substr(kStoredDictionary.size()));
}

}  // namespace dotloom
