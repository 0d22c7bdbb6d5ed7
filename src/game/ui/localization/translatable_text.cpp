/*
 * Replaces the keys shown by Text components with their translations, then has the Arabic lines
 * fixed. Translate normally runs on the first frame and keeps the Text disabled while its content
 * changes; Reinit later looks up the saved key and does nothing if the answer is already shown. A
 * TranslatableText that was translated before a table arrived waits for LockitUpdated and then
 * calls Reinit.
 */
#include "game/ui/localization/translatable_text.h"

#include "base/format.h"
#include "engine/text/text_case.h"
#include "engine/ui/layout/fitters.h"
#include "engine/ui/text.h"
#include "game/ui/localization/font_switcher.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/widgets/best_fit.h"

namespace dotloom {
namespace {

std::string LookUp(const std::string& key) { return LocalizationManager::Instance().GetString(key); }

}  // namespace

void TextTranslator::FixArabicLinesIfNeed() { m_fix.StartIfNeeded(*this, m_fix.Run(m_text)); }

void TextTranslator::Describe(Fields& fields) { fields("autoTranslate", m_autoTranslate); }

void TextTranslator::OnEnable() {
  if (!m_fix.IsCompleted()) FixArabicLinesIfNeed();
}

void TextTranslator::OnFirstFrame() {
  if (m_autoTranslate) Translate();
}

// Callers must have checked m_text. The fitting comes before enabling, so the text does not appear
// at its old size.
void TextTranslator::Refit() {
  if (const auto bestFit = GetComponent<BestFit>()) bestFit->Refit();
  m_text->SetEnabled(true);
}

DOTLOOM_COMPONENT(TranslatableText)

void TranslatableText::OnCreate() {
  m_text = GetComponent<Text>();
  if (!m_text) return;
  // On either path the Text and the saved key agree afterwards, which is why Translate can look up
  // what the Text shows.
  if (Key().empty()) {
    m_savedKey.key = m_text->GetText();
  } else {
    m_text->SetText(Key());
  }
  GetNode()->GetOrAddComponent<FontSwitcher>();
}

void TranslatableText::SetKey(std::string key) {
  // Before OnCreate there is no Text yet, so Reinit returns at once and OnCreate picks up the new
  // key.
  m_savedKey.key = std::move(key);
  Reinit();
}

std::string TranslatableText::EmbededKey() const {
  const auto text = GetComponent<Text>();
  return text ? text->GetText() : "";
}

void TranslatableText::Translate() {
  if (!m_text) return;
  m_text->SetEnabled(false);  // Until the new text is fitted.
  if (!Key().empty()) {
    const std::string translation = LookUp(m_text->GetText());
    // The lookup answers the key itself when it finds nothing, so an unchanged text means that
    // there is no translation.
    const bool isMissing = translation == m_text->GetText();
    m_text->SetText(isMissing && !defaultText.empty() ? defaultText : translation);
    // Translated before the tables were read, as the logo's caption is at the start: again once they arrive.
    if (!LocalizationManager::Instance().Inited()) {
      LocalizationManager::Instance().LockitUpdated.AddUnique(this, &TranslatableText::OnTablesRead);
    }
  }
  Refit();
  if (const auto fitter = GetComponent<ContentSizeFitter>()) fitter->ApplyLayout(Axis::Horizontal);
  FixArabicLinesIfNeed();
  changeStateText.Raise();
}

void TranslatableText::OnTablesRead() {
  // One arrival is enough, so the component stops listening before it refreshes itself.
  LocalizationManager::Instance().LockitUpdated.Remove(this, &TranslatableText::OnTablesRead);
  Reinit();
}

void TranslatableText::Reinit() {
  if (!m_text) return;
  std::string translation = LookUp(Key());
  if (translation == m_text->GetText()) return;
  m_text->SetText(std::move(translation));
  FixArabicLinesIfNeed();
  changeStateText.Raise();
}

void TranslatableText::Describe(Fields& fields) {
  TextTranslator::Describe(fields);
  fields("key", m_savedKey)("defaultText", defaultText);
}

DOTLOOM_COMPONENT(CompositTranslatableText)

void CompositTranslatableText::Translate() {
  m_text = GetComponent<Text>();
  if (!m_text) return;
  m_text->SetEnabled(false);
  if (!m_text->GetText().empty()) {
    m_savedKey = m_text->GetText();
    std::vector<FormatArgument> translations;
    // A part without a text contributes its key. With "{0}: {1}" and the texts "Settings" and
    // "About" the result is "Settings: About".
    for (const TextKey& part : m_list) translations.emplace_back(LookUp(part.key));
    Show(FormatList(m_format, translations));
  }
  if (const auto bestFit = GetComponent<BestFit>()) bestFit->Refit();
  FixArabicLinesIfNeed();
  m_text->SetEnabled(true);
}

void CompositTranslatableText::Reinit() {
  if (!m_text) return;
  const std::string translation = LookUp(m_savedKey);
  if (translation == m_text->GetText()) return;
  Show(translation);
  FixArabicLinesIfNeed();
}

void CompositTranslatableText::Show(const std::string& text) { m_text->SetText(forceUpper ? ToUpperCase(text) : text); }

void CompositTranslatableText::Describe(Fields& fields) {
  TextTranslator::Describe(fields);
  fields("list", m_list)("format", m_format)("forceUpper", forceUpper);
}

}  // namespace dotloom
