#include "game/meta/meta_preview.h"

#include "base/format.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {

void MetaPreview::OnCreate() {
  m_defaultLocalScale = GetNode()->LocalScale();
  if (m_preview) {
    m_defaultPreviewLocalScale = m_preview->LocalScale();
    m_defaultLocalPos = m_preview->LocalPosition();
    m_preview->SetActive(false);
  }
  if (m_previewButton) m_previewButton->OnClick.Add(this, [this] { OnPreviewClick.Raise(); });
}

void MetaPreview::OnDestroy() {
  m_sequence.Kill();
  if (m_previewButton) m_previewButton->OnClick.RemoveAll(Owner(this));
}

void MetaPreview::OnInitialize(bool isColor) {
  if (m_previewColor) m_previewColor->SetActive(isColor);
  if (m_previewCoin) m_previewCoin->SetActive(!isColor);
  m_previewImage = isColor ? m_previewImageColor : m_previewImageCoin;
}

void MetaPreview::ChangePrice(float price) {
  if (!m_price) return;
  m_price->SetText(price == 0 ? LocalizationManager::Instance().GetString(kMetaPreviewInfoFree)
                              : Format("{0}", static_cast<int>(price)));
}

void MetaPreview::ChangePosition(Vec3 position, const Rect& bounds) {
  m_targetPosition = position;
  Vec2 size{0};
  if (m_canvas) size = m_canvas->GetRect().Size() * Vec2(m_canvas->WorldScale());
  Vec2 low = Vec2(position) - size / 2.0f;
  for (int axis = 0; axis < 2; ++axis) {
    const float min = axis == 0 ? bounds.x : bounds.y;
    const float max = min + (axis == 0 ? bounds.width : bounds.height);
    if (low[axis] < min) low[axis] = min;
    if (low[axis] + size[axis] > max) low[axis] = max - size[axis];
  }
  GetNode()->SetPosition(Vec3(low + size / 2.0f, 0));
}

void MetaPreview::ChangeScaleWithZoom(float zoom, const Rect& workSpaceBounds) {
  if (zoom <= 0) return;
  GetNode()->SetLocalScale(m_defaultLocalScale / zoom);
  ChangePosition(m_targetPosition, workSpaceBounds);
}

void MetaPreview::ChangeDefaultScale(float zoom) {
  if (zoom <= 0) return;
  GetNode()->SetLocalScale(m_defaultLocalScale / zoom);
  m_defaultLocalScale = GetNode()->LocalScale();
}

void MetaPreview::ShowPreview() {
  if (!m_preview) return;
  m_preview->SetLocalScale(m_defaultPreviewLocalScale);
  m_preview->SetLocalPosition(m_defaultLocalPos);
  m_preview->SetActive(true);
  m_sequence.Kill();
  m_sequence = Tweens::MoveLocal(m_preview, m_defaultLocalPos - m_animDeviation, kAnimDuration)
                   .SetEase(Ease::InOutSine)
                   .SetLoops(kLoopForever, LoopType::Yoyo);
}

void MetaPreview::HidePreview() {
  m_sequence.Kill();
  if (m_preview) m_preview->SetActive(false);
}

void MetaPreview::SetPicture(std::shared_ptr<Sprite> sprite) {
  if (m_previewImage) m_previewImage->SetSprite(std::move(sprite));
}

bool MetaPreview::IsShown() const { return m_preview && m_preview->IsActiveSelf(); }

Vec3 MetaPreview::Scale() const { return m_preview ? m_preview->LocalScale() : Vec3(1); }

void MetaPreview::SetScale(Vec3 scale) {
  if (m_preview) m_preview->SetLocalScale(scale);
}

bool MetaPreview::Interactable() const { return !m_raycaster || m_raycaster->BlocksRaycasts(); }

void MetaPreview::SetInteractable(bool interactable) {
  if (m_raycaster) m_raycaster->SetBlocksRaycasts(interactable);
}

void MetaPreview::Describe(Fields& fields) {
  fields("preview", m_preview)("previewButton", m_previewButton)("canvas", m_canvas)("animDeviation", m_animDeviation);
  fields("raycaster", m_raycaster)("previewImageCoin", m_previewImageCoin)("previewCoin", m_previewCoin)(
      "price", m_price)("previewImageColor", m_previewImageColor)("previewColor", m_previewColor);
}

DOTLOOM_COMPONENT(MetaPreview)

}  // namespace dotloom
