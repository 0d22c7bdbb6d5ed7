/*
 * Gives each object of the world its bounds, its catalogue id and a preview that is loaded on
 * request. SetSprite starts a load, whose answer goes through SetPreview to the callbacks that
 * GetSprite has queued. The methods are const because the loading state sits in a separate
 * Runtime, shared between copies of an object.
 */
#include "game/meta/meta_content.h"

#include <algorithm>

#include "engine/render/render_assets.h"
#include "engine/scene/fields.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_info.h"

namespace dotloom {

Rect MetaPixelObject::Bounds() const {
  Vec2 size = BoundsSize;
  // One missing side discards both and takes the sprite's size. A size of 4 by 2 at (10, 5) gives
  // corners (8, 4) and (12, 6).
  if ((size.x <= 0 || size.y <= 0) && SpriteInZone) size = SpriteInZone->LocalBounds().Size();
  return Rect::FromCorners(SpritePosition - size * 0.5f, SpritePosition + size * 0.5f);
}

std::string MetaPixelObject::CatalogueId() const {
  std::string id = SpriteId;
  std::erase(id, ' ');
  return id;
}

// Created on first use. Copies made after that share it, but a copy made earlier gets a state of
// its own, which is why SetSprite touches the state before its handler captures a copy.
MetaPixelObject::Runtime& MetaPixelObject::State() const {
  if (!m_runtime) m_runtime = std::make_shared<Runtime>();
  return *m_runtime;
}

bool MetaPixelObject::SpriteIsCached(
    const std::unordered_map<std::string, std::shared_ptr<ImageInfo>>* imagesIndex) const {
  const std::string id = CatalogueId();
  std::shared_ptr<ImageInfo> image;
  if (imagesIndex) {
    // A given index replaces the catalogue and is not merely tried first: an id missing from it
    // throws below, even if the catalogue knows it.
    if (const auto found = imagesIndex->find(id); found != imagesIndex->end()) image = found->second;
  } else {
    image = DataManager::Instance().GetAnyImageInfo(id);
  }
  if (!image) throw std::runtime_error("imageInfo is null. imageId=\"" + id + "\"");
  return DataManager::Instance().CheckLocalAsset(*image);
}

void MetaPixelObject::SetSprite() const {
  const std::shared_ptr<ImageInfo> image = DataManager::Instance().GetAnyImageInfo(CatalogueId());
  State().loading = true;  // The copy that the answer holds shares this state.
  const auto arrived = [object = *this](bool success, const std::optional<std::string>&,
                                        std::shared_ptr<Texture> texture) {
    std::shared_ptr<Sprite> sprite;
    if (success && texture) {
      // The picture is a grid of cells: each stays a crisp square at any zoom.
      texture->SetFilter(TextureFilter::Point);
      sprite = Sprite::Create(texture, Rect{0, 0, float(texture->Width()), float(texture->Height())}, Vec2(0.5f),
                              Sprite::kDefaultPixelsPerUnit);
    }
    // A late failure leaves a preview that another request has brought since.
    if (!sprite && object.IsSpriteDownloaded()) return object.SetPreview(object.PreviewSprite());
    object.SetPreview(std::move(sprite));
  };
  // An unknown id takes the same path as a failed load, so the waiters are answered and the
  // loading flag is cleared.
  if (!image) return arrived(false, std::nullopt, nullptr);
  DataManager::Instance().GetImageAsset(image, arrived, kPreviewTimeLimit);
}

void MetaPixelObject::SetPreview(std::shared_ptr<Sprite> sprite) const {
  Runtime& state = State();
  state.loading = false;
  state.previewSprite = sprite;
  // The list is emptied before anyone is called, and the state is already final. A waiter that
  // calls GetSprite again after a failure is thus queued for the next load instead of changing the
  // list being walked.
  auto waiters = std::move(state.onSetSprite);
  state.onSetSprite.clear();
  for (auto& waiter : waiters) {
    if (waiter) waiter(sprite);
  }
}

void MetaPixelObject::GetSprite(Action<std::shared_ptr<Sprite>> callback) const {
  if (IsSpriteDownloaded()) {
    if (callback) callback(PreviewSprite());
    return;
  }
  // No owner is kept with the callback, so it must itself check that what it captured is still
  // alive.
  State().onSetSprite.push_back(std::move(callback));
}

void MetaPixelObject::Describe(Fields& fields) {
  fields("spriteInZone", SpriteInZone)("spriteId", SpriteId)("cost", Cost)("spritePosition", SpritePosition)(
      "popoverPosition", PopoverPosition)("boundsSize", BoundsSize)("zoneNumber", ZoneNumber);
}

void MetaContent::Zone::Describe(Fields& fields) {
  fields("pixelObjects", PixelObjects)("zonePreview", ZonePreview)("wandsCount", WandsCount)("bombCount", BombCount);
}

// The pointers lead into m_zones and hold only as long as those vectors are not changed.
std::vector<const MetaPixelObject*> MetaContent::AllObjects() const {
  std::vector<const MetaPixelObject*> objects;
  for (const Zone& zone : m_zones) {
    for (const MetaPixelObject& object : zone.PixelObjects) objects.push_back(&object);
  }
  return objects;
}

int MetaContent::ObjectCount() const { return static_cast<int>(AllObjects().size()); }

void MetaContent::Describe(Fields& fields) {
  fields("metaName", m_metaName)("metaPreview", m_metaPreview)("zones", m_zones)("background", m_background);
}

DOTLOOM_COMPONENT(MetaContent)

}  // namespace dotloom
