// The coin header that a scene's popups share.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

class InfoHeader : public Component {
  // PENDING: the coin balance and its animations.
};

}  // namespace dotloom
