/*
 * Shares one placed count for the whole world out over its zones and moves on from zone to zone as
 * objects are placed. OnInitialize has to run first: it reads the count from the progress record
 * and points every zone at the content's object lists. OpenPixelObject then raises the zone's
 * count and the world's together, saves, and leaves it to CheckEndZone to step on and raise
 * OnZoneEnd. An m_currentZone equal to Length() means that the world is complete.
 */
#include "game/meta/meta_zones.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/log.h"
#include "game/catalogue/data_manager.h"
#include "game/economy/game_progress.h"
#include "game/services/analytics_manager.h"

namespace dotloom {
namespace {

GameProgress& Progress() {
  DataManager& data = DataManager::Instance();
  if (!data.gameProgress()) data.SetGameProgress(std::make_shared<GameProgress>());
  return *data.gameProgress();
}

}  // namespace

// Compares addresses, not contents: the argument must be an element of this zone's own list, and
// an equal copy makes it throw.
int MetaZone::GetPixelObjectInd(const MetaPixelObject& pixelObject) const {
  for (int index = 0; index < Length(); ++index) {
    if (&(*PixelObjects)[index] == &pixelObject) return index;
  }
  throw std::runtime_error("PixelObject not founded");
}

void MetaZones::OnInitialize(Handle<MetaContent> content) {
  if (!content) throw std::invalid_argument("content");
  _content = content;
  GameProgress& progress = Progress();
  const auto stored = progress.MetaProgress.find(content->MetaName());
  int left = 0;
  if (stored == progress.MetaProgress.end()) {
    progress.MetaProgress[content->MetaName()] = 0;
    progress.UpdateDate(GameProgress::FieldType::MetaProgress, true);
  } else {
    // Reconciliation cuts a larger count before the scene opens; a damaged one must not run past the world either.
    left = std::clamp(stored->second, 0, content->ObjectCount());
  }
  _openPixelObjects = left;
  _zones.clear();
  m_currentZone = -1;
  for (const MetaContent::Zone& source : content->Zones()) {
    MetaZone& zone = _zones.emplace_back();
    // Borrowed, not copied: the content's zones must stay in place as long as this zone is used.
    zone.PixelObjects = &source.PixelObjects;
    zone.Preview = source.ZonePreview;
    zone.WandsCount = source.WandsCount;
    zone.BombCount = source.BombCount;
    // With zones of 3, 4 and 5 objects and a count of 5, the first is filled and leaves 2, the
    // second gets 2 and becomes current, the third gets 0. A count of exactly 3 keeps the first
    // zone current although it is full, until CheckEndZone steps past it.
    if (zone.Length() < left) {
      zone.OpenPixelObjects = zone.Length();
      left -= zone.Length();
    } else {
      zone.OpenPixelObjects = left;
      left = 0;
      if (m_currentZone < 0) m_currentZone = Length() - 1;
    }
  }
  if (m_currentZone < 0) m_currentZone = Length();
  DownloadAllSpritesPreview();
  // The pass over all zones skips cached sprites; this one sets them too for the zone about to be
  // shown.
  if (!IsZoneEnd()) DownloadSpritesPreview(m_currentZone);
}

void MetaZones::DownloadAllSpritesPreview() const {
  for (const MetaZone& zone : _zones) {
    for (const MetaPixelObject& object : *zone.PixelObjects) {
      // Caught for each object, so one failed sprite does not keep the rest from loading.
      try {
        if (!object.IsSpriteDownloaded() && !object.SpriteIsCached()) object.SetSprite();
      } catch (const std::exception& error) {
        Log::Error(error.what());
      }
    }
  }
}

void MetaZones::DownloadSpritesPreview(int zoneInd) const {
  if (zoneInd < 0 || zoneInd >= Length()) return;
  for (const MetaPixelObject& object : *_zones[zoneInd].PixelObjects) {
    if (!object.IsSpriteDownloaded()) object.SetSprite();
  }
}

void MetaZones::OpenPixelObject() {
  if (IsZoneEnd()) return;
  AnalyticsManager::Instance().MetaItemPlaced(_openPixelObjects + 1, PixelObjectCount());
  MetaZone& zone = CurrentZone();
  ++zone.OpenPixelObjects;
  ++_openPixelObjects;
  SaveCount();
  // In a zone of 10 this holds from the 8th object on; repeated calls skip sprites already
  // downloaded.
  if (zone.OpenPixelObjects >= zone.Length() - kEarlyPreviewMargin && m_currentZone + 1 < Length()) {
    DownloadSpritesPreview(m_currentZone + 1);
  }
  CheckEndZone();
}

void MetaZones::SaveCount() {
  GameProgress& progress = Progress();
  progress.MetaProgress[_content->MetaName()] = _openPixelObjects;
  progress.UpdateDate(GameProgress::FieldType::MetaProgress, true);
}

void MetaZones::CheckEndZone() {
  if (m_currentZone < 0 || IsZoneEnd() || !_zones[m_currentZone].IsFull()) return;
  // The index moves before the event, so listeners already see the next zone, or the end of the
  // world.
  ++m_currentZone;
  if (!IsZoneEnd()) DownloadSpritesPreview(m_currentZone);
  OnZoneEnd.Raise();
}

int MetaZones::PixelObjectCount() const {
  int count = 0;
  for (const MetaZone& zone : _zones) count += zone.Length();
  return count;
}

int MetaZones::PixelObjectCountInZone() const { return _zones.empty() ? 0 : _zones[ZoneInBounds()].Length(); }

int MetaZones::OpenPixelObjectCountInZone() const {
  return _zones.empty() ? 0 : _zones[ZoneInBounds()].OpenPixelObjects;
}

const MetaPixelObject& MetaZones::CurrentPixelObject() const {
  // Unlike the zone counts, this does not fall back to the last zone: in a complete world the
  // index equals Length() and it throws.
  const int index = std::clamp(m_currentZone, 0, kMostZoneIndex);
  if (index >= Length()) {
    throw std::out_of_range(fmt::format("Index was outside the bounds of the array. Index: {0}, {1}.Length: {2}", index,
                                        "_zones", Length()));
  }
  return _zones[index].CurrentPixelObject();
}

std::pair<int, int> MetaZones::GetRewards(int zoneInd) const {
  const MetaZone& zone = _zones.at(zoneInd);
  return {zone.WandsCount, zone.BombCount};
}

}  // namespace dotloom
