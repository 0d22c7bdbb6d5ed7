/*
 * Fills the saved-works store with made-up works and runs the debug window that asks for them. A
 * press of the generate button turns the count and toggles into Settings; Generate then picks
 * catalogue pictures or duplicates a photo, loads the assets, makes the works and writes the index
 * as it goes. Loader callbacks become awaitable by waiting on answer slots that both sides share.
 * Stage and fraction return through a callback, and the window keeps the last stage reported,
 * which later tells it whether the run ended for want of a photo.
 */
#include "game/debug/saves_generator_window.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <map>

#include "base/clock.h"
#include "base/files.h"
#include "base/guid.h"
#include "base/log.h"
#include "base/random.h"
#include "engine/assets/image_codec.h"
#include "engine/render/texture.h"
#include "engine/scene/fields.h"
#include "engine/scene/time.h"
#include "engine/tasks/waits.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/catalogue/data_manager.h"
#include "game/catalogue/records/image_kinds.h"
#include "game/catalogue/records/images_info.h"
#include "game/core/app_paths_config.h"
#include "game/core/main_manager.h"
#include "game/menu/main_menu.h"
#include "game/saves/photo_info.h"
#include "game/saves/saved_works_list.h"
#include "game/ui/coroutine_controller.h"
#include "game/ui/window_manager.h"

namespace dotloom {

DOTLOOM_COMPONENT(SavesGeneratorWindow)

namespace {

using Settings = SavesGenerator::Settings;
using Stage = SavesGenerator::Stage;
using Progress = SavesGenerator::StageProgress;
using ECategory = Settings::ECategory;
constexpr float kPictureTimeLimit = 10;
constexpr int kMaxLoadsInFlight = 10;
constexpr size_t kBookInProgressPictures = 3;
constexpr char kPictureSuffix[] = ".ast";

std::shared_ptr<SavedWorksList> Works() { return SavesGenerator::Store(); }

bool IsBookCategory(ECategory category) {
  return category == ECategory::Book_Completed || category == ECategory::Book_In_Progress_3_Of_8_Completed;
}

// What a run holds while its callbacks answer.
struct Loads {
  int inFlight = 0;
  // Answers received, failed ones included, so the fraction still reaches 1 when some assets do
  // not arrive.
  int done = 0;
};

Task<std::shared_ptr<Texture>> LoadTexture(std::shared_ptr<ImageInfo> picture) {
  // Two layers: the optional says whether an answer has come, the pointer inside whether it holds
  // a texture, so a failed load still ends the wait. The callback shares the slot and can write to
  // it after this routine is gone.
  auto answer = std::make_shared<std::optional<std::shared_ptr<Texture>>>();
  DataManager::Instance().GetImageAsset(
      picture,
      [answer](bool success, std::optional<std::string>, std::shared_ptr<Texture> texture) {
        *answer = success ? texture : nullptr;
      },
      kPictureTimeLimit);
  co_await WaitUntil([answer] { return answer->has_value(); });
  co_return **answer;
}

Task<std::shared_ptr<ImagesInfo>> LoadCatalogue() {
  auto answer = std::make_shared<std::optional<std::shared_ptr<ImagesInfo>>>();
  DataManager::Instance().GetImages(false, [answer](std::shared_ptr<ImagesInfo> images) { *answer = images; });
  co_await WaitUntil([answer] { return answer->has_value(); });
  co_return **answer;
}

// Requests the assets ahead of generation and drops the results; MakeWorks asks for them again,
// one picture at a time.
Task<> PreloadAssets(std::vector<std::shared_ptr<ImageInfo>> pictures, Progress progress) {
  const size_t models = std::ranges::count_if(pictures, [](const auto& picture) { return picture->Is3D; });
  // A 3D picture counts twice, for its texture and its model: four pictures of which one is 3D
  // make a total of 5.
  const float total = static_cast<float>(pictures.size() + models);
  auto loads = std::make_shared<Loads>();
  const auto report = [loads, total, progress] {
    --loads->inFlight;
    ++loads->done;
    if (progress) progress(Stage::PreloadingImages, static_cast<float>(loads->done) / total);
  };
  for (const std::shared_ptr<ImageInfo>& picture : pictures) {
    // Raised before the request goes out, so a callback that answers at once cannot take the count
    // below zero.
    ++loads->inFlight;
    DataManager::Instance().GetImageAsset(
        picture, [report](bool, std::optional<std::string>, std::shared_ptr<Texture>) { report(); }, kPictureTimeLimit);
    co_await WaitWhile([loads] { return loads->inFlight >= kMaxLoadsInFlight; });
    if (!picture->Is3D) continue;
    ++loads->inFlight;
    DataManager::Instance().GetImageAsset3D(picture, [report](bool, std::shared_ptr<CustomVox>) { report(); });
    co_await WaitWhile([loads] { return loads->inFlight >= kMaxLoadsInFlight; });
  }
  // The loop can end with up to nine requests open. Waiting for them keeps late preloading
  // progress out of the generation stage.
  co_await WaitWhile([loads] { return loads->inFlight > 0; });
}

Task<std::shared_ptr<CustomVox>> LoadModel(std::shared_ptr<ImageInfo> picture) {
  auto answer = std::make_shared<std::optional<std::shared_ptr<CustomVox>>>();
  DataManager::Instance().GetImageAsset3D(
      picture, [answer](bool success, std::shared_ptr<CustomVox> model) { *answer = success ? model : nullptr; });
  co_await WaitUntil([answer] { return answer->has_value(); });
  co_return **answer;
}

// Works are made one after another, so one picture's texture is held at a time. Photo copies
// arrive here without a preload.
Task<> MakeWorks(Settings settings, std::vector<std::shared_ptr<ImageInfo>> pictures, Progress progress) {
  const size_t count = pictures.size();
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<Texture> texture = co_await LoadTexture(pictures[i]);
    // A picture whose file or model does not arrive is passed over.
    if (texture && !pictures[i]->Is3D) {
      SavesGenerator::GenerateSave2D(pictures[i], std::move(texture), SavesGenerator::GetPercentFromSettings(settings),
                                     std::nullopt, false);
    } else if (texture) {
      const std::shared_ptr<CustomVox> model = co_await LoadModel(pictures[i]);
      if (model) {
        SavesGenerator::GenerateSave3D(pictures[i], EncodePng(texture->ToBitmap()), *model,
                                       SavesGenerator::GetPercentFromSettings(settings), std::nullopt, false);
      }
    }
    // A run that is cut short keeps the rows up to the last write, without the cost of a write per
    // picture.
    if (SavesGenerator::WritesIndexAfter(i, count)) {
      if (const std::shared_ptr<SavedWorksList> works = Works()) works->Save(false);
    }
    if (progress) progress(Stage::Generation, static_cast<float>(i + 1) / static_cast<float>(count));
  }
  // Covers the works made since the last checkpoint, and also runs when no picture was selected.
  if (const std::shared_ptr<SavedWorksList> works = Works()) works->Save(false);
}

// Copies one imported photo Count times under new ids. No value means there was nothing to copy,
// and that stage has then been reported already.
Task<std::optional<std::vector<std::shared_ptr<ImageInfo>>>> DuplicatePhotos(Settings settings, Progress progress) {
  const std::shared_ptr<SavedWorksList> works = Works();
  std::vector<std::shared_ptr<PhotoInfo>> photos;
  if (works) {
    for (const std::shared_ptr<PhotoInfo>& photo : works->GetPhotos()) {
      if (photo && !photo->Id.empty()) photos.push_back(photo);
    }
  }
  const auto none = [&]() -> std::optional<std::vector<std::shared_ptr<ImageInfo>>> {
    if (progress) progress(Stage::NoImportedPhotosFound, 0);
    return std::nullopt;
  };
  if (photos.empty()) co_return none();
  // One photo serves the whole run. The index relies on Range leaving out its upper bound, as a
  // draw equal to the size would lie past the end.
  const std::shared_ptr<PhotoInfo> chosen = photos[Random::Range(0, static_cast<int>(photos.size()))];
  const std::string source = AppPathsConfig::DownloadsPath() + chosen->Id + kPictureSuffix;
  if (!std::filesystem::exists(source)) co_return none();
  std::vector<std::shared_ptr<ImageInfo>> made;
  const Bytes file = ReadFile(source);
  for (int i = 0; i < settings.Count; ++i) {
    const std::string id = NewGuid();
    WriteFileAtomically(AppPathsConfig::DownloadsPath() + id + kPictureSuffix, file);
    auto photo = std::make_shared<PhotoInfo>(id, chosen->Source);
    // The store cannot be null here: with no store the list of photos is empty and the routine has
    // already returned.
    works->AddPhoto(photo);
    made.push_back(std::make_shared<ImageInfo>(*photo));
    if (progress) progress(Stage::DuplicatingPhotos, static_cast<float>(i + 1) / static_cast<float>(settings.Count));
    co_await NextFrame();
  }
  co_return made;
}

// The finished flag is set on both ways out, the early one for missing photos included. If the
// routine is stopped or fails midway it stays false, and Generate throws because of it.
Task<> GenerationRoutine(Settings settings, Progress progress, std::shared_ptr<bool> finished) {
  if (progress) progress(Stage::GettingImagesList, 0);
  std::vector<std::shared_ptr<ImageInfo>> pictures;
  if (settings.Category == ECategory::Photo) {
    const auto photos = co_await DuplicatePhotos(settings, progress);
    if (!photos) {
      *finished = true;
      co_return;
    }
    pictures = *photos;
  } else {
    const std::shared_ptr<ImagesInfo> catalogue = co_await LoadCatalogue();
    const std::shared_ptr<SavedWorksList> works = Works();
    // Without a catalogue the list stays empty; the run goes through its remaining stages and ends
    // as finished with no works made.
    if (catalogue) {
      pictures = SavesGenerator::SelectImages(
          settings, *catalogue, [works](const std::string& id) { return works && works->SaveOfImageIdExists(id); });
    }
    if (progress) progress(Stage::PreloadingImages, 0);
    co_await PreloadAssets(pictures, progress);
  }
  if (progress) progress(Stage::Generation, 0);
  co_await MakeWorks(settings, pictures, progress);
  MainManager::UnloadUnusedAssets();
  *finished = true;
}

}  // namespace

std::vector<std::shared_ptr<ImageInfo>> SavesGenerator::SelectImages(
    const Settings& settings, const ImagesInfo& images, const std::function<bool(const std::string&)>& isSaved) {
  std::vector<std::shared_ptr<ImageInfo>> selected;
  const auto take = [&](const auto& list, const auto& wanted) {
    for (const auto& picture : list) {
      if (static_cast<int>(selected.size()) >= settings.Count) break;
      if (picture && wanted(*picture) && !isSaved(picture->Id)) selected.push_back(picture);
    }
  };
  switch (settings.Category) {
    case ECategory::_2D:
      take(images.Images(), [](const ImageInfo& p) { return !p.Is3D && p.ImageType() == ImageType::Simple; });
      break;
    case ECategory::_3D: take(images.Images(), [](const ImageInfo& p) { return p.Is3D; }); break;
    case ECategory::DC: take(images.DailyImagesUpTo(Clock::Today()), [](const ImageInfo&) { return true; }); break;
    case ECategory::Book_Completed:
    case ECategory::Book_In_Progress_3_Of_8_Completed: {
      // The map sorts by book id, so this list keeps the order of first appearance: pictures of
      // books 7, 3, 7 give 7, 3.
      std::vector<int32_t> order;
      std::map<int32_t, std::vector<std::shared_ptr<BookImageInfo>>> books;
      for (const std::shared_ptr<BookImageInfo>& picture : images.BookImages()) {
        if (!books.contains(picture->BookId)) order.push_back(picture->BookId);
        books[picture->BookId].push_back(picture);
      }
      int taken = 0;
      for (const int32_t book : order) {
        // Count means books here, not pictures: a Count of 2 for books in progress selects up to
        // six pictures.
        if (taken >= settings.Count) break;
        auto& pictures = books[book];
        // One saved picture rules out its whole book, which uses up none of the Count. A book
        // begun earlier is left as it is.
        if (std::ranges::any_of(pictures, [&](const auto& p) { return isSaved(p->Id); })) continue;
        // Has to come before the cut below, so that the pictures kept are the book's first ones by
        // index.
        std::ranges::stable_sort(pictures, {}, &BookImageInfo::IndexInBook);
        const size_t keep = settings.Category == ECategory::Book_Completed
                                ? pictures.size()
                                : std::min(pictures.size(), kBookInProgressPictures);
        selected.insert(selected.end(), pictures.begin(), pictures.begin() + static_cast<ptrdiff_t>(keep));
        ++taken;
      }
      break;
    }
    // Photo and Bonus land here. Neither comes this way in a run: photos go to DuplicatePhotos and
    // Generate refuses Bonus.
    default: throw std::out_of_range("settings.Category");
  }
  return selected;
}

// A book's progress lies in how many of its pictures are finished, so each is made complete
// whatever Percent says. For the rest, 0.4 comes back as it is and -1 gives a random draw.
float SavesGenerator::GetPercentFromSettings(const Settings& settings) {
  if (IsBookCategory(settings.Category)) return 1;
  if (settings.Percent >= 0 && settings.Percent <= 1) return settings.Percent;
  return Random::Value();
}

bool SavesGenerator::WritesIndexAfter(size_t index, size_t count) {
  // The cast drops the fraction. If the share is a twentieth, 50 pictures give 2.5 and so a step
  // of 2: the index is written after indexes 0, 2, 4 and so on.
  const auto step = static_cast<size_t>(static_cast<float>(count) * kCheckpointShare);
  // Fewer than twenty pictures make no step: the index is written after the first only, and at the end.
  return step == 0 ? index == 0 : index % step == 0;
}

Task<> SavesGenerator::Generate(Settings settings, StageProgress progress) {
  // Refused before anything runs, so that the caller hears of it.
  if (settings.Category == ECategory::Bonus) throw NotSupported("Not supported so far :(");
  auto finished = std::make_shared<bool>(false);
  // On the shared host the run outlives the window that started it; without one it runs in the caller's routine.
  if (const Handle<CoroutineController> host = CoroutineController::Instance()) {
    const Routine run = host->StartRoutine(GenerationRoutine(settings, std::move(progress), finished));
    co_await run;
  } else {
    co_await GenerationRoutine(settings, std::move(progress), finished);
  }
  if (!*finished) throw std::runtime_error("the save generation did not finish");
}

// ---- The window

void SavesGeneratorWindow::Describe(Fields& fields) {
  fields("preparePage", _preparePage)("closeButton", _closeButton)("generateButton", _generateButton)(
      "totalCountInput", _totalCountInput)("_2dCompleted", _2dCompleted)("_2dInProgress", _2dInProgress)(
      "_3dCompleted", _3dCompleted)("_3dInProgress", _3dInProgress)("_bookCompleted", _bookCompleted)(
      "_book_3of8", _book_3of8)("_photoCompleted", _photoCompleted)("_photoInProgress", _photoInProgress)(
      "_photoEmpty", _photoEmpty)("_dcCompleted", _dcCompleted)("_dcInProgress", _dcInProgress)(
      "_bonusCompleted", _bonusCompleted)("_bonusInProgress", _bonusInProgress)("progressPage", _progressPage)(
      "spinner", _spinner)("stageText", _stageText)("progressText", _progressText);
}

void SavesGeneratorWindow::OnCreate() {
  // Black would vanish on the panel: a run resets the stage text to the colour the panel gives it.
  if (_stageText) m_stageColor = _stageText->GetColor();
  if (_closeButton) _closeButton->OnClick.Add(this, [this] { GetNode()->Destroy(); });
  if (_generateButton) _generateButton->OnClick.Add(this, &SavesGeneratorWindow::OnGenerateClick);
  if (_totalCountInput) {
    _totalCountInput->Changed.Add(this, [this](const std::string& text) { ReadCount(text); });
    ReadCount(_totalCountInput->GetText());
  }
  Show();
}

void SavesGeneratorWindow::Show() {
  if (_preparePage) _preparePage->SetActive(true);
  if (_progressPage) _progressPage->SetActive(false);
  m_spinning = false;
}

// A whole number, with blanks around it and a sign allowed; no separators and no fraction.
std::optional<int32_t> SavesGeneratorWindow::ParseCount(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return std::nullopt;
  std::string plain = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
  // from_chars takes a leading minus but not a plus.
  if (plain.front() == '+') plain.erase(0, 1);
  int32_t value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // Reading must reach the end of the text, which turns away "12a", "1.5" and "1,000". A number
  // too large for 32 bits comes back as an error.
  if (plain.empty() || error != std::errc() || end != plain.data() + plain.size()) return std::nullopt;
  return value;
}

void SavesGeneratorWindow::ReadCount(const std::string& text) {
  const std::optional<int32_t> count = ParseCount(text);
  // Zero, negative and unreadable input share the value -1, so one test for above zero serves both
  // the button and GetSettings.
  _count = count && *count > 0 ? *count : -1;
  if (_generateButton) _generateButton->SetInteractable(_count > 0);
}

SavesGenerator::Settings SavesGeneratorWindow::GetSettings() const {
  using C = SavesGenerator::Settings::ECategory;
  if (_count <= 0) throw std::logic_error("Count must be greater than 0");
  // Pairs a toggle with its category and fraction. Both book rows carry 1, because the category
  // alone decides how many of a book's pictures are made.
  const std::pair<Handle<Toggle>, std::pair<C, float>> choices[] = {
      {_2dCompleted, {C::_2D, 1}},
      {_2dInProgress, {C::_2D, 0.4f}},
      {_3dCompleted, {C::_3D, 1}},
      {_3dInProgress, {C::_3D, 0.4f}},
      {_bookCompleted, {C::Book_Completed, 1}},
      {_book_3of8, {C::Book_In_Progress_3_Of_8_Completed, 1}},
      {_photoCompleted, {C::Photo, 1}},
      {_photoInProgress, {C::Photo, 0.4f}},
      {_photoEmpty, {C::Photo, 0}},
      {_dcCompleted, {C::DC, 1}},
      {_dcInProgress, {C::DC, 0.4f}},
      {_bonusCompleted, {C::Bonus, 1}},
      {_bonusInProgress, {C::Bonus, 0.4f}}};
  // The first toggle in table order that is on wins, should several be on. Toggles the panel does
  // not have are skipped.
  for (const auto& [toggle, choice] : choices) {
    if (toggle && toggle->IsOn()) return {_count, choice.second, choice.first};
  }
  throw std::logic_error("Category not selected!");
}

void SavesGeneratorWindow::OnGenerateClick() {
  if (_stageText) _stageText->SetColor(m_stageColor);
  // The page changes before the settings are checked, as an error is shown in the stage text of
  // the progress page.
  if (_preparePage) _preparePage->SetActive(false);
  if (_progressPage) _progressPage->SetActive(true);
  m_spinning = true;
  m_spinStart = Time::RealNow();
  SavesGenerator::Settings settings;
  try {
    settings = GetSettings();
  } catch (const std::exception& error) {
    // A choice that generates nothing says why, and the window goes back to its first page.
    ShowError(error.what());
    return;
  }
  StartRoutine(Run(settings));
}

void SavesGeneratorWindow::ShowError(const std::string& text) {
  Log::Error("The save generator: " + text);
  if (_stageText) {
    _stageText->SetText(text);
    _stageText->SetColor({1, 0, 0, 1});
  }
  // Forgets the stage, so the next run writes its first stage text even if this one failed in that
  // same stage; otherwise the error text would stay.
  _lastStage = -1;
  m_spinning = false;
  StartRoutine(BackToPreparePage(true));
}

Task<> SavesGeneratorWindow::Run(SavesGenerator::Settings settings) {
  try {
    // A handle instead of a plain this: on the shared host the run can outlive the window, and
    // progress then goes nowhere.
    co_await SavesGenerator::Generate(
        settings, [self = Handle<SavesGeneratorWindow>(this)](SavesGenerator::Stage stage, float fraction) {
          if (self) self->UpdateProgress(stage, fraction);
        });
  } catch (const OperationCanceled&) {
    throw;
  } catch (const std::exception& error) {
    ShowError(error.what());
    co_return;
  }
  // The works are made by now, so a menu that fails to refresh is only logged and the window still
  // returns.
  try {
    const Handle<WindowManager> windows = WindowManager::Instance();
    if (const Handle<MainMenu> menu = windows ? windows->GetMainMenu() : nullptr) {
      menu->MyWorksViewReinit(false);
      if (settings.Category == SavesGenerator::Settings::ECategory::Photo) menu->PhotosReinit();
      if (settings.Category == SavesGenerator::Settings::ECategory::Bonus) menu->UpdateBonusTab(false);
    }
  } catch (const std::exception& error) {
    Log::Error(error.what());
  }
  m_spinning = false;
  // Finding no photo ends the run without an exception; the last stage is the sign of it, and
  // brings the red text and longer pause.
  co_await BackToPreparePage(_lastStage == static_cast<int>(SavesGenerator::Stage::NoImportedPhotosFound));
}

Task<> SavesGeneratorWindow::BackToPreparePage(bool afterError) {
  if (afterError && _stageText) _stageText->SetColor({1, 0, 0, 1});
  co_await WaitRealSeconds(afterError ? kBackAfterErrorSeconds : kBackSeconds);
  Show();
}

void SavesGeneratorWindow::OnUpdate() {
  if (m_spinning && _spinner) {
    // Each turn starts fast and eases out.
    const auto turn = static_cast<float>(std::fmod(Time::RealNow() - m_spinStart, kSpinSeconds)) / kSpinSeconds;
    // At 2.25 s the current turn is 0.75 s old, a half; OutCubic makes that 1 - 0.5^3 = 0.875, so
    // the angle is -315 degrees. A turn ends at -360, the same pose as 0, so the restart does not
    // show.
    _spinner->SetLocalEulerAngles({0, 0, -360.0f * Evaluate(Ease::OutCubic, turn)});
  }
}

void SavesGeneratorWindow::UpdateProgress(SavesGenerator::Stage stage, float fraction) {
  using S = SavesGenerator::Stage;
  if (static_cast<int>(stage) != _lastStage) {
    std::string text = "?/3 Unknown stage...";
    switch (stage) {
      case S::GettingImagesList: text = "1/3 Getting images list..."; break;
      case S::PreloadingImages: text = "2/3 Preloading images..."; break;
      case S::Generation: text = "3/3 Generation..."; break;
      case S::DuplicatingPhotos: text = "1/3 Duplicating photos..."; break;
      case S::NoImportedPhotosFound: text = "No imported photos found"; break;
    }
    if (_stageText) _stageText->SetText(text);
    _lastStage = static_cast<int>(stage);
  }
  // The stored fraction starts at -1, so a first 0 is written too; 0.125 shows as 12.50%.
  if (fraction != _lastProgress) {
    if (_progressText) _progressText->SetText(fmt::format("{:.2f}%", fraction * 100));
    _lastProgress = fraction;
  }
}

}  // namespace dotloom
