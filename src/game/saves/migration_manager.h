// Moves saves of older versions into the current form, and removes saves marked for deletion.
#pragma once

namespace dotloom {

class MigrationManager {
 public:
  static bool IsNeedMigration() {
    // PENDING: whether saves of an older version are on the device.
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
};

}  // namespace dotloom
