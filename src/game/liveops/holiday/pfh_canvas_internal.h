// What the files of the holiday event screen share: the fade of a canvas group.
#pragma once

#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace dotloom::pfh_canvas_detail {

inline Tween FadeGroup(const Handle<CanvasGroup>& group, float alpha, float seconds) {
  return Tweens::Value<float>(group, group->Alpha(), alpha, seconds, [group](float value) {
    if (group) group->SetAlpha(value);
  });
}

}  // namespace dotloom::pfh_canvas_detail
