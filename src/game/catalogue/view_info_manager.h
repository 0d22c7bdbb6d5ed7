// Counts, per picture, how often its preview has been seen, and which one-off analytics have been sent for it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/nrbf/codecs.h"

namespace dotloom {

struct ViewInfo : Nrbf::Record {
  static constexpr std::string_view kClassName = "ViewInfo";

  ViewInfo() = default;
  explicit ViewInfo(std::string pictureId) : id(std::move(pictureId)) {}

  void Describe(Nrbf::Members& members) override;

  int32_t hashId = 0;  // Never set.
  std::string id;
  int32_t allViews = 0;
  int32_t viewsBeforeOpen = 0;
  std::vector<std::string> zoomEvents;  // Each the zoom's type followed by its method.
  bool glitterToggleOnEventSent = false;
  bool glitterToggleOffEventSent = false;
};
DOTLOOM_RECORD(ViewInfo)

// Main thread only.
class ViewInfoManager {
 public:
  using Dictionary = std::map<std::string, std::shared_ptr<ViewInfo>>;

  // An unreadable file gives an empty dictionary, and stays until the next save.
  void LoadViewList();
  // In order, and only where the file holds other bytes; a load waits for the write on its way.
  void SaveViewList() const;

  void AddView(const std::string& id);
  // Null only while nothing is loaded. `hashId` is not used.
  ViewInfo* GetOrAddViewInfo(const std::string& id, int32_t hashId);
  ViewInfo* GetViewInfo(const std::string& id) const;
  static std::shared_ptr<ViewInfo> CreateViewInfo(const std::string& id) { return std::make_shared<ViewInfo>(id); }
  // The count, which then starts again from 0.
  int32_t GetAllViews(const std::string& id);
  int32_t GetViewsBeforeOpen(const std::string& id);

  std::shared_ptr<Dictionary> ViewInfoDict = std::make_shared<Dictionary>();
};

}  // namespace dotloom
