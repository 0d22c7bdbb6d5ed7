// What a picture's record has in common with the records of saved works and photos.
#pragma once

#include "base/enum_names.h"

namespace dotloom {

enum class AccessStatus { Free = 0, Premium = 1 };
DOTLOOM_ENUM_NAMES(AccessStatus, Free, Premium)

// Something that can be locked. This is its own access, whatever that of a book it belongs to.
class IAccessStatusInfo {
 public:
  virtual ~IAccessStatusInfo() = default;
  virtual AccessStatus GetOwnAccessStatus() const = 0;
  virtual void SetAccessStatus(AccessStatus status) = 0;
};

// Something that a picture grid can hold.
class IViewableImage {
 public:
  virtual ~IViewableImage() = default;
};

}  // namespace dotloom
