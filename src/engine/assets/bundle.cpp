/*
 * Turns the bytes of a zip into files held in memory, or into null with a logged reason. The
 * archive is opened over the caller's bytes, its whole directory is checked against the limits,
 * and only then is each file unpacked and added. A refusal at any step is thrown to the one place
 * that catches it, so a half-filled bundle is never returned.
 */
#include "engine/assets/bundle.h"

#include <zip.h>

#include <set>

#include "base/files.h"
#include "base/log.h"
#include "engine/tasks/workers.h"

namespace dotloom {
namespace {

// Carries the reason for a refusal out of the helpers to FromBytes, which logs it.
class Refused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// The zip's bytes are not copied, so they must outlive the archive. An opened archive owns its
// source; after a failed open the source is still ours to free, and freeing null does nothing.
Archive OpenArchive(ByteView zip) {
  zip_source_t* source = zip.empty() ? nullptr : zip_source_buffer_create(zip.data(), zip.size(), 0, nullptr);
  Archive archive(source ? zip_open_from_source(source, ZIP_RDONLY, nullptr) : nullptr, zip_discard);
  if (archive) return archive;
  zip_source_free(source);
  throw Refused("it is not a zip");
}

// The files that the archive claims to hold, checked before any is unpacked.
std::vector<zip_stat_t> ListFiles(zip_t* archive, const BundleLimits& limits) {
  const auto count = static_cast<size_t>(zip_get_num_entries(archive, 0));
  if (count > limits.entries) throw Refused("it has too many entries");
  std::vector<zip_stat_t> files;
  std::set<std::string_view> names;
  size_t room = limits.totalBytes;
  for (size_t index = 0; index < count; ++index) {
    zip_stat_t entry;
    if (zip_stat_index(archive, index, 0, &entry) != 0 || !entry.name) throw Refused("its directory is damaged");
    const std::string_view name = entry.name;
    if (name.ends_with('/')) continue;
    if (!IsSafeRelativePath(name) || !names.insert(name).second) throw Refused("a name is unsafe or repeated");
    // Comparing before subtracting keeps room from wrapping below zero. With the default limits
    // and 200 MiB already claimed, 56 MiB is left, so a file of 60 MiB is refused although it is
    // below the 64 MiB for one file.
    if (entry.size > std::min(limits.fileBytes, room)) throw Refused("it is too large");
    room -= entry.size;
    files.push_back(entry);
  }
  return files;
}

Bytes Unpack(zip_t* archive, const zip_stat_t& entry) {
  const std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, entry.index, 0), zip_fclose);
  // The claimed size can be allocated because ListFiles has already held it to the limits.
  Bytes content(entry.size);
  // Reading on past the end verifies the checksum, and finds out a file that is longer than it claims.
  uint8_t beyond = 0;
  if (!file || zip_fread(file.get(), content.data(), content.size()) != static_cast<zip_int64_t>(content.size()) ||
      zip_fread(file.get(), &beyond, 1) != 0) {
    throw Refused(std::string(entry.name) + " is damaged");
  }
  return content;
}

}  // namespace

std::shared_ptr<const Bundle> Bundle::FromBytes(ByteView zip, const BundleLimits& limits) {
  try {
    const Archive archive = OpenArchive(zip);
    auto bundle = std::make_shared<Bundle>();
    for (const zip_stat_t& entry : ListFiles(archive.get(), limits))
      bundle->Add(entry.name, Unpack(archive.get(), entry));
    return bundle;
  } catch (const Refused& reason) {
    Log::Warning(std::string("A bundle was refused: ") + reason.what());
    return nullptr;
  }
}

std::shared_ptr<const Bundle> Bundle::FromFile(const std::filesystem::path& file, const BundleLimits& limits) {
  const std::optional<Bytes> zip = TryReadFile(file, BundleLimits().totalBytes);
  return zip ? FromBytes(*zip, limits) : nullptr;
}

Task<std::shared_ptr<const Bundle>> Bundle::FromBytesAsync(Bytes zip, CancellationToken token) {
  return RunOnWorker([zip = std::move(zip)] { return FromBytes(zip); }, std::move(token));
}

Task<std::shared_ptr<const Bundle>> Bundle::FromFileAsync(std::filesystem::path file, CancellationToken token) {
  return RunOnWorker([file = std::move(file)] { return FromFile(file); }, std::move(token));
}

std::vector<std::string> Bundle::TemplateNames() const {
  constexpr std::string_view kFolder = "templates/", kExtension = ".xml";
  std::vector<std::string> names;
  for (const std::string& path : List(kFolder)) {
    if (!path.ends_with(kExtension)) continue;
    // "templates/menus/main.xml" gives "menus/main": 24 - 10 - 4 = 10 characters. The folder ends
    // in a slash and the extension starts with a dot, so they cannot overlap and the length cannot
    // wrap.
    names.push_back(path.substr(kFolder.size(), path.size() - kFolder.size() - kExtension.size()));
  }
  return names;
}

}  // namespace dotloom
