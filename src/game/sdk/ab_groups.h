// The A/B tests' registry.
#pragma once

namespace dotloom {

class ABGroups {
 public:
  // Every A/B test has been started.
  static bool IsInit() {
    // PENDING: true once the A/B controller reports that all tests have started.
    return true;
  }
};

}  // namespace dotloom
