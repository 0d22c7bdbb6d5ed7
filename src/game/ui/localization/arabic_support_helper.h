// Shaped Arabic is in visual order, so a layout wraps it from the wrong end. This puts the lines in reading order.
// A text without right-to-left letters stands in for shaped text in visual order.
#pragma once

#include "engine/scene/node.h"

namespace dotloom {

class Text;

class ArabicSupportHelper {
 public:
  // Wraps each paragraph in reading order and puts every line in visual order, ending the lines with line feeds, so a
  // second call changes nothing. A text without right-to-left letters has its wrapped lines reversed instead.
  // False while the element has no width to wrap to.
  static bool TryFixArabicLinesImmediate(Text& element);
  // Tries at the end of each frame until it works, the element is gone or its text has changed.
  static Task<> TryFixArabicLines(Handle<Text> element);
};

// The line fix that a component owes its text. It waits for the layout, and outlasts a time of being inactive.
class ArabicLineFix {
 public:
  // In an Arabic locale the fix becomes due, and an active host runs `routine` in place of the last one.
  void StartIfNeeded(Component& host, Task<> routine);
  // The usual routine: waits a frame, then tries once a frame while the fix is due.
  Task<> Run(Handle<Text> element);

  bool IsCompleted() const { return _arabicFixCompleted; }
  void Complete() { _arabicFixCompleted = true; }

 private:
  bool _arabicFixCompleted = true;
  Routine m_routine;
};

// Lets a screen ask for the fix after filling the text on this node.
class ArabicFixer : public Component {
 public:
  void FixArabicLinesIfNeed();
  // Sets a text that a screen fills from code, and has the fixer on its node, if any, lay it out again.
  static void SetText(Text& text, std::string value);

 protected:
  void OnEnable() override;

 private:
  ArabicLineFix m_fix;
};

}  // namespace dotloom
