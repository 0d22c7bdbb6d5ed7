// Spacers that keep a screen's controls clear of the status bar, the cutout and the bottom edge.
#pragma once

#include "engine/scene/fields.h"

namespace dotloom {

// A spacer in a layout, at the top of a screen or, with the field bottom, at its bottom.
class IphoneXExtraPixels : public Component {
 public:
  float Height() const { return m_height; }  // Known from the frame after creation.
  void Describe(Fields& fields) override { fields("bottom", m_bottom); }

 private:
  void OnCreate() override { StartRoutine(SetUp()); }
  Task<> SetUp();
  int MeasureHeight() const;

  float m_height = 0;
  bool m_bottom = false;
};

// Gives the panels of the field topPanels the height of the top strip.
class ExtraPixelsController : public Component {
 public:
  static inline float PreferredHeight = 0;  // Once any of these has started.

  float Height() const { return m_height; }
  void Describe(Fields& fields) override { fields("topPanels", m_topPanels); }

 private:
  void OnFirstFrame() override;

  float m_height = 0;
  std::vector<Handle<Node>> m_topPanels;
};

// The strip behind the status bar. It sizes itself and stays hidden until a screen shows it.
class StatusBarHeight : public Component {
  void OnFirstFrame() override;
};

}  // namespace dotloom
