/*
 * Picks the font of a Text from a locale and a weight. Enabling runs CheckLocale, which settles
 * the weight, chooses the device's locale or the text table's, and hands it to Apply. Apply looks
 * the pair up in the fonts mapping through two virtual steps: NameIn chooses which name of the
 * entry to use, and UseFont puts the loaded font on the text. FontSwitcherTMP overrides both and
 * can add an outline. A switcher that follows the text table also reapplies its font when the
 * debug locale changes.
 */
#include "game/ui/localization/font_switcher.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/strings.h"
#include "engine/ui/text.h"
#include "game/core/extensions/node_extensions.h"
#include "game/core/main_manager.h"
#include "game/services/system_tools_wrapper.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {
namespace {

// Tested in this order, so "SemiBold" counts as bold and a name with both words as regular.
constexpr std::pair<std::string_view, FontWeight> kWeightWords[] = {
    {"Regular", FontWeight::Regular}, {"Bold", FontWeight::Bold}, {"Medium", FontWeight::Medium}};

}  // namespace

std::optional<FontWeight> FontSwitcherHelper::WeightOfFontName(std::string_view name) {
  for (const auto& [word, weight] : kWeightWords) {
    if (Contains(name, word)) return weight;
  }
  return std::nullopt;
}

std::string FontSwitcherHelper::GetSystemLocale() {
  return LocalesHelper::WithHyphens(SystemToolsWrapper::GetLocale());
}

DOTLOOM_COMPONENT(FontSwitcher)

void FontSwitcher::Describe(Fields& fields) { fields("useSystemLocale", m_useSystemLocale)("fontWeight", _fontWeight); }

void FontSwitcher::OnEnable() { CheckLocale(); }

void FontSwitcher::OnDisable() { LocalizationManager::Instance().OnDebugUpdateLocale.RemoveAll(this); }

void FontSwitcher::CheckLocale() {
  // The weight is read from the font name once and then kept, because Apply replaces that font and
  // the new name need not contain a weight word.
  if (!_fontWeight) {
    const auto text = GetComponent<Text>();
    if (!text) return SetEnabled(false);
    const std::string name = text->GetFont().Name();
    _fontWeight = FontSwitcherHelper::WeightOfFontName(name);
    if (!_fontWeight) {
      Log::Error(fmt::format(R"(Can't get font weight from font name: "{}". Path: {})", name,
                             GameObjectExtensions::GetGameObjectPath(*GetNode())));
      return SetEnabled(false);
    }
  }
  // A switcher on the system locale returns before subscribing, so debug locale changes do not
  // reach it.
  if (m_useSystemLocale) return Apply(FontSwitcherHelper::GetSystemLocale());
  auto& localization = LocalizationManager::Instance();
  // CheckLocale can run again while subscribed, through ForceCheckLocale for one, and a plain add
  // could then register the handler twice.
  localization.OnDebugUpdateLocale.AddUnique(this, &FontSwitcher::Apply);
  Apply(localization.CurrentLocale());
}

void FontSwitcher::Apply(const std::string& locale) {
  if (!IsEnabled()) return;
  const auto text = GetComponent<Text>();
  if (!text) throw std::logic_error("_text is null");

  const std::string name = NameIn(MainManager::FontsMapping().GetFontsWithStyle(locale, *_fontWeight));
  // An empty name means that the mapping has no entry of this weight. This failure and a font that
  // cannot be found are only logged, and the text keeps its present font.
  if (name.empty()) {
    Log::Error(fmt::format(R"(Font not found! Locale: "{}"; Weight: "{}")", locale, EnumName(*_fontWeight)));
  } else if (const std::optional<Font> font = Font::FromName(name)) {
    UseFont(*text, *font);
  } else {
    Log::Error(fmt::format(R"(Font not found at path "{}")", name));
  }
}

void FontSwitcher::UseFont(Text& text, Font font) { text.SetFont(font); }

void TextMaterial::Describe(Fields& fields) {
  fields("keywords", keywords)("underlayDilate", underlayDilate)("underlayColor", underlayColor);
}

DOTLOOM_COMPONENT(FontSwitcherTMP)

void FontSwitcherTMP::Describe(Fields& fields) {
  FontSwitcher::Describe(fields);
  fields("customMaterial", m_customMaterial);
}

void FontSwitcherTMP::UseFont(Text& text, Font font) {
  FontSwitcher::UseFont(text, font);
  // Without a custom material or the keyword, the outline is left as it was.
  if (m_customMaterial && std::ranges::count(m_customMaterial->keywords, "UNDERLAY_ON") > 0) {
    text.SetOutline(m_customMaterial->underlayColor, m_customMaterial->underlayDilate);
  }
}

}  // namespace dotloom
