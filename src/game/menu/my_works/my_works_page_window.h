// What the my-works page asks of each of its two lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/menu/main_menu_sub_window.h"

namespace dotloom {

template <class T>
class IMyWorksPageViewWindow : public IMainMenuSubWindow {
 public:
  virtual void Init(std::vector<std::shared_ptr<T>> list) = 0;
  virtual void ReInit(bool withOldSaves) = 0;
  // Refreshes the cells that show one saved work.
  virtual void ForceUpdateWork(const std::string& workId, const std::string& id) = 0;
  // The indicator shown while saved works are being updated from the cloud.
  virtual void SetActiveNoWorksBlock(bool active) = 0;
  virtual void MoveToTop() = 0;
  virtual void DebugInit(int param) = 0;
  virtual IBaseWindow& Window() = 0;
};

}  // namespace dotloom
