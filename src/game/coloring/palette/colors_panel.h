// The palette at the bottom of a game screen: the picture's colours as numbered buttons on pages of two rows in a
// paged strip whose first element is the booster page. It passes the chosen colour on, shows each colour's progress
// and completion and the whole picture's, marks the pages with dots and shakes once to show that it scrolls.
#pragma once

#include <vector>

#include "base/color.h"
#include "base/event.h"
#include "engine/scene/node.h"
#include "engine/scene/templates.h"
#include "engine/tasks/task.h"
#include "engine/tween/tween.h"
#include "game/coloring/palette/color_image.h"

namespace dotloom {

class CanvasGroup;
class ColorPointer;
class Image;
class SkeinScrollRect;
class Switcher;
class Button;
class RectMask;

// One page: a first and a second row of colour buttons.
class ColorsPage : public Component {
 public:
  Event<Handle<ColorImage>, bool, bool> OnColorClick;  // The button, first selection, double tap.

  void Init(const std::vector<ColorData>& colors, int startIndex, int rowWidth, float cellSize, int pageIndex,
            int glitterType);
  // Rebuilds this page as a copy of another, reusing its buttons.
  void Init(const ColorsPage& other, int glitterType);
  void SelectFirstColor();
  void SetGlitters(bool on);
  void SetColorEnabled(Color color, bool value);
  void SetColorCompleted(Color color, bool value);

  bool TwoRows() const { return m_twoRows; }
  int PageIndex() const { return m_pageIndex; }
  const std::vector<Handle<ColorImage>>& ColorImages() const { return m_colorImages; }

  // colorPrefab, firstRow, secondRow
  void Describe(Fields& fields) override;

 private:
  void Build(const std::vector<ColorData>& colors, int rowWidth, float cellSize, int glitterType);
  void Place(Handle<ColorImage> button, int i, float cellSize);
  void OnButtonClick(Handle<ColorImage> button, bool doubleTap) { OnColorClick.Raise(button, false, doubleTap); }

  bool m_twoRows = false;
  int m_rowWidth = -1;
  int m_pageIndex = -1;
  Template m_colorPrefab;
  std::vector<Handle<ColorImage>> m_colorImages;
  Handle<Node> m_firstRow, m_secondRow;
};

class ColorsPanel : public Component {
 public:
  using ColorData = dotloom::ColorData;

  static constexpr int kMaxRowWidth = 10;
  static constexpr float kRowShareOfHeight = 0.25f;
  static constexpr int kMinRowWidthTablet = 7;
  static constexpr int kMinRowWidthPhone = 5;
  static constexpr int kGlitterPaletteType = 4;
  static constexpr float kColorMatch = 1e-10f;

  Event<int, Color> OnSelectColor;  // Raised by nothing.
  Event<> OnColorPageOpened, OnSpecPageOpened, OnInitComplete;
  Event<int> OnColorPageIndexOpened;

  // The panel of the open game screen, or null.
  static Handle<ColorsPanel> Instance();

  // Buttons per row for a panel width and a canvas height.
  static int GeiSizeCell(float panelWidth, float canvasHeight, bool isTablet);

  void Init(const std::vector<Color>& colors, int glitterType, bool isStartFromBoosterPanel,
            bool isNeedDeactivateColorOnStart);
  // Selects the button of that colour as if tapped.
  void SetColor(Color color, bool isDoubleTap);
  void ToBoostPanel();
  void BlockColorPanel(bool isBlock);
  void AnimateColorPanelIfNeed(float delay);
  // A second sideways shake of the content, with the strip held still meanwhile; nothing starts it.
  Task<> AnimColorPanelVibro();
  float GetPanelPtioPositionX() const;
  void ChangeImageProgress(float fraction);
  // The next colour that is not complete after the current one, or null.
  Handle<ColorImage> GetNextColorImage() const;
  void SwitchPalette(bool fast);

  bool isOneRow() const { return m_isOneRow; }
  int ColorCellSize() const { return m_colorCellSize; }
  bool IsShakeAnimationFinished() const { return m_shakeFinished; }
  // Each read resets its counter.
  int CountSwitchColorByPalette() { return std::exchange(_countSwitchColorByPalette, 0); }
  int CountSwitchColorByDoubleTap() { return std::exchange(_countSwitchColorByDoubleTap, 0); }
  int PaletteSwitches() { return CountSwitchColorByPalette(); }
  int DoubleTapSwitches() { return CountSwitchColorByDoubleTap(); }
  void ChangeColor(Color color, bool isDoubleTap) { SetColor(color, isDoubleTap); }
  // How far the palette stands aside of the screen's middle, which the board's search for the cell under the middle
  // of the view adds to its point. It is the layout element's world x in a world whose origin is on the camera's
  // axis; the overlay canvas counts its world in pixels from the left edge, so it is measured from the canvas's middle.
  float CenterOffset() const;
  int CurrentPageIndex() const;
  int IndexColor() const { return m_indexColor; }
  Color CurrentColor() const { return m_currentColor; }
  int PagesCount() const { return pagesCount; }
  const std::vector<Handle<ColorsPage>>& Pages() const { return m_colorsPages; }
  const std::vector<Handle<ColorImage>>& AllColorImages() const { return m_allColorImages; }
  const std::vector<Handle<Image>>& Points() const { return m_points; }
  Handle<SkeinScrollRect> ScrollRect() const { return m_skeinScrollRect; }

  static constexpr float kGlitterSlideSeconds = 0.5f;
  static constexpr float kVibroLegSeconds = 0.3f;
  static constexpr float kVibroReach = 40;

  // layoutElement, colorsPagePrefab, colorsPagesParent, scroll, specPage, specPageInternal, colorPointer,
  // pointPrefab, pointPrefabFirst, pointsParent, pointsDelta, imageSlider, canvasGroup, glitterToggle,
  // glitterToggleButton, glitterGroup, glitterAnimMask, prefabCellsFinderButton, parentBoosterButtons, contentAnimVibro
  void Describe(Fields& fields) override;

 private:
  void OnCreate() override;
  void OnDestroy() override;

  void BuildPages(const std::vector<ColorData>& entries, int rowWidth, float cellSize, int glitterType);
  void SetHeights(float cellSize);
  void MakePoints();
  void ShowPoint(int element);
  void OnSelectIndexHandler(int element);
  void OnIndexChangedHandler(int element);
  void OnChangedPageIndex(int element);
  void OnColorClickHandler(Handle<ColorImage> button, bool firstSelection, bool doubleTap);
  void OnColorCheckHandler(int index, int done, int total);
  void OnColorCompleteHandler(Color color, bool onStart);
  void SetupGlitterPalette();
  void OnGlitterToggleClick();
  void SlideGlitterLooks(bool on);
  bool IsBoosterPageActive() const;

  Handle<Node> m_layoutElement;
  Template m_colorsPagePrefab;
  Handle<Node> m_colorsPagesParent;
  Handle<SkeinScrollRect> m_skeinScrollRect;
  Handle<Node> m_specPage, m_specPageInternal;
  std::vector<Handle<ColorsPage>> m_colorsPages;
  Handle<ColorPointer> m_colorPointer;
  Template m_pointPrefab, m_pointPrefab_first;
  Handle<Node> m_pointsParent;
  float m_pointsDelta = 20;
  Handle<Image> m_imageSlider;
  Handle<CanvasGroup> m_canvasGroup;
  Handle<Switcher> m_glitterToggle;
  Handle<Button> m_glitterToggleButton;
  Handle<Node> m_glitterGroup;
  Handle<RectMask> m_glitterAnimMask;
  Handle<ColorsPage> _glitterColorsPageDummy;
  Tween _glitterSwitchTween;
  Template _prefabCellsFinderButton;
  Handle<Node> _parentBoosterButtons;
  Handle<Node> contentAnimVibro;
  bool m_isOneRow = false;
  int m_colorCellSize = 0;
  bool m_shakeFinished = true;  // No shake runs until one is asked for.
  int _countSwitchColorByPalette = 0;
  int _countSwitchColorByDoubleTap = 0;
  bool is3d = false;
  bool m_blocked = false;
  std::vector<Handle<ColorImage>> m_allColorImages;
  std::vector<Handle<Image>> m_points;
  int m_indexColor = 0;
  Color m_currentColor = Color::White();
  int pagesCount = 0;
  int m_lastReported = -1;
  Tween _shakeTween;
  int _glitterType = 0;
};

}  // namespace dotloom
