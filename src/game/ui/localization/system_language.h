// The language that the device is set to, as support mails name it.
#pragma once

#include <string_view>

#include "base/enum_names.h"

namespace dotloom {

enum class SystemLanguage {
  Unknown,
  Arabic,
  Chinese,
  English,
  French,
  German,
  Italian,
  Japanese,
  Korean,
  Polish,
  Portuguese,
  Russian,
  Spanish,
  Thai,
  Turkish,
  Vietnamese
};
DOTLOOM_ENUM_NAMES(SystemLanguage, Unknown, Arabic, Chinese, English, French, German, Italian, Japanese, Korean, Polish,
                   Portuguese, Russian, Spanish, Thai, Turkish, Vietnamese)

SystemLanguage LanguageOfLocale(std::string_view locale);

}  // namespace dotloom
