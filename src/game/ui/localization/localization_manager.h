// Chooses the player's language, holds its text table and writes numbers the local way. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/enum_names.h"
#include "base/event.h"
#include "engine/scene/sole.h"
#include "game/ui/localization/locales_helper.h"
#include "game/ui/localization/system_language.h"

namespace dotloom {

class NewLockitInfo;
class OneLanguageLockitInfo;

// A value's name is its text key.
enum class LockitKeys { get_bomb = 13, get_wand = 14, get_magnifier = 15 };
DOTLOOM_ENUM_NAMES(LockitKeys, get_bomb, get_wand, get_magnifier)

class LocalizationManager {
 public:
  using LocalesHelper = dotloom::LocalesHelper;

  static constexpr SystemLanguage DefaultLanguage = SystemLanguage::English;
  static constexpr std::string_view DefaultLocale = "en-US";

  static LocalizationManager& Instance();

  // Takes the locale from the device and asks for its table. Called at start-up and for each new session.
  void Init();
  // With `force`, or once a table of the current locale is in use, only a newer one from the server is taken.
  void LoadFiles(bool force);
  void ApplyLockit(std::shared_ptr<OneLanguageLockitInfo> lockit);
  // Switches to a locale and drops the table. It loads nothing.
  void DebugInit(std::string debugLocale);

  bool Inited() const { return m_oneLanguageLockit != nullptr; }
  SystemLanguage CurrentLanguage() const { return m_currentLanguage; }
  const std::string& CurrentLocale() const { return m_currentLocale; }  // Empty before Init.
  bool IsArabicLocale() const;
  static const std::vector<std::string>& SupportLocales() { return LocalesHelper::GetSupportLocales(); }

  // The key itself when it has no text or no table has arrived. Turn `fixArabic` off for a text that something else
  // shapes, such as a native dialog.
  std::string GetString(std::string_view key, bool fixArabic = true) const;
  std::string GetString(LockitKeys key, bool fixArabic = true) const { return GetString(EnumName(key), fixArabic); }
  // From the table of all languages, which no file supplies at present.
  std::string GetStringForLocale(std::string_view key, const std::string& locale) const;

  // Groups the digits of a whole number as the locale does; the device's when none is forced.
  static std::string LocalizationNumber(std::string_view number, std::string_view forceLocale = {});
  static std::string LocalizationNumberWithChar(std::string_view number, char symbol);

  Event<> LockitUpdated;
  Event<const std::string&> OnDebugUpdateLocale;

 private:
  friend LocalizationManager& PerProcess<LocalizationManager, Outlives::Exit>();
  LocalizationManager() = default;
  void SetLocale(std::string locale);

  SystemLanguage m_currentLanguage = DefaultLanguage;
  std::string m_currentLocale;
  std::shared_ptr<OneLanguageLockitInfo> m_oneLanguageLockit;
  std::string m_tableLocale;  // The locale that was current when the table arrived.
  std::shared_ptr<const NewLockitInfo> m_newLockitInfo;
};

}  // namespace dotloom
