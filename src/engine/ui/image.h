// A box, which may be rounded, bordered and shadowed, or a sprite that is stretched, sliced or tiled.
#pragma once

#include "base/enum_names.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout/layout_element.h"

namespace dotloom {

class Paint;
struct Sprite;
struct UiShape;

enum class ImageType { Simple, Sliced, Tiled };
DOTLOOM_ENUM_NAMES(ImageType, Simple, Sliced, Tiled)

// How the fill amount uncovers an image. The radial ones start at the top, and treat every sprite as a simple one.
enum class FillMethod { None, FromLeft, FromRight, FromBottom, FromTop, Clockwise, Anticlockwise };
DOTLOOM_ENUM_NAMES(FillMethod, None, FromLeft, FromRight, FromBottom, FromTop, Clockwise, Anticlockwise)

struct BoxShadow {
  Color color;
  float blur = 0;
  Vec2 offset;
};

class Image : public Graphic, public LayoutSource {
 public:
  const std::shared_ptr<Sprite>& GetSprite() const { return m_sprite; }
  void SetSprite(std::shared_ptr<Sprite> sprite);  // Without one, the image is a box.
  void SetType(ImageType type) { Change(m_type, type); }
  void SetNativeSize();  // Gives the node the sprite's size.

  float FillAmount() const { return m_fillAmount; }
  void SetFillAmount(float amount);  // Clamped.

  // Anything from half the shorter side upwards makes a pill or a disc.
  void SetRadius(float radius) { Change(m_radius, radius); }
  void SetBorder(float width, Color color);
  float Border() const { return m_border; }
  Color BorderColor() const { return m_borderColor; }

  void Draw(const DrawContext& context) override;
  Rect DrawBounds() const override;
  LayoutSizes GetLayoutSizes(Axis axis) override;

  // sprite, type, preserveAspect, fill, fillAmount, radius, border, borderColor, ring, shadowColor, shadowBlur,
  // shadowOffset
  void Describe(Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec2 NativeSize() const;
  Rect ShownRect() const;
  Rect FilledPart(const Rect& rect) const;
  bool IsRadial() const { return m_fillMethod == FillMethod::Clockwise || m_fillMethod == FillMethod::Anticlockwise; }
  Rect ShadowRect() const;
  void DrawFace(UiBatch& batch, const Rect& rect, const Paint& paint) const;
  void DrawSliding(UiBatch& batch, const UiShape& shape, const Paint& paint) const;
  void DrawPatches(const Rect& rect, const Paint& paint) const;

  std::shared_ptr<Sprite> m_sprite;
  ImageType m_type = ImageType::Simple;
  bool m_preserveAspect = false;
  FillMethod m_fillMethod = FillMethod::None;
  float m_fillAmount = 1;
  float m_radius = 0;
  float m_border = 0;
  Color m_borderColor;
  float m_ring = 0;
  BoxShadow m_shadow;
};

}  // namespace dotloom
