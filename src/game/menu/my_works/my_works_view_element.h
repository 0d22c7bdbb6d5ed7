// The cell of the my-works and in-progress lists. It shows one saved work as the picture, the player's colouring over
// it and the chosen filter on top, with the finished and 3D marks, the coins the work will earn and, for a book, the
// book's cover, name and progress. The work is read in the background and the picture fetched when the list asks.
//
// Fields (besides the base's): image, savedWorkImage, title, completedTick, filterImage, mark3d, bookBadge,
// bookBackground, coins.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/catalogue/records/image_interfaces.h"
#include "game/menu/lists/viewable_image_renderer.h"

namespace dotloom {

class BookBadge;
class BookImageInfo;
class ISavedWorkData;
class Material;
class ImageInfo;
class Text;
struct ImagePreviewData;
struct SavedWorkInfo;

class MyWorksViewElement : public ViewableImageRenderer<IViewableImage> {
 public:
  bool Loaded() const override;
  bool Locked() const override { return false; }
  std::shared_ptr<Texture> GetTexture() const override;
  std::shared_ptr<SavedWorkInfo> Row() const;
  const std::shared_ptr<ISavedWorkData>& SavedWork() const { return m_swd; }

  void Init(std::shared_ptr<IViewableImage> entry) override;
  ImagePreviewData GetImagePreviewData() const;
  void LoadContent(int loadQueue) override;
  void LoadContentInternal() override;
  void ShowWaiter() override;
  void BecomeVisible() override;
  void ForceUpdateIfThis(const std::string& saveId, const std::string& id);

  // The answers of the store and the catalogue; public so that a test can answer in their place. Each names what
  // was asked for, so that an answer for a cell that was bound again meanwhile is dropped.
  void OnSavedWork(const std::string& requestedSaveId, std::shared_ptr<ISavedWorkData> work);
  void OnTexture(bool success, std::optional<std::string> id, std::shared_ptr<Texture> texture);
  void OnFrames(const std::string& requested, bool ok, std::vector<AnimationFrame> frames);

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static constexpr float kTabletMarkScale = 0.8f;
  static constexpr float kPictureTimeLimit = 10;

  void ClearTextures();
  void SetupPreview();
  bool ApplyPreview();
  void SetCoins(const ImageInfo& picture, int height);
  void SetupBookIcons(const std::shared_ptr<ImageInfo>& picture, bool afterLoad);
  void SwitchBookIconsOff();
  void BindBook(const SavedWorkInfo& row);
  void LoadBookInternal(std::shared_ptr<ImageInfo> picture, bool withPreview);
  void OnBookTexture(const std::shared_ptr<ImageInfo>& picture, bool withPreview, std::shared_ptr<Texture> texture);
  void ShowDebugLabel();
  bool IsBookRow() const;
  bool IsShownAsBook(const ImageInfo& picture) const;

  void MakeMaterials();
  void SetupGlitter(const ImageInfo& picture);

  bool _materialsInited = false;
  // The cell's own, so that what one cell shows never touches another.
  std::shared_ptr<Material> _baseMaterial, _savedWorkMaterial, _filterMaterial;
  std::shared_ptr<ISavedWorkData> m_swd;
  std::shared_ptr<Texture> m_glitterMaskTexture;  // Handed over by the glitter set-up; the cell's own.
  std::shared_ptr<ImageInfo> m_bookPicture;       // The book's current picture, for a book entry.
  bool m_needReload = false;
  bool isCanViewCoins = false;
  Handle<RawImage> m_image;
  Handle<RawImage> m_savedWorkImage;
  Handle<Text> m_title;
  Handle<Node> m_completedTick;
  Handle<RawImage> m_filterImage;
  Handle<Node> m_3dMark;
  Handle<BookBadge> m_bookBadge;
  Handle<Node> m_bookBackground;
  Handle<Node> coins;
  Routine m_waiter;
};

}  // namespace dotloom
