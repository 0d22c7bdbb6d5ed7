#include "game/ui/localization/arabic_support_helper.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/strings.h"
#include "base/utf8.h"
#include "engine/text/arabic_shaper.h"
#include "engine/ui/text.h"
#include "game/ui/localization/localization_manager.h"
#include "game/ui/localization/tagged_text.h"

namespace dotloom {
namespace {

// The text is laid out with its tags, since bold words are wider, and with the lines that the box would cut off. It
// is in visual order, so each paragraph is filled from its right end, where it begins: its first lines are full and
// its last one takes the rest. The lines are handed back in the order of the text, as a layout from the left gives.
std::vector<TextLine> AllLinesOf(const Text& element) {
  TextSettings settings = element.Settings();
  settings.overflow = TextOverflow::Overflow;
  settings.wrapFromRight = true;
  const ShapedText shaped = ShapeText(element.GetText(), element.GetFont(), /*richText=*/true);
  std::vector<TextLine> lines = LayOutText(shaped, settings, element.GetNode()->Size()).lines;
  std::ranges::stable_sort(lines, {}, &TextLine::start);
  return lines;
}

std::string ReverseLinesOfParagraphs(const std::string& text, const std::vector<TextLine>& lines) {
  const TaggedText tagged = DeleteTags(text);
  std::vector<std::string> output;
  ptrdiff_t paragraphStart = 0;
  size_t begin = 0;
  for (size_t next = 1; next <= lines.size(); ++next) {
    const size_t end =
        next < lines.size() ? tagged.plainOffsets[Utf8::ByteOffset(text, lines[next].start)] : tagged.plain.size();
    const bool endsParagraph = end > begin && tagged.plain[end - 1] == '\n';
    output.insert(output.begin() + paragraphStart, ReturnTags(tagged, begin, endsParagraph ? end - 1 : end));
    if (endsParagraph) paragraphStart = std::ssize(output);
    begin = end;
  }
  return std::string(Trim(Join(output, "\n")));
}

// Shaped right-to-left text is not wrapped in its visual order: a Latin run in it, such as a name, reads from the
// left, so lines cut from the visual order would split the name and take its words out of order. It is wrapped in
// reading order instead, its first lines filled and the short one last, and each line is then put in visual order by
// itself. The lines are laid out a little narrower when their visual order turns out wider than the box.
constexpr int kNarrowingTries = 4;
constexpr float kNarrowingStep = 0.02f;

std::vector<std::string> ReadingOrderLines(const Text& element, const std::string& reading, float width) {
  TextSettings settings = element.Settings();
  settings.overflow = TextOverflow::Overflow;
  const ShapedText shaped = ShapeText(reading, element.GetFont(), /*richText=*/true);
  std::vector<TextLine> lines = LayOutText(shaped, settings, {width, element.GetNode()->Size().y}).lines;
  std::ranges::stable_sort(lines, {}, &TextLine::start);
  std::vector<size_t> starts;
  for (const TextLine& line : lines) starts.push_back(line.start);
  std::vector<std::string> visual = VisualLines(reading, starts);
  for (std::string& line : visual) line = std::string(Trim(line));
  return visual;
}

size_t LinesAsShown(const Text& element, const std::string& text) {
  TextSettings settings = element.Settings();
  settings.overflow = TextOverflow::Overflow;
  const ShapedText shaped = ShapeText(text, element.GetFont(), /*richText=*/true);
  return LayOutText(shaped, settings, element.GetNode()->Size()).lines.size();
}

std::optional<std::string> ReflowInReadingOrder(const Text& element) {
  const std::string reading = ReorderRightToLeft(element.GetText());
  const float width = element.GetNode()->Size().x;
  std::string fixed;
  for (int attempt = 0; attempt < kNarrowingTries; ++attempt) {
    const std::vector<std::string> lines =
        ReadingOrderLines(element, reading, width * (1 - kNarrowingStep * static_cast<float>(attempt)));
    if (lines.size() <= 1) return std::nullopt;
    fixed = Join(lines, "\n");
    if (LinesAsShown(element, fixed) == lines.size()) break;
  }
  return fixed;
}

// A new list cell may be laid out narrow before it settles, and fixed lines keep the breaks they were given: they are
// fixed only once the width has stayed the same for a frame.
bool WidthSettled(const Text& element, std::optional<float>& last) {
  const float width = element.GetNode()->Size().x;
  return std::exchange(last, width) == width;
}

Task<> FixWhileTextStays(Handle<Text> element, std::string text) {
  std::optional<float> width;
  do {
    co_await EndOfFrame();
  } while (element && element->GetText() == text &&
           !(WidthSettled(*element, width) && ArabicSupportHelper::TryFixArabicLinesImmediate(*element)));
}

}  // namespace

bool ArabicSupportHelper::TryFixArabicLinesImmediate(Text& element) {
  if (element.IsShapedRightToLeft()) return true;  // It wraps from the right by itself.
  if (element.Settings().wrap && element.GetNode()->Size().x <= 0) return false;
  std::string fixed;
  if (HasRightToLeft(element.GetText())) {
    std::optional<std::string> reflowed = ReflowInReadingOrder(element);
    if (!reflowed) return true;
    fixed = std::move(*reflowed);
  } else {
    const std::vector<TextLine> lines = AllLinesOf(element);
    if (lines.size() <= 1) return true;
    fixed = ReverseLinesOfParagraphs(element.GetText(), lines);
  }
  // An OrrinTextPro answers every new text with another fix, which must come to rest.
  if (fixed != element.GetText()) element.SetText(std::move(fixed));
  return true;
}

Task<> ArabicSupportHelper::TryFixArabicLines(Handle<Text> element) {
  return FixWhileTextStays(element, element ? element->GetText() : "");
}

void ArabicLineFix::StartIfNeeded(Component& host, Task<> routine) {
  m_routine.Stop();
  _arabicFixCompleted = !LocalizationManager::Instance().IsArabicLocale();
  if (!_arabicFixCompleted && host.GetNode()->IsActiveInTree()) m_routine = host.StartRoutine(std::move(routine));
}

Task<> ArabicLineFix::Run(Handle<Text> element) {
  std::optional<float> width;
  do {
    co_await NextFrame();
  } while (!_arabicFixCompleted && element &&
           !(WidthSettled(*element, width) && ArabicSupportHelper::TryFixArabicLinesImmediate(*element)));
  Complete();
}

DOTLOOM_COMPONENT(ArabicFixer)

void ArabicFixer::FixArabicLinesIfNeed() { m_fix.StartIfNeeded(*this, m_fix.Run(GetComponent<Text>())); }

void ArabicFixer::SetText(Text& text, std::string value) {
  text.SetText(std::move(value));
  if (const Handle<ArabicFixer> fixer = text.GetNode()->GetComponent<ArabicFixer>()) fixer->FixArabicLinesIfNeed();
}

void ArabicFixer::OnEnable() {
  if (!m_fix.IsCompleted()) FixArabicLinesIfNeed();
}

}  // namespace dotloom
