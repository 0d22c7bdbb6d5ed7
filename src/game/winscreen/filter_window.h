// The popup in which the player dresses a finished picture with a filter: a paged picker of thumbnails over a large
// preview; OK stores the choice in the work, which its caller saves.
#pragma once

#include <memory>
#include <vector>

#include "base/event.h"
#include "base/math.h"
#include "game/ui/windows/window_popup.h"
#include "game/winscreen/rules/filter_list.h"

namespace dotloom {

class Graphic;
class ISavedWorkData;
class LayoutElement;
class RawImage;
class SkeinScrollRect;
class Text;
class Texture;

// Fields: layoutElement, image, dark.
class FilterElement : public Component {
 public:
  int FilterIndex = 0;
  Event<Handle<FilterElement>> OnClick;

  void Init(const FilterInfo& info);
  void InitEmpty(std::shared_ptr<Texture> texture);
  void Click() { OnClick.Raise(this); }
  void Scale(float scale, float maxScale);

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;

 private:
  Handle<LayoutElement> m_layoutElement;
  Handle<RawImage> m_image;
  Handle<Graphic> m_dark;
  Handle<Node> m_noneMark;  // Says that the plain entry puts no filter on.
};

// FilterElement's fields: layoutElement, image, dark, noneMark.
// Fields: skeinScrollRect, image, filterImage, filterName, filterElementTemplate, emptyFilter, buttonsBlock.
class FilterWindow : public WindowPopup {
 public:
  static constexpr char kName[] = "filtersWindow";

  std::string WindowName() const override { return kName; }
  void Init(std::shared_ptr<ISavedWorkData> work, Rect startCrop, float buttonsBlockHeight);
  void OkButtonClick();
  void CloseButtonClick() override;
  // Moves the preview's crop back inside the picture.
  void CheckBorders();
  int CurrentIndex() const { return m_currentIndex; }
  const std::vector<Handle<FilterElement>>& Elements() const { return m_filterElements; }
  Handle<RawImage> FilterImage() const { return m_filterImage; }

  void Describe(Fields& fields) override;

 protected:
  void PreInit() override;
  void InitUIHandlers() override;

 private:
  void CentrePickerEnds();
  void ReinitImage(Rect crop);
  void Select(int index);
  void ShowFilter(const std::shared_ptr<Texture>& filter, bool withName);
  void ElementClick(Handle<FilterElement> element);

  std::shared_ptr<ISavedWorkData> m_savedWorkData;
  std::vector<FilterInfo> m_filters;
  std::vector<Handle<FilterElement>> m_filterElements;
  int m_currentIndex = -1;
  Handle<SkeinScrollRect> m_skeinScrollRect;
  Handle<RawImage> m_image;
  Handle<RawImage> m_filterImage;
  Handle<Text> m_filterName;
  Handle<FilterElement> m_filterElementTemplate;
  std::shared_ptr<Texture> m_emptyFilter;
  Handle<LayoutElement> m_buttonsBlock;
  Vec2i m_cells{1, 1};
  std::shared_ptr<Texture> m_glitterMaskTexture;
};

}  // namespace dotloom
