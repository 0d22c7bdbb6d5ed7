// The layer that draws glitter over previews and boards.
#pragma once

#include "engine/scene/component.h"

namespace dotloom {

class GlitterUi : public Component {
  // PENDING: the glitter materials and their animation.
};

}  // namespace dotloom
