// One button of a horizontal strip of categories. A tap selects its category; a drag that starts on it scrolls the
// strip instead, and never selects.
//
// Fields: libraryTabButton, buttonEffect, scrollRect.
#pragma once

#include <functional>
#include <string>

#include "engine/input/pointer_event.h"
#include "engine/scene/node.h"

namespace dotloom {

class ButtonEffectComponent;
class LibraryTabButton;
class ScrollRect;
struct CategoryInfo;

class CategoryTab : public Component,
                    public PointerDownHandler,
                    public PointerUpHandler,
                    public PointerClickHandler,
                    public BeginDragHandler,
                    public DragHandler,
                    public EndDragHandler {
 public:
  int32_t Id = 0;
  std::string CategoryName;
  std::string Lockey;
  bool IsClicked = false;
  std::function<void(int32_t)> ClickHandler;

  void InitCategory(const CategoryInfo& category, std::function<void(int32_t)> clickHandler);
  void SetHighlighted(bool on);
  void OnClick();
  void OnPointerDown(PointerEvent& event) override;
  void OnPointerUp(PointerEvent& event) override;
  void OnPointerClick(PointerEvent& event) override { OnClick(); }
  void OnBeginDrag(PointerEvent& event) override;
  void OnDrag(PointerEvent& event) override;
  void OnEndDrag(PointerEvent& event) override;

  void Describe(Fields& fields) override;

 private:
  Handle<LibraryTabButton> libraryTabButton;
  Handle<ButtonEffectComponent> buttonEffect;
  Handle<ScrollRect> scrollRect;
  bool isDrag = false;
  bool isScroll = false;
};

}  // namespace dotloom
