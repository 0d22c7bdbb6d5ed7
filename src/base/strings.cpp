#include "base/strings.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/utf8.h"

namespace dotloom {
namespace {

constexpr char32_t kDelete = 0x7F;
constexpr char32_t kFirstC1 = 0x80;
constexpr char32_t kLastC1 = 0x9F;
constexpr char32_t kLineSeparator = 0x2028;
constexpr char32_t kParagraphSeparator = 0x2029;

bool NeedsEscape(char32_t c) {
  return c < ' ' || c == kDelete || (c >= kFirstC1 && c <= kLastC1) || c == kLineSeparator || c == kParagraphSeparator;
}

// Where an address's user part could end: its host, port and user part hold none of these.
constexpr std::string_view kAfterAuthority = "/?#\\ \t\r\n\"'<>";

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Mapped(std::string_view text, char (*map)(char)) {
  std::string result(text);
  std::ranges::transform(result, result.begin(), map);
  return result;
}

}  // namespace

std::string_view Trim(std::string_view text, std::string_view characters) {
  text.remove_prefix(std::min(text.find_first_not_of(characters), text.size()));
  return text.substr(0, text.find_last_not_of(characters) + 1);
}

std::string ToLowerAscii(std::string_view text) { return Mapped(text, Lower); }
std::string ToUpperAscii(std::string_view text) { return Mapped(text, Upper); }
bool EqualsIgnoreCase(std::string_view a, std::string_view b) { return std::ranges::equal(a, b, {}, Lower, Lower); }

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
  std::string result;
  for (size_t at; !from.empty() && (at = text.find(from)) != text.npos; text.remove_prefix(at + from.size())) {
    result.append(text.substr(0, at)).append(to);
  }
  return result.append(text);
}

std::vector<std::string> Split(std::string_view text, char separator, EmptyParts empty) {
  std::vector<std::string> parts;
  for (size_t start = 0; start <= text.size();) {
    const size_t end = std::min(text.find(separator, start), text.size());
    if (end > start || empty == EmptyParts::Keep) parts.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string Join(std::span<const std::string> parts, std::string_view separator) {
  return fmt::format("{}", fmt::join(parts, separator));
}

std::optional<bool> ParseBool(std::string_view text) {
  if (EqualsIgnoreCase(Trim(text), "true")) return true;
  if (EqualsIgnoreCase(Trim(text), "false")) return false;
  return std::nullopt;
}

std::string EscapeControls(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (size_t offset = 0; offset < text.size();) {
    const size_t start = offset;
    const char32_t c = Utf8::Next(text, offset);
    if (c == Utf8::kReplacement && offset - start == 1) {  // A byte that is no UTF-8.
      escaped += fmt::format("\\x{:02x}", static_cast<unsigned char>(text[start]));
    } else if (!NeedsEscape(c)) {
      escaped.append(text.substr(start, offset - start));
    } else if (c == '\n') {
      escaped += "\\n";
    } else if (c == '\r') {
      escaped += "\\r";
    } else if (c == '\t') {
      escaped += "\\t";
    } else {
      escaped += c <= kDelete ? fmt::format("\\x{:02x}", static_cast<unsigned>(c))
                              : fmt::format("\\u{:04x}", static_cast<unsigned>(c));
    }
  }
  return escaped;
}

std::string WithoutCredentials(std::string_view text) {
  constexpr std::string_view kSchemeEnd = "://";
  std::string result;
  for (size_t at; (at = text.find(kSchemeEnd)) != text.npos;) {
    const size_t authority = at + kSchemeEnd.size();
    const size_t end = std::min(text.find_first_of(kAfterAuthority, authority), text.size());
    const size_t user = text.substr(authority, end - authority).rfind('@');
    result.append(text.substr(0, authority));
    text.remove_prefix(user == text.npos ? authority : authority + user + 1);
  }
  return result.append(text);
}

}  // namespace dotloom
