// The create page of the main menu: the player's photo pictures in a recycled grid, newest first, after the cell that
// makes a new one. A tap continues a photo's latest work or starts it; a long tap offers continue, restart and delete.
//
// Fields (besides the list's): cellTemplate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/catalogue/records/image_interfaces.h"
#include "game/menu/lists/images_view.h"
#include "game/menu/main_menu_sub_window.h"

namespace dotloom {

class ISavedWorkData;
class PhotosViewElement;
struct PhotoInfo;
enum class ActionSheetResult : int32_t;
enum class ImageOpenType : int32_t;

class PhotosView : public ImagesView<IViewableImage>, public IMainMenuSubWindow {
  using Base = ImagesView<IViewableImage>;

 public:
  bool IsInited = false;

  bool Inited() const override { return IsInited && Base::Inited(); }
  bool IsActiveAndEnabled() const override { return Component::IsActiveAndEnabled(); }
  MainMenuPage GetMenuPage() const override { return MainMenuPage::Photos; }
  WindowOpenStyle GetOpenStyle(MainMenuPage previous) const override;
  std::string WindowName() const override { return "mainMenu_createTab"; }
  const Template& GetCellTemplate() const override { return m_prefab; }
  const Template& GetPrefab() const { return m_prefab; }
  bool IsLocked() const { return m_lock; }

  void Init(std::vector<std::shared_ptr<IViewableImage>> list) override;
  // With the store's photo list.
  void Init();
  void ReInit();
  void ReInit(bool) {}
  void SetActiveNoWorksBlock(bool) {}
  void SelectPreview() {}
  void ForceUpdateWork(const std::string& workId, const std::string& id);
  void DebugInit(int) override;
  void MoveToTop() override { Base::MoveToTop(); }
  void OnScrollRectScrolled(Vec2 position) override;

  void TapElementHandler(std::shared_ptr<IViewableImage> entry, Handle<Cell> cell) override;
  void LongTapElementHandler(std::shared_ptr<IViewableImage> entry, Handle<Cell> cell) override;
  void OnActionSheetResult(ActionSheetResult result, const std::shared_ptr<PhotoInfo>& photo, const std::string& saveId,
                           bool withWork);
  void DeleteAction(const std::string& photoId);
  void CleanAction(const std::string& photoId);

  // The photo list with the create cell first.
  static std::vector<std::shared_ptr<IViewableImage>> PhotoList();

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  void CheckHint();
  void OpenCreationWindow();
  void StartNewImage(const std::shared_ptr<PhotoInfo>& photo, ImageOpenType openType);
  void LoadSavedImage(const std::string& saveId);
  void DrawAction(const std::shared_ptr<PhotoInfo>& photo, const std::shared_ptr<ISavedWorkData>& work,
                  Handle<Cell> cell);
  void ResetGrid();

  bool m_lock = false;
  Template m_prefab;
};

}  // namespace dotloom
