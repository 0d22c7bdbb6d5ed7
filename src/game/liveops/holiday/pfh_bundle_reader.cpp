/*
 * Reads the holiday event's bundles and builds the balance, the screen's resources, the scene's
 * items and the texts of one language. Each public getter catches its own exceptions, logs them
 * and returns null, so callers test the result instead of catching. Pictures pass through
 * LoadSprite, which answers null for a missing one, so a record can arrive complete except for
 * some sprites.
 */
#include "game/liveops/holiday/pfh_bundle_reader.h"

#include <algorithm>

#include "base/log.h"
#include "engine/assets/bundle.h"
#include "engine/render/sprite.h"
#include "game/core/storage/serializer.h"
#include "game/liveops/holiday/pfh_balance.h"
#include "game/liveops/holiday/pfh_localization_keys.h"
#include "game/ui/localization/locales_helper.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/localization/lockit_info.h"

namespace dotloom {
namespace {

// The scene's sprites are drawn at this many pixels a scene unit unless an item gives its size.
constexpr float kScenePixelsPerUnit = 100;

// No bundle and no such entry give the same empty answer; each caller decides whether that is an
// error.
std::optional<Json> ReadJson(const std::shared_ptr<const Bundle>& bundle, std::string_view name) {
  if (!bundle) return std::nullopt;
  const auto bytes = bundle->Read(name);
  if (!bytes) return std::nullopt;
  return ParseJson(AsText(*bytes));
}

Color ColorOf(const Json& json, std::string_view key) {
  const Json* value = FindMember(json, key);
  // A colour needs exactly four components; a list of three, without alpha, gives white.
  if (value == nullptr || !value->is_array() || value->size() != 4) return Color::White();
  return Color(RequireAs<float>((*value)[0]), RequireAs<float>((*value)[1]), RequireAs<float>((*value)[2]),
               RequireAs<float>((*value)[3]));
}

// A sprite of `size` scene units along its longer side.
std::shared_ptr<Sprite> Sized(std::shared_ptr<Sprite> sprite, float size) {
  if (sprite && size > 0) {
    const Vec2 pixels = sprite->Size();
    // The longer side decides and the proportions stay: 200 by 400 pixels with a size of 2 gives
    // 200 pixels a unit, so the sprite is 1 by 2 units. A size of 0 keeps the scale set by
    // LoadSprite.
    sprite->pixelsPerUnit = std::max(pixels.x, pixels.y) / size;
  }
  return sprite;
}

}  // namespace

std::shared_ptr<Sprite> PfhBundleReader::LoadSprite(const std::shared_ptr<const Bundle>& bundle,
                                                    const std::string& name) {
  // Callers pass an empty name for a key that the JSON lacks, so it means no picture and is not
  // logged.
  if (!bundle || name.empty()) return nullptr;
  const auto bytes = bundle->Read(std::string(kAtlasFolder) + name + ".png");
  if (!bytes) return nullptr;
  auto sprite = Sprite::Create(Texture::Decode(*bytes));
  if (sprite) sprite->pixelsPerUnit = kScenePixelsPerUnit;
  return sprite;
}

std::shared_ptr<BalanceConfig> PfhBundleReader::GetBalanceConfig(const std::shared_ptr<const Bundle>& bundle) const {
  try {
    const auto json = ReadJson(bundle, kConfigFile);
    // The balance is required, so its absence is thrown here to reach the log; the two getters
    // below return null quietly when their file is absent.
    if (!json) throw std::runtime_error("the bundle has no config.json");
    return std::make_shared<BalanceConfig>(BalanceConfig::FromJson(*json));
  } catch (const std::exception& failure) {
    LogException(failure);
    return nullptr;
  }
}

std::shared_ptr<UiContainer> PfhBundleReader::GetUiResources(const std::shared_ptr<const Bundle>& bundle) const {
  try {
    const auto json = ReadJson(bundle, PfhConstants::UiContainerFileName);
    if (!json) return nullptr;
    auto ui = std::make_shared<UiContainer>();
    // Pairs each name field with its JSON key, so that one loop can both store the name and load
    // its picture. A new icon needs a row here as well as its field.
    const std::pair<std::string UiContainer::*, const char*> names[] = {
        {&UiContainer::tutorialSlide2Icon, "tutorialSlide2Icon"},
        {&UiContainer::tutorialSlide3Icon, "tutorialSlide3Icon"},
        {&UiContainer::checkmarkIcon, "checkmarkIcon"},
        {&UiContainer::lockIcon, "lockIcon"},
        {&UiContainer::presentIcon, "presentIcon"},
        {&UiContainer::endEventPopupIconName, "endEventPopupIconName"}};
    for (const auto& [field, key] : names) {
      (*ui).*field = GetMember<std::string>(*json, key).value_or("");
      // The atlas is keyed by picture name, not by field: two fields with the same name share one
      // entry. A name whose picture is missing keeps its text but gets no entry, so
      // UiContainer::GetSprite answers null for it.
      if (auto sprite = LoadSprite(bundle, (*ui).*field)) ui->spritesAtlas[(*ui).*field] = std::move(sprite);
    }
    ui->inactiveColor = ColorOf(*json, "inactiveColor");
    ui->activeColor = ColorOf(*json, "activeColor");
    ui->isWhiteStatusBar = GetMember<bool>(*json, "isWhiteStatusBar").value_or(false);
    return ui;
  } catch (const std::exception& failure) {
    LogException(failure);
    return nullptr;
  }
}

std::shared_ptr<EventPreparationItemsSettings> PfhBundleReader::GetSettings(
    const std::shared_ptr<const Bundle>& bundle) const {
  try {
    const auto json = ReadJson(bundle, PfhConstants::BalanceFileName);
    if (!json) return nullptr;
    auto settings = std::make_shared<EventPreparationItemsSettings>();
    settings->background = LoadSprite(bundle, GetMember<std::string>(*json, "background").value_or(""));
    // The list is required, as are each item's id and sprite name: at() throws for a missing key,
    // and the catch below then drops the whole settings, not just that item.
    for (const Json& entry : json->at("items")) {
      const Json* position = FindMember(entry, "position");
      // A position that is absent or does not have exactly two numbers becomes the default Vec2,
      // and the item is kept.
      const Vec2 at = position && position->is_array() && position->size() == 2
                          ? Vec2(RequireAs<float>((*position)[0]), RequireAs<float>((*position)[1]))
                          : Vec2();
      settings->items.push_back({.id = entry.at("id").get<std::string>(),
                                 .sprite = Sized(LoadSprite(bundle, entry.at("sprite").get<std::string>()),
                                                 GetMember<float>(entry, "size").value_or(0)),
                                 .position = at,
                                 .sortingIndex = GetMember<int>(entry, "sortingIndex").value_or(0)});
    }
    return settings;
  } catch (const std::exception& failure) {
    LogException(failure);
    return nullptr;
  }
}

std::string PfhBundleReader::LockitFileName(std::string lockitLocale) {
  // Bundle entries use underscores: "pt-BR" becomes "lockit_pt_BR.bytes". The parameter is a copy,
  // so the caller's string is untouched.
  std::ranges::replace(lockitLocale, '-', '_');
  return "lockit_" + lockitLocale + ".bytes";
}

std::shared_ptr<OneLanguageLockitInfo> PfhBundleReader::GetOneLanguageLockit(
    const std::string& locale, const std::shared_ptr<const Bundle>& bundle) const {
  try {
    const std::string name = LockitFileName(LocalesHelper::GetLockitLocale(locale));
    // A null bundle is treated like a missing entry, so both end in the same logged message and a
    // null result.
    const auto bytes = bundle ? bundle->Read(name) : std::nullopt;
    if (!bytes) throw std::runtime_error("the bundle has no " + name);
    return Serializer::LoadFromStream<OneLanguageLockitInfo>(*bytes);
  } catch (const std::exception& failure) {
    LogException(failure);
    return nullptr;
  }
}

std::shared_ptr<OneLanguageLockitInfo> PfhBundleReader::GetOneLanguageLockit(
    const std::shared_ptr<const Bundle>& bundle) const {
  // The locale is read at the time of the call, so texts loaded earlier do not follow a later
  // change of language.
  return GetOneLanguageLockit(LocalizationManager::Instance().CurrentLocale(), bundle);
}

void PfhBundleReader::LogException(const std::exception& failure) {
  Log::Error(std::string("[Catch] ") + failure.what());
}

}  // namespace dotloom
