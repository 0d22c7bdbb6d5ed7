// A 3D picture's model of coloured cubes.
#pragma once

#include "base/json.h"
#include "base/nrbf/codecs.h"

namespace dotloom {

// PENDING: the cubes, the palette and the model's size.
class CustomVox : public Nrbf::Record {
 public:
  static constexpr std::string_view kClassName = "CustomVox";

  CustomVox() = default;
  // From the "data" object of a model file.
  explicit CustomVox(const Json& data) {
    // PENDING: build the model.
  }

  void Describe(Nrbf::Members&) override {}
};
DOTLOOM_RECORD(CustomVox)

}  // namespace dotloom
