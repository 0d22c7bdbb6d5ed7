// The meta game's world as its content bundle describes it: zones of objects, each a catalogue picture drawn in the
// world once the player has coloured it, with the preview of that picture loaded on demand.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/event.h"
#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/tasks/task.h"

namespace dotloom {

class ImageInfo;
class SpriteRenderer;

// One object of the world. Fields: spriteInZone, spriteId, cost, spritePosition, popoverPosition, boundsSize (the
// picture's extent in world units; the in-zone sprite's own size when absent), zoneNumber.
struct MetaPixelObject {
  static constexpr char kDefaultSpriteId[] = "202103100745361124953893";
  static constexpr float kPreviewTimeLimit = 10;

  std::shared_ptr<Sprite> SpriteInZone;
  std::string SpriteId = kDefaultSpriteId;
  int32_t Cost = 0;
  Vec2 SpritePosition{0};
  Vec2 PopoverPosition{0};
  Vec2 BoundsSize{0};
  int32_t ZoneNumber = 0;

  // The object's extent in the world, around the sprite's position.
  Rect Bounds() const;
  // The id with its blanks removed, as the catalogue knows it.
  std::string CatalogueId() const;

  bool IsSpriteDownloaded() const { return State().previewSprite != nullptr; }
  // A request for the preview is under way.
  bool IsSpriteLoading() const { return State().loading; }
  const std::shared_ptr<Sprite>& PreviewSprite() const { return State().previewSprite; }
  // Whether the picture's file is on this device. Throws for an id that the catalogue lacks.
  bool SpriteIsCached(const std::unordered_map<std::string, std::shared_ptr<ImageInfo>>* imagesIndex = nullptr) const;
  // Requests the preview; when it ends, every waiter is called once with it, or with null.
  void SetSprite() const;
  // At once when loaded, else when the next load ends. Starts no load.
  void GetSprite(Action<std::shared_ptr<Sprite>> callback) const;
  // Sets the preview as the load does; for the load itself and for tests.
  void SetPreview(std::shared_ptr<Sprite> sprite) const;

  // What the view made of it in the scene. Not content.
  Handle<Node> SceneObject() const { return State().sceneObject; }
  Handle<SpriteRenderer> Renderer() const { return State().renderer; }
  void SetSceneObject(Handle<Node> node, Handle<SpriteRenderer> renderer) const {
    State().sceneObject = std::move(node);
    State().renderer = std::move(renderer);
  }

  void Describe(Fields& fields);

 private:
  struct Runtime {
    std::shared_ptr<Sprite> previewSprite;
    bool loading = false;
    std::vector<Action<std::shared_ptr<Sprite>>> onSetSprite;
    Handle<Node> sceneObject;
    Handle<SpriteRenderer> renderer;
  };
  Runtime& State() const;

  mutable std::shared_ptr<Runtime> m_runtime;
};

// The content's root. Fields: metaName, metaPreview, zones (each: pixelObjects, zonePreview, wandsCount, bombCount),
// background.
class MetaContent : public Component {
 public:
  struct Zone {
    std::vector<MetaPixelObject> PixelObjects;
    std::shared_ptr<Sprite> ZonePreview;
    int32_t WandsCount = 0;
    int32_t BombCount = 0;

    void Describe(Fields& fields);
  };

  const std::string& MetaName() const { return m_metaName; }
  const std::shared_ptr<Sprite>& MetaPreview() const { return m_metaPreview; }
  const std::vector<Zone>& Zones() const { return m_zones; }
  const std::shared_ptr<Sprite>& Background() const { return m_background; }
  // Every object, zones in order and objects in order.
  std::vector<const MetaPixelObject*> AllObjects() const;
  int ObjectCount() const;

  void Describe(Fields& fields) override;

 private:
  std::string m_metaName;
  std::shared_ptr<Sprite> m_metaPreview;
  std::vector<Zone> m_zones;
  std::shared_ptr<Sprite> m_background;
};

}  // namespace dotloom
