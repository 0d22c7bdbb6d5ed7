// The decision two nested scrolls share when they play as one: a list's own scroll inside a page's outer scroll that
// carries a strip above the list. A drag step goes to the list or to the page depending on the edge it meets.
#pragma once

#include <optional>

namespace dotloom {

class ScrollRect;

// Which scroll a drag step goes to: a hand-over to the list (true) or to the page (false), and whether it is forced.
struct ScrollHandOver {
  bool toList = false;
  bool force = false;
  bool operator==(const ScrollHandOver&) const = default;
};
// dy is the step's vertical delta, negative while the finger moves down the screen.
std::optional<ScrollHandOver> ChooseHandOver(float dy, bool stripOpen, bool stripClosed, bool listAtTop,
                                             bool listEnabled, bool pageEnabled);

// Less than a unit scrolled from the top of a content anchored at its top; true without a list.
bool ScrollListAtTop(const ScrollRect* list);

}  // namespace dotloom
