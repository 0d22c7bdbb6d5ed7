// Small pieces shared by the live-ops events and the menu: the countdown text, the saved works of event pictures,
// the services that have no operations, and an array union.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "base/date_time.h"
#include "game/liveops/services/services_container.h"

namespace dotloom {

class ImageInfo;
class ImagesInfo;
class ISavedWorkData;
class Text;

namespace CountDownTimerHelper {
// "event_format_date", "event_format_hours" or "event_format_minuts" filled in; empty for a span below zero.
std::string FormatTime(TimeSpan span);
}  // namespace CountDownTimerHelper

// Shows the time left to a moment, redrawn once a second, and hides itself once the moment has passed.
class CountDownTimer : public Component {
 public:
  static constexpr float UpdateDelay = 1.0f;

  void Describe(Fields& fields) override;
  void Init(DateTime finish);

 protected:
  void OnUpdate() override;

 private:
  void Redraw();

  Handle<Text> timer;
  DateTime finishTs = DateTime::Min();
  float updateDelayTimer = 0;
};

// The saved works of an event's pictures.
class ISavesService : public IService {
 public:
  virtual std::shared_ptr<ISavedWorkData> Load(const std::shared_ptr<ImageInfo>& picture) = 0;
  virtual void DeleteSave(const std::shared_ptr<ImageInfo>& picture) = 0;
  // The works of the catalogue's plain pictures, not of the bonus pictures it holds.
  virtual void DeleteAllSaves(const std::shared_ptr<ImagesInfo>& catalogue) = 0;
};

class SavesService : public ISavesService {
 public:
  std::shared_ptr<ISavedWorkData> Load(const std::shared_ptr<ImageInfo>& picture) override;
  void DeleteSave(const std::shared_ptr<ImageInfo>& picture) override;
  void DeleteAllSaves(const std::shared_ptr<ImagesInfo>& catalogue) override;
};

class INotificationsService : public IService {};
class NotificationsService : public INotificationsService {};
class IUITransitService : public IService {};
class UITransitService : public IUITransitService {};

namespace Extension {
// The elements of both, each once, the first array's first.
template <class T>
std::vector<T> AddWithoutIntersections(const std::vector<T>& first, const std::vector<T>& second) {
  std::vector<T> result;
  std::unordered_set<T> seen;
  for (const auto* list : {&first, &second}) {
    for (const T& element : *list) {
      if (seen.insert(element).second) result.push_back(element);
    }
  }
  return result;
}
}  // namespace Extension

}  // namespace dotloom
