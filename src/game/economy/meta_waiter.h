// A seconds countdown shown on a video button while a video is awaited; at its end it gives way to an object, such as
// the button's video icon.
#pragma once

#include "engine/scene/component.h"

namespace dotloom {

class Text;

// Fields: text.
class MetaWaiter : public Component {
 public:
  // Shows the countdown from `seconds`; at 0 it hides itself and shows `endObject`.
  void StartWaiter(int seconds, Handle<Node> endObject);
  bool IsWorking() const { return m_working; }
  void Describe(Fields& fields) override;

 protected:
  void OnDisable() override;

 private:
  Task<> CountDown(int seconds, Handle<Node> endObject);

  Handle<Text> m_text;
  bool m_working = false;
};

}  // namespace dotloom
