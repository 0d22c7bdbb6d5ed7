// Tells the player when what they do is not being kept, as a full disk or a folder that became read-only leaves it.
// A run of failures begins when a save of one of the player's files fails while none of theirs is failing, and ends
// once each file whose save failed has been saved again; the player hears of it once a run, as the run begins. The
// saves themselves are tried again as the game goes on, as ever.
#pragma once

#include <string>

namespace dotloom::SaveFailureNotice {

inline constexpr char kTextKey[] = "save_failed_toast";

// After every save through the serializer, from any thread. Only files of the saves and photos folders count: the
// rest are copies of what the server holds.
void Heard(const std::string& fileName, bool saved);
// Whether a run of failures is going on.
bool Failing();

}  // namespace dotloom::SaveFailureNotice
