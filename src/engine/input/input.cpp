/*
 * Turns the raw events queued by Push into the touches, keystrokes and wheel motion of one frame.
 * BeginFrame ages what the last frame showed and applies events from the front of the queue until
 * one has to wait; that one and all behind it stay for later frames, which keeps their order.
 * Fingers and mouse buttons alike become touches through ApplyStep. One static Tracker holds the
 * state.
 */
#include "engine/input/input.h"

#include <deque>
#include <optional>
#include <utility>

namespace dotloom::Input {
namespace {

using RawInput::Step;

// The two touches of the right button lie this many pixels to either side of the mouse.
constexpr Vec2 kPanSpread{8, 0};

// What a touch stands for.
struct Source {
  enum class Kind { Finger, LeftButton, PanLeft, PanRight } kind;
  int64_t finger = 0;

  bool operator==(const Source&) const = default;
};
using enum Source::Kind;

class Tracker {
 public:
  std::deque<RawInput::Any> queue;
  std::vector<Touch> touches;
  std::vector<Keystroke> keystrokes;
  Vec2 lastPosition;
  Vec2 wheel;
  bool mouseUsedLast = false;
  bool textEntry = false;
  bool multiTouch = true;

  void BeginFrame() {
    // Has to come before the queue: it drops finished touches and moves new ones on from Began,
    // which is what waiting events wait for.
    AgeTouches();
    keystrokes.clear();
    wheel = {};
    while (!queue.empty() && std::visit([this](const auto& event) { return Apply(event); }, queue.front())) {
      queue.pop_front();
    }
  }

 private:
  void AgeTouches() {
    // Runs backwards so that erasing does not shift the entries still to be visited. Both lists
    // lose the same index, since a touch and its source are matched by position.
    for (size_t i = touches.size(); i-- > 0;) {
      if (touches[i].IsOver()) {
        touches.erase(touches.begin() + i);
        m_sources.erase(m_sources.begin() + i);
      } else {
        touches[i].phase = TouchPhase::Stationary;
        touches[i].delta = {};
      }
    }
  }

  // Each of these answers false when the event has to wait for the next frame.
  bool Apply(const RawInput::Finger& event) {
    if (!ApplyStep({Finger, event.id}, event.step, event.position)) return false;
    lastPosition = event.position;
    mouseUsedLast = false;
    return true;
  }

  bool Apply(const RawInput::MouseButton& event) {
    const Step step = event.down ? Step::Down : Step::Up;
    const bool applied = event.button == RawInput::Button::Left ? ApplyStep({LeftButton}, step, event.position)
                                                                : ApplyPan(step, event.position);
    if (applied) NoteMouse(event.position);
    return applied;
  }

  bool Apply(const RawInput::MouseMove& event) {
    // A button that is not held has no source and lets the move pass. If the pan has to wait after
    // the left touch has moved, the repeat next frame adds no distance to the left touch.
    if (!ApplyStep({LeftButton}, Step::Move, event.position) || !ApplyPan(Step::Move, event.position)) return false;
    NoteMouse(event.position);
    return true;
  }

  bool Apply(const RawInput::Wheel& event) {
    wheel += event.notches;
    return true;
  }

  bool Apply(const RawInput::CancelTouches&) {
    // A touch that has just begun must be seen as such for a frame, so the cancelling waits.
    if (std::ranges::count(touches, TouchPhase::Began, &Touch::phase) > 0) return false;
    for (Touch& touch : touches) {
      if (!touch.IsOver()) touch.phase = TouchPhase::Canceled;
    }
    return true;
  }

  bool Apply(const Keystroke& event) {
    // Back is polled, so a second one in the same frame would be lost.
    if (event.key == Key::Back && std::ranges::count(keystrokes, Key::Back, &Keystroke::key) > 0) return false;
    keystrokes.push_back(event);
    return true;
  }

  bool ApplyPan(Step step, Vec2 position) {
    // A mouse at x 100 gives touches at 92 and 108. They keep their distance, so this reads as two
    // fingers moving together. With multi-touch off, the second is ignored.
    return ApplyStep({PanLeft}, step, position - kPanSpread) && ApplyStep({PanRight}, step, position + kPanSpread);
  }

  bool ApplyStep(Source source, Step step, Vec2 position) {
    const auto found = std::ranges::find(m_sources, source);
    if (found == m_sources.end()) {
      if (step != Step::Down) return true;  // A touch that was never begun, or one that is ignored.
      // True drops the event for good. As no source is stored, the later moves and the release of
      // this touch are ignored too.
      if (!multiTouch && std::ranges::any_of(touches, [](const Touch& touch) { return !touch.IsOver(); })) return true;
      return Begin(source, position);
    }

    Touch& touch = touches[found - m_sources.begin()];
    // A touch shows where it began, and where it ended, for one frame each.
    if (touch.phase == TouchPhase::Began || touch.IsOver()) return false;
    // Moves within one frame add up: from x 10 to 13 and then to 18 leaves a delta of 8.
    touch.delta += position - std::exchange(touch.position, position);
    if (step == Step::Up) {
      touch.phase = TouchPhase::Ended;
    } else if (touch.delta != Vec2()) {
      touch.phase = TouchPhase::Moved;
    }
    return true;
  }

  bool Begin(Source source, Vec2 position) {
    // Otherwise two quick taps would look like two fingers.
    if (std::ranges::any_of(touches, &Touch::IsOver)) return false;
    // With 0 and 2 in use, the next touch gets 1.
    int id = 0;
    while (std::ranges::count(touches, id, &Touch::fingerId) > 0) ++id;
    const bool isPan = source.kind == PanLeft || source.kind == PanRight;
    touches.push_back({.fingerId = id, .position = position, .canClick = !isPan});
    m_sources.push_back(source);
    return true;
  }

  void NoteMouse(Vec2 position) {
    lastPosition = position;
    mouseUsedLast = true;
  }

  std::vector<Source> m_sources;  // One for each touch.
};

Tracker& State() {
  static Tracker state;
  return state;
}

template <class Predicate>
bool EveryTouch(Predicate predicate) {
  // The check for an empty list is needed, since all_of is true of no touches at all.
  return !Touches().empty() && std::ranges::all_of(Touches(), predicate);
}

}  // namespace

const std::vector<Touch>& Touches() { return State().touches; }

Vec2 PointerPosition() { return Touches().empty() ? State().lastPosition : Touches().front().position; }

bool PointerWentDown() {
  return EveryTouch([](const Touch& touch) { return touch.phase == TouchPhase::Began; });
}

// With no touches all_of is true, so the answer is false as it should be.
bool PointerIsDown() { return !std::ranges::all_of(Touches(), &Touch::IsOver); }
bool MouseIsHovering() { return State().mouseUsedLast && Touches().empty(); }
Vec2 WheelDelta() { return State().wheel; }

const std::vector<Keystroke>& Keystrokes() { return State().keystrokes; }

bool KeyWentDown(Key key) {
  return std::ranges::any_of(Keystrokes(),
                             [&](const Keystroke& stroke) { return stroke.key == key && !stroke.repeat; });
}

void ConsumeKey(Key key) {
  // Blanked and not erased, since the caller may be walking the list.
  for (Keystroke& stroke : State().keystrokes) {
    if (stroke.key == key) stroke.key = Key::None;
  }
}

void SetMultiTouchEnabled(bool enabled) { State().multiTouch = enabled; }
bool IsMultiTouchEnabled() { return State().multiTouch; }

void SetTextEntry(bool active) { State().textEntry = active; }
bool IsTextEntryActive() { return State().textEntry; }

void Push(RawInput::Any event) { State().queue.push_back(std::move(event)); }
void BeginFrame() { State().BeginFrame(); }
// Also drops events not yet applied, and puts multi-touch and text entry back to their starting
// values.
void Reset() { State() = {}; }

}  // namespace dotloom::Input
