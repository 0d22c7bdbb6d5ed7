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
  Handle<Node> Bubble() const { return m_preview; }

  void Describe(Fields& fields) override;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  Handle<Node> m_preview;
  Handle<Button> m_previewButton;
  Handle<Node> m_canvas;
  Vec3 m_animDeviation{0, 0.5f, 0};
  Handle<CanvasGroup> m_raycaster;
  Handle<Image> m_previewImageCoin;
  Handle<Node> m_previewCoin;
  Handle<Text> m_price;
  Handle<Image> m_previewImageColor;
  Handle<Node> m_previewColor;
  Vec3 m_defaultLocalScale{1};
  Vec3 m_defaultPreviewLocalScale{1};
  Vec3 m_targetPosition{0};
  Handle<Image> m_previewImage;
  Vec3 m_defaultLocalPos{0};
  Tween m_sequence;
};

}  // namespace dotloom
