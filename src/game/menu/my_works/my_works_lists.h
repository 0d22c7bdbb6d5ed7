// The two lists of the my-works page: every saved work, and the works still to be finished. Each takes the index rows
// newest first and keeps those it shows; the in-progress list also tells a player without works apart from one whose
// works are all finished.
//
// InProgressView fields (besides the base's): worksMessageBlock.
#pragma once

#include "game/menu/my_works/my_works_sub_page_view.h"

namespace dotloom {

class WorksMessageBlock;

class MyWorksView : public MyWorksSubPageView<IViewableImage> {
 public:
  MainMenuPage GetMenuPage() const override { return MainMenuPage::MyWorks; }
  WindowOpenStyle GetOpenStyle(MainMenuPage previous) const override;
  std::string WindowName() const override { return "mainMenu_worksTab"; }
  void Init(std::vector<std::shared_ptr<IViewableImage>> entries) override;
  void ReInit(bool withOldSaves) override;
  void DebugInit(int param) override;
  static std::vector<std::shared_ptr<IViewableImage>> FilteredContent(
      const std::vector<std::shared_ptr<IViewableImage>>& entries);
};

class InProgressView : public MyWorksSubPageView<IViewableImage> {
 public:
  MainMenuPage GetMenuPage() const override { return MainMenuPage::InProgress; }
  WindowOpenStyle GetOpenStyle(MainMenuPage previous) const override;
  std::string WindowName() const override { return "mainMenu_progressTab"; }
  void Init(std::vector<std::shared_ptr<IViewableImage>> entries) override;
  void ReInit(bool withOldSaves) override;
  void DebugInit(int param) override;
  void Describe(Fields& fields) override;
  static std::vector<std::shared_ptr<IViewableImage>> FilteredContent(
      const std::vector<std::shared_ptr<IViewableImage>>& entries);

 private:
  Handle<WorksMessageBlock> m_worksMessageBlock;
};

}  // namespace dotloom
