/*
 * Loads a dictionary of per-picture records from one file in the downloads folder, updates it in
 * memory and writes it back when asked. AddView raises two counters together, and the count
 * getters hand a counter over and zero it, so a value read is consumed. Nothing here saves by
 * itself: changes last only once SaveViewList has run.
 */
#include "game/catalogue/view_info_manager.h"

#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"

namespace dotloom {
namespace {

std::string FilePath() { return AppPathsConfig::DownloadsPath() + AppPathsConfig::kViewInfoDictFile; }

// The member pointer picks the counter to empty, leaving the other alone. After three AddView
// calls, GetAllViews gives 3 and then 0, while GetViewsBeforeOpen still gives 3.
int32_t TakeCount(ViewInfo* record, int32_t ViewInfo::* counter) {
  return record ? std::exchange(record->*counter, 0) : 0;
}

}  // namespace

void ViewInfo::Describe(Nrbf::Members& members) {
  members.Field("hashId", hashId);
  members.Field("id", id);
  members.Field("allViews", allViews);
  members.Field("viewsBeforeOpen", viewsBeforeOpen);
  members.Field("zoomEvents", zoomEvents);
  members.Field("glitterToggleOnEventSent", glitterToggleOnEventSent);
  members.Field("glitterToggleOffEventSent", glitterToggleOffEventSent);
}

void ViewInfoManager::LoadViewList() {
  const std::string path = FilePath();
  std::shared_ptr<Dictionary> loaded;
  SavesInOrder::WaitFor(path);
  if (std::filesystem::exists(path)) loaded = Serializer::LoadFromFile<Dictionary>(path);
  // Entries without a record are dropped, so lookups that find an id also find a record.
  if (loaded) std::erase_if(*loaded, [](const auto& entry) { return entry.second == nullptr; });
  ViewInfoDict = loaded ? loaded : std::make_shared<Dictionary>();
}

void ViewInfoManager::SaveViewList() const {
  if (ViewInfoDict) SavesInOrder::PostIfChanged(FilePath(), Nrbf::Write(*ViewInfoDict));
}

void ViewInfoManager::AddView(const std::string& id) {
  if (!ViewInfoDict) return;
  // For an unknown id, operator[] inserts a null pointer, which must be filled before use.
  auto& record = (*ViewInfoDict)[id];
  if (!record) record = CreateViewInfo(id);
  ++record->allViews;
  ++record->viewsBeforeOpen;
}

ViewInfo* ViewInfoManager::GetOrAddViewInfo(const std::string& id, int32_t) {
  if (!ViewInfoDict) return nullptr;
  auto& record = (*ViewInfoDict)[id];
  if (!record) record = CreateViewInfo(id);
  return record.get();
}

ViewInfo* ViewInfoManager::GetViewInfo(const std::string& id) const {
  if (!ViewInfoDict) return nullptr;
  const auto found = ViewInfoDict->find(id);
  return found == ViewInfoDict->end() ? nullptr : found->second.get();
}

int32_t ViewInfoManager::GetAllViews(const std::string& id) { return TakeCount(GetViewInfo(id), &ViewInfo::allViews); }

int32_t ViewInfoManager::GetViewsBeforeOpen(const std::string& id) {
  return TakeCount(GetViewInfo(id), &ViewInfo::viewsBeforeOpen);
}

}  // namespace dotloom
