/*
 * Builds the zones' sprites and plays one camera or bubble animation at a time. An object is first
 * drawn transparent while the camera flies to it and its preview loads into the bubble; once its
 * picture is finished, the bubble shrinks away and the same sprite fades in. The running animation
 * is kept in m_sequence, and each new one kills it first. OnInitialize has to come before the
 * rest, since it supplies the camera and the zone bounds, and CreateZone has to come before
 * objects are shown in that zone.
 */
#include "game/meta/meta_game_view.h"

#include <fmt/format.h>

#include "engine/render/camera.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/renderers.h"
#include "engine/render/sprite.h"
#include "engine/scene/fields.h"
#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "game/meta/meta_camera_manager.h"
#include "game/meta/meta_preview.h"
#include "game/meta/meta_zones.h"
#include "game/ui/settings/audio_manager.h"

namespace dotloom {

void MetaGameView::OnInitialize(Handle<MetaCameraManager> cameraManager, std::shared_ptr<Sprite> background) {
  _cameraManager = std::move(cameraManager);
  const Handle<Node> node = Node::Create("backGround", GetNode());
  // Objects lie at depth 0 or below, so 1 keeps the background behind them all.
  node->SetLocalPosition(Vec3(0, 0, 1));
  node->AddComponent<SpriteRenderer>()->SetSprite(background);
  const Vec2 size = background ? background->LocalBounds().Size() : Vec2(0);
  // Centred on the origin, where the background stands; without a sprite the bounds are empty.
  _defaultZoneBounds = Rect::FromCorners(-size / 2.0f, size / 2.0f);
}

// The indents are shares of the camera's current size, so the result changes with the zoom and
// should be asked for anew, not kept. Without a camera the size is 0 and the whole zone is
// returned.
Rect MetaGameView::ZoneWorkBounds() const {
  const float size =
      _cameraManager && _cameraManager->MainCamera() ? _cameraManager->MainCamera()->OrthographicSize() : 0;
  Rect bounds = _defaultZoneBounds;
  const float cut = size * _indent;
  bounds.y -= _centerIndent * size;
  bounds.y += cut / 2;
  bounds.height -= cut;
  return bounds;
}

void MetaGameView::UpdateIndent(float top, float bottom) {
  _indent = top + bottom;
  _centerIndent = top * 0.5f;
}

void MetaGameView::CreateZone(MetaZone& zone, int zoneIndex) {
  zone.SceneObject = Node::Create("Zone " + std::to_string(zoneIndex), GetNode());
  // Both limits matter: a count of opened objects larger than the zone draws only those that
  // exist. The zone's node is made first because each object becomes its child.
  for (int index = 0; index < zone.OpenPixelObjects && index < zone.Length(); ++index) {
    ShowPixelObject(zone, index, zoneIndex, true);
  }
}

void MetaGameView::ShowPixelObject(MetaZone& zone, int objectIndex, int zoneIndex, bool visible) {
  const MetaPixelObject& object = zone.PixelObjects->at(objectIndex);
  // An object may be shown more than once, first hidden and later visible; removing the old node
  // keeps a second sprite from staying underneath.
  if (object.SceneObject()) object.SceneObject()->Destroy();
  const Handle<Node> node = Node::Create(fmt::format("PixelObject №{}", objectIndex), zone.SceneObject);
  // Object 3 of zone 1 gets depth -0.3 - 1 = -1.3, in front of object 2 at -1.2.
  node->SetLocalPosition(Vec3(object.SpritePosition, ObjectDepth(objectIndex, zoneIndex)));
  const Handle<SpriteRenderer> renderer = node->AddComponent<SpriteRenderer>();
  renderer->SetSprite(object.SpriteInZone);
  // Hidden by alpha and not by deactivating the node, so that OpenPixelObject can fade the same
  // renderer in.
  if (!visible) renderer->SetColor(renderer->GetColor().WithAlpha(0));
  object.SetSceneObject(node, renderer);
}

void MetaGameView::SetNextPixelObject(MetaZone& zone, int zoneIndex, const MetaPixelObject& pixelObject,
                                      Action<> callback, float duration, bool isUseZoom) {
  ShowPixelObject(zone, zone.GetPixelObjectInd(pixelObject), zoneIndex, false);
  if (_preview) {
    _preview->ChangePosition(Vec3(pixelObject.PopoverPosition, 0), ZoneWorkBounds());
    _preview->ChangePrice(static_cast<float>(pixelObject.Cost));
  }
  OnSetNewPixelObject.Raise(pixelObject);
  // The bubble takes no taps during the flight. Arrival turns them on before the callback runs, so
  // the callback has the last word. With a duration of 0 all of this happens before the call
  // returns.
  if (_preview) _preview->SetInteractable(false);
  ShowPreviewOf(pixelObject);
  GoToPixelObject(
      pixelObject, isUseZoom,
      [this, callback] {
        if (_preview) _preview->SetInteractable(true);
        if (callback) callback();
      },
      duration);
}

void MetaGameView::ShowPreviewOf(const MetaPixelObject& pixelObject) {
  // The object is captured by copy because the answer may come after the caller's reference has
  // ended. The owner's life is tested before any member is touched.
  pixelObject.GetSprite([this, life = Owner(this), object = pixelObject](std::shared_ptr<Sprite> sprite) {
    if (!life.IsAlive() || !_preview) return;
    if (!sprite) {
      // A failed preview is asked for again: without it the bubble, and so the way on, would never show.
      ShowPreviewOf(object);
      // The call above may already have started the load; this starts it only if none is running.
      if (!object.IsSpriteLoading()) object.SetSprite();
      return;
    }
    _preview->SetPicture(std::move(sprite));
    _preview->ShowPreview();
  });
  // The listener is registered before the load starts, so even an immediate answer finds it. A
  // load already under way is joined, not repeated.
  if (!pixelObject.IsSpriteDownloaded() && !pixelObject.IsSpriteLoading()) pixelObject.SetSprite();
}

float MetaGameView::ZoomFor(float defaultOrthographicSize, float aspect, float objectWidth) {
  // The orthographic size is half the view's height, so size * aspect * 2 is its full width. With
  // size 11, aspect 0.5 and width 5 the zoom is 11 / (5 * 1.1) = 2. An object without width leaves
  // the zoom at 1.
  return objectWidth > 0 ? defaultOrthographicSize * aspect * 2 / (objectWidth * kZoomMargin) : 1;
}

void MetaGameView::GoToPixelObject(const MetaPixelObject& pixelObject, bool isUseZoom, Action<> callback,
                                   float animDuration) {
  m_sequence.Kill();
  if (animDuration <= 0) {
    // At once: a tween of no length would wait a frame, and the next animation would kill it unplayed.
    if (_cameraManager) {
      // This path only moves the camera; the zoom is left alone even when isUseZoom is set.
      _cameraManager->InternalUpdate(_cameraManager->CutCameraPosWithBounds(pixelObject.PopoverPosition));
    }
    if (callback) callback();
    return;
  }
  const Sequence sequence(this);
  if (_cameraManager) {
    const Vec3 target(pixelObject.PopoverPosition, MetaCameraManager::kCameraZ);
    if (isUseZoom) {
      const float aspect = _cameraManager->MainCamera() ? _cameraManager->MainCamera()->Aspect() : 1;
      const float zoom = ZoomFor(_cameraManager->DefaultOrtoSize(), aspect, pixelObject.Bounds().width);
      sequence.Append(MetaExtensions::DOMoveAndZoom(_cameraManager, target, zoom, animDuration));
    } else {
      const float width = _cameraManager->Size().x;
      const float distance = glm::distance(pixelObject.PopoverPosition, _cameraManager->CameraPos());
      // The time grows with the distance, which keeps the speed even: at 1.5 seconds per width of
      // 6, a way of 2 takes 0.5 seconds. A width of 0 gives no duration instead of a division by
      // zero.
      sequence.Append(MetaExtensions::DOMove(_cameraManager, target, width > 0 ? distance * animDuration / width : 0));
    }
  }
  // Added even without a camera manager, so the caller still gets its callback.
  sequence.AppendCallback(std::move(callback));
  m_sequence = sequence;
}

// The bubble moves and shrinks for 0.5 seconds, then the burst starts together with the sprite's
// fade. The burst's 1.5 seconds outlast the fade's 0.5, so with all parts present the callback
// comes after about 2 seconds.
void MetaGameView::OpenPixelObject(const MetaPixelObject& pixelObject, Action<> callback) {
  m_sequence.Kill();
  if (_preview) _preview->SetInteractable(false);
  const Sequence sequence(this);
  if (_preview) {
    sequence.Append(Tweens::Move(_preview->GetNode(), Vec3(pixelObject.PopoverPosition, 0), kAnimPreviewDuration)
                        .SetEase(Ease::Linear));
    sequence.Join(MetaExtensions::DOScale(_preview, Vec3(0), kAnimPreviewDuration).SetEase(Ease::Linear));
  }
  // The position is copied, since the step runs long after this method returned. The burst is
  // placed at that moment and so matches where the camera is by then.
  sequence.AppendCallback([this, position = pixelObject.SpritePosition] {
    if (_metaParticle) {
      PlaceOnScreenAt(_metaParticle->GetNode(), position);
      _metaParticle->GetNode()->SetActive(true);
      _metaParticle->Clear();
      _metaParticle->Play();
    }
    if (const Handle<AudioManager> audio = AudioManager::Instance()) audio->PlayFireworks();
  });
  if (const Handle<SpriteRenderer> renderer = pixelObject.Renderer()) {
    sequence.Append(Tweens::Fade(renderer, 1, kAnimFadeDuration));
  }
  sequence.Join(Tweens::Call(this, kFireworksSeconds, [this] {
    if (_metaParticle) _metaParticle->Stop();
  }));
  sequence.AppendCallback([this, callback] {
    // Hidden before the callback, so a callback that shows the next preview is not undone.
    if (_preview) _preview->HidePreview();
    if (callback) callback();
  });
  m_sequence = sequence;
}

void MetaGameView::PlaceOnScreenAt(const Handle<Node>& node, Vec2 world) const {
  const Handle<Camera> camera = _cameraManager ? _cameraManager->MainCamera() : nullptr;
  const Handle<Node> parent = node ? node->Parent() : nullptr;
  // Without a camera or a parent the node stays where it is, as it does when the point cannot be
  // mapped into the parent. Its own depth is kept in any case.
  if (!camera || !parent) return;
  const Vec3 screen = camera->WorldToScreen(Vec3(world, 0));
  if (const std::optional<Vec2> local = ScreenToLocal(*parent, Vec2(screen))) {
    node->SetLocalPosition(Vec3(*local, node->LocalPosition().z));
  }
}

Rect MetaGameView::BoundsSearch(const MetaPixelObject& pixelObject, Vec2 drawnAt) {
  const std::shared_ptr<Sprite>& sprite = pixelObject.SpriteInZone;
  if (!sprite || !sprite->texture) return Rect{drawnAt.x, drawnAt.y, 0, 0};
  const Rect area = sprite->rect;
  // The corners start swapped, so the first opaque pixel sets both, and a sprite with none is
  // recognised below by high lying under low.
  Vec2 low(area.x + area.width, area.y + area.height);
  Vec2 high(area.x, area.y);
  for (int y = int(area.y); y < int(area.y + area.height); ++y) {
    for (int x = int(area.x); x < int(area.x + area.width); ++x) {
      // The faintest alpha counts as opaque. Each pixel of the sprite's area is read, so the cost
      // grows with its size.
      if (sprite->texture->GetPixel(x, y).a == 0) continue;
      low = glm::min(low, Vec2(x, y));
      // The far edge of the pixel is taken: one opaque pixel gives a width of 1, not 0.
      high = glm::max(high, Vec2(x + 1, y + 1));
    }
  }
  if (high.x <= low.x || high.y <= low.y) return Rect{drawnAt.x, drawnAt.y, 0, 0};
  // From pixels around the pivot to world units around the place it is drawn.
  const Vec2 pivot = Vec2(area.x, area.y) + sprite->pivot * area.Size();
  const float unitsPerPixel = 1 / sprite->pixelsPerUnit;
  // For a 100 by 100 sprite at the texture's origin with a central pivot and 100 pixels per unit,
  // opaque columns 25 to 74 give x from -0.25 to 0.25 around drawnAt.
  return Rect::FromCorners(drawnAt + (low - pivot) * unitsPerPixel, drawnAt + (high - pivot) * unitsPerPixel);
}

// Moves nothing: it locks the bubble, waits 0.5 seconds and runs the callback. Unscaled time lets
// the wait end even when game time is stopped. The bubble is not unlocked here.
void MetaGameView::GoToCurrentPixelObject(Action<> callback) {
  if (_preview) _preview->SetInteractable(false);
  m_sequence.Kill();
  m_sequence = Tweens::Call(this, kAnimPreviewDuration, std::move(callback)).UseUnscaledTime();
}

void MetaGameView::UpdatePreviewScale(float zoom) {
  // The free area is worked out again here because it depends on the camera's size.
  if (_preview) _preview->ChangeScaleWithZoom(zoom, ZoneWorkBounds());
}

void MetaGameView::Describe(Fields& fields) {
  fields("preview", _preview)("metaParticle", _metaParticle)("cameraManager", _cameraManager);
}

DOTLOOM_COMPONENT(MetaGameView)

}  // namespace dotloom
