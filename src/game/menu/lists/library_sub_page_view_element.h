// The picture cell of the library pages and the base of every library-like cell. It fetches the thumbnail from the
// catalogue, lays the player's saved progress over it, shows the lock or a price, the completed and 3D marks and the
// book look, and keeps itself current when unlocks or saved works change.
//
// Fields (besides the base's): image, savedWorkImage, filterImage, locked, title, completedMark, mark3d, bookBadge,
// bookBackground, coins, coinsPriceBadge.
#pragma once

#include <optional>
#include <string>

#include "game/catalogue/records/image_info.h"
#include "game/menu/lists/viewable_image_renderer.h"

namespace dotloom {

class BookBadge;
class ISavedWorkData;
struct SavedWorkInfo;
class LockedView;
class Material;
class Text;
struct ImagePreviewData;

class LibrarySubPageViewElement : public ViewableImageRenderer<ImageInfo> {
 public:
  bool Loaded() const override { return m_loadedIcon; }
  bool Locked() const override;
  std::shared_ptr<Texture> GetTexture() const override;
  bool IsLoading() const { return m_isLoading; }

  void Init(std::shared_ptr<ImageInfo> picture) override;
  ImagePreviewData GetImagePreviewData() const;
  void LoadContentInternal() override;
  void ShowWaiter() override;
  void BecomeVisible() override;
  void DebugInit() override;

  std::shared_ptr<ImageInfo> GetImageInfo() const { return m_viewableInfo; }
  virtual void CheckBadge() {}
  virtual void ReinitLocks();
  void ReinitLocksBook();
  void ReloadContent();
  void ForceUpdateIfThis(const std::string& saveId, const std::string& id);
  void UpdateLocks(const std::shared_ptr<ImageInfo>& picture);
  // The saved work the cell shows; a cell lent to a block shows finished works too.
  virtual std::optional<std::string> GetSaveId() const;
  void ClearTextures();
  void SetupBookIcons(const std::shared_ptr<ImageInfo>& picture, bool afterload);
  void ResetCoins();
  void SetCoins();
  void SetCoins(const std::shared_ptr<ImageInfo>& picture, int height);
  void SetCoins1(const std::shared_ptr<ImageInfo>& picture, int height);
  void SetCoins2(const std::shared_ptr<ImageInfo>& picture, int height);
  std::shared_ptr<Texture> GetCurrentFilteredTexture() const;
  void OnEnableDebugTextsHandler(bool on);
  virtual void SetCoinsPrice(int price);
  void ShowDebugInfo();

  // The texture handler of a load; public so that a test can answer in place of the catalogue.
  void OnTexture(bool success, std::optional<std::string> id, std::shared_ptr<Texture> texture);
  // The model handler of a 3D picture's load.
  void OnModel(bool success, const std::string& id);

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // True once a binding, on the frame at which the loaded cell first lies wholly inside its list's viewport.
  bool TakeImpression();

  bool m_isLoading = false;
  bool m_loadedIcon = false;
  bool m_previewLoaded = false;                   // The picture's texture is shown.
  bool m_modelLoaded = false;                     // A 3D picture's model has come too.
  std::shared_ptr<Texture> m_glitterMaskTexture;  // Handed over by the glitter set-up; the cell's own.
  std::optional<std::string> m_saveId;
  bool m_counted = false;  // This binding's impression is taken.
  bool m_needReload = false;
  bool isCanViewCoins = false;
  bool isBookElementOnPopup = false;
  Handle<RawImage> m_image;
  Handle<RawImage> m_savedWorkImage;
  Handle<RawImage> m_filterImage;
  Handle<LockedView> m_locked;
  Handle<Text> m_title;
  Handle<Node> m_completedMark, m_3dMark;
  Handle<BookBadge> m_bookBadge;
  Handle<Node> m_bookBackground;
  Handle<Node> coins;
  Handle<Node> coinsPriceBadge;
  std::shared_ptr<SavedWorkInfo> _currentSavedWorkInfo;  // The index row of the work at the last load.
  bool _materialsInited = false;
  std::shared_ptr<Material> _baseMaterial;       // The cell's own copy of the picture's material.
  std::shared_ptr<Material> _savedWorkMaterial;  // And of the saved work's.

 private:
  static constexpr float kTabletMarkScale = 0.8f;
  static constexpr Vec2 kLockPlace{-20, 20};       // In the cell's bottom-right corner.
  static constexpr Vec2 kBookLockPlace{-20, 100};  // Just above a book's badge.

  void SetPreviewLoaded();
  void PlacePicture(Vec2 min, Vec2 max);
  bool WantsAnimation() const;
  bool IsMysteryCovered() const;
  bool IsLockedPicture(ImageInfo& picture) const;
  void OnGifFrames(bool success, const std::string& id, std::vector<AnimationFrame> frames);
  void InitMaterials();
  void DestroyMaterials();
  void StopOtherLoad();
  Task<> SavedWorkRoutine();
  void StartSavedWorkRoutine();
  void OnSavedWork(std::shared_ptr<ISavedWorkData> work);
  Task<> DelayedWaiter();
  bool IsBook() const;

  Routine m_delayedWaiter;
};

}  // namespace dotloom
