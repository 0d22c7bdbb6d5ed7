// Brings saved works of old formats up to date.
#pragma once

namespace dotloom {

class MigrationManager {
 public:
  static bool IsNeedMigration() {
    // PENDING: whether saves of an old format are waiting to be migrated.
    return false;
  }
  // The catalogue file while the coin economy is off.
  static const char* GetContentURL() { return IsNeedMigration() ? "data/library_5.json" : "data/library_6.json"; }
};

}  // namespace dotloom
