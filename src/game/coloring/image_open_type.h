// How a picture is opened for colouring.
#pragma once

#include "base/enum_names.h"

namespace dotloom {

enum class ImageOpenType { New = 0, Continued = 1, Reopened = 2, Restart = 3 };
DOTLOOM_ENUM_NAMES(ImageOpenType, New, Continued, Reopened, Restart)

}  // namespace dotloom
