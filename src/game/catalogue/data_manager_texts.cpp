// The catalogue manager's fetching of text tables.
#include "game/catalogue/data_manager.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/serializer.h"
#include "game/ui/localization/locales_helper.h"
#include "game/ui/localization/lockit_info.h"

namespace dotloom {

void DataManager::GetOneLanguageLockit(bool force, const std::string& locale,
                                       Action<std::shared_ptr<OneLanguageLockitInfo>> handler) {
  // PENDING: look in the downloads folder first, and afterwards ask the content server for a newer table.
  if (force) return;
  const std::string embedded = AppPathsConfig::StreamingAssetsPath() + LocalesHelper::LockitFileName(locale);
  if (auto table = Serializer::LoadFromFile<OneLanguageLockitInfo>(embedded)) handler(std::move(table));
}

}  // namespace dotloom
