// The catalogue manager's picture files: from the cache, the embedded files or the server, within a time limit.
#include <nlohmann/json.hpp>

#include "base/format.h"
#include "engine/assets/embedded_files.h"
#include "engine/assets/image_codec.h"
#include "engine/render/texture.h"
#include "engine/scene/time.h"
#include "game/catalogue/animated_images_data_manager.h"
#include "game/catalogue/content_failure_log.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/cash_image.h"
#include "game/catalogue/retry_backoff.h"
#include "game/catalogue/server_connector.h"
#include "game/core/internet_reachability_controller.h"
#include "game/core/storage/saves_in_order.h"
#include "game/services/analytics_manager.h"
#include "game/voxel/crypto_script.h"
#include "game/voxel/custom_vox.h"

namespace dotloom {
namespace {

constexpr std::string_view kPictureSuffix = ".ast";
constexpr std::string_view kModelSuffix = ".asd";
constexpr std::string_view kModelTextSuffix = ".asd.tmp";  // A model's text that an earlier run did not finish.
constexpr std::string_view kModelKeySuffix = "_3d";
constexpr int kNarrowestPicture = 9;  // Anything narrower is a broken file, not a picture.
// Pictures are grids of cells, never this large; a file that claims more is not decoded at all.
constexpr ImageLimits kPictureLimits{.side = 2048, .frames = 1, .pixels = size_t{2048} * 2048};

constexpr uint8_t kPngSignature[] = {137, 80, 78, 71, 13, 10, 26, 10};
constexpr size_t kPngHeaderEnd = 24;  // The signature, the header chunk's length and name, its width and height.
constexpr size_t kPngShortest = 16;
constexpr size_t kPngHeaderNameOffset = 12;
constexpr std::string_view kPngHeaderName = "IHDR";
constexpr size_t kPngWidthOffset = 16;
constexpr size_t kPngHeightOffset = 20;

std::string FileOf(const std::string& id, std::string_view suffix) { return id + std::string(suffix); }

// The pixels of a picture's file; none for a file that is no picture. Touches nothing shared, so runs on a worker.
std::optional<Bitmap> PictureBitmap(ByteView png) {
  auto bitmap = DecodeImage(png, kPictureLimits);
  if (!bitmap || bitmap->width < kNarrowestPicture) return std::nullopt;
  return bitmap;
}

std::shared_ptr<Texture> PictureTexture(const std::optional<Bitmap>& bitmap, TextureFilter filter) {
  if (!bitmap) return nullptr;
  auto texture = Texture::FromBitmap(*bitmap);
  texture->SetFilter(filter);
  return texture;
}

std::shared_ptr<Texture> DecodePicture(ByteView png, TextureFilter filter) {
  return PictureTexture(PictureBitmap(png), filter);
}

TextureFilter FilterOf(const ImageInfo& image) { return image.Is3D ? TextureFilter::Bilinear : TextureFilter::Point; }

// Ids come from the server: one that is no file name never reaches a path.
bool IsUsableId(const std::string& id) {
  if (IsSafeFileName(id)) return true;
  Log::Error("A picture's id is no file name: " + id);
  AnalyticsManager::Instance().GameDataError(GDE_Type::ContentFile, GDE_Mode::Main, GDE_ErrorType::invalid_value, id,
                                             "unsafe id", true);
  return false;
}

uint32_t BigEndianAt(ByteView bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < sizeof value; ++i) value = value << CHAR_BIT | bytes[offset + i];
  return value;
}

// Why downloaded bytes are no picture: a PNG whose header claims more than a picture holds is too large.
// Only a header chunk gives a size: the signature followed by anything else is simply no picture.
std::string WhyNoPicture(ByteView bytes) {
  const bool png = bytes.size() >= kPngHeaderEnd &&
                   std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes.begin()) &&
                   AsText(bytes.subspan(kPngHeaderNameOffset, kPngHeaderName.size())) == kPngHeaderName;
  if (png) {
    const uint32_t width = BigEndianAt(bytes, kPngWidthOffset);
    const uint32_t height = BigEndianAt(bytes, kPngHeightOffset);
    if (!kPictureLimits.Allow(width, height)) return Format("the picture is too large ({0} x {1})", width, height);
  }
  return "the picture does not decode";
}

// Counts a download that brought no usable file against the file, so that it is not asked for again at once, unless
// it failed because the device was offline.
void NoteDownload(const std::string& serverFile, bool received, bool usable, std::string_view whyNotUsable) {
  if (usable) return ContentRetries().Succeeded(serverFile);
  if (received) ContentFailureLog::Report(serverFile, "unusable", whyNotUsable);
  if (received || InternetReachabilityController::IsAvailable()) ContentRetries().Failed(serverFile);
}

// Null for a text that holds no sound model, which the record refuses with an error.
std::shared_ptr<CustomVox> ModelOfText(const std::string& text) {
  const auto json = TryParseJson(text);
  const Json* data = json ? FindMember(*json, "data") : nullptr;
  if (!data || !data->is_object()) return nullptr;
  try {
    return std::make_shared<CustomVox>(*data);
  } catch (const JsonError& error) {
    Log::Error(std::string("A 3D model is damaged: ") + error.what());
    return nullptr;
  }
}

// Builds the model from its downloaded file and caches it. Runs on a worker.
std::shared_ptr<CustomVox> BuildModel(const Bytes& file, const std::string& cachePath, bool keepText) {
  const std::string text = CryptoScript::Crypt(file);
  if (keepText) {
    WriteFileAtomically(cachePath + ".tmp", text);
    return nullptr;
  }
  auto model = ModelOfText(text);
  if (model) Serializer::SaveToFile(cachePath, *model);
  return model;
}

}  // namespace

void DataManager::Register(const std::string& key, uint64_t load, Routine routine) {
  if (routine.IsRunning() && !m_loadsInFlight.contains(key)) m_loadsInFlight.emplace(key, std::pair(load, routine));
}

void DataManager::Unregister(const std::string& key, uint64_t load) {
  const auto found = m_loadsInFlight.find(key);
  if (found != m_loadsInFlight.end() && found->second.first == load) m_loadsInFlight.erase(found);
}

void DataManager::StopLoadingCoroutine(const std::string& key) {
  if (key.empty()) return;
  const auto found = m_loadsInFlight.find(key);
  if (found == m_loadsInFlight.end()) return;
  found->second.second.Stop();
  m_loadsInFlight.erase(found);
}

void DataManager::GetImageAsset(const std::shared_ptr<ImageInfo>& imageInfo, TextureHandler handler, float timer) {
  if (!imageInfo) throw std::invalid_argument("imageInfo");
  if (!imageInfo->Url()) {
    Routine::Start(this, LoadPhoto(imageInfo->Id, std::move(handler)));
    return;
  }
  const uint64_t load = ++m_lastLoad;
  const std::string key = imageInfo->Id;
  // An answer ends only the load that gave it, not another of the same picture registered under the same key.
  auto answer = [this, handler, load, key](bool success, std::optional<std::string> id,
                                           std::shared_ptr<Texture> texture) {
    if (handler) handler(success, id, std::move(texture));
    const auto found = m_loadsInFlight.find(key);
    if (id && found != m_loadsInFlight.end() && found->second.first == load) StopLoadingCoroutine(key);
  };
  Register(key, load, Routine::Start(this, LoadPicture(imageInfo, std::move(answer), timer, load)));
}

Task<> DataManager::LoadPicture(std::shared_ptr<ImageInfo> imageInfo, TextureHandler handler, float timer,
                                uint64_t load) {
  const std::string id = imageInfo->Id;
  if (!IsUsableId(id)) {
    co_await NextFrame();
    co_return handler(false, id, nullptr);
  }
  // The cached file, else the embedded one, as SearchForLocalFile finds it; decoding takes milliseconds, which a
  // scrolling library would feel in its frame, so the pixels are made on a worker and only the texture here.
  const std::string fileName = FileOf(id, kPictureSuffix);
  const std::optional<Bitmap> local = co_await RunOnWorker([fileName]() -> std::optional<Bitmap> {
    auto cached = CheckDownloadedFile<CashImage>(fileName);
    if (!cached) {
      const auto embedded = EmbeddedFiles::Source()->Read(fileName);
      if (embedded) cached = Serializer::LoadFromStream<CashImage>(*embedded);
    }
    return cached ? PictureBitmap(cached->Bytes) : std::nullopt;
  });
  if (auto texture = PictureTexture(local, FilterOf(*imageInfo))) co_return handler(true, id, texture);

  // Every cell, banner and screen that shows the picture asks for it: one that failed lately is not downloaded again
  // until its pause is over, and not at all once the run has given up on it.
  const std::string serverFile = *imageInfo->Url();
  if (!ContentRetries().MayTry(serverFile)) {
    co_await NextFrame();
    co_return handler(false, id, nullptr);
  }
  auto download = std::make_shared<std::optional<std::pair<bool, std::optional<Bytes>>>>();
  m_serverConnector->GetImageAsset(imageInfo, [download](bool success, std::optional<Bytes> bytes) {
    download->emplace(success, std::move(bytes));
  });
  for (float remaining = timer; !*download;) {
    co_await NextFrame();
    remaining -= Time::UnscaledDelta();
    if (remaining < 0 && handler) std::exchange(handler, nullptr)(false, std::nullopt, nullptr);
  }
  auto& [success, bytes] = **download;
  std::shared_ptr<Texture> texture;
  if (success && bytes) {
    // The worker's frame stands for the one that every answer waits, so the picture comes no later than before.
    texture = PictureTexture(co_await RunOnWorker([download] { return PictureBitmap(*download->value().second); }),
                             FilterOf(*imageInfo));
  } else {
    co_await NextFrame();
  }
  NoteDownload(serverFile, success, texture != nullptr, success && bytes && !texture ? WhyNoPicture(*bytes) : "");
  if (handler) handler(texture != nullptr, id, texture);
  if (texture) {
    co_await Serializer::SaveToFileAsync(AppPathsConfig::DownloadsPath() + FileOf(id, kPictureSuffix),
                                         CashImage(std::move(*bytes)));
  }
  Unregister(id, load);  // A load that timed out stays registered until here.
}

void DataManager::GetImagePng(const std::shared_ptr<ImageInfo>& imageInfo, PngHandler handler) {
  if (!imageInfo) throw std::invalid_argument("imageInfo");
  GetImagePng(imageInfo->Id, std::move(handler));
}

void DataManager::GetImagePng(const std::string& id, PngHandler handler) {
  Routine::Start(this, LoadPng(id, std::move(handler)));
}

Task<> DataManager::LoadPng(std::string id, PngHandler handler) {
  if (!IsUsableId(id)) {
    co_await NextFrame();
    co_return handler(false, id, std::nullopt);
  }
  std::shared_ptr<CashImage> cached;
  co_await SearchForLocalFile<CashImage>(
      FileOf(id, kPictureSuffix), [&cached](std::shared_ptr<CashImage> found) { cached = std::move(found); }, true);
  if (cached) co_return handler(true, id, std::move(cached->Bytes));

  const std::string serverFile = "/images/" + id + ".png";
  if (!ContentRetries().MayTry(serverFile)) {
    co_await NextFrame();
    co_return handler(false, id, std::nullopt);
  }
  auto download = std::make_shared<std::optional<std::pair<bool, std::optional<Bytes>>>>();
  m_serverConnector->GetImageAsset(serverFile, [download](bool success, std::optional<Bytes> bytes) {
    download->emplace(success, std::move(bytes));
  });
  for (float remaining = kPictureTimeLimit; !*download;) {
    co_await NextFrame();
    remaining -= Time::UnscaledDelta();
    if (remaining < 0 && handler) std::exchange(handler, nullptr)(false, std::nullopt, std::nullopt);
  }
  co_await NextFrame();
  auto& [success, bytes] = **download;
  // The bytes are handed over as they came; only a sound picture is cached, as after a decode.
  const bool usable = success && CheckPng(*bytes, kPictureLimits);
  NoteDownload(serverFile, success, usable, success && !usable ? WhyNoPicture(*bytes) : "");
  if (!success) {
    if (handler) handler(false, id, std::nullopt);
    co_return;
  }
  if (handler) handler(true, id, bytes);
  if (!usable) co_return;
  co_await Serializer::SaveToFileAsync(AppPathsConfig::DownloadsPath() + FileOf(id, kPictureSuffix),
                                       CashImage(std::move(*bytes)));
}

void DataManager::GetPhotoAsset(const std::string& id, TextureHandler handler) {
  Routine::Start(this, LoadPhoto(id, std::move(handler)));
}

Task<> DataManager::LoadPhoto(std::string id, TextureHandler handler) {
  co_await NextFrame();
  const std::string path = AppPathsConfig::DownloadsPath() + FileOf(id, kPictureSuffix);
  std::shared_ptr<Texture> texture;
  if (IsSafeFileName(FileOf(id, kPictureSuffix)) && std::filesystem::exists(path)) {
    const auto bytes = co_await RunOnWorker([path] { return TryReadFile(path); });
    if (bytes) texture = DecodePicture(*bytes, TextureFilter::Point);
  }
  if (!handler) co_return;
  try {
    // A photo that does not decode is a failure like a missing one.
    texture ? handler(true, id, texture) : handler(false, std::nullopt, nullptr);
  } catch (const std::exception& error) {
    throw std::runtime_error("GetPhotoAsset's handler  " + std::string(error.what()));
  }
}

bool DataManager::TryGetCachedPngSize(const ImageInfo& imageInfo, int& width, int& height, std::string& error) const {
  width = height = -1;
  std::optional<Bytes> bytes;
  const std::string fileName = FileOf(imageInfo.Id, kPictureSuffix);
  if (!imageInfo.Url()) {
    if (IsSafeFileName(fileName)) bytes = ReadDownloadedFile(fileName);
  } else if (const auto cached = CheckDownloadedFile<CashImage>(fileName)) {
    bytes = std::move(cached->Bytes);
  }
  if (!bytes) {
    error = "File not found";
    return false;
  }
  if (bytes->size() < kPngShortest) {
    error = "File corrupted (length is less than 16 bytes)";
    return false;
  }
  if (!std::equal(std::begin(kPngSignature), std::end(kPngSignature), bytes->begin())) {
    error = "File header doesn't match png (maybe file corrupted)";
    return false;
  }
  const uint32_t w = bytes->size() < kPngHeaderEnd ? 0 : BigEndianAt(*bytes, kPngWidthOffset);
  const uint32_t h = bytes->size() < kPngHeaderEnd ? 0 : BigEndianAt(*bytes, kPngHeightOffset);
  if (w == 0 || h == 0 || w > INT32_MAX || h > INT32_MAX) {
    error = "File corrupted (the header holds no size)";
    return false;
  }
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  error.clear();
  return true;
}

bool DataManager::CheckLocalAsset(const ImageInfo& imageInfo) const {
  const std::string fileName = FileOf(imageInfo.Id, kPictureSuffix);
  if (!IsSafeFileName(fileName)) return false;
  const std::string path = AppPathsConfig::DownloadsPath() + fileName;
  return SavesInOrder::Pending(path) || std::filesystem::exists(path);
}

void DataManager::GetImageAsset3D(const std::shared_ptr<ImageInfo>& imageInfo, ModelHandler handler) {
  if (!imageInfo) throw std::invalid_argument("imageInfo");
  const uint64_t load = ++m_lastLoad;
  const std::string key = imageInfo->Id + std::string(kModelKeySuffix);
  auto answer = [this, handler, load, key](bool success, std::shared_ptr<CustomVox> model) {
    if (handler) handler(success, std::move(model));
    const auto found = m_loadsInFlight.find(key);
    if (found != m_loadsInFlight.end() && found->second.first == load) StopLoadingCoroutine(key);
  };
  Register(key, load,
           Routine::Start(this, LoadModel(imageInfo, handler ? ModelHandler(std::move(answer)) : nullptr, true)));
}

void DataManager::GetImageAsset3DForce(const std::shared_ptr<ImageInfo>& imageInfo, ModelHandler handler) {
  if (!imageInfo) throw std::invalid_argument("imageInfo");
  Routine::Start(this, LoadModel(imageInfo, std::move(handler), false));
}

Task<> DataManager::LoadModel(std::shared_ptr<ImageInfo> imageInfo, ModelHandler handler, bool lookLocally) {
  const std::string id = imageInfo->Id;
  if (!IsUsableId(id)) {
    co_await NextFrame();
    if (handler) handler(false, nullptr);
    co_return;
  }
  const std::string cachePath = AppPathsConfig::DownloadsPath() + FileOf(id, kModelSuffix);
  if (lookLocally) {
    std::shared_ptr<CustomVox> model;
    co_await SearchForLocalFile<CustomVox>(
        FileOf(id, kModelSuffix), [&model](std::shared_ptr<CustomVox> found) { model = std::move(found); }, true);
    if (!model && std::filesystem::exists(AppPathsConfig::DownloadsPath() + FileOf(id, kModelTextSuffix))) {
      model = co_await RunOnWorker([textPath = cachePath + ".tmp", cachePath] {
        const auto text = TryReadFile(textPath);
        auto built = text ? ModelOfText(std::string(AsText(*text))) : nullptr;
        if (built) Serializer::SaveToFile(cachePath, *built);
        std::error_code ignored;
        std::filesystem::remove(textPath, ignored);
        return built;
      });
    }
    if (model) {
      if (handler) handler(true, std::move(model));
      co_return;
    }
  }
  const std::string serverFile = "/images/" + FileOf(id, ".3d");
  if (!ContentRetries().MayTry(serverFile)) {
    co_await NextFrame();
    if (handler) handler(false, nullptr);
    co_return;
  }
  auto download = std::make_shared<std::optional<std::pair<bool, std::optional<Bytes>>>>();
  try {
    m_serverConnector->GetImageAsset3D(imageInfo, [download](bool success, std::optional<Bytes> bytes) {
      download->emplace(success, std::move(bytes));
    });
  } catch (const std::invalid_argument& error) {
    // A record with no address on the server: the model cannot come, which the caller must hear.
    Log::Error(std::string("A 3D model cannot be fetched: ") + error.what());
    download->emplace(false, std::nullopt);
  }
  co_await WaitUntil([download] { return download->has_value(); });
  co_await NextFrame();
  auto& [success, bytes] = **download;
  std::shared_ptr<CustomVox> model;
  if (success) {
    try {
      model = co_await RunOnWorker(
          [file = std::move(*bytes), cachePath, keepText = !handler] { return BuildModel(file, cachePath, keepText); });
    } catch (const std::exception& error) {
      Log::Error(std::string("A 3D model could not be built: ") + error.what());
    }
  }
  // A model kept as text for later is built at the next look, not now.
  if (handler || !success) NoteDownload(serverFile, success, model != nullptr, "the model does not build");
  if (handler) handler(model != nullptr, std::move(model));
}

void DataManager::GetGifImageWithId(const std::string& id, Action<bool, std::vector<AnimationFrame>> handler) {
  if (m_animatedImagesDataManager) m_animatedImagesDataManager->GetGifTextureWithId(id, std::move(handler));
}

}  // namespace dotloom
