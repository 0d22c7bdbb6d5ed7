// Brings saved works of old formats up to date, and removes saves marked for deletion.
#pragma once

namespace dotloom {

class MigrationManager {
 public:
  static bool IsNeedMigration() {
    // PENDING: whether saves of an old format are waiting to be migrated.
    return false;
  }
  static void Process() {
    // PENDING: migrate the old saves on a routine.
  }
  static bool IsProcess() {
    // PENDING: true while a migration runs.
    return false;
  }
  static void CheckSavesForDelete() {
    // PENDING: remove the saves listed in delete.swl.
  }
  // The catalogue file while the coin economy is off.
  static const char* GetContentURL() { return IsNeedMigration() ? "data/library_5.json" : "data/library_6.json"; }
};

}  // namespace dotloom
