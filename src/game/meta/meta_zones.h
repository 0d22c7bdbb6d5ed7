// The world's zones and how far each is filled: the placed count of the whole world is shared out over the zones in
// order, the first zone that is not full is the current one, and its first unplaced object is the one offered.
#pragma once

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "base/event.h"
#include "game/meta/meta_content.h"

namespace dotloom {

struct MetaZone {
  Handle<Node> SceneObject;  // Made by the world view.
  int32_t OpenPixelObjects = 0;
  const std::vector<MetaPixelObject>* PixelObjects = nullptr;
  std::shared_ptr<Sprite> Preview;
  int32_t WandsCount = 0;
  int32_t BombCount = 0;

  int Length() const { return PixelObjects ? static_cast<int>(PixelObjects->size()) : 0; }
  bool IsFull() const { return OpenPixelObjects >= Length(); }
  const MetaPixelObject& CurrentPixelObject() const { return PixelObjects->at(OpenPixelObjects); }
  int GetPixelObjectInd(const MetaPixelObject& pixelObject) const;
};

class MetaZones {
 public:
  static constexpr int kMostZoneIndex = 1000;
  static constexpr int kEarlyPreviewMargin = 2;  // Objects left in a zone when the next zone's previews start.

  Event<> OnZoneEnd;  // Each time a zone becomes complete.

  // Takes the count from the progress record, adding the world's key when it is new.
  void OnInitialize(Handle<MetaContent> content);
  void DownloadAllSpritesPreview() const;
  void DownloadSpritesPreview(int zoneInd) const;
  // Places the current object: the count rises and is saved at once.
  void OpenPixelObject();
  // Moves past a zone that is full.
  void CheckEndZone();

  int Length() const { return static_cast<int>(_zones.size()); }
  MetaZone& operator[](int index) { return _zones.at(index); }
  int CurrenZoneInd() const { return m_currentZone; }
  bool IsZoneEnd() const { return m_currentZone >= Length(); }
  MetaZone& CurrentZone() { return _zones.at(ZoneInBounds()); }
  int OpenPixelObjectCount() const { return _openPixelObjects; }
  int PixelObjectCount() const;
  // Of the current zone; of the last one once the world is complete.
  int PixelObjectCountInZone() const;
  int OpenPixelObjectCountInZone() const;
  const MetaPixelObject& CurrentPixelObject() const;
  std::shared_ptr<Sprite> Background() const { return _content ? _content->Background() : nullptr; }
  std::shared_ptr<Sprite> GetZoneSprite(int indZone) const { return _zones.at(indZone).Preview; }
  std::shared_ptr<Sprite> GetMetaSprite() const { return _content ? _content->MetaPreview() : nullptr; }
  std::pair<int, int> GetRewards(int zoneInd) const;  // Lassos, bombs.
  Handle<MetaContent> Content() const { return _content; }

 private:
  int ZoneInBounds() const { return std::clamp(m_currentZone, 0, std::max(0, Length() - 1)); }
  void SaveCount();

  Handle<MetaContent> _content;
  std::vector<MetaZone> _zones;
  int _openPixelObjects = 0;
  int m_currentZone = -1;
};

}  // namespace dotloom
