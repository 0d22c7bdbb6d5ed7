// The locales that have a text table, and which of them serves a device.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dotloom {

class LocalesHelper {
 public:
  // The first is the fallback, and the first of a language serves its unlisted regions.
  static const std::vector<std::string>& GetSupportLocales();
  // Accepts "pt_AO" as well as "pt-AO".
  static std::string GetLockitLocale(std::string_view currentLocale);

  // "zh-Hans" gives "lockit_zh_Hans.bin".
  static std::string LockitFileName(std::string_view lockitLocale);
  static constexpr std::string_view kServerFolder = "data/lockit/";

  static std::string WithHyphens(std::string_view locale);
};

}  // namespace dotloom
