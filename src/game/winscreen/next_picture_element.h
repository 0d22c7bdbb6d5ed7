// The suggestion cells under a finished picture and the block that holds them: each cell shows a picture as the
// library does, with the player's progress over it, and hands a tap to the win window.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/event.h"
#include "engine/scene/component.h"
#include "engine/tasks/cancellation.h"
#include "engine/tasks/task.h"

namespace dotloom {

class AnimatedViewElement;
class CoinsPrice;
class UICoinsElements;
class MysteryView;
class ImageInfo;
class ISavedWorkData;
class LayoutElement;
class Material;
class Node;
class RawImage;
class Text;
class Texture;

// Fields: imageMaterial, image, animatedImage, animatedImageBadge, imageWaiter, lock, idField, layoutElement, coins,
// coinsPrice, mysteryElementView.
class WinWindowNextPictureElement : public Component {
 public:
  using ClickHandler = Action<std::shared_ptr<ImageInfo>, std::shared_ptr<ISavedWorkData>>;

  void Init(std::shared_ptr<ImageInfo> picture, std::string analyticsName, ClickHandler handler, bool square,
            bool isEvent);
  void SetActive(bool active);
  void SetEnable(bool enable);
  void Click();
  void CheckVisible();
  void ChangeStateCoins();
  // Coins show while the economy is ready, and on an event's cell only while the event is not complete.
  bool IsCanViewCoins() const;
  void ClearAnimatedTextures();
  bool IsLoading() const;
  const std::shared_ptr<ImageInfo>& Picture() const { return m_imageInfo; }

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  void StartLoadAnimatedImage();
  // `failures` counts the loads of this picture that failed in a row.
  void StartLoadImage(CancellationToken loading, int failures = 0);
  Task<> LoadImageAfterPause(CancellationToken loading, int failures);
  void OnImageLoaded(std::shared_ptr<Texture> picture);
  void LoadLatestWork();

  ClickHandler m_clickHandler;
  std::shared_ptr<ImageInfo> m_imageInfo;
  std::shared_ptr<ISavedWorkData> m_swd;
  std::string m_clickAnalyticsParam;
  CancellationSource _cancellationTokenSource;
  std::shared_ptr<AnimatedViewElement> _animatedViewElement;
  std::shared_ptr<Material> imageMaterial;
  Handle<RawImage> m_image;
  Handle<RawImage> _animatedImage;
  Handle<Node> _animatedImageBadge;
  Handle<Node> m_imageWaiter;
  Handle<Node> m_lock;
  Handle<Text> m_idField;
  Handle<LayoutElement> _layoutElement;
  Handle<UICoinsElements> coins;
  Handle<CoinsPrice> _coinsPrice;
  Handle<MysteryView> _mysteryElementView;
  std::shared_ptr<Texture> m_glitterMaskTexture;
  bool isClick = false;
  bool _isEvent = false;
};

// Fields: layoutElement, titleObject, morePicturesButton, nextPicturesPart, nextPicturesProgress, group,
// nextPartElementsBase, isWinWindowPoly, morePicturesButtonPoly.
class WinWindowNextPicturesPart : public Component {
 public:
  float PreferredHeightBase = 0;
  float PreferredHeightAdditional = 0;

  float PreferredHeight() const { return PreferredHeightBase + PreferredHeightAdditional; }
  Handle<Node> MoreTransform() const;
  void DisableNextImagesView();
  // The side of a cell: three in a row on a tablet, two on a phone.
  static float CellSide(float width, float left, float right, float spacing, bool isTablet);

  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;

 private:
  Task<> CalculateSizeRoutine();
  float FitCellsAboveTheBottom();

  bool m_isWinWindowPoly = false;
  Handle<Node> m_morePicturesButtonPoly;
  Handle<LayoutElement> m_layoutElement;
  Handle<LayoutElement> m_titleObject;
  Handle<LayoutElement> m_morePicturesButton;
  Handle<LayoutElement> m_nextPicturesPart;
  Handle<LayoutElement> m_nextPicturesProgress;
  Handle<Node> m_group;
  std::vector<Handle<LayoutElement>> _nextPartElementsBase;
};

}  // namespace dotloom
