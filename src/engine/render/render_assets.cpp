/*
 * Turns the text of texture, sprite and material fields into render objects, and lets requests for
 * the same path, source and sampling share one texture. Split cuts a field's text into words,
 * RequireTexture takes the sampling words, and FindTexture tries the given source before the
 * embedded files. FindTextureIn answers from a cache of weak pointers or has ReadTexture read and
 * decode the image. An IconWarmup may have put icons on a worker beforehand, and ReadTexture then
 * takes their pixels from it. The cache, the warm icons and the queue of textures to ready are
 * function statics without a lock; only a WarmIcon itself is shared with the worker.
 */
#include "engine/render/render_assets.h"

#include <charconv>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <sstream>

#include "engine/assets/embedded_files.h"
#include "engine/tasks/first_comer.h"
#include "engine/tasks/workers.h"

namespace dotloom {
namespace {

using SourcePtr = std::shared_ptr<const AssetSource>;

// A count, not a flag, so that DeferredDecoding objects can nest: decoding is deferred until the
// outermost one is gone.
thread_local int t_deferredDecodings = 0;
// Where no window's frames ready them, as in the driver, only the newest are kept.
constexpr size_t kMostTexturesToReady = 256;

// The same image comes from different sources under one name, and an image may be asked for with different sampling.
struct TextureKey {
  // Weak, so that the cache keeps no source alive. The ownership order still holds after the
  // source has gone, and a new source at the same address is not mistaken for it.
  std::weak_ptr<const AssetSource> source;
  std::string path;
  // Empty when the request names no filter, which is a key of its own: an icon asked for plainly
  // and one asked for as Mipmapped are two entries, though both end up mipmapped.
  std::optional<TextureFilter> filter;
  TextureWrap wrap = TextureWrap::Clamp;

  bool operator<(const TextureKey& other) const {
    if (source.owner_before(other.source)) return true;
    if (other.source.owner_before(source)) return false;
    return std::tie(path, filter, wrap) < std::tie(other.path, other.filter, other.wrap);
  }
};

// The colour of an icon's clear pixels would bleed into its mipmaps; alpha alone cannot, and is a quarter of the size.
std::shared_ptr<Texture> AlphaOnlyIfWhite(std::shared_ptr<Texture> texture) {
  constexpr uint8_t kNearlyWhite = 250;
  const std::vector<Color32> pixels = texture->GetPixels();
  const auto isWhite = [](Color32 pixel) {
    // A clear pixel passes whatever its colour. Of the others, (250, 255, 251) passes and (249,
    // 255, 255) makes the whole image keep its colours.
    return pixel.a == 0 || std::min({pixel.r, pixel.g, pixel.b}) >= kNearlyWhite;
  };
  if (!std::ranges::all_of(pixels, isWhite)) return texture;
  auto alphaOnly = Texture::Create(texture->Width(), texture->Height(), PixelFormat::Alpha);
  alphaOnly->SetPixels(pixels);
  return alphaOnly;
}

// "images/paper" becomes "images/paper.png", while "images/paper.jpg" stays. A dot in the last
// part counts as an extension, so "images/v1.2" stays as it is too.
std::string WithExtension(std::string path) {
  if (!std::filesystem::path(path).has_extension()) path += ".png";
  return path;
}

// An icon's pixels, read and decoded by whichever thread comes first; the other waits for them.
class WarmIcon {
 public:
  WarmIcon(SourcePtr source, std::string path) : m_source(std::move(source)), m_path(std::move(path)) {}

  void Make() {
    m_texture.MakeWith([this] { return Decode(); });
  }

  // Null when there is no such file, or it does not decode.
  std::shared_ptr<Texture> Take() {
    return m_texture.TakeWith([this] { return Decode(); });
  }

  // One that no thread has begun is never made.
  void Drop() { m_texture.GiveUp(); }

  const AssetSource* Source() const { return m_source.get(); }

 private:
  // Reads only members that are const, so either thread may run it. The filter, wrap and name are
  // left to ReadTexture, since the worker does not know what sampling will be asked for.
  std::shared_ptr<Texture> Decode() const {
    std::shared_ptr<Texture> texture;
    if (const std::optional<Bytes> bytes = m_source->Read(m_path)) texture = Texture::Decode(*bytes);
    return texture ? AlphaOnlyIfWhite(std::move(texture)) : nullptr;
  }

  const SourcePtr m_source;
  const std::string m_path;
  FirstComer<std::shared_ptr<Texture>> m_texture;
};

// By path; only the main thread reads and changes it.
std::map<std::string, std::shared_ptr<WarmIcon>>& WarmIcons() {
  static std::map<std::string, std::shared_ptr<WarmIcon>> icons;
  return icons;
}

// Takes the icon out of the map, so its pixels are handed out once; later requests find the
// texture in the cache. The source must match too: when a bundle is asked for "icons/heart.png"
// first, this gives null and leaves the entry for the embedded lookup that follows.
std::shared_ptr<WarmIcon> TakeWarmIcon(const std::string& path, const AssetSource& source) {
  auto& icons = WarmIcons();
  const auto found = icons.find(path);
  if (found == icons.end() || found->second->Source() != &source) return nullptr;
  return icons.extract(found).mapped();
}

// Mipmapped textures read here, in order, which the graphics device may ready before their first draw.
std::deque<std::weak_ptr<Texture>>& TexturesToReady() {
  static std::deque<std::weak_ptr<Texture>> textures;
  return textures;
}

std::map<TextureKey, std::weak_ptr<Texture>>& TextureCache() {
  static std::map<TextureKey, std::weak_ptr<Texture>> cache;
  return cache;
}

// Whether a living texture of this path and source exists under any filter and wrap, which is why
// it scans the cache and does not look up one key. Two sources are the same when neither is
// ordered before the other.
bool InUse(const std::string& path, const SourcePtr& source) {
  return std::ranges::any_of(TextureCache(), [&](const auto& entry) {
    const TextureKey& key = entry.first;
    return key.path == path && !entry.second.expired() && !key.source.owner_before(source) &&
           !source.owner_before(key.source);
  });
}

std::shared_ptr<Texture> ReadTexture(const TextureKey& key, const AssetSource& source) {
  const bool isIcon = key.path.starts_with("icons/");
  std::shared_ptr<Texture> texture;
  if (const std::shared_ptr<WarmIcon> warm = isIcon ? TakeWarmIcon(key.path, source) : nullptr) {
    texture = warm->Take();
    // A warm icon that failed is not read again, as the same file from the same source has just
    // been tried.
    if (!texture) return nullptr;
  } else {
    const std::optional<Bytes> bytes = source.Read(key.path);
    if (!bytes) return nullptr;
    // Icons are decoded at once because AlphaOnlyIfWhite reads all their pixels straight away.
    const bool deferred = t_deferredDecodings > 0 && !isIcon;
    texture = deferred ? Texture::DecodeLater(*bytes) : nullptr;
    if (!texture) texture = Texture::Decode(*bytes);
    if (!texture) return nullptr;
    if (isIcon) texture = AlphaOnlyIfWhite(std::move(texture));
  }
  // Set only now, because AlphaOnlyIfWhite may have put a new texture in place of the decoded one.
  // A filter in the request wins over the default for icons.
  texture->SetFilter(key.filter.value_or(isIcon ? TextureFilter::Mipmapped : TextureFilter::Bilinear));
  texture->SetWrap(key.wrap);
  texture->SetName(std::filesystem::path(key.path).stem());
  return texture;
}

std::shared_ptr<Texture> FindTextureIn(TextureKey key, const SourcePtr& source) {
  auto& cache = TextureCache();
  key.source = source;
  if (const auto found = cache.find(key); found != cache.end() && !found->second.expired()) return found->second.lock();

  // Needed before the emplace below as well as for tidiness: emplace does not replace an entry, so
  // an expired one under this key would keep the new texture out of the cache.
  std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
  const std::shared_ptr<Texture> texture = ReadTexture(key, *source);
  // A failure is not remembered, so the next request tries the source again.
  if (!texture) return nullptr;
  if (texture->Filter() == TextureFilter::Mipmapped) {
    auto& toReady = TexturesToReady();
    // Dead textures go first, so that they take up none of the places and push out no living one.
    std::erase_if(toReady, [](const std::weak_ptr<Texture>& left) { return left.expired(); });
    if (toReady.size() == kMostTexturesToReady) toReady.pop_front();
    toReady.push_back(texture);
  }
  cache.emplace(std::move(key), texture);
  return texture;
}

std::shared_ptr<Texture> FindTexture(TextureKey key, const SourcePtr& source) {
  // Done before either lookup, so that both sources are asked for the same path and the cache
  // never sees the short form.
  key.path = WithExtension(std::move(key.path));
  const std::shared_ptr<Texture> own = source ? FindTextureIn(key, source) : nullptr;
  return own ? own : FindTextureIn(std::move(key), EmbeddedFiles::Source());
}

// A field's text: a name, then words that are bare or read key=value.
struct Description {
  std::string name;
  std::vector<std::pair<std::string, std::string>> options;
};

// "images/grid Point border=8,8,8,8" gives the name "images/grid" and the options ("Point", "")
// and ("border", "8,8,8,8"). Only the first equals sign divides a word, and "key=" reads the same
// as a bare "key". Blank text leaves the name empty, which the parsers below take as none.
Description Split(const FieldValue& value) {
  Description description;
  std::istringstream words(value.Text());
  words >> description.name;
  for (std::string word; words >> word;) {
    const size_t equals = word.find('=');
    description.options.emplace_back(word.substr(0, equals), equals == word.npos ? "" : word.substr(equals + 1));
  }
  return description;
}

// One to four numbers with commas between them; those left out are zero.
std::optional<Vec4> ParseNumbers(std::string_view text) {
  Vec4 numbers;
  const char* const end = text.data() + text.size();
  const char* at = text.data();
  for (int index = 0; index < Vec4::length(); ++index) {
    const auto [next, error] = std::from_chars(at, end, numbers[index]);
    // The finiteness test is needed because from_chars also reads "inf" and "nan".
    if (error != std::errc() || !std::isfinite(numbers[index])) break;
    // The only success is a number that ends the text: "8,8" gives (8, 8, 0, 0), while "", "8,",
    // "8px" and a list of five numbers all fail.
    if (next == end) return numbers;
    if (*next != ',') break;
    at = next + 1;
  }
  return std::nullopt;
}

Vec4 RequireNumbers(const FieldValue& value, const std::string& text) {
  if (const std::optional<Vec4> numbers = ParseNumbers(text)) return *numbers;
  value.Fail("'" + text + "' is not a list of numbers");
}

// Takes the options that concern sampling out of the description.
std::shared_ptr<Texture> RequireTexture(const FieldValue& value, Description& description) {
  TextureKey key;
  key.path = description.name;
  // What is left in the description afterwards is for the caller to use or refuse, so callers must
  // look at the options only after this.
  std::erase_if(description.options, [&](const auto& option) {
    const auto filter = ParseEnum<TextureFilter>(option.first);
    const auto wrap = ParseEnum<TextureWrap>(option.first);
    if (filter) key.filter = filter;
    if (wrap) key.wrap = *wrap;
    return filter || wrap;
  });
  if (auto texture = FindTexture(std::move(key), value.Source())) return texture;
  value.Fail("there is no image '" + description.name + "'");
}

void SetProperty(Material& material, const FieldValue& value, const std::string& name, const std::string& text) {
  // A keyword goes into the shader's source, and a bundle may bring no code.
  const auto fitsName = [](unsigned char letter) { return std::isalnum(letter) || letter == '_'; };
  // Checked before the kinds are told apart, so it covers keywords and properties alike. The
  // letters are unsigned because std::isalnum is undefined for negative values.
  if (name.empty() || !std::ranges::all_of(name, fitsName)) value.Fail("'" + name + "' cannot name a property");
  if (text.empty()) {
    material.SetKeyword(name, true);
  } else if (name == "queue") {
    // Found by name before the text is read as a colour or a vector, so it is never set as a
    // shader property.
    material.SetRenderQueue(ToInt(RequireNumbers(value, text).x));
  } else if (const std::optional<Color> color = Color::Parse(text)) {
    material.SetColor(name, *color);
  } else if (const std::optional<Vec4> numbers = ParseNumbers(text)) {
    material.SetVector(name, *numbers);
  } else {
    // Reached last, so text that reads as a colour or as numbers is never taken for an image's
    // name. It has no options, because spaces already divided the field, so the image gets the
    // default sampling.
    Description image{text, {}};
    material.SetTexture(name, RequireTexture(value, image));
  }
}

}  // namespace

// The count belongs to the thread, so an object must be destroyed on the thread that made it.
DeferredDecoding::DeferredDecoding() { ++t_deferredDecodings; }
DeferredDecoding::~DeferredDecoding() { --t_deferredDecodings; }

IconWarmup::IconWarmup(const std::vector<std::string>& names) {
  const SourcePtr source = EmbeddedFiles::Source();
  for (const std::string& name : names) {
    std::string path = WithExtension(name);
    // A name given twice is skipped the second time, as the map then holds it. Only paths added
    // here go into m_paths, so icons that another warmup had already added are not dropped with
    // this one.
    if (!path.starts_with("icons/") || WarmIcons().contains(path) || InUse(path, source)) continue;
    auto icon = std::make_shared<WarmIcon>(source, path);
    WarmIcons().emplace(path, icon);
    m_paths.push_back(std::move(path));
    // The task shares ownership of the icon, which therefore outlives its map entry and this
    // object if the worker is late.
    Workers::Post([icon = std::move(icon)] { icon->Make(); });
  }
}

IconWarmup::~IconWarmup() {
  for (const std::string& path : m_paths) {
    // Icons that were asked for have left the map already, so extract finds nothing for them.
    if (auto left = WarmIcons().extract(path)) left.mapped()->Drop();
  }
}

// Each texture leaves the queue before it is returned, so it is handed out once; those that died
// while waiting are passed over.
std::shared_ptr<Texture> TakeTextureToReady() {
  auto& textures = TexturesToReady();
  while (!textures.empty()) {
    std::shared_ptr<Texture> texture = textures.front().lock();
    textures.pop_front();
    if (texture) return texture;
  }
  return nullptr;
}

std::shared_ptr<Texture> LoadTexture(const std::string& name, const SourcePtr& source) {
  TextureKey key;
  key.path = name;
  return FindTexture(std::move(key), source);
}

std::shared_ptr<Sprite> LoadSprite(const std::string& name, const SourcePtr& source) {
  return Sprite::Create(LoadTexture(name, source));
}

std::shared_ptr<Texture> FieldTraits<std::shared_ptr<Texture>>::Parse(const FieldValue& value) {
  Description description = Split(value);
  if (description.name.empty()) return nullptr;
  auto texture = RequireTexture(value, description);
  if (!description.options.empty()) value.Fail("a texture has no option '" + description.options[0].first + "'");
  return texture;
}

std::shared_ptr<Sprite> FieldTraits<std::shared_ptr<Sprite>>::Parse(const FieldValue& value) {
  Description description = Split(value);
  if (description.name.empty()) return nullptr;
  auto sprite = Sprite::Create(RequireTexture(value, description));
  for (const auto& [name, text] : description.options) {
    if (name == "border") {
      // Numbers left out are zero and not repeated: "border=8" is 8,0,0,0.
      sprite->border = RequireNumbers(value, text);
    } else if (name == "pivot") {
      sprite->pivot = RequireNumbers(value, text);
    } else if (name == "ppu") {
      sprite->pixelsPerUnit = RequireNumbers(value, text).x;
    } else {
      value.Fail("a sprite has no option '" + name + "'");
    }
  }
  // Checked after all the options, so it holds for whichever ppu came last.
  if (sprite->pixelsPerUnit <= 0) value.Fail("a sprite's ppu must be above zero");
  return sprite;
}

std::shared_ptr<Material> FieldTraits<std::shared_ptr<Material>>::Parse(const FieldValue& value) {
  const Description description = Split(value);
  if (description.name.empty()) return nullptr;
  std::shared_ptr<Material> material;
  // Only the creation is guarded: its error is reported again as the field's, while SetProperty
  // below reports through the field by itself.
  try {
    material = Material::Create(description.name);
  } catch (const std::runtime_error& error) {
    value.Fail(error.what());
  }
  for (const auto& [name, text] : description.options) SetProperty(*material, value, name, text);
  return material;
}

}  // namespace dotloom
