/*
 * Brings the stored values of an earlier version up to the running one. Migrate compares the last
 * version with the current one, fills in missing values and only then stores the current version.
 * Many steps write a key just when it is missing, so repeating them at the next start changes
 * nothing.
 */
#include "game/core/app_data/migration.h"

#include <algorithm>

#include "base/clock.h"
#include "base/strings.h"
#include "engine/platform/application.h"
#include "game/core/app_data/app_data.h"
#include "game/core/app_data/player_prefs_wrapper.h"

namespace dotloom::AppData {
namespace {

namespace Prefs = PlayerPrefsWrapper;

constexpr double kDaysUntilOldUser = 14;

std::string LastVersion() { return LastApplicationVersion.Get().value_or(""); }
bool IsUpgrade() { return !LastVersion().empty() && IsVersionNew(); }
bool HasPlayedBefore() { return SessionId.Get() > 1; }

// Tests for the key and not the value, so a stored false or 0 is kept.
void SetIfMissing(const auto& stored, auto value) {
  if (!Prefs::Exists(stored.key)) stored.Set(value);
}

void RecordInstallAndUpgrade() {
  if (IsNullOrEmpty(InstallApplicationVersion.Get())) {
    // For an install older than this key, the last version known is the closest answer.
    InstallApplicationVersion.Set(LastVersion().empty() ? Application::Version() : LastVersion());
  }
  if (IsUpgrade()) {
    FixSessionId();
    UserFromPreviousVersion.Set(true);
  }
}

// The old keys said what is shown. With none of them, as on a fresh install, completed pictures are hidden and
// models are shown.
void MigrateFilters() {
  if (!Prefs::Exists(Hide3D.key)) {
    if (Prefs::Exists(kOldShow3D)) {
      // The meaning is reversed: an old show value of true becomes a hide value of false.
      Hide3D.Set(!Prefs::GetBool(kOldShow3D));
      HideCompleted.Set(!Prefs::GetBool(kOldShowCompleted));
    } else {
      HideCompleted.Set(true);
      Hide3D.Set(false);
    }
  }
  SetIfMissing(HideSparkles, false);
}

void RecordFirstLaunch() {
  if (DateOnFirstLauch.Get() == 0) {
    DateOnFirstLauch.Set(Clock::Today().ToDayNumber());
    NeedToInsertLocalImages.Set(true);
    FirstLaunch.Set(Clock::UtcNow());
    SecondsInGame.Set(0);
  }
  // Outside the block above, so that a player turns old at a later start.
  IsOldUser.Set(Clock::UtcNow() - FirstLaunch.Get() > TimeSpan::FromDays(kDaysUntilOldUser));
}

void WriteUpdateMarkers() {
  if (HasPlayedBefore()) SetIfMissing(CrossPromoCount, SessionId.Get());
  for (const StoredBool& marker : {UpdateTo3_3, UpdateTo3_5, UpdateTo4_2, UpdateTo4_3, UpdateTo5_2, UpdateTo5_2_GP,
                                   UpdateTo5_3_GP, UpdateTo6_1, UpdateTo6_3}) {
    // Runs after FixSessionId, so a player whose 2 sessions were corrected to 1 gets false here.
    SetIfMissing(marker, HasPlayedBefore());
  }
  SetIfMissing(UpdateTo75, IsUpgrade());
  SetIfMissing(IsFirstInappClosed, HasPlayedBefore());  // Who had played before needs no onboarding.
  if (!Prefs::Exists(UpdateTo5_1.key)) {
    FixBonusEvent();
    UpdateTo5_1.Set(HasPlayedBefore());
    SessionId51.Set(SessionId.Get());
  }
  if (LastVersion().empty()) SetIfMissing(BoostersSyncMigrated_7_3_0_iOS, true);
}

// So that the first check of the run fetches these files.
void ForgetContentDates() {
  if (IsVersionNew()) MetaBundleFileDate.Set(DateTime::Min());
  for (const StoredDate& date : {BookFileDate, LibraryFileDate, LockitFileDate, BalanceFileDate})
    date.Set(DateTime::Min());
}

}  // namespace

bool IsVersionNew() { return LastApplicationVersion.Get() != Application::Version(); }

void Migrate() {
  RecordInstallAndUpgrade();
  MigrateFilters();
  RecordFirstLaunch();
  WriteUpdateMarkers();
  ForgetContentDates();
  // Must follow the steps that use IsUpgrade or IsVersionNew, since both are false from here on.
  LastApplicationVersion.Set(Application::Version());
  AnimationEnabled.Set(false);
  FixBonusEvent();
}

bool FixSessionId() {
  // A count of 2 at the upgrade can be one session counted twice. A higher count is left as it is.
  if (!IsUpgrade() || SessionId.Get() != 2) return false;
  const auto parts = Split(LastVersion(), '.', EmptyParts::Skip);
  // 6.8.2 splits into 6, 8 and 2 and passes; 6.10 and 7.8 do not.
  if (parts.size() < 2 || parts[0] != "6" || (parts[1] != "8" && parts[1] != "9")) return false;
  SessionId.Set(1);
  return true;
}

void FixBonusEvent() {
  auto packs = OpenedBonuses.Get();
  const auto damaged =
      std::ranges::find_if(packs, [](const auto& pack) { return Contains(pack, "System.Collections.Generic"); });
  // Without a damaged entry nothing is written, so the hook that copies the list does not run.
  // With several, one call repairs the first.
  if (damaged == packs.end()) return;
  *damaged = "#flowers_rewards";
  OpenedBonuses.Set(packs);
}

}  // namespace dotloom::AppData
