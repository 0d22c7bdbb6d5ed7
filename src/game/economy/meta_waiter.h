// A seconds countdown shown on a video button while a video is awaited, with a ring that fills once a second; at its
// end it hides itself and shows an icon, such as the button's video icon.
#pragma once

#include "engine/scene/component.h"

namespace dotloom {

class Image;
class Text;

// Fields: text, fill (the ring).
class MetaWaiter : public Component {
 public:
  // Counts down from `seconds`; at 0 it hides itself and shows `completedIcon`. While a countdown runs, only the icon
  // is replaced.
  void Init(int seconds, Handle<Node> completedIcon);
  bool IsWorking() const { return m_working; }
  float Fill() const { return m_fill; }
  void Describe(Fields& fields) override;

 protected:
  void OnDisable() override;

 private:
  Task<> CountDown(int seconds);

  Handle<Text> m_text;
  Handle<Image> m_image;
  Handle<Node> m_completedIcon;
  float m_fill = 0;
  bool m_working = false;
};

}  // namespace dotloom
