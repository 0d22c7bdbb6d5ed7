// What a machine puts in the cloud's index when it writes it: the index as the cloud holds it at that moment, with this
// machine's news merged in, so that a second machine's rows and deletions survive the write. A work that travels as
// a file changes its row there only together with that file, so that the row and the file describe the same save.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/saves/cloud_info.h"

namespace dotloom {

struct IndexUpload {
  CloudInfo index;
  std::vector<std::string> workIds;  // Whose files go up with the index.
};

// Works whose copy in the cloud is damaged or missing, with the date of the cloud's row that names that copy.
using BadCloudCopies = std::map<std::string, DateTime>;

// `cloud` is null when the cloud holds no readable index. `fileReady` tells whether a work's file here may go up.
// Deletions from either side win over rows. Of two rows of one work the later one wins, and a tie keeps the cloud's;
// but this machine's row and file take the place of a bad copy whose row is still the one named in `bad`. A row of
// this machine that wins without cell counts keeps those of the cloud's row.
IndexUpload MergeIndexForUpload(const CloudInfo* cloud, const CloudInfo& local,
                                const std::function<bool(const std::string& workId)>& fileReady,
                                const BadCloudCopies& bad);

}  // namespace dotloom
