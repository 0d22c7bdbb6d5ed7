#pragma once

#include <functional>

namespace dotloom {

// The colouring screens' offer of bombs or lassos, in a fresh unlocking window. A purchase adds the number bought and
// arms its mode; a failed one closes the window. `wanted`, asked as the answer comes, says whether the screen still
// takes it (empty: always); `ended` runs once the answer is taken, or at once when no window opens.
void OfferBoosters(bool bomb, std::function<bool()> wanted, std::function<void()> ended);

}  // namespace dotloom
