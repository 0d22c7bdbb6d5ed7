// The saved progress of the meta game and of coins.
#pragma once

#include "base/nrbf/codecs.h"

namespace dotloom {

// PENDING: the per-zone progress and the date fields of the meta game.
class GameProgress : public Nrbf::Record {
 public:
  static constexpr std::string_view kClassName = "GameProgress";

  GameProgress() { ReinitNullable(); }

  void Describe(Nrbf::Members& members) override { members.Field("ModifiedDate", ModifiedDate); }
  // Recreates what a stored record lacks.
  void ReinitNullable() {
    // PENDING: recreate the per-zone table and fill the missing date fields with 0.
  }
  bool IsMetaEnd() const {
    // PENDING: whether the season has ended.
    return false;
  }

  // The meta game's finger hint was dismissed.
  bool ShowedMetaTutorFinger() const {
    // PENDING: the stored IsShowedMetaTutorFinger member.
    return false;
  }
  void SetShowedMetaTutorFinger(bool shown) {
    // PENDING: store it in the IsShowedMetaTutorFinger member.
  }

  int32_t ModifiedDate = 0;  // Seconds since 1970, UTC.
};
DOTLOOM_RECORD(GameProgress)

}  // namespace dotloom
