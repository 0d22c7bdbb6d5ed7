// The record of a picture that the player made from a photo. Its id is also the picture's id.
#pragma once

#include <string>

#include "base/nrbf/record.h"
#include "game/catalogue/records/image_interfaces.h"

namespace dotloom {

enum class PhotoSource { Unknown = 0, Album = 1, Camera = 2, Selfie = 3 };
DOTLOOM_ENUM_NAMES(PhotoSource, Unknown, Album, Camera, Selfie)

struct PhotoInfo : Nrbf::Record, IViewableImage {
  static constexpr std::string_view kClassName = "PhotoInfo";

  PhotoInfo() = default;
  PhotoInfo(std::string id, PhotoSource source) : Id(std::move(id)), Source(source) {}

  void Describe(Nrbf::Members& members) override;

  std::string Id;
  PhotoSource Source = PhotoSource::Unknown;
  bool IsCloudUpdated = false;  // Only the cloud sync sets it.
};
DOTLOOM_RECORD(PhotoInfo)

}  // namespace dotloom
