// The record of a picture that the player made from a photo.
#pragma once

#include <string>

#include "game/catalogue/records/image_interfaces.h"

namespace dotloom {

enum class PhotoSource { Unknown = 0, Album = 1, Camera = 2, Selfie = 3 };
DOTLOOM_ENUM_NAMES(PhotoSource, Unknown, Album, Camera, Selfie)

// PENDING: the cloud mark and the stored form.
struct PhotoInfo : IViewableImage {
  std::string Id;
  PhotoSource Source = PhotoSource::Unknown;
};

}  // namespace dotloom
