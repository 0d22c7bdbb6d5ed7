// A cell of the create page: the cell that makes a new picture, or one photo picture with the player's colouring
// over it, its filter and its finished mark. The photo is read from its file when the list asks.
//
// Fields (besides the base's): image, filterImage, savedWorkImage, title, completedMark, plus, adIcon, premiumIcon.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/catalogue/records/image_interfaces.h"
#include "game/menu/lists/viewable_image_renderer.h"

namespace dotloom {

class ISavedWorkData;
class Material;
class Text;
struct ImagePreviewData;
struct PhotoInfo;

class PhotosViewElement : public ViewableImageRenderer<IViewableImage> {
 public:
  bool Loaded() const override;
  bool Locked() const override { return false; }
  std::shared_ptr<Texture> GetTexture() const override;
  std::shared_ptr<PhotoInfo> Photo() const;
  bool IsCreateCell() const;
  bool IsCompletedShown() const;

  void Init(std::shared_ptr<IViewableImage> entry) override;
  void LoadContentInternal() override;
  void ShowWaiter() override;
  void BecomeVisible() override;
  void ForceUpdateIfThis(const std::string& saveId, const std::string& id);
  ImagePreviewData GetImagePreviewData() const;
  std::shared_ptr<Texture> GetCurrentFilteredTexture() const;
  void SetupGlitter(const ISavedWorkData& work);

  // The photo file's answer; public so that a test may answer in its place.
  void OnPhoto(const std::string& requestedId, bool success, std::shared_ptr<Texture> texture);

  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override { Visible = false; }
  void OnDestroy() override;

 private:
  static constexpr float kTabletMarkScale = 0.8f;

  void InitMaterials();
  void ShowWork(const std::shared_ptr<ISavedWorkData>& work);
  std::shared_ptr<ISavedWorkData> LoadWork() const;

  bool _materialsInited = false;
  std::shared_ptr<Material> _baseMaterial, _filterMaterial, _savedWorkMaterial;
  bool m_loadIcon = false;
  bool m_loadedIcon = false;
  std::optional<std::string> m_saveId;
  bool m_needReload = false;
  Handle<RawImage> m_image;
  Handle<RawImage> m_filterImage;
  Handle<RawImage> m_savedWorkImage;
  Handle<Text> m_title;
  Handle<Node> m_completedMark;
  Handle<Node> m_plus;
  Handle<Node> m_adIcon;
  Handle<Node> m_premiumIcon;
  Routine m_waiter;
};

}  // namespace dotloom
