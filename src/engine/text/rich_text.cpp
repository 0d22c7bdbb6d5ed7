/*
 * Turns a text with tags into characters that each carry a style. At every position ParseRichText
 * asks TagAtStart for a tag and StyleStack whether it knows it; if either refuses, the bracket
 * passes through as an ordinary character. Each kind of tag has a stack of its own, so tags of
 * different kinds may close in any order.
 */
#include "engine/text/rich_text.h"

#include <charconv>
#include <string>

namespace dotloom {
namespace {

// The closing bracket counts, so a tag has at most 31 characters. The bound also keeps a text full
// of "<" from being scanned to its end again and again.
constexpr size_t kLongestTag = 32;
constexpr char32_t kLastAscii = 0x7F;
constexpr float kLargestSize = 1000;
constexpr size_t kShortColorLength = 4;  // "#RGB"

constexpr std::pair<std::string_view, std::string_view> kColorNames[] = {
    {"black", "#000000"}, {"white", "#FFFFFF"},  {"red", "#FF0000"},    {"green", "#008000"},  {"blue", "#0000FF"},
    {"grey", "#808080"},  {"yellow", "#FFFF00"}, {"orange", "#FFA500"}, {"purple", "#800080"},
};

std::optional<Color> ParseColor(std::string_view value) {
  // Names go first, because "blue" and "grey" have four characters too and would be taken for the
  // short form.
  for (const auto& [name, digits] : kColorNames) {
    if (name == value) return Color::Parse(digits);
  }
  if (value.size() != kShortColorLength) return Color::Parse(value);
  // Each digit is doubled: "#1af" becomes "#11aaff".
  return Color::Parse(std::string{value[0], value[1], value[1], value[2], value[2], value[3], value[3]});
}

std::optional<float> ParseSize(std::string_view value) {
  float size = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
  // The whole value must be a number, so "12px" is refused. Writing !(size > 0) refuses NaN as
  // well as zero and negative sizes.
  if (error != std::errc() || end != value.data() + value.size() || !(size > 0)) return std::nullopt;
  return std::min(size, kLargestSize);
}

// What stands between the brackets at the start of the text, in lower case (upper-casing a text keeps its tags).
std::optional<std::string> TagAtStart(std::u32string_view text) {
  if (!text.starts_with(U'<')) return std::nullopt;
  std::string tag;
  for (const char32_t code : text.substr(1, kLongestTag)) {
    if (code == U'>') return tag;
    if (code > kLastAscii) break;
    tag += static_cast<char>(code >= U'A' && code <= U'Z' ? code - U'A' + U'a' : code);
  }
  return std::nullopt;
}

// The values of the open tags of one kind, innermost last.
template <class T>
class OpenTags {
 public:
  // A value that could not be parsed opens nothing, and the false answer makes the tag appear as
  // text.
  bool Open(std::optional<T> value) {
    if (value) m_values.push_back(*value);
    return value.has_value();
  }
  bool Close() {
    if (!m_values.empty()) m_values.pop_back();
    // True even with nothing open, which is how a stray closing tag gets dropped.
    return true;
  }
  std::optional<T> Innermost() const { return m_values.empty() ? std::nullopt : std::optional<T>(m_values.back()); }

 private:
  std::vector<T> m_values;
};

class StyleStack {
 public:
  // Answers whether it was a tag.
  bool Apply(std::string_view tag) {
    if (tag == "b") return m_bold.Open(true);
    if (tag == "/b") return m_bold.Close();
    if (tag == "i") return m_italic.Open(true);
    if (tag == "/i") return m_italic.Close();
    if (tag.starts_with("color=")) return m_color.Open(ParseColor(ValueOf(tag)));
    if (tag == "/color") return m_color.Close();
    if (tag.starts_with("size=")) return m_size.Open(ParseSize(ValueOf(tag)));
    if (tag == "/size") return m_size.Close();
    return false;
  }

  TextStyle Style() const {
    // Only true is ever pushed for bold and italic, so having a value is enough.
    return {m_bold.Innermost().has_value(), m_italic.Innermost().has_value(), m_size.Innermost(), m_color.Innermost()};
  }

 private:
  static std::string_view ValueOf(std::string_view tag) {
    const std::string_view value = tag.substr(tag.find('=') + 1);
    // A lone quote both starts and ends with one, hence the test of the length.
    const bool isQuoted = value.size() > 1 && value.starts_with('"') && value.ends_with('"');
    return isQuoted ? value.substr(1, value.size() - 2) : value;
  }

  OpenTags<bool> m_bold, m_italic;
  OpenTags<Color> m_color;
  OpenTags<float> m_size;
};

}  // namespace

std::vector<StyledCharacter> ParseRichText(std::u32string_view text) {
  std::vector<StyledCharacter> characters;
  StyleStack styles;
  for (size_t i = 0; i < text.size(); ++i) {
    if (const auto tag = TagAtStart(text.substr(i)); tag && styles.Apply(*tag)) {
      // The loop adds one more: for "<b>" at 0 this gives 2, and the next character read is at 3.
      i += tag->size() + 1;
    } else {
      characters.push_back({text[i], static_cast<int>(i), styles.Style()});
    }
  }
  return characters;
}

std::vector<StyledCharacter> ParsePlainText(std::u32string_view text) {
  std::vector<StyledCharacter> characters;
  for (size_t i = 0; i < text.size(); ++i) characters.push_back({text[i], static_cast<int>(i), {}});
  return characters;
}

}  // namespace dotloom
