// One colour button of the palette: a round swatch with its number, a progress ring while selected, a check mark
// once the colour is complete; and the marker that follows the selected button.
#pragma once

#include <memory>

#include "base/color.h"
#include "base/event.h"
#include "engine/scene/node.h"
#include "engine/tasks/task.h"

namespace dotloom {

class Animator;
class Image;
class Material;
class Slider;
class SpecBoostersModel;
class Text;

// One entry of the palette: the colour and the number shown, which is its 1-based place in the picture's palette.
struct ColorData {
  Color color;
  int Index = 0;
};

class ColorImage : public Component {
 public:
  static constexpr int kGlitterPaletteType = 4;
  static constexpr int kSelectedFontGrowth = 26;
  static constexpr float kSelectedTitleOffset = 20;
  // A squarish screen's buttons are wide for their height already: the selected number grows and rises less.
  static constexpr int kSquarishFontGrowth = 10;
  static constexpr float kSquarishTitleOffset = 10;
  static constexpr float kDarkShade = 0.5f;
  // From this grey level on a swatch takes a thin outline, or it would vanish on the white palette.
  static constexpr float kLightOutlineFrom = 0.85f;
  static constexpr float kLightOutlineWidth = 3;

  Event<Handle<ColorImage>, bool> OnClick;  // The button, and whether a double tap chose it.

  virtual Color BorderColor() const { return Color::White(); }
  virtual void Init(const ColorData& entry, int glitterType);
  void Click();
  void SetSelected(bool selected);
  void SetCompleted(bool done);
  void SetEnabled(bool enabled);
  void ChangeProgress(int done, int total);
  void SetGlitters(bool on);

  Color GetColor() const { return m_color; }
  int ColorIndex() const { return m_colorIndex; }
  int PageIndex() const { return m_pageIndex; }
  void SetPageIndex(int index) { m_pageIndex = index; }
  bool IsCompleted() const { return _isCompleted; }
  bool IsEnabled() const { return m_enabled; }
  bool IsSelected() const { return m_selected; }
  // The number's shade on the swatch: white on a dark colour, black on a light one.
  static float ContrastShade(Color color);

  // image, title, mark, progressSlider, progressFill, animator, markScaleDefault, markScaleSelected, glitterMaterial
  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  static bool IsSquarishScreen();
  // Takes the button's glitter copy off the palette layer.
  void DropGlitterMaterial();

  Color m_color;
  int m_colorIndex = 0;
  int m_pageIndex = -1;
  int _glitterType = 0;
  bool _isCompleted = false;
  bool _isCheckedOnStart = false;
  bool m_enabled = true;
  bool m_selected = false;
  float _defaultFontSize = 54;
  std::shared_ptr<Material> m_activeGlitterMaterial;
  std::shared_ptr<Material> m_glitterMaterial;  // What each copy starts from.
  Handle<Image> m_image;
  Handle<Text> m_title;
  Handle<Image> m_mark;
  float m_markScaleDefault = 0.55f;
  float m_markScaleSelected = 0.825f;
  Handle<Slider> m_progressSlider;
  Handle<Node> m_progressFilRect;
  Handle<Animator> m_animator;
};

// Follows the selected colour button. While the bomb or the lasso is armed no colour button looks selected.
class ColorPointer : public Component {
 public:
  void UpdateColor(Handle<ColorImage> button);
  Handle<ColorImage> Selected() const { return m_colorImage; }

  // image
  void Describe(Fields& fields) override;

 protected:
  void OnFirstFrame() override { StartRoutine(SubscribeWhenReady()); }
  void OnDestroy() override;

 private:
  Task<> SubscribeWhenReady();
  void OnModeChanged(SpecBoostersModel& model);

  Handle<ColorImage> m_colorImage;
  Handle<Image> m_image;
  bool m_subscribed = false;
};

}  // namespace dotloom
