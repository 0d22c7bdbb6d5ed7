/*
 * Adjusts texts for East Asian languages: one component swaps a display text for a plain
 * replacement, the other widens punctuation with spaces.
 */
#include "game/ui/localization/east_asian_texts.h"

#include "base/strings.h"
#include "game/ui/localization/localization_manager.h"

namespace dotloom {
namespace {

constexpr int kFramesUntilTranslated = 2;
constexpr std::pair<std::string_view, std::string_view> kSpacedMarks[] = {
    {"，", "， "}, {"。", "。 "}, {"、", "、 "}, {"ー", " ー "}};

}  // namespace

DOTLOOM_COMPONENT(TextPro)

bool TextPro::IsHieroglyphLanguage(std::string_view locale) {
  // Prefixes are compared case-sensitively, so "ja-JP" and "zh-Hans" match.
  return locale.starts_with("jp") || locale.starts_with("ja") || locale.starts_with("zh") || locale.starts_with("ko");
}

void TextPro::SetAnyText(std::string_view locale, const std::string& text, const Handle<Text>& replacement) {
  SetText(text);
  ActivateDefaultText(locale, text, replacement);
}

void TextPro::ActivateDefaultText(std::string_view locale, const std::string& text, const Handle<Text>& replacement) {
  // Without a replacement this text stays visible in every language.
  if (!replacement || !IsHieroglyphLanguage(locale)) return;
  SetActive(false);
  replacement->SetActive(true);
  replacement->SetText(text);
}

DOTLOOM_COMPONENT(ZhComasChecker)

void ZhComasChecker::OnFirstFrame() {
  const std::string locale = ToLowerAscii(LocalizationManager::Instance().CurrentLocale());
  // The locale is searched anywhere and in lower case, so "ja-JP" is recognised by its region.
  if (Contains(locale, "zh") || Contains(locale, "jp")) StartRoutine(AddSpaces());
}

Task<> ZhComasChecker::AddSpaces() {
  co_await WaitFrames(kFramesUntilTranslated);
  const auto element = GetComponent<Text>();
  std::string text = element->GetText() + '\n';
  // "你好，世界" becomes "你好， 世界". This happens once, so a text set later gets no spaces.
  for (const auto& [mark, spaced] : kSpacedMarks) text = ReplaceAll(text, mark, spaced);
  element->SetText(std::move(text));
}

}  // namespace dotloom
