// Keeping the index true to the work files, the counts text for the support desk, and the rewrite of book rows.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "base/clock.h"
#include "base/files.h"
#include "base/format.h"
#include "base/log.h"
#include "base/nrbf/nrbf.h"
#include "engine/assets/image_codec.h"
#include "engine/scene/world.h"
#include "engine/tasks/waits.h"
#include "engine/tasks/workers.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/coloring/board/board_colors.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_paths_config.h"
#include "game/core/scene_names.h"
#include "game/core/storage/old_save_data_dictionary.h"
#include "game/menu/main_menu.h"
#include "game/saves/index_copies.h"
#include "game/saves/saved_work_rows.h"
#include "game/saves/saved_works_list.h"
#include "game/sdk/corva_lune_plugin_wrapper.h"
#include "game/services/analytics_manager.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/window_manager.h"

namespace dotloom {
namespace {

constexpr char kValidationSwitch[] = "heavy_saves_validation_enabled";
constexpr float kBookPollSeconds = 0.1f;
constexpr float kBookWaitSeconds = 5;
constexpr int64_t kMillisecondsPerSecond = 1000;
constexpr int64_t kNanosecondsPerTick = 100;
constexpr float kFullAlpha = 255;
// The two phone systems that kept the saved files in a folder of their own.
constexpr int kFirstApiLevelWithOwnFolders = 21;
constexpr int kLastApiLevelWithOwnFolders = 22;

// The paths of the saves folder's work files, by name, so that every run walks them in one order. Plain text: making
// thousands of paths costs more than reading the folder.
std::vector<std::string> WorkFiles() {
  const std::string folder = AppPathsConfig::SavesPath();  // It ends with a slash.
  std::vector<std::string> files;
  for (const FolderEntry& entry : ListFolder(folder)) {
    if (entry.name.ends_with(SavedWorksList::kSaveExtension)) files.push_back(folder + entry.name);
  }
  std::ranges::sort(files);
  return files;
}

DateTime LastWriteTime(const std::filesystem::path& file) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(file, error);
  if (error) return Clock::Now();
  const auto sinceEpoch = std::chrono::file_clock::to_sys(written).time_since_epoch();
  const int64_t ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / kNanosecondsPerTick;
  return DateTime(DateTime::UnixEpoch().Ticks() + ticks, DateTimeKind::Utc).ToLocal();
}

// The cell counts a row rebuilt from a work file takes from the file itself, as the board would count them: a 2D
// preview holds the picture's blank cells pure white, coloured cells opaque and open ones clear. A 3D file holds which
// cubes are coloured but not how many the model shows, so only a completed model is counted.
void CountFromFile(const ISavedWorkData& record, SavedWorkInfo& row) {
  if (const auto* model = dynamic_cast<const SavedWorkData3D*>(&record)) {
    if (!record.Completed) return;
    row.PixelCount = row.PixelCurrentCount = static_cast<int32_t>(std::ranges::count(model->Progress, true));
    return;
  }
  if (record.Preview.empty()) return;
  const auto preview = DecodeImage(record.Preview);
  if (!preview) return;
  int32_t cells = 0, coloured = 0;
  for (const Color32 pixel : preview->pixels) {
    if (pixel == board::kPureWhite) continue;
    ++cells;
    coloured += static_cast<float>(pixel.a) / kFullAlpha > board::kPercentAlpha;
  }
  row.PixelCount = cells;
  row.PixelCurrentCount = record.Completed ? cells : coloured;
}

// What the start found of a work file against the index: written after it (a kill or a failed write of the index came
// between the two), and its step log with it, as a save made here writes the log before its file.
constexpr uint8_t kWrittenAfterIndex = 1;
constexpr uint8_t kSavedHereAfterIndex = 2;

std::optional<std::filesystem::file_time_type> WriteTime(const std::string& file) {
  std::error_code error;
  const auto written = std::filesystem::last_write_time(file, error);
  return error ? std::nullopt : std::optional(written);
}

// The row as the work's own file tells it: its flags and, where the file shows them, its counts.
SavedWorkInfo RowFromFile(const SavedWorkInfo& row, const ISavedWorkData& record) {
  SavedWorkInfo mended = row;
  mended.Completed = record.Completed;
  mended.IsEmptyProgress = record.EmptyProgress;
  if (!record.Is3D()) {
    // A 3D save leaves these alone.
    mended.IsWasCompleted = row.IsWasCompleted || record.WasCompleted;
    mended.FilterId = record.FilterId;
    mended.IsMeta = record.IsMeta;
  }
  CountFromFile(record, mended);
  return mended;
}

auto FromFile(const SavedWorkInfo& row) {
  return std::tie(row.Completed, row.IsEmptyProgress, row.IsWasCompleted, row.FilterId, row.IsMeta, row.PixelCount,
                  row.PixelCurrentCount);
}

// A picture's rows in the index that the check is matched against, or none.
using RowsOf = std::function<const SavedWorksList::Rows*(const std::string& picture)>;

// The places of the records that the check, walking them in order, would act on: the others have their row in the
// index with the completion that the check will find in it when it comes to them, so it would leave them alone. A
// record whose row is missing stays in, and so the check sees any row that an earlier one adds. Touches only what
// is passed. So does a record whose file was written after the index (`written`, by place, where given).
std::vector<size_t> FilesThatMayChange(const RowsOf& rowsOf,
                                       const std::vector<std::shared_ptr<ISavedWorkData>>& records,
                                       const std::vector<uint8_t>* written = nullptr) {
  std::vector<size_t> places;
  std::unordered_map<const SavedWorkInfo*, bool> completion;  // The rows that the check will have changed by then.
  for (size_t place = 0; place < records.size(); ++place) {
    const ISavedWorkData* record = records[place].get();
    if (!record || !record->ImageInfo()) continue;
    std::shared_ptr<SavedWorkInfo> row;
    if (const SavedWorksList::Rows* rows = rowsOf(record->ImageInfo()->Id)) row = FindRow(*rows, record->Id);
    if (row && written && (*written)[place] != 0) {
      completion.insert_or_assign(row.get(), record->Completed);
    } else if (row) {
      const auto [state, first] = completion.try_emplace(row.get(), row->Completed);
      if (state->second == record->Completed) continue;
      state->second = record->Completed;
    }
    places.push_back(place);
  }
  return places;
}

}  // namespace

int32_t SavedWorksList::MendRows(const std::vector<std::string>& files,
                                 const std::vector<std::shared_ptr<ISavedWorkData>>& records,
                                 const std::vector<size_t>* only, const std::unordered_set<std::string>* passed,
                                 const std::vector<uint8_t>* written) {
  int32_t fixed = 0;
  const auto check = [&](size_t index) {
    const std::shared_ptr<ISavedWorkData>& record = records[index];
    if (!record || !record->ImageInfo()) return;
    if (passed && passed->contains(record->Id)) return;
    auto& rows = (*m_dict)[record->ImageInfo()->Id];
    if (const auto row = FindRow(rows, record->Id); row && written && (*written)[index] != 0) {
      // The file is a later save than its row: the row takes what the file tells. Its date moves on to the file's
      // only for a save made here; a file fetched from the cloud keeps the cloud's date, or it could beat a later
      // save made elsewhere.
      SavedWorkInfo mended = RowFromFile(*row, *record);
      if (FromFile(mended) == FromFile(*row)) return;
      if ((*written)[index] == kSavedHereAfterIndex) {
        const DateTime date = LastWriteTime(files[index]);
        if (date > mended.DateTime) mended.DateTime = mended.LastGameQuit = date;
      }
      *row = mended;
    } else if (row) {
      if (row->Completed == record->Completed) return;
      row->Completed = record->Completed;
    } else {
      rows.push_back(CreateNewSwi(*record, LastWriteTime(files[index])));
      CountFromFile(*record, *rows.back());
    }
    ++fixed;
  };
  if (only) {
    for (const size_t index : *only) check(index);
  } else {
    for (size_t index = 0; index < files.size(); ++index) check(index);
  }
  return fixed;
}

int32_t SavedWorksList::CheckSavedWorks(bool saveCloudInfo, const ReadAhead* ahead) {
  if (!CorvaLunePluginWrapper::Instance().GetConfigParamBool(kValidationSwitch, true)) return 0;
  AnalyticsManager::Instance().heavy_saves_validation_applied_start();
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::string> readFiles;
  std::vector<std::shared_ptr<ISavedWorkData>> readRecords;
  if (!ahead) {
    readFiles = WorkFiles();
    readRecords = LoadAll(readFiles);
  }
  const bool written = ahead && ahead->writtenAfterIndex.size() == ahead->workFiles.size();
  const int32_t fixed = MendRows(ahead ? ahead->workFiles : readFiles, ahead ? ahead->works : readRecords,
                                 ahead && ahead->toCheck ? &*ahead->toCheck : nullptr, nullptr,
                                 written ? &ahead->writtenAfterIndex : nullptr);
  if (fixed > 0) {
    // The fixed index is written in order, from a copy. The start's check writes it after the side lists as read,
    // like the rest of the start's writes, and the start writes the cloud's record from the same copy; the check
    // after a sync writes the cloud's record after it, and the cloud hears of it once it has landed.
    SaveInOrder(true, saveCloudInfo);
  }
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - started + (ahead ? ahead->matching : std::chrono::steady_clock::duration{}));
  AnalyticsManager::Instance().heavy_saves_validation_applied_finish(fixed, elapsed.count() / kMillisecondsPerSecond);
  return fixed;
}

void SavedWorksList::CheckSavedWorksAfterSync() {
  if (m_changedWhileChecking) {
    m_checkAgain = true;
    return;
  }
  if (!CorvaLunePluginWrapper::Instance().GetConfigParamBool(kValidationSwitch, true)) return;
  m_changedWhileChecking.emplace();
  // Its own life is the store's: a check under way ends with it, and nothing else stops it.
  Routine::Start(Owner(this), CheckAfterSync());
}

Task<> SavedWorksList::CheckAfterSync() {
  // The files whose records may change the rows, and those records: usually none.
  struct Read {
    std::vector<std::string> files;
    std::vector<std::shared_ptr<ISavedWorkData>> records;
  };
  if (!m_indexCopier) m_indexCopier = std::make_shared<IndexCopier>();
  do {
    m_checkAgain = false;
    m_changedWhileChecking.emplace();
    AnalyticsManager::Instance().heavy_saves_validation_applied_start();
    const auto started = std::chrono::steady_clock::now();
    // The worker matches the files against a copy of the rows as they are now, and gives back only the records that
    // differ from it; the rest are freed there too, which would take a frame of its own. A save of a work posted
    // before this is read as it lands: the read of each file waits for it.
    Read read = co_await RunOnWorker([rows = m_indexCopier->CopyComparingAll(*m_dict)]() -> Read {
      std::vector<std::string> files;
      try {
        files = WorkFiles();
      } catch (const std::exception& error) {
        Log::Error(std::string("The saves folder could not be read for the check after a sync: ") + error.what());
        return {};
      }
      std::vector<std::shared_ptr<ISavedWorkData>> records = LoadAll(files);
      std::unordered_map<std::string_view, const Rows*> pictures;
      for (const IndexCopy::Entry& entry : *rows) pictures.emplace(entry.first, &entry.second);
      const auto rowsOf = [&](const std::string& picture) -> const Rows* {
        const auto found = pictures.find(picture);
        return found == pictures.end() ? nullptr : found->second;
      };
      Read differing;
      for (const size_t place : FilesThatMayChange(rowsOf, records)) {
        differing.files.push_back(files[place]);
        differing.records.push_back(std::move(records[place]));
      }
      return differing;
    });
    const int32_t fixed = MendRows(read.files, read.records, nullptr, &*m_changedWhileChecking);
    if (fixed > 0) {
      SaveInOrder(true, true);
      if (const Handle<WindowManager> windows = WindowManager::Instance()) {
        if (const auto menu = windows->GetMainMenu()) menu->MyWorksViewReinit(false);
      }
    }
    const auto elapsed =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    AnalyticsManager::Instance().heavy_saves_validation_applied_finish(fixed, elapsed.count() / kMillisecondsPerSecond);
  } while (m_checkAgain);
  m_changedWhileChecking.reset();
}

Task<std::shared_ptr<SavedWorksList::ReadAhead>> SavedWorksList::ReadFilesAhead() {
  const std::string indexPath = AppPathsConfig::SavesPath() + kIndexFile;
  const std::string backupPath = AppPathsConfig::SavesPath() + kBackupFile;
  const bool backsUp = !AppData::IsBackupSaved.Get();
  const bool checksWorks = CorvaLunePluginWrapper::Instance().GetConfigParamBool(kValidationSwitch, true);
  // On the worker nothing is reported: a failure leaves it all to Init, which reads again and reports; so does the
  // backup's, which Init reports where it would have made it.
  const auto read = [indexPath, backupPath, backsUp, checksWorks]() -> std::shared_ptr<ReadAhead> {
    try {
      auto ahead = std::make_shared<ReadAhead>();
      if (std::filesystem::exists(indexPath)) {
        const Bytes bytes = ReadFile(indexPath);
        auto index = Nrbf::Read<std::optional<SavedWorksDict>>(bytes);
        if (!index) return nullptr;
        ahead->index = std::make_shared<SavedWorksDict>(*std::move(index));
        if (backsUp) {
          ahead->backupTried = true;
          try {
            BackUpIndex(backupPath, bytes);
          } catch (const std::exception& error) {
            ahead->backupFailure = error.what();
          }
        }
        ahead->copier = std::make_shared<IndexCopier>();
        ahead->copier->CopyComparingAll(*ahead->index);
        ahead->countsText = CountsText(*ahead->index);
      }
      if (!checksWorks) return ahead;
      ahead->workFiles = WorkFiles();
      ahead->works.reserve(ahead->workFiles.size());
      const OlderDotNetVersionMigrationBinder::Scope binder(true);  // As every read of a work file.
      for (const std::string& file : ahead->workFiles) {
        ahead->works.push_back(
            std::filesystem::exists(file) ? Nrbf::Read<std::shared_ptr<ISavedWorkData>>(ReadFile(file)) : nullptr);
      }
      const auto matching = std::chrono::steady_clock::now();
      // A work file written after the index is a save whose row the index does not hold yet.
      if (const auto indexWritten = ahead->index ? WriteTime(indexPath) : std::nullopt) {
        ahead->writtenAfterIndex.assign(ahead->workFiles.size(), 0);
        for (size_t place = 0; place < ahead->workFiles.size(); ++place) {
          const std::string& file = ahead->workFiles[place];
          const auto written = WriteTime(file);
          if (!written || *written <= *indexWritten) continue;
          const std::string log = file.substr(0, file.size() - std::strlen(kSaveExtension)) + kHistoryExtension;
          const auto logged = WriteTime(log);
          ahead->writtenAfterIndex[place] =
              logged && *logged > *indexWritten ? kSavedHereAfterIndex : kWrittenAfterIndex;
        }
      }
      const SavedWorksDict* index = ahead->index.get();
      ahead->toCheck = FilesThatMayChange(
          [index](const std::string& picture) -> const Rows* {
            if (!index) return nullptr;
            const auto rows = index->find(picture);
            return rows == index->end() ? nullptr : &rows->second;
          },
          ahead->works, ahead->writtenAfterIndex.empty() ? nullptr : &ahead->writtenAfterIndex);
      ahead->matching = std::chrono::steady_clock::now() - matching;
      return ahead;
    } catch (...) {
      return nullptr;
    }
  };
  co_return co_await RunOnWorker(read);
}

void SavedWorksList::CountSavesByType() { m_savedWorksByType = CountsText(*m_dict); }

std::string SavedWorksList::CountsText(const SavedWorksDict& index) {
  int all = 0, completed = 0, model = 0, book = 0, photo = 0, event = 0;
  for (const auto& [id, rows] : index) {
    for (const auto& row : rows) {
      if (!row) continue;
      ++all;
      completed += row->Completed;
      model += row->Is3D;
      book += row->IsBook;
      photo += row->IsPhoto;
      event += row->IsEventImage;
    }
  }
  return Format("All={0} completed={1} 3d={2} book={3} photo={4} event={5}", all, completed, model, book, photo, event);
}

void SavedWorksList::RewriteBooksSaves(bool afterSync) {
  const auto& done = afterSync ? AppData::BookSavesRewritedAfterSync : AppData::BookSavesRewrited;
  if (done.Get()) return;
  Routine::Start(RoutineHost(), RewriteBooks(afterSync));
}

// Rows keep their dates: a rewrite that dated them now would make stale works beat newer ones in the cloud.
Task<> SavedWorksList::RewriteBooks(bool afterSync) {
  DataManager& catalogue = DataManager::Instance();
  for (float budget = kBookWaitSeconds; budget > 0 && !catalogue.IsHasBookImages(); budget -= kBookPollSeconds) {
    co_await WaitSeconds(kBookPollSeconds);
  }
  co_await WaitSeconds(kBookPollSeconds);
  const auto* books = catalogue.GetBooks();
  if (!books || books->empty()) co_return;  // No flag: it runs again when next asked.

  for (auto& [imageId, rows] : *m_dict) {
    for (const auto& [bookId, book] : *books) {
      const auto found = std::ranges::find(book, imageId, &BookImageInfo::Id);
      if (found == book.end() || rows.empty()) continue;
      for (const auto& row : rows) {
        if (!row) continue;
        row->IsBook = true;
        row->IndexInBook = (*found)->IndexInBook;
        row->BookId = (*found)->BookId;
      }
    }
  }
  SaveInOrder(true, true);
  (afterSync ? AppData::BookSavesRewritedAfterSync : AppData::BookSavesRewrited).Set(true);

  if (!World::IsActiveScene(scenes::kMenu)) co_return;
  co_await WaitUntil([] { return static_cast<bool>(WindowManager::Instance()); });
  co_await WaitSeconds(kBookPollSeconds);
  if (const auto menu = WindowManager::Instance()->GetMainMenu()) menu->UpdateMyWorksViews();
}

void SavedWorksList::ForceUpdateList() {
  for (const auto& file : WorkFiles()) {
    const std::string id = std::filesystem::path(file).stem().string();
    if (!GetImageIdBySwdId(id)) UpdateList(id, LastWriteTime(file));
  }
  Save(false);
}

void SavedWorksList::UpdateList(const std::string& saveId, DateTime dateTime) {
  const auto record = LoadById(saveId);
  if (!record || !record->ImageInfo()) return;
  const SavedWorksDict& index = *m_dict;
  const auto listed = index.find(record->ImageInfo()->Id);
  if (const auto row = listed == index.end() ? nullptr : FindRow(listed->second, saveId)) {
    row->DateTime = row->LastGameQuit = dateTime;
    return;
  }
  // Made before the list is taken for changing: making a row tells others of it, who may ask the store, and what the
  // store keeps over all rows is current again only once the row is in its list.
  auto added = CreateNewSwi(*record);
  (*m_dict)[record->ImageInfo()->Id].push_back(std::move(added));
}

void SavedWorksList::CopyAllFilesToInternalStorage() {
  if (AppData::CopyToInternalDone.Get()) return;
  const int apiLevel = SystemToolsWrapper::GetAndroidApiLevel();
  if (apiLevel != kFirstApiLevelWithOwnFolders && apiLevel != kLastApiLevelWithOwnFolders) return;
  // The data folder's own folders are the ones the game reads, so only a file that is missing is copied.
  const std::string data = AppPathsConfig::GetPersistantPath();
  for (const auto& [from, to] : {std::pair{data + "/Saves/", AppPathsConfig::SavesPath()},
                                 std::pair{data + "/Photos/", AppPathsConfig::PhotosPath()},
                                 std::pair{data + "/StreamingAssets/", AppPathsConfig::DownloadsPath()}}) {
    for (const FolderEntry& entry : ListFolder(from)) {
      std::error_code error;
      if (entry.isFolder || std::filesystem::exists(to + entry.name, error)) continue;
      std::filesystem::copy_file(from + entry.name, to + entry.name, error);
      if (error) Log::Error("A saved file could not be copied: " + entry.name + ": " + error.message());
    }
  }
  AppData::CopyToInternalDone.Set(true);
}

}  // namespace dotloom
