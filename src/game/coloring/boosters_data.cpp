#include "game/coloring/boosters_data.h"

#include "base/clock.h"

namespace dotloom {

void BoostersData::UpdateTimestamp() {
  // Whole seconds, stored as the signed 32-bit value the file holds.
  Timestamp = static_cast<int32_t>(Clock::UtcNow().ToUnixSeconds());
}

}  // namespace dotloom
