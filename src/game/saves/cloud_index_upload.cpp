// Writing the cloud's index: this machine's news merged into the index as the cloud holds it right then, the work
// files whose rows change going up in the same turn. And what a listing of the cloud's slots shows after a merge.
#include <filesystem>

#include "base/files.h"
#include "base/log.h"
#include "game/core/app_paths_config.h"
#include "game/core/storage/saves_in_order.h"
#include "game/core/storage/serializer.h"
#include "game/saves/cloud_index_merge.h"
#include "game/saves/cloud_manager.h"
#include "game/saves/google_play_connector.h"
#include "game/saves/saved_work_data.h"
#include "game/saves/saved_works_list.h"

namespace dotloom {
namespace {

std::string WorkId(const std::string& fileName) {
  return fileName.substr(0, fileName.size() - std::string_view(CloudManager::extDat).size());
}

std::optional<uint64_t> SizeOf(const std::string& path) {
  std::error_code error;
  const uint64_t size = std::filesystem::file_size(path, error);
  return error ? std::nullopt : std::optional(size);
}

}  // namespace

std::optional<CloudManager::SlotBatch> CloudManager::PrepareIndexUpload(const std::string& cloudBytes) {
  const std::shared_ptr<SavedWorksList> store = Store();
  if (!store) return std::nullopt;
  std::shared_ptr<CloudInfo> cloud;
  if (!cloudBytes.empty()) {
    const OlderDotNetVersionMigrationBinder::Scope binder(true);
    cloud = Serializer::LoadFromStream<CloudInfo>(AsBytes(cloudBytes));
    if (!cloud) Log::Warning("The cloud's index does not load; this machine's takes its place");
  }
  // A work's file goes up only when it is here whole and as its row says: one whose last save failed stays, and so
  // does its row; one whose save is still on its way goes with a later upload.
  std::map<std::string, std::string> files;
  const auto ready = [&](const std::string& id) {
    const std::string path = SavedWorksList::GetPathToSave(id);
    if (!IsSafeFileName(id + extDat) || SavesInOrder::Pending(path) || Serializer::Errors(path)) return false;
    try {
      std::string content = ReadTextFile(path);
      if (content.empty()) return false;
      files[id] = std::move(content);
      return true;
    } catch (const FileError&) {
      return false;
    }
  };
  IndexUpload upload = MergeIndexForUpload(cloud.get(), *store->ToCloudInfo(), ready, m_resend);
  SlotBatch batch;
  for (const std::string& id : upload.workIds) {
    batch.names.push_back(id + extDat);
    batch.contents.push_back(std::move(files.at(id)));
  }
  const Bytes index = Nrbf::Write(upload.index);
  batch.index.assign(index.begin(), index.end());
  return batch;
}

void CloudManager::CheckCloudFiles(const std::map<std::string, uint64_t>& slots) {
  const std::shared_ptr<SavedWorksList> store = Store();
  if (!store || !m_isSavesSynced) return;
  const RowsById local = IndexById(store->Dict());
  const RowsById cloud = IndexById(m_cloudDict);
  const RowsById deletedHere = IndexById(store->DeleteDict());
  const RowsById deletedThere = IndexById(m_cloudDeleteDict);
  const std::string saves = AppPathsConfig::SavesPath();
  bool resend = false;
  for (const auto& [name, size] : slots) {
    if (!name.ends_with(extDat) || !IsSafeFileName(name) || m_replacedRows.contains(name)) continue;
    const std::string id = WorkId(name);
    if (deletedHere.contains(id) || deletedThere.contains(id)) continue;
    const std::string path = SavedWorksList::GetPathToSave(id);
    const auto here = local.find(id);
    if (here == local.end()) {
      // A work that an older writer of the index left out: it is fetched, and listed when it comes.
      if (cloud.contains(id) || SizeOf(path)) continue;
      m_adopting.insert(name);
      GetOneRecordFromCloud(saves, name);
      ++m_coutReqeuests;
      continue;
    }
    // The same save on both sides, yet the cloud's copy is not this one: it is damaged, and the good one goes back.
    const auto there = cloud.find(id);
    const SavedWorkInfo& row = *here->second;
    if (there == cloud.end() || (row.Completed && !row.IsPhoto) || there->second->DateTime != row.DateTime) continue;
    if (SizeOf(path) == size) continue;
    if (const auto record = store->LoadById(id); record && record->Id == id) {
      Log::Warning("The cloud's copy of " + name + " differs from the same save here; it is put back");
      m_resend[id] = row.DateTime;
      resend = true;
    }
  }
  if (resend) SaveRecord(saves, SavedWorksList::kCloudInfoFile, "Saves");
}

}  // namespace dotloom
