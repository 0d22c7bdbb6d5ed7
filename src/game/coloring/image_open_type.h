// How a picture is opened for colouring.
#pragma once

#include "base/enum_names.h"

namespace dotloom {

enum class ImageOpenType { New, Continued, Reopened, Restart };
DOTLOOM_ENUM_NAMES(ImageOpenType, New, Continued, Reopened, Restart)

}  // namespace dotloom
