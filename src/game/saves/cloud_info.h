// The index, the deleted-works index and both photo lists in one record, as the cloud keeps them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/nrbf/record.h"
#include "base/ordered_map.h"
#include "game/saves/photo_info.h"
#include "game/saves/saved_work_info.h"

namespace dotloom {

// Picture id to the rows of its works, in the order they were added.
using SavedWorksDict = OrderedMap<std::string, std::vector<std::shared_ptr<SavedWorkInfo>>>;
using PhotoInfoList = std::vector<std::shared_ptr<PhotoInfo>>;

// The store's own collections, not copies, so that writing it always writes their current state.
struct CloudInfo : Nrbf::Record {
  static constexpr std::string_view kClassName = "CloudInfo";

  void Describe(Nrbf::Members& members) override;

  std::shared_ptr<SavedWorksDict> m_dict = std::make_shared<SavedWorksDict>();
  std::shared_ptr<SavedWorksDict> m_deleteDict = std::make_shared<SavedWorksDict>();
  std::shared_ptr<PhotoInfoList> m_photoList = std::make_shared<PhotoInfoList>();
  std::shared_ptr<PhotoInfoList> m_photoDeleteList = std::make_shared<PhotoInfoList>();
};
DOTLOOM_RECORD(CloudInfo)

}  // namespace dotloom
