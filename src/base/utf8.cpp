/*
 * Converts between UTF-8 bytes, code points and UTF-16 units. Next is the one decoder: Decode,
 * Length, ByteOffset and IsValid step through text with it, so they agree on where characters
 * begin and which bytes are bad. Append is its counterpart for encoding. Bad input raises no error
 * in either: it becomes kReplacement, and decoding still moves forward.
 */
#include "base/utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace dotloom::Utf8 {
namespace {

constexpr char32_t kHighSurrogates = 0xD800, kLowSurrogates = 0xDC00, kSurrogatesEnd = 0xE000;
constexpr char32_t kFirstAstral = 0x10000, kLastCharacter = 0x10FFFF;
constexpr int kSurrogateBits = 10;
constexpr int kLongestSequence = 4;
// By sequence length: the smallest character that needs it.
constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, kFirstAstral};
constexpr int kTailBits = 6;
constexpr unsigned kTailMark = 0x80, kTailMask = 0x3F;

bool IsCharacter(char32_t c) { return c <= kLastCharacter && (c < kHighSurrogates || c >= kSurrogatesEnd); }

}  // namespace

// The offset passes the lead byte at once but the tail bytes only on success, so a failure uses up
// one byte and the next call starts at the byte after it.
char32_t Next(std::string_view text, size_t& offset) {
  const auto lead = static_cast<unsigned char>(text[offset++]);
  // The number of leading one bits is the sequence length: 0 for ASCII, 1 for a stray tail byte, 2
  // to 4 for a lead byte.
  const size_t length = std::countl_one(lead);
  if (length == 0) return lead;
  if (length == 1 || length > kLongestSequence || text.size() - offset < length - 1) return kReplacement;
  // The mask strips the length mark. For E2 82 AC, length 3 leaves 2, and the tails turn it into
  // 0x82 and then 0x20AC.
  char32_t character = lead & (0xFF >> length);
  for (const unsigned char tail : text.substr(offset, length - 1)) {
    if ((tail & ~kTailMask) != kTailMark) return kReplacement;
    character = character << kTailBits | (tail & kTailMask);
  }
  // Rejects overlong forms, such as C0 80 for zero, and encoded surrogates, such as ED A0 80.
  if (character < kSmallest[length] || !IsCharacter(character)) return kReplacement;
  offset += length - 1;
  return character;
}

void Append(std::string& text, char32_t character) {
  if (!IsCharacter(character)) character = kReplacement;
  int length = kLongestSequence;
  while (character < kSmallest[length]) --length;
  // For length 3 this is 0x1FE0; the cast to char keeps the low byte, E0.
  const unsigned leadMark = length == 1 ? 0 : 0xFF00 >> length;
  int shift = (length - 1) * kTailBits;
  text += static_cast<char>(leadMark | character >> shift);
  while ((shift -= kTailBits) >= 0) text += static_cast<char>(kTailMark | (character >> shift & kTailMask));
}

std::u32string Decode(std::string_view text) {
  std::u32string characters;
  for (size_t offset = 0; offset < text.size();) characters += Next(text, offset);
  return characters;
}

std::string Encode(std::u32string_view characters) {
  std::string text;
  for (const char32_t character : characters) Append(text, character);
  return text;
}

std::string Encode(char32_t character) { return Encode({&character, 1}); }

std::u16string ToUtf16(std::string_view text) {
  std::u16string units;
  for (const char32_t character : Decode(text)) {
    if (character < kFirstAstral) {
      units += static_cast<char16_t>(character);
    } else {
      units += static_cast<char16_t>(kHighSurrogates + ((character - kFirstAstral) >> kSurrogateBits));
      // No subtraction is needed here, as 0x10000 is a multiple of 1024: U+1F600 gives D83D, then
      // DE00.
      units += static_cast<char16_t>(kLowSurrogates + character % (1 << kSurrogateBits));
    }
  }
  return units;
}

std::string FromUtf16(std::u16string_view units) {
  std::string text;
  for (size_t i = 0; i < units.size(); ++i) {
    char32_t character = units[i];
    // Zero is no low surrogate, so a high one at the very end stays unpaired and Append replaces
    // it.
    const char32_t next = i + 1 < units.size() ? units[i + 1] : 0;
    if (character >= kHighSurrogates && character < kLowSurrogates && next >= kLowSurrogates && next < kSurrogatesEnd) {
      character = kFirstAstral + ((character - kHighSurrogates) << kSurrogateBits) + (next - kLowSurrogates);
      ++i;
    }
    Append(text, character);
  }
  return text;
}

bool IsValid(std::string_view text) {
  constexpr unsigned char kFirstNonAscii = 0x80;
  constexpr uint64_t kHighBits = 0x8080808080808080;
  for (size_t offset = 0; offset < text.size();) {
    // Saved names and ids are nearly all ASCII, which needs no decoding; eight bytes are looked at in one go.
    uint64_t eight = 0;
    if (text.size() - offset >= sizeof eight) {
      std::memcpy(&eight, text.data() + offset, sizeof eight);
      if ((eight & kHighBits) == 0) {
        offset += sizeof eight;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[offset]) < kFirstNonAscii) {
      ++offset;
      continue;
    }
    const size_t start = offset;
    // A U+FFFD really written in the text takes three bytes; a decoding failure returns it after
    // moving just one.
    if (Next(text, offset) == kReplacement && offset == start + 1) return false;
  }
  return true;
}

// Nearly all text is valid already, and copying it is much cheaper than taking it apart and putting it together.
std::string Sanitize(std::string_view text) { return IsValid(text) ? std::string(text) : Encode(Decode(text)); }

std::string_view WithoutByteOrderMark(std::string_view text) {
  constexpr std::string_view kMark = "\xEF\xBB\xBF";
  return text.starts_with(kMark) ? text.substr(kMark.size()) : text;
}

size_t Length(std::string_view text) {
  size_t length = 0;
  for (size_t offset = 0; offset < text.size(); ++length) Next(text, offset);
  return length;
}

size_t ByteOffset(std::string_view text, size_t index) {
  size_t offset = 0;
  for (; index > 0 && offset < text.size(); --index) Next(text, offset);
  return offset;
}

std::string Substring(std::string_view text, size_t index, size_t count) {
  // Cutting the front first makes the second ByteOffset count from the substring's start.
  text.remove_prefix(ByteOffset(text, index));
  return std::string(text.substr(0, ByteOffset(text, count)));
}

}  // namespace dotloom::Utf8
