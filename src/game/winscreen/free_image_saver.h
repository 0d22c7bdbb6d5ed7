// Renders a finished picture into an image for sharing and saving.
#pragma once

#include "engine/scene/component.h"

namespace dotloom {

class FreeImageSaver : public Component {
  // PENDING: the export of finished pictures.
};

}  // namespace dotloom
