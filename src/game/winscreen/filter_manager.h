// The list of filters that a finished picture can be shown with.
#pragma once

#include <memory>

#include "engine/scene/node.h"

namespace dotloom {

class Texture;

class FilterManager : public Component {
 public:
  static Handle<FilterManager> Instance() { return s_instance; }
  // The tile texture of a saved work's filter id; none for the empty filter or an unknown id.
  std::shared_ptr<Texture> GetFilter(int32_t filterId) const {
    // PENDING: the filters and their previews.
    return nullptr;
  }

 protected:
  void OnCreate() override { s_instance = this; }

 private:
  static inline Handle<FilterManager> s_instance;
};

}  // namespace dotloom
