// A saved work itself: the 2D form and the 3D form behind one interface.
#pragma once

#include <memory>

namespace dotloom {

class ImageInfo;

class ISavedWorkData {
 public:
  virtual ~ISavedWorkData() = default;
  // PENDING: the work's cells, steps and dates.
  virtual std::shared_ptr<ImageInfo> ImageInfo() const = 0;
};

class SavedWorkData3D : public ISavedWorkData {
 public:
  std::shared_ptr<dotloom::ImageInfo> ImageInfo() const override {
    // PENDING: the 3D model's record.
    return nullptr;
  }
};

}  // namespace dotloom
