/*
 * Turns the a-tags of a text into coloured words and finds which of them a pointer release hits.
 * Both Init forms run Format, which builds the coloured text and a list of words with their links
 * and character positions, and Apply then stores the list, sets the text and has it laid out.
 * RebuildRects turns the positions into rectangles from the current layout, so it has to run after
 * the layout is up to date. OnPointerUp rebuilds those rectangles, looks for one that holds the
 * point and raises that word's link.
 */
#include "game/sdk/consent/hyperlink_text.h"

#include <fmt/format.h>

#include <cmath>
#include <map>

#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/fields.h"
#include "engine/tasks/waits.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout/layout_element.h"

namespace dotloom {
namespace {

constexpr float kRebuildDelay = 0.1f;
// Added to a word's position to step over its opening tag, so it must stay equal to the length of
// the tag Format writes.
constexpr int kColorTagLength = 17;  // "<color=#RRGGBBAA>"
constexpr char kTruncatedWarning[] = "Not all text visible (truncated) or empty text for link = {}";

// Channels are expected in 0 to 1: 0.95 gives 242, or F2. Nothing clamps them, and a larger value
// such as 2 gives 510, three hex digits, which would make the tag longer than kColorTagLength.
int Channel(float value) { return static_cast<int>(std::nearbyint(value * 255)); }

// The number of characters (not bytes) in a UTF-8 text.
int CharacterCount(std::string_view text) {
  // Continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter counts once.
  // Layout entries are indexed by character, which is why byte lengths won't do.
  return static_cast<int>(
      std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

HyperlinkText::HyperlinkText() {
  // The colours are written as tags in the text, so without rich text they would show as plain
  // characters.
  SetRichText(true);
  SetRaycastTarget(true);
}

void HyperlinkText::Describe(Fields& fields) {
  Text::Describe(fields);
  fields("linkColor", HyperLinkColor)("autorebuild", IsAutorebuild)("arabian", IsArabian);
}

std::string HyperlinkText::HexOf(Color color) {
  return fmt::format("{:02X}{:02X}{:02X}{:02X}", Channel(color.r), Channel(color.g), Channel(color.b),
                     Channel(color.a));
}

HyperlinkText::Formatted HyperlinkText::Format(const std::string& text, Color linkColor,
                                               const std::vector<std::string>* links) {
  static const std::regex tag(HYPERLINK_TAG_PATTERN);
  static const std::regex anyTag(TAG_PATTERN);
  static const std::regex before(HYPERLINK_LINK_PATTERN);
  static const std::regex after(HYPERLINK_LINK_2_PATTERN);
  const std::string hex = HexOf(linkColor);
  Formatted result;
  // Counts words across all the tags, not tags: a tag around two words uses up two entries of the
  // given links.
  size_t linkIndex = 0;
  auto copied = text.cbegin();
  for (auto match = std::sregex_iterator(text.begin(), text.end(), tag); match != std::sregex_iterator(); ++match) {
    result.text.append(copied, (*match)[0].first);
    copied = (*match)[0].second;
    const std::string whole = match->str();
    // Cuts the address out by removing what surrounds it, which needs a quoted href as the tag's
    // first attribute.
    const std::string href = std::regex_replace(std::regex_replace(whole, before, ""), after, "");
    std::vector<std::string> words;
    // Only spaces separate words, and a run of them shrinks to the single space added below. A
    // line break inside a tag stays within its word.
    for (std::string& word : Split(std::regex_replace(whole, anyTag, ""), ' ', EmptyParts::Skip)) {
      words.push_back(std::move(word));
    }
    for (size_t i = 0; i < words.size(); ++i) {
      if (i > 0) result.text += ' ';
      HyperLinkData data;
      data.ClearTarget = words[i];
      data.TargetString = fmt::format("<color=#{}{}{}{}>{}</color>", hex.substr(0, 2), hex.substr(2, 2),
                                      hex.substr(4, 2), hex.substr(6, 2), words[i]);
      // A given list wins over the href, and words past its end get an empty link.
      data.Link = links ? (linkIndex < links->size() ? (*links)[linkIndex] : std::string()) : href;
      ++linkIndex;
      // The position counts the tags already written. In "See " followed by a link on "our terms",
      // "our" starts at 4 + 17 = 21. The text is then 32 characters long, 33 with the space, so
      // "terms" starts at 50.
      data.StartIndex = CharacterCount(result.text) + kColorTagLength;
      result.text += data.TargetString;
      result.links.push_back(std::move(data));
    }
  }
  result.text.append(copied, text.cend());
  return result;
}

void HyperlinkText::Init(const std::string& text, const std::vector<std::string>& links) {
  _inputString = text;
  Apply(Format(text, HyperLinkColor, &links), false);
}

void HyperlinkText::Init(const std::string& text) {
  _inputString = text;
  Apply(Format(text, HyperLinkColor, nullptr), true);
}

void HyperlinkText::Apply(Formatted formatted, bool rectsNow) {
  _hyperLinks = std::move(formatted.links);
  SetText(std::move(formatted.text));
  // Brings the layout up to date with the new text before any rectangle is read from it.
  RebuildDirtyLayouts();
  if (rectsNow) {
    RebuildRects();
  } else if (IsAutorebuild) {
    StartRoutine(RebuildLater());
  }
}

Task<> HyperlinkText::RebuildLater() {
  co_await WaitSeconds(kRebuildDelay);
  // Works on the words held when the delay ends, which a later Init may have replaced.
  RebuildRects();
}

void HyperlinkText::RebuildRects() {
  const TextLayout& layout = Layout();
  for (HyperLinkData& link : _hyperLinks) {
    link.Rects.clear();
    // The word is found again in the text as laid out, which for right-to-left writing has moved.
    if (IsArabian) {
      const size_t at = GetText().find(link.TargetString);
      if (at != std::string::npos) link.StartIndex = CharacterCount(GetText().substr(0, at)) + kColorTagLength;
    }
    // The end is exclusive and leaves out the closing tag: "terms" at 50 covers 50 to 54.
    const int end = link.StartIndex + CharacterCount(link.ClearTarget);
    int first = -1;
    // Looks for the first character with a width, staying inside the layout, which may hold fewer
    // characters than the text.
    for (int i = std::max(0, link.StartIndex); i < end && i < static_cast<int>(layout.characters.size()); ++i) {
      if (layout.characters[i].width > 0) {
        first = i;
        break;
      }
    }
    if (first < 0) {
      Log::Warning(fmt::format(kTruncatedWarning, link.Link));
      return;
    }
    // One rectangle for each line the word covers, as high as the line.
    std::map<int, Rect> lines;
    for (int i = first; i < end && i < static_cast<int>(layout.characters.size()); ++i) {
      const Rect box = CharacterRect(i);
      if (box.width <= 0) continue;
      const int line = layout.characters[i].line;
      const Rect tall{box.x, box.y, box.width, std::max(box.height, layout.lines.at(line).height)};
      // The first box on a line starts that line's rectangle, and later ones stretch it to the
      // corners of both.
      const auto [place, added] = lines.try_emplace(line, tall);
      if (!added)
        place->second =
            Rect::FromCorners(glm::min(place->second.Min(), tall.Min()), glm::max(place->second.Max(), tall.Max()));
    }
    for (const auto& [line, rect] : lines) link.Rects.push_back(rect);
  }
}

void HyperlinkText::OnPointerUp(PointerEvent& event) {
  RebuildRects();  // The text may have been laid out again since, at another width.
  // The rectangles are in the node's space already, as the point is.
  const std::optional<Vec2> point = ScreenToLocal(*GetNode(), event.position);
  if (!point) return;
  for (const HyperLinkData& link : _hyperLinks) {
    for (const Rect& rect : link.Rects) {
      if (rect.Contains(*point)) {
        LinkClicked.Raise(link.Link);
        // The first hit ends the search, so one release raises at most one link.
        return;
      }
    }
  }
}

DOTLOOM_COMPONENT(HyperlinkText)

}  // namespace dotloom
