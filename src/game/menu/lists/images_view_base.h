// The base of every picture list of the menu, known without its record type.
#pragma once

#include "game/ui/windows/base_window.h"

namespace dotloom {

class PageViewContainerBase;

class ImagesViewBase : public BaseWindow {
 public:
  // The page container that holds the list; none by default.
  virtual Handle<PageViewContainerBase> GetPageViewContainer() const { return nullptr; }

 protected:
  bool IsMenuPageView() const override { return true; }
};

}  // namespace dotloom
