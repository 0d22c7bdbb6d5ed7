#include "support/zip_files.h"

#include <zip.h>

#include "base/files.h"
#include "support/temp_folder.h"

namespace dotloom {

Bytes MakeZip(const std::vector<std::pair<std::string, std::string>>& files) {
  const TempFolder temp;
  const auto path = temp.Path() / "made.zip";
  zip_t* archive = zip_open(path.c_str(), ZIP_CREATE, nullptr);
  for (const auto& [name, content] : files) {
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    zip_set_file_compression(archive, zip_file_add(archive, name.c_str(), source, 0), ZIP_CM_STORE, 0);
  }
  zip_close(archive);
  return ReadFile(path);
}

}  // namespace dotloom
