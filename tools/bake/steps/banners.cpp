// Packs the templates of the top banners into the bundle that the game takes from the server or, failing that, from
// its own files.
#include <zip.h>

#include "bake/bake.h"
#include "bake/sources.h"
#include "engine/assets/bundle.h"

namespace dotloom::bake {
namespace {

// The same file name is used under content/ and under data/.
constexpr std::string_view kBundle = "top_banners.banners.gp";
constexpr time_t kEntryTime = 1767225600;  // 2026-01-01: the same files give the same bytes.

// Reads back what libzip wrote into memory.
Bytes ReadBack(zip_source_t* source) {
  Bytes bytes;
  if (zip_source_open(source) < 0) throw std::runtime_error("cannot read the bundle back");
  zip_source_seek(source, 0, SEEK_END);
  // The size is known only after seeking to the end, and the second seek goes back to the start so
  // that the read covers the whole archive.
  bytes.resize(zip_source_tell(source));
  zip_source_seek(source, 0, SEEK_SET);
  const auto read = zip_source_read(source, bytes.data(), bytes.size());
  zip_source_close(source);
  if (read != static_cast<zip_int64_t>(bytes.size())) throw std::runtime_error("cannot read the bundle back");
  return bytes;
}

// Builds the archive in memory, with the entries in the order of the list. Callers that want the
// same bytes each time must therefore pass the files in a stable order, as ListSources does.
Bytes Zip(const std::vector<std::pair<std::string, std::string>>& files) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  // The open archive takes over one reference to the buffer and drops it on closing. This extra
  // one keeps the buffer alive for ReadBack.
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot make a zip");
  for (const auto& [name, content] : files) {
    // The last argument, 0, leaves the memory with the caller. libzip reads it as late as
    // zip_close, so the strings in the list must stay unchanged until then.
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0 || zip_file_set_mtime(archive, index, kEntryTime, 0) < 0) {
      zip_source_free(source);
      zip_discard(archive);
      zip_source_free(buffer);
      throw std::runtime_error("cannot add " + name + " to a zip");
    }
  }
  // The archive is written to the buffer here, so reading back has to wait for it. A failed close
  // leaves the archive open, and it must then be discarded.
  const bool closed = zip_close(archive) == 0;
  if (!closed) zip_discard(archive);
  Bytes bytes = closed ? ReadBack(buffer) : Bytes{};
  zip_source_free(buffer);
  if (!closed) throw std::runtime_error("cannot finish a zip");
  return bytes;
}

}  // namespace

void PlanBanners(Bake& bake) {
  const auto folder = bake.source / "content/banners";
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& file : ListSources(folder)) files.emplace_back(file, ReadSource(folder / file));
  const Bytes bundle = Zip(files);
  // Loads the finished bytes with the engine's own bundle class, so a folder without usable
  // templates stops the bake before either output is added.
  const auto loaded = Bundle::FromBytes(bundle);
  if (loaded == nullptr || loaded->TemplateNames().empty()) {
    throw std::runtime_error("content/banners does not make a bundle of templates");
  }
  bake.outputs.AddBytes("content/" + std::string(kBundle), bundle);
  bake.outputs.AddBytes("data/" + std::string(kBundle), bundle);
}

}  // namespace dotloom::bake
