/*
 * Chooses the class of a picture record, grades pictures by height and decides whether one is new.
 * Both ways of creating a record reduce their input to an ImageType and share CreateOfKind. The
 * lookups by height share one table, so the name, the difficulty and the win screen layer agree.
 * The newness check and the win screen layer ask the DataManager singleton, so their answers
 * depend on what it holds at that moment.
 */
#include "game/catalogue/records/image_info_helper.h"

#include <algorithm>

#include "base/clock.h"
#include "base/format.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/images_info.h"
#include "game/catalogue/records/json_entry.h"
#include "game/catalogue/records/local_images.h"
#include "game/core/app_data/app_data.h"

namespace dotloom::ImageInfoHelper {
namespace {

struct Grade {
  // Inclusive: the greatest height that still belongs to this grade.
  int maxHeight;
  ImageDifficulty difficulty;
  std::string_view name;
  GlitterLayerType winScreenGlitter;
};

// Rows must stay in ascending order of maxHeight for the binary search in GradeOf, and the last
// must keep INT32_MAX so that every height finds a row.
constexpr Grade kGrades[] = {
    {25, ImageDifficulty::SUPER_EASY, SUPER_EASY, GlitterLayerType::WinScreenResultPreviewSuperEasy},
    {54, ImageDifficulty::EASY, EASY, GlitterLayerType::WinScreenResultPreviewEasy},
    {90, ImageDifficulty::MEDIUM, MEDIUM, GlitterLayerType::WinScreenResultPreviewMedium},
    {119, ImageDifficulty::HARD, HARD, GlitterLayerType::WinScreenResultPreviewFullscreen},
    {INT32_MAX, ImageDifficulty::FULLSCREEN, FULLSCREEN, GlitterLayerType::WinScreenResultPreviewFullscreen},
};

// Finds the first row whose maxHeight is not below the height: 54 gives EASY, 55 gives MEDIUM and
// 120 gives FULLSCREEN. Zero and negative heights fall into the first row.
const Grade& GradeOf(int height) { return *std::ranges::lower_bound(kGrades, height, {}, &Grade::maxHeight); }

template <class Origin>
std::shared_ptr<ImageInfo> CreateOfKind(ImageType kind, const Origin& origin) {
  // A number outside the enum, which a cached record's type byte can hold, falls to the default
  // and makes a plain picture.
  switch (kind) {
    case ImageType::Daily: return std::make_shared<DailyImageInfo>(origin);
    case ImageType::Bonus: return std::make_shared<BonusImageInfo>(origin);
    case ImageType::Book: return std::make_shared<BookImageInfo>(origin);
    default: return std::make_shared<ImageInfo>(origin);
  }
}

// A missing or unknown name gives Simple, so a new kind on the server shows up as a plain picture.
ImageType KindNamed(const std::optional<std::string>& name) {
  if (name == "daily") return ImageType::Daily;
  if (name == "bonus") return ImageType::Bonus;
  return name == "book" ? ImageType::Book : ImageType::Simple;
}

bool IsBuiltIn(const ImageInfo& image) {
  const auto list = DataManager::Instance().LocalImagesInfo();
  return list && std::ranges::any_of(list->CurrentImages, [&](const auto& entry) { return image.Equals(entry.get()); });
}

// The first plain or book entry stands for the latest batch, so this relies on the order of
// GetAllImages. Daily and bonus entries are passed over. Without a loaded catalogue nothing counts
// as new here.
bool IsOfLatestBatch(const ImageInfo& image) {
  const auto catalogue = DataManager::Instance().GetLoadedImages();
  if (!catalogue) return false;
  for (const auto& entry : catalogue->GetAllImages()) {
    const ImageType kind = entry->ImageType();
    if (kind == ImageType::Simple || kind == ImageType::Book) return entry->PublicDate == image.PublicDate;
  }
  return false;
}

}  // namespace

std::shared_ptr<ImageInfo> CreateImageInfo(const Json& dict) {
  return CreateOfKind(KindNamed(JsonEntry(dict).TextForm("type")), dict);
}

std::shared_ptr<ImageInfo> CreateImageInfo(const ImageInfoSerializable& imser) {
  return CreateOfKind(static_cast<ImageType>(imser.imageType), imser);
}

std::string_view GetDifficulty(int height) { return GradeOf(height).name; }

ImageDifficulty GetDifficultyTypeWithHeight(int height) { return GradeOf(height).difficulty; }

ImageDifficulty GetDifficultyTypeWithName(std::string_view difficultyName) {
  // Tested apart because no height leads to it, so the table has no row for it.
  if (difficultyName == IMG3D) return ImageDifficulty::IMG3D;
  const auto grade = std::ranges::find(kGrades, difficultyName, &Grade::name);
  if (grade == std::end(kGrades)) throw std::out_of_range(Format("No difficulty is named \"{0}\"", difficultyName));
  return grade->difficulty;
}

GlitterLayerType GetGlitterLayerTypeWithHeight(int height) { return GradeOf(height).winScreenGlitter; }

GlitterLayerType GetGlitterLayerTypeForWinScreen(const ImageInfo& image) {
  int width = 0;
  int height = 0;
  std::string error;
  // Only the height is used; the call reports the width along with it.
  if (DataManager::Instance().TryGetCachedPngSize(image, width, height, error)) {
    return GetGlitterLayerTypeWithHeight(height);
  }
  Log::Error("Can't get image height. Error: \"" + error + "\". Id: " + image.Id);
  return GlitterLayerType::Preview;
}

bool IsNewImage(const ImageInfo& image) {
  // Day numbers are compared, so the first day ends with the date and not after 24 hours. The
  // built-in list is searched on that day only.
  const bool isFirstDay = Clock::Today().ToDayNumber() == AppData::DateOnFirstLauch.Get();
  return (isFirstDay && IsBuiltIn(image)) || IsOfLatestBatch(image);
}

}  // namespace dotloom::ImageInfoHelper
