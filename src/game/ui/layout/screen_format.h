// Components that adapt one property of their node to the shape of the screen, once.
//
// Their fields are their members' names without the prefix.
#pragma once

#include "engine/scene/fields.h"

namespace dotloom {

class Canvas;

// ---- On a 3:4 screen

class ScreenFontSize : public Component {
 public:
  void Describe(Fields& fields) override { fields("fontSize_3x4", m_fontSize_3x4); }

 private:
  void OnCreate() override;
  int m_fontSize_3x4 = 100;
};

class ScreenFormatAspectRatioFitter : public Component {
 public:
  void Describe(Fields& fields) override { fields("aspectRation4_3", m_aspectRation4_3); }

 private:
  void OnCreate() override;
  float m_aspectRation4_3 = 100;
};

class ScreenFormatScaler : public Component {
 public:
  void Describe(Fields& fields) override { fields("forceScaleX", m_forceScaleX)("forceScaleY", m_forceScaleY); }

 private:
  void OnCreate() override;
  float m_forceScaleX = 1, m_forceScaleY = 1;
};

// ---- On a 3:4 or a 2:3 screen; the last two on any tablet as well

class ScreenFormatLayoutGroup : public Component {
 public:
  void Describe(Fields& fields) override { fields("spacing4_3", m_spacing4_3); }

 private:
  void OnCreate() override;
  float m_spacing4_3 = 0;
};

class ScreenFormatPos : public Component {
 public:
  void Describe(Fields& fields) override { fields("pos_4x3", m_pos_4x3); }

 private:
  void OnCreate() override;
  Vec2 m_pos_4x3;
};

// Waits `takts` frames first, for layouts that would overwrite the size.
class ScreenFormatRectSize : public Component {
 public:
  void Describe(Fields& fields) override;

 private:
  void OnUpdate() override;
  float m_forceWidth4_3 = 100, m_forceHeight4_3 = 100;
  int m_takts = 0, m_taktsCounter = 0;
};

// ---- On a 2:3 screen

class ScreenFormatLayoutElement3_2 : public Component {
 public:
  void Describe(Fields& fields) override { fields("newHeight", m_newHeight); }

 private:
  void OnCreate() override;
  float m_newHeight = 100;
};

class ScreenFormatTransform3_2 : public Component {
 public:
  void Describe(Fields& fields) override { fields("ancPosition", m_ancPosition)("height", m_height); }

 private:
  void OnCreate() override;
  Vec2 m_ancPosition;
  float m_height = 0;
};

// ---- On every screen

// Blends between the scales for 3:4 and for 9:16. Fields: scale3x4, scale9x16.
class ScreenFormatScale : public Component {
 public:
  void Describe(Fields& fields) override { fields("scale9x16", m_9x16Scale)("scale3x4", m_3x4Scale); }

 private:
  void OnFirstFrame() override;
  float m_9x16Scale = 1, m_3x4Scale = 1;
};

// The settings of the next two, which make their node as wide as the canvas's shorter side less a margin each side.
class CanvasSideSizer : public Component {
 public:
  void Describe(Fields& fields) override;

 protected:
  float m_extends = 0;
  bool m_onlyWidth = false, m_heightDependsOnWidth = false;
  float m_extraHeight = 0;
};

class ScreenLayoutElement : public CanvasSideSizer {
  void OnCreate() override;
};

class ScreenSizer : public CanvasSideSizer {
 public:
  void Describe(Fields& fields) override;

 private:
  static constexpr float kUnset = -1;
  void OnFirstFrame() override;
  float m_extraHeight3x4 = kUnset;
};

// A square of so many density-independent points on a 9:16 screen, and larger on a squarer one.
class PixelSize : public Component {
 public:
  void Describe(Fields& fields) override { fields("canvas", m_canvas)("pixels", m_pixels); }

 private:
  void OnCreate() override;
  Handle<Node> m_canvas;  // The enclosing one when none is given.
  float m_pixels = 0;
};

// While it lives, a press becomes a drag after so many density-independent points.
class DynamicDragThreshold : public Component {
 public:
  void Describe(Fields& fields) override { fields("threshold", m_threshold); }

 private:
  void OnCreate() override;
  void OnDestroy() override;
  int m_threshold = 10;
};

namespace DimensionTool {
int DpToCanvasPx(float dp, const Canvas& canvas);
int DpToCanvasPx(float dp);  // On the window manager's canvas.
}  // namespace DimensionTool

}  // namespace dotloom
