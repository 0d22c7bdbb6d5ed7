/*
 * Pushes raw input, steps the game and compares the handler calls, in order, with an expected
 * text. The handlers add the node's name and the event to a shared log, which Play clears before
 * each input. The fixture is its own raycaster, so the x coordinate alone decides what is hit. The
 * label has no handlers, so events that start on it must climb to the button or the list.
 */
#include "engine/input/event_system.h"

#include "engine/input/input.h"
#include "support/world_fixture.h"

namespace dotloom {
namespace {

using RawInput::Step;

std::string g_log;

class Recorder : public Component {
 protected:
  // Each entry ends with a space, and so do the expected texts.
  void Note(std::string_view what) { g_log += fmt::format("{}.{} ", GetNode()->Name(), what); }
};

class Pressable : public Recorder,
                  public PointerDownHandler,
                  public PointerUpHandler,
                  public PointerClickHandler,
                  public SelectionHandler {
 public:
  // Runs after the note is written, so a handler that throws has already been logged. The empty
  // default makes it callable in tests that do not set it.
  Action<> onDown = [] {};
  int clickCount = 0;
  bool selected = false;

  void OnPointerDown(PointerEvent&) override {
    Note("down");
    onDown();
  }
  void OnPointerUp(PointerEvent&) override { Note("up"); }
  void OnPointerClick(PointerEvent& event) override {
    Note("click");
    clickCount = event.clickCount;
  }
  // Selection sets a flag and stays out of the log, so the expected texts hold pointer events
  // alone.
  void OnSelect() override { selected = true; }
  void OnDeselect() override { selected = false; }
};

class Draggable : public Recorder,
                  public BeginDragHandler,
                  public DragHandler,
                  public EndDragHandler,
                  public ScrollHandler {
 public:
  void OnBeginDrag(PointerEvent&) override { Note("begin"); }
  void OnDrag(PointerEvent&) override { Note("drag"); }
  void OnEndDrag(PointerEvent&) override { Note("end"); }
  void OnScroll(PointerEvent&) override { Note("scroll"); }
};

class Hoverable : public Recorder, public PointerEnterHandler, public PointerExitHandler {
 public:
  void OnPointerEnter(PointerEvent&) override { Note("enter"); }
  void OnPointerExit(PointerEvent&) override { Note("exit"); }
};

// A list from x = 0 to 200, whose button's label lies from 0 to 100.
class EventSystemTest : public WorldTest, public Object, public Raycaster {
 protected:
  EventSystemTest() { EventSystem::AddRaycaster(this); }

  std::vector<Handle<Node>> Raycast(Vec2 screen) const override {
    if (screen.x >= 200) return {};
    // Once the label is destroyed its handle tests false, and the same spot then hits the list.
    return {screen.x < 100 && m_label ? m_label : m_list};
  }
  // Answers what was heard in that frame.
  static std::string Play(const RawInput::Any& event) {
    g_log.clear();
    Input::Push(event);
    StepFrames();
    return g_log;
  }
  static std::string Finger(Step step, float x) { return Play(RawInput::Finger{1, step, {x, 0}}); }

  Handle<Node> m_list = Node::Create("list");
  Handle<Node> m_button = Node::Create("button", m_list);
  Handle<Node> m_label = Node::Create("label", m_button);
  Handle<Draggable> m_draggable = m_list->AddComponent<Draggable>();
  Handle<Pressable> m_pressable = m_button->AddComponent<Pressable>();
};

TEST_F(EventSystemTest, AWobbleIsAClickAndADragIsNot) {
  EXPECT_EQ(Finger(Step::Down, 50), "button.down ");
  // A move of 5 stays below the drag threshold; the move of 20 further down passes it.
  EXPECT_EQ(Finger(Step::Move, 55), "");
  EXPECT_EQ(Finger(Step::Up, 55), "button.up button.click ");

  Finger(Step::Down, 50);
  // When the drag begins, the button gets its release without a click, and none follows later even
  // though the finger is lifted over the button.
  EXPECT_EQ(Finger(Step::Move, 70), "list.begin button.up list.drag ");
  // The finger has not moved since the last frame, so there is no drag to report.
  EXPECT_EQ(Finger(Step::Move, 70), "");
  EXPECT_EQ(Finger(Step::Up, 50), "list.drag list.end ");
}

TEST_F(EventSystemTest, NoClickForAReleaseElsewhereACancelOrTheRightButton) {
  // Without a drag handler the long move cannot become a drag, so the missing click is due to the
  // place of release.
  m_draggable->SetEnabled(false);
  Finger(Step::Down, 50);
  EXPECT_EQ(Finger(Step::Up, 150), "button.up ");
  Finger(Step::Down, 50);
  EXPECT_EQ(Play(RawInput::CancelTouches()), "button.up ");
  Play(RawInput::MouseButton{RawInput::Button::Right, true, {50, 0}});
  EXPECT_EQ(Play(RawInput::MouseButton{RawInput::Button::Right, false, {50, 0}}), "button.up button.up ");
}

TEST_F(EventSystemTest, SwitchingOffEndsADragAndTheFingerStaysIgnored) {
  Finger(Step::Down, 150);
  Finger(Step::Move, 170);
  EventSystem::SetEnabled(false);
  // The move itself is not heard; the frame just closes the drag that was open.
  EXPECT_EQ(Finger(Step::Move, 180), "list.end ");
  EventSystem::SetEnabled(true);
  // A finger that was down during the switch-off is ignored until it is lifted, so this release
  // over the button gives no click.
  EXPECT_EQ(Finger(Step::Up, 50), "");
}

TEST_F(EventSystemTest, AHandlerMayDestroyItsNodeAndThrow) {
  m_pressable->onDown = [&] {
    // Takes the label along, as it is a child of the button.
    m_button->DestroyNow();
    throw std::runtime_error("planted");
  };
  ExpectExceptions(1);
  Finger(Step::Down, 50);
  // The press still counts for the list: 80 is 30 away from 50, so the drag begins, moves and ends
  // within one frame.
  EXPECT_EQ(Finger(Step::Up, 80), "list.begin list.drag list.end ");
}

TEST_F(EventSystemTest, PressesSelectAndQuickOnesAreCounted) {
  const auto tap = [](float x) { Finger(Step::Down, x), Finger(Step::Up, x); };
  tap(50), tap(50);
  EXPECT_EQ(m_pressable->clickCount, 2);
  // The pause is too long for a multiple click, so the next tap counts from 1 again.
  StepSeconds(1);
  tap(50);
  EXPECT_EQ(m_pressable->clickCount, 1);
  EXPECT_TRUE(m_pressable->selected);
  // Nothing lies at 300, and a press on nothing clears the selection.
  tap(300);
  EXPECT_FALSE(m_pressable->selected);
}

TEST_F(EventSystemTest, TheMouseEntersLeavesAndScrolls) {
  m_list->AddComponent<Hoverable>();
  m_button->AddComponent<Hoverable>();
  // Entering runs from the child up to its parent.
  EXPECT_EQ(Play(RawInput::MouseMove{{50, 0}}), "button.enter list.enter ");
  EXPECT_EQ(Play(RawInput::Wheel{{0, 1}}), "list.scroll ");
  // The list is still under the pointer, so it hears neither an exit nor a second enter.
  EXPECT_EQ(Play(RawInput::MouseMove{{150, 0}}), "button.exit ");
  EXPECT_EQ(Play(RawInput::MouseMove{{250, 0}}), "list.exit ");
  EXPECT_FALSE(EventSystem::IsPointerOverUi());
}

}  // namespace
}  // namespace dotloom
