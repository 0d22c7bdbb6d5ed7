// Marks that several kinds of picture cell carry: the lock overlay, the book progress badge and the badge of an
// animated picture.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

class Animator;
class Text;

// Fields: locked, lockedSegment.
class LockedView : public Component {
 public:
  bool IsLocked = false;
  bool IsSegmentLocked = false;

  void Activate(bool locked);
  void BlockSegment(bool value);
  void Describe(Fields& fields) override;

 private:
  Handle<Node> m_locked;
  Handle<Node> m_lockedSegment;
};

// Fields: counterGroup, firstNumber, secondNumber, bookName.
class BookBadge : public Component {
 public:
  void SetupText(int firstNumber, int secondNumber, const std::string& bookName);
  void SetActiveCounter(bool shown);
  void Describe(Fields& fields) override;

 private:
  Handle<Node> m_counterGroup;
  Handle<Text> m_firstNumber;
  Handle<Text> m_secondNumber;
  Handle<Text> m_bookName;
};

// Moves the animated-picture badge only for the A/B group that asks for it. Field: animation.
class AnimatedBadgeController : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;

 private:
  Handle<Animator> _animation;
};

}  // namespace dotloom
