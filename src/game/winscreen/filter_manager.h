// The list of filters that a finished picture can be shown with.
#pragma once

#include "engine/scene/component.h"

namespace dotloom {

class FilterManager : public Component {
  // PENDING: the filters and their previews.
};

}  // namespace dotloom
