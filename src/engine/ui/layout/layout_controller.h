// The base of the components that move or size nodes in the layout pass.
//
// The pass runs once a frame, for marked trees only. Widths are measured from the leaves up and applied from the root
// down, and then heights are. A tree reaches as far as groups are nested directly in one another.
#pragma once

#include "engine/ui/layout/layout_element.h"

namespace dotloom {

class LayoutController : public Component {
 public:
  virtual void ApplyLayout(Axis axis) = 0;
  // A group does, a fitter does not. A node's fitters are applied ahead of its group.
  virtual bool ControlsChildren() const { return false; }

  void MarkDirty() { MarkLayoutDirty(*GetNode()); }

 protected:
  // Overrides of these must call them.
  void OnEnable() override { MarkDirty(); }
  void OnDisable() override { MarkDirty(); }
  void OnRectChanged() override { MarkDirty(); }
  void OnParentChanged() override { MarkDirty(); }

  template <class T>
  void SetAndMark(T& setting, const std::type_identity_t<T>& value) {
    if (std::exchange(setting, value) != value) MarkDirty();
  }
};

}  // namespace dotloom
