/*
 * Places, scales and animates the bubble, keeping its resting values apart from what zoom and
 * animation do to them. OnCreate records those values, so it must run before the other methods
 * change the node. OnInitialize picks which of two images SetPicture fills, and ChangePosition
 * remembers the wanted place, so that each zoom change can fit the bubble into the bounds afresh.
 */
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
  _defaultLocalScale = GetNode()->LocalScale();
  if (_preview) {
    _defaultPreviewLocalScale = _preview->LocalScale();
    _defaultLocalPos = _preview->LocalPosition();
    // Hidden until ShowPreview, after its resting scale and position have been read.
    _preview->SetActive(false);
  }
  if (_previewButton) _previewButton->OnClick.Add(this, [this] { OnPreviewClick.Raise(); });
}

void MetaPreview::OnDestroy() {
  // The bounce loops forever, so it has to be stopped here.
  _sequence.Kill();
  if (_previewButton) _previewButton->OnClick.RemoveAll(Owner(this));
}

void MetaPreview::OnInitialize(bool isColor) {
  if (_previewColor) _previewColor->SetActive(isColor);
  if (_previewCoin) _previewCoin->SetActive(!isColor);
  // SetPicture writes to this image, so until OnInitialize has run it has no effect.
  _previewImage = isColor ? _previewImageColor : _previewImageCoin;
}

void MetaPreview::ChangePrice(float price) {
  if (!_price) return;
  // Only an exact zero shows the free label. Other prices lose their fraction: 12.9 shows as 12.
  _price->SetText(price == 0 ? LocalizationManager::Instance().GetString(kMetaPreviewInfoFree)
                             : Format("{0}", static_cast<int>(price)));
}

void MetaPreview::ChangePosition(Vec3 position, const Rect& bounds) {
  // The wanted place is stored before it is fitted, so a bubble pushed in from an edge can return
  // once there is room.
  _targetPosition = position;
  Vec2 size{0};
  if (_canvas) size = _canvas->GetRect().Size() * Vec2(_canvas->WorldScale());
  // Works from the low corner and turns back to the centre at the end. With bounds from 0 to 10, a
  // width of 4 and a centre of 9, low is 7, its far edge 11 is outside, low becomes 6 and the
  // centre 8. A bubble larger than the bounds lines up with their high edge.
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
  // Divides the default and not the current scale, so repeated calls don't add up: zoom 2 gives
  // half the default each time. The scale comes before the position, which measures the canvas in
  // world size.
  GetNode()->SetLocalScale(_defaultLocalScale / zoom);
  ChangePosition(_targetPosition, workSpaceBounds);
}

void MetaPreview::ChangeDefaultScale(float zoom) {
  if (zoom <= 0) return;
  GetNode()->SetLocalScale(_defaultLocalScale / zoom);
  // The result becomes the new default, so here calls do add up: zoom 2 twice leaves a quarter.
  _defaultLocalScale = GetNode()->LocalScale();
}

void MetaPreview::ShowPreview() {
  if (!_preview) return;
  // A stopped bounce leaves the bubble partway, so it goes back to rest before a new one starts.
  _preview->SetLocalScale(_defaultPreviewLocalScale);
  _preview->SetLocalPosition(_defaultLocalPos);
  _preview->SetActive(true);
  _sequence.Kill();
  _sequence = Tweens::MoveLocal(_preview, _defaultLocalPos - _animDeviation, kAnimDuration)
                  .SetEase(Ease::InOutSine)
                  .SetLoops(kLoopForever, LoopType::Yoyo);
}

void MetaPreview::HidePreview() {
  _sequence.Kill();
  if (_preview) _preview->SetActive(false);
}

void MetaPreview::SetPicture(std::shared_ptr<Sprite> sprite) {
  if (_previewImage) _previewImage->SetSprite(std::move(sprite));
}

bool MetaPreview::IsShown() const { return _preview && _preview->IsActiveSelf(); }

Vec3 MetaPreview::Scale() const { return _preview ? _preview->LocalScale() : Vec3(1); }

void MetaPreview::SetScale(Vec3 scale) {
  if (_preview) _preview->SetLocalScale(scale);
}

// Without a group the bubble counts as interactable, and SetInteractable changes nothing.
bool MetaPreview::Interactable() const { return !_graphicRaycaster || _graphicRaycaster->BlocksRaycasts(); }

void MetaPreview::SetInteractable(bool interactable) {
  if (_graphicRaycaster) _graphicRaycaster->SetBlocksRaycasts(interactable);
}

void MetaPreview::Describe(Fields& fields) {
  fields("preview", _preview)("previewButton", _previewButton)("canvas", _canvas)("animDeviation", _animDeviation);
  fields("raycaster", _graphicRaycaster)("previewImageCoin", _previewImageCoin)("previewCoin", _previewCoin)(
      "price", _price)("previewImageColor", _previewImageColor)("previewColor", _previewColor);
}

DOTLOOM_COMPONENT(MetaPreview)

}  // namespace dotloom
