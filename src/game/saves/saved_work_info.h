// One row of the index of saved works: what screens list, count and open without loading the work.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/nrbf/record.h"
#include "game/catalogue/records/image_interfaces.h"

namespace dotloom {

class ImageInfo;

struct SavedWorkInfo : Nrbf::Record, IViewableImage {
  static constexpr std::string_view kClassName = "SavedWorkInfo";

  SavedWorkInfo() = default;
  // The book fields come from a book picture; the counts and the event flags are the store's to fill in.
  SavedWorkInfo(std::string id, dotloom::DateTime dateTime, bool completed, int32_t filterId, const ImageInfo& picture,
                bool isMeta, std::optional<std::vector<std::string>> bookListID);

  void Describe(Nrbf::Members& members) override;

  std::string Id;  // The work's, which names its files.
  // The key the row is listed under is the authority; listing all rows with their ids writes it here.
  std::optional<std::string> ImageInfoId;
  dotloom::DateTime DateTime;  // Local time of the last save; lists are newest first by it.
  bool Completed = false;
  bool IsPhoto = false;
  bool Is3D = false;
  int32_t FilterId = 0;
  bool IsCloudUpdated = false;  // Only the cloud sync sets it.
  bool IsBook = false;
  int32_t IndexInBook = 0;
  int32_t BookId = 0;
  bool IsEmptyProgress = false;
  int32_t PixelCount = 0;         // At the last save; 0 when no board was open.
  int32_t PixelCurrentCount = 0;  // Coloured of those.
  bool IsEventImage = false;
  bool IsWasCompleted = false;
  bool IsMeta = false;
  dotloom::DateTime LastGameQuit;
  std::optional<std::vector<std::string>> BookListID;  // Book pictures only.
};
DOTLOOM_RECORD(SavedWorkInfo)

}  // namespace dotloom
