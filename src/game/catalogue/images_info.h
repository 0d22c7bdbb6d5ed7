// The picture catalogue and its views.
#pragma once

#include <memory>
#include <vector>

#include "game/catalogue/image_info.h"

namespace dotloom {

class ImagesInfo {
 public:
  std::vector<std::shared_ptr<DailyImageInfo>> DailyImages() {
    // PENDING: the daily pictures published so far, newest first.
    return {};
  }
};

}  // namespace dotloom
