// Draws the meta world: its background, a node for each zone and a sprite for each placed object, and flies the
// camera and the preview bubble to the object to colour next, or plays the placing of a finished one.
#pragma once

#include "base/event.h"
#include "base/math.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"

namespace dotloom {

class MetaCameraManager;
class MetaPreview;
class ParticleEmitter;
struct MetaPixelObject;
struct MetaZone;
struct Sprite;

// Fields: preview, metaParticle, cameraManager.
class MetaGameView : public Component {
 public:
  static constexpr float kAnimDuration = 1.5f;
  static constexpr float kAnimPreviewDuration = 0.5f;
  static constexpr float kAnimFadeDuration = 0.5f;
  static constexpr float kFireworksSeconds = 1.5f;
  static constexpr float kZoomMargin = 1.1f;
  static constexpr char kBundleName[] = "meta_budle";

  Event<const MetaPixelObject&> OnSetNewPixelObject;

  void OnInitialize(Handle<MetaCameraManager> cameraManager, std::shared_ptr<Sprite> background);
  void CreateZone(MetaZone& zone, int zoneIndex);
  void SetNextPixelObject(MetaZone& zone, int zoneIndex, const MetaPixelObject& pixelObject, Action<> callback,
                          float duration, bool isUseZoom);
  void SetNextPixelObject(MetaZone& zone, int zoneIndex, const MetaPixelObject& pixelObject, Action<> callback,
                          bool isUseZoom) {
    SetNextPixelObject(zone, zoneIndex, pixelObject, std::move(callback), kAnimDuration, isUseZoom);
  }
  void OpenPixelObject(const MetaPixelObject& pixelObject, Action<> callback);
  void GoToCurrentPixelObject(Action<> callback);
  void ShowNextPixelObject(MetaZone& zone, int objectIndex, int zoneIndex) {
    ShowPixelObject(zone, objectIndex, zoneIndex, true);
  }
  void StopAnimation() { m_sequence.Kill(); }
  // Shares of the camera's size that the overlay's panels take at the top and the bottom.
  void UpdateIndent(float top, float bottom);
  void UpdateIndent(float indent) { _indent = indent; }
  void UpdatePreviewScale(float zoom);
  Handle<MetaPreview> Preview() const { return _preview; }
  const Rect& DefaultZoneBounds() const { return _defaultZoneBounds; }
  // The part of the world that the panels leave free.
  Rect ZoneWorkBounds() const;
  // The depth of an object: later objects and later zones lie nearer the camera.
  static float ObjectDepth(int objectIndex, int zoneIndex) { return -0.1f * objectIndex - zoneIndex; }
  // The zoom at which an object of that width fills the view.
  static float ZoomFor(float defaultOrthographicSize, float aspect, float objectWidth);
  // The extent of an object's opaque pixels in the world, and where its sprite stands: what the content stores as
  // its bounds and position, found again from the in-zone sprite drawn at `drawnAt`.
  static Rect BoundsSearch(const MetaPixelObject& pixelObject, Vec2 drawnAt);
  // Moves a node of the overlay over a point of the world.
  void PlaceOnScreenAt(const Handle<Node>& node, Vec2 world) const;

  void Describe(Fields& fields) override;

 private:
  void ShowPixelObject(MetaZone& zone, int objectIndex, int zoneIndex, bool visible);
  // Puts the object's preview into the bubble once it is there, asking for it again after a failure.
  void ShowPreviewOf(const MetaPixelObject& pixelObject);
  void GoToPixelObject(const MetaPixelObject& pixelObject, bool isUseZoom, Action<> callback, float animDuration);

  Handle<MetaPreview> _preview;
  Handle<ParticleEmitter> _metaParticle;
  Handle<MetaCameraManager> _cameraManager;
  float _centerIndent = 0;
  Rect _defaultZoneBounds;
  float _indent = 0;
  Tween m_sequence;
};

}  // namespace dotloom
