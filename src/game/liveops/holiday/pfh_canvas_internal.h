// What the files of the holiday event screen share: the fade of a canvas group, and showing a control's node.
#pragma once

#include "engine/scene/node.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace dotloom::pfh_canvas_detail {

inline Tween FadeGroup(const Handle<CanvasGroup>& group, float alpha, float seconds) {
  return Tweens::Value<float>(group, group->Alpha(), alpha, seconds, [group](float value) {
    if (group) group->SetAlpha(value);
  });
}

// A missing control is left alone.
template <class T>
void SetShown(const Handle<T>& control, bool shown) {
  if (control) control->GetNode()->SetActive(shown);
}

}  // namespace dotloom::pfh_canvas_detail
