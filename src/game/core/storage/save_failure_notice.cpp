#include "game/core/storage/save_failure_notice.h"

#include <mutex>
#include <set>

#include "base/log.h"
#include "engine/native/native_bridge.h"
#include "engine/scene/sole.h"
#include "engine/scene/world.h"
#include "engine/tasks/task.h"
#include "engine/tasks/waits.h"
#include "engine/tasks/workers.h"
#include "game/core/app_paths_config.h"
#include "game/services/helpers.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom::SaveFailureNotice {
namespace {

std::mutex g_mutex;
std::set<std::string> g_failing;  // The player's files whose last save failed.

[[maybe_unused]] const bool kResetsWithWorld = ResetWithWorld([] {
  const std::scoped_lock lock(g_mutex);
  g_failing.clear();
});

bool IsPlayersFile(const std::string& fileName) {
  try {
    return fileName.starts_with(AppPathsConfig::SavesPath()) || fileName.starts_with(AppPathsConfig::PhotosPath());
  } catch (const std::exception&) {
    return false;  // No data folder: nothing of the player's is saved.
  }
}

// A failure at start comes before the texts; the notice waits for them rather than show its key.
Task<> Tell() {
  co_await WaitUntil([] { return LocalizationManager::Instance().Inited(); });
  // Only the device shows toasts over every scene; a world without one has nobody to tell.
  if (!NativeBridge::HasMethod(Helpers::SystemTool, "Toast")) co_return;
  SystemToolsWrapper::ShowToast(LocalizationManager::Instance().GetString(kTextKey));
}

}  // namespace

void Heard(const std::string& fileName, bool saved) {
  if (!IsPlayersFile(fileName)) return;
  std::unique_lock lock(g_mutex);
  const bool wasFailing = !g_failing.empty();
  if (saved) {
    g_failing.erase(fileName);
  } else {
    g_failing.insert(fileName);
  }
  const bool failing = !g_failing.empty();
  lock.unlock();  // A log hook may save too.
  if (wasFailing && !failing) Log::Info("The player's files are saved again");
  if (!wasFailing && failing) MainThread::Post(Owner::Forever(), [] { Routine::Start(Owner::Forever(), Tell()); });
}

bool Failing() {
  const std::scoped_lock lock(g_mutex);
  return !g_failing.empty();
}

}  // namespace dotloom::SaveFailureNotice
