#include "support/zip_files.h"

#include <zip.h>

#include "base/files.h"
#include "support/temp_folder.h"

namespace dotloom {

namespace {
constexpr time_t kFileTime = 1704067200;  // 2024-01-01 00:00 UTC
}  // namespace

Bytes MakeZip(const std::vector<std::pair<std::string, std::string>>& files) {
  const TempFolder temp;
  const auto path = temp.Path() / "made.zip";
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE, nullptr);
  for (const auto& [name, content] : files) {
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, 0);
    zip_set_file_compression(archive, index, ZIP_CM_STORE, 0);
    // A fixed time, so that the same files make the same bytes whenever they are zipped.
    zip_file_set_mtime(archive, index, kFileTime, 0);
  }
  zip_close(archive);
  return ReadFile(path);
}

}  // namespace dotloom
