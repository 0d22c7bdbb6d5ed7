// Moves saved works of old versions to the current format.
#pragma once

#include <string>

namespace dotloom {

class MigrationManager {
 public:
  static bool IsNeedMigration() {
    // PENDING: whether saved works of an old version await migration.
    return false;
  }
  static std::string GetContentURL() { return IsNeedMigration() ? "data/library_5.json" : "data/library_6.json"; }
};

}  // namespace dotloom
