// Reads the named objects of the holiday event's bundles. Each failure becomes none and one error line, so that every
// caller has one thing to test.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "game/liveops/services/services_container.h"

namespace dotloom {

class Bundle;
class OneLanguageLockitInfo;
struct Sprite;
struct BalanceConfig;
struct EventPreparationItemsSettings;
struct UiContainer;

class PfhBundleReader : public IService {
 public:
  static constexpr char kConfigFile[] = "config.json";
  static constexpr char kAtlasFolder[] = "atlas/";

  std::shared_ptr<BalanceConfig> GetBalanceConfig(const std::shared_ptr<const Bundle>& bundle) const;
  std::shared_ptr<UiContainer> GetUiResources(const std::shared_ptr<const Bundle>& bundle) const;
  std::shared_ptr<EventPreparationItemsSettings> GetSettings(const std::shared_ptr<const Bundle>& bundle) const;
  // "lockit_<locale>.bytes", the text-table locale's "-" written "_".
  std::shared_ptr<OneLanguageLockitInfo> GetOneLanguageLockit(const std::string& locale,
                                                              const std::shared_ptr<const Bundle>& bundle) const;
  std::shared_ptr<OneLanguageLockitInfo> GetOneLanguageLockit(const std::shared_ptr<const Bundle>& bundle) const;
  // The bundle's picture of that name; none when it lacks it.
  static std::shared_ptr<Sprite> LoadSprite(const std::shared_ptr<const Bundle>& bundle, const std::string& name);
  static std::string LockitFileName(std::string lockitLocale);

  static void LogException(const std::exception& failure);
};

}  // namespace dotloom
