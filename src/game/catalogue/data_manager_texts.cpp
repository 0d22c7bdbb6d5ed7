// The catalogue manager's fetching of text tables.
#include "game/catalogue/data_manager.h"
#include "game/catalogue/server_connector.h"
#include "game/core/app_data/app_data.h"
#include "game/ui/localization/locales_helper.h"
#include "game/ui/localization/lockit_info.h"

namespace dotloom {

void DataManager::GetOneLanguageLockit(bool force, const std::string& locale,
                                       Action<std::shared_ptr<OneLanguageLockitInfo>> handler) {
  Routine::Start(this, LoadLockit(force, locale, std::move(handler)));
}

Task<> DataManager::LoadLockit(bool force, std::string locale, Action<std::shared_ptr<OneLanguageLockitInfo>> handler) {
  const std::string fileName = LocalesHelper::LockitFileName(locale);
  bool forceDownload = false;
  if (!force) {
    std::shared_ptr<OneLanguageLockitInfo> local;
    co_await SearchForLocalFile<OneLanguageLockitInfo>(
        fileName, [&local](std::shared_ptr<OneLanguageLockitInfo> found) { local = std::move(found); }, false);
    if (local && handler) handler(local);
    forceDownload = !local;
  }
  m_serverConnector->GetOneLangLockit(
      fileName, forceDownload,
      Bind(this, [fileName, handler](std::shared_ptr<OneLanguageLockitInfo> table, DateTime date) {
        if (!table) return;
        // The date moves on only with the copy, so that a copy that could not be written is fetched again.
        StoreDownloadedFile(fileName, *table, [date] { AppData::LockitFileDate.Set(date); });
        if (handler) handler(std::move(table));
      }));
}

}  // namespace dotloom
