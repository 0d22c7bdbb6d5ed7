// One row of the index of saved works.
#pragma once

#include <optional>
#include <string>

#include "base/date_time.h"
#include "game/catalogue/records/image_interfaces.h"

namespace dotloom {

// PENDING: the work's id, dates, progress and book, and the stored form.
struct SavedWorkInfo : IViewableImage {
  std::optional<std::string> ImageInfoId;
  bool IsPhoto = false;
  bool Is3D = false;
  bool Completed = false;
  DateTime LastGameQuit;  // Device local time the player last left the picture.
};

}  // namespace dotloom
