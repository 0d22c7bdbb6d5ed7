// What the catalogue knows about a picture before its file is fetched.
#pragma once

#include <string>

#include "base/date_time.h"

namespace dotloom {

class ImageInfo {
 public:
  virtual ~ImageInfo() = default;

  std::string id;
  // PENDING: the other members, and the stored form.
};

class DailyImageInfo : public ImageInfo {
 public:
  DateTime dateTime;  // The day of publication.
};

}  // namespace dotloom
