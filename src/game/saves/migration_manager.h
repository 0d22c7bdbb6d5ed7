// Brings saved works of old formats up to date.
#pragma once

namespace dotloom {

class MigrationManager {
 public:
  static bool IsNeedMigration() {
    // PENDING: whether saves of an old format are waiting to be migrated.
    return false;
  }
};

}  // namespace dotloom
