// The text tables, or "lockits", as the lockit_*.bin files and the events' bundles store them.
#pragma once

#include <optional>
#include <string>

#include "base/nrbf/codecs.h"
#include "base/ordered_map.h"

namespace dotloom {

using TextsByName = OrderedMap<std::string, std::string>;

// The texts of one language. What the bake needs of it is inline, so that the bake links none of the managers.
class OneLanguageLockitInfo : public Nrbf::Record {
 public:
  static constexpr std::string_view kClassName = "OneLanguageLockitInfo";

  OneLanguageLockitInfo() = default;
  OneLanguageLockitInfo(std::string language, TextsByName texts, std::optional<std::string> locale)
      : m_lang(std::move(language)), m_dict(std::move(texts)), m_locale(std::move(locale)) {}

  const std::string& Language() const { return m_lang; }
  // The key itself when it has no text. With `fixArabic` an Arabic table answers in the order of drawing.
  // A table that names no locale takes the current one for good at its first lookup.
  std::string Item(const std::string& key, bool fixArabic);

  void Describe(Nrbf::Members& members) override {
    members.Field("m_lang", m_lang);
    members.Field("m_dict", m_dict);
    members.Field("locale", m_locale);
  }

 private:
  std::string m_lang;
  TextsByName m_dict;
  std::optional<std::string> m_locale;
};
DOTLOOM_RECORD(OneLanguageLockitInfo)

// The texts of all languages, by key and then by locale.
class NewLockitInfo {
 public:
  using Texts = OrderedMap<std::string, TextsByName>;

  explicit NewLockitInfo(Texts texts) : m_dict(std::move(texts)) {}

  const Texts& Dictionary() const { return m_dict; }
  // Tries the locale (the current one for none), its language, and the default locale; then answers the key.
  std::string Item(const std::string& key, const std::optional<std::string>& locale, bool fixArabic) const;

 private:
  Texts m_dict;
};

}  // namespace dotloom
