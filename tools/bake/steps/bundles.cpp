// Packs each folder of content/bundles into the bundle of that name on the server. The top banners' also ships with the
// game, which falls back to it.
#include <fmt/format.h>
#include <zip.h>

#include <algorithm>
#include <map>
#include <ranges>

#include <regex>

#include "bake/art/image_files.h"
#include "bake/art/svg.h"
#include "bake/bake.h"
#include "bake/pictures/painter.h"
#include "bake/sources.h"
#include "engine/assets/bundle.h"

namespace dotloom::bake {
namespace {

constexpr std::string_view kFolder = "content/bundles";
constexpr std::string_view kEmbedded[] = {"top_banners.banners.gp"};
constexpr std::string_view kTemplates = "templates";
// The meta game's world: its pictures are drawn into it as they are painted, on clear instead of white.
constexpr std::string_view kMetaBundle = "data/meta/v2/meta_v2_gp";
constexpr std::string_view kMetaPack = "meta_garden";
constexpr std::string_view kMetaPictures = "garden/";

using Files = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;
constexpr time_t kEntryTime = 1767225600;  // 2026-01-01: the same files give the same bytes.

// Reads back what libzip wrote into memory.
Bytes ReadBack(zip_source_t* source) {
  Bytes bytes;
  if (zip_source_open(source) < 0) throw std::runtime_error("cannot read the bundle back");
  zip_source_seek(source, 0, SEEK_END);
  bytes.resize(zip_source_tell(source));
  zip_source_seek(source, 0, SEEK_SET);
  const auto read = zip_source_read(source, bytes.data(), bytes.size());
  zip_source_close(source);
  if (read != static_cast<zip_int64_t>(bytes.size())) throw std::runtime_error("cannot read the bundle back");
  return bytes;
}

}  // namespace

Bytes Zip(const std::vector<std::pair<std::string, std::string>>& files) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (archive == nullptr) throw std::runtime_error("cannot make a zip");
  for (const auto& [name, content] : files) {
    zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
    const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0 || zip_file_set_mtime(archive, index, kEntryTime, 0) < 0) {
      zip_source_free(source);
      zip_discard(archive);
      zip_source_free(buffer);
      throw std::runtime_error("cannot add " + name + " to a zip");
    }
  }
  const bool closed = zip_close(archive) == 0;
  if (!closed) zip_discard(archive);
  Bytes bytes = closed ? ReadBack(buffer) : Bytes{};
  zip_source_free(buffer);
  if (!closed) throw std::runtime_error("cannot finish a zip");
  return bytes;
}

namespace {

// A bundle is the folder that holds a "templates" folder, and is published at that folder's path. Answers the files of
// each, by bundle.
Files ReadBundles(const std::filesystem::path& folder) {
  const auto sources = ListSources(folder);
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> bundles;
  for (const std::filesystem::path file : sources) {
    std::filesystem::path root;
    for (const auto& part : file) {
      if (part == kTemplates) bundles[root.generic_string()];
      root /= part;
    }
  }
  bundles.erase("");  // The folder itself is no bundle.
  for (const std::filesystem::path file : sources) {
    // The innermost bundle that holds the file.
    const auto bundle = std::ranges::find_if(bundles | std::views::reverse, [&](const auto& named) {
      return file.generic_string().starts_with(named.first + "/");
    });
    if (bundle == (bundles | std::views::reverse).end()) {
      throw std::runtime_error(fmt::format("{}/{} lies in no folder of templates", kFolder, file.generic_string()));
    }
    bundle->second.emplace_back(file.lexically_relative(bundle->first).generic_string(), ReadSource(folder / file));
  }
  return bundles;
}

// An SVG of a bundle becomes a PNG of the size that the document gives itself.
std::string RenderBundleSvg(const std::string& name, const std::string& svg) {
  static const std::regex size(R"svg(<svg[^>]*\bwidth="(\d+)"[^>]*\bheight="(\d+)")svg");
  std::smatch match;
  if (!std::regex_search(svg, match, size)) throw std::runtime_error(name + " names no width and height");
  const Bytes png = ToPng(RenderSvg(svg, std::stoi(match[1]), std::stoi(match[2]), Edges::Smooth));
  return std::string(png.begin(), png.end());
}

// The meta pictures as the world shows them: each cell a pixel, the white around the subject clear.
void AddMetaPictures(const Bake& bake, std::vector<std::pair<std::string, std::string>>& files) {
  for (const PictureFacts& picture : bake.catalogue.pictures) {
    if (picture.pack != kMetaPack) continue;
    if (!picture.recipe.backdrop.empty()) throw std::runtime_error(picture.id + ": a meta picture has no backdrop");
    Raster raster = Painter(picture.recipe, "", bake.subjects).Picture();
    for (Color32& pixel : raster.pixels) {
      if (pixel == kWhite) pixel = Color32{};
    }
    const Bytes png = ToPng(raster);
    files.emplace_back(std::string(kMetaPictures) + picture.id + ".png", std::string(png.begin(), png.end()));
  }
}

void RenderSvgs(std::vector<std::pair<std::string, std::string>>& files) {
  for (auto& [name, content] : files) {
    if (!name.ends_with(".svg")) continue;
    content = RenderBundleSvg(name, content);
    name.replace(name.size() - 4, 4, ".png");
  }
}

}  // namespace

void PlanBundles(Bake& bake) {
  auto bundles = ReadBundles(bake.source / kFolder);
  if (const auto meta = bundles.find(std::string(kMetaBundle)); meta != bundles.end()) {
    RenderSvgs(meta->second);
    AddMetaPictures(bake, meta->second);
  }
  for (const auto& [name, files] : bundles) {
    const Bytes bundle = Zip(files);
    const auto loaded = Bundle::FromBytes(bundle);
    if (loaded == nullptr || loaded->TemplateNames().empty()) {
      throw std::runtime_error(fmt::format("{}/{} does not make a bundle of templates", kFolder, name));
    }
    bake.outputs.AddBytes("content/" + name, bundle);
    if (std::ranges::find(kEmbedded, name) != std::end(kEmbedded)) bake.outputs.AddBytes("data/" + name, bundle);
  }
  for (const auto name : kEmbedded) {
    if (!bundles.contains(std::string(name))) throw std::runtime_error(fmt::format("{}/{} is missing", kFolder, name));
  }
}

}  // namespace dotloom::bake
