/*
 * Parts a text from its paired tags and puts them back around a chosen range. DeleteTags finds the
 * tags, pairs them by name and leaves the unpaired ones in the plain text; ReturnTags then works
 * from the spans alone. Positions are byte offsets throughout.
 */
#include "game/ui/localization/tagged_text.h"

#include <algorithm>
#include <optional>

#include "base/strings.h"

namespace dotloom {
namespace {

struct Tag {
  size_t offset = 0;
  std::string_view text;
  std::optional<size_t> partner;

  bool Closes() const { return text.starts_with("</"); }
  std::string_view Name() const {
    const std::string_view inside = text.substr(Closes() ? 2 : 1);
    return inside.substr(0, inside.find_first_of(" =>"));
  }
};

std::vector<Tag> FindTags(std::string_view text) {
  std::vector<Tag> tags;
  for (size_t begin = text.find('<'); begin != text.npos; begin = text.find('<', begin + 1)) {
    // Another "<" or a line break ends the attempt, so "a < b <i>" yields only "<i>".
    const size_t end = text.find_first_of("<>\n", begin + 1);
    if (end != text.npos && text[end] == '>') tags.push_back({begin, text.substr(begin, end + 1 - begin), {}});
  }
  return tags;
}

// Gives each closing tag the nearest free opening tag of its name.
void PairTags(std::vector<Tag>& tags) {
  for (size_t closer = 0; closer < tags.size(); ++closer) {
    if (!tags[closer].Closes()) continue;
    for (size_t opener = closer; opener-- > 0;) {
      Tag& tag = tags[opener];
      // Crossed tags pair too: in "<b><i></b></i>" the first closer passes over "<i>" and takes
      // "<b>".
      if (tag.Closes() || tag.partner || !EqualsIgnoreCase(tag.Name(), tags[closer].Name())) continue;
      tag.partner = closer;
      tags[closer].partner = opener;
      break;
    }
  }
}

}  // namespace

TaggedText DeleteTags(std::string_view text) {
  std::vector<Tag> tags = FindTags(text);
  PairTags(tags);

  TaggedText result;
  // The size of plainOffsets doubles as the reading position in the text. For "a<b>c</b>" the
  // plain text is "ac", the bytes of "<b>" map to 1 and those of "</b>" to 2, so the span is 1 to
  // 2.
  const auto copyUpTo = [&](size_t end) {
    for (size_t i = result.plainOffsets.size(); i < end; ++i) {
      result.plainOffsets.push_back(result.plain.size());
      result.plain += text[i];
    }
  };
  for (const Tag& tag : tags) {
    if (!tag.partner) continue;
    copyUpTo(tag.offset);
    result.plainOffsets.resize(tag.offset + tag.text.size(), result.plain.size());
  }
  copyUpTo(text.size());
  result.plainOffsets.push_back(result.plain.size());

  for (const Tag& tag : tags) {
    if (!tag.partner || tag.Closes()) continue;
    const Tag& closer = tags[*tag.partner];
    result.spans.push_back({std::string(tag.text), std::string(closer.text), result.plainOffsets[tag.offset],
                            result.plainOffsets[closer.offset]});
  }
  return result;
}

std::string ReturnTags(const TaggedText& text, size_t begin, size_t end) {
  std::string result;
  for (size_t i = begin; i < end; ++i) {
    for (const TagWord& span : text.spans) {
      // An empty span meets neither this condition nor the closing one, so its tags are not
      // written.
      if (i == std::max(span.begin, begin) && i < span.end) result += span.OpenTag;
    }
    result += text.plain[i];
    // Closing runs backwards through the spans, so that the inner one of two nested tags closes
    // first.
    for (auto span = text.spans.rbegin(); span != text.spans.rend(); ++span) {
      if (i + 1 == std::min(span->end, end) && i >= span->begin) result += span->CloseTag;
    }
  }
  return result;
}

}  // namespace dotloom
