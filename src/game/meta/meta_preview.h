// The bubble over the object to colour next: the catalogue picture behind it, a gentle bounce, and a tap that opens
// that picture. It keeps its size on screen at any zoom and stays inside the part of the world that is not covered.
#pragma once

#include <memory>

#include "base/event.h"
#include "base/math.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace dotloom {

class Button;
class CanvasGroup;
class Image;
class Text;
struct Sprite;

// Fields: preview, previewButton, canvas, animDeviation, raycaster (the group that takes taps), previewImageCoin,
// previewCoin, price, previewImageColor, previewColor.
class MetaPreview : public Component {
 public:
  static constexpr char kMetaPreviewInfoFree[] = "meta_preview_info_free";
  static constexpr float kAnimDuration = 0.5f;

  Event<> OnPreviewClick;

  // True shows the picture alone; false with its price.
  void OnInitialize(bool isColor);
  void ChangePrice(float price);
  void ChangePosition(Vec3 position, const Rect& bounds);
  void ChangeScaleWithZoom(float zoom, const Rect& workSpaceBounds);
  void ChangeDefaultScale(float zoom);
  void ShowPreview();
  void HidePreview();
  void SetPicture(std::shared_ptr<Sprite> sprite);
  bool IsShown() const;

  Vec3 Scale() const;
  void SetScale(Vec3 scale);
  bool Interactable() const;
  void SetInteractable(bool interactable);
  Handle<Node> Bubble() const { return _preview; }

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Handle<Node> _preview;
  Handle<Button> _previewButton;
  Handle<Node> _canvas;
  Vec3 _animDeviation{0, 0.5f, 0};
  Handle<CanvasGroup> _graphicRaycaster;
  Handle<Image> _previewImageCoin;
  Handle<Node> _previewCoin;
  Handle<Text> _price;
  Handle<Image> _previewImageColor;
  Handle<Node> _previewColor;
  Vec3 _defaultLocalScale{1};
  Vec3 _defaultPreviewLocalScale{1};
  Vec3 _targetPosition{0};
  Handle<Image> _previewImage;
  Vec3 _defaultLocalPos{0};
  Tween _sequence;
};

}  // namespace dotloom
