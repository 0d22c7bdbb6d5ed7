// Facts and services of the device's system.
#pragma once

#include <string>

#include "engine/platform/application.h"

namespace dotloom {

class SystemToolsWrapper {
 public:
  static std::string GetLocale() {
    // PENDING: ask the device's SystemTool, which maps the system's locale to a supported tag.
    return Application::Locale();
  }
};

}  // namespace dotloom
