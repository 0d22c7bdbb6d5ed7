// UTF-8 text by character (code point). Each byte that is not part of a valid sequence reads as one U+FFFD.
#pragma once

#include <string>
#include <string_view>

namespace dotloom::Utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The character at a byte offset below text.size(); moves the offset past it.
char32_t Next(std::string_view text, size_t& offset);
void Append(std::string& text, char32_t character);

std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view characters);
std::string Encode(char32_t character);
std::u16string ToUtf16(std::string_view text);
std::string FromUtf16(std::u16string_view units);

bool IsValid(std::string_view text);
// The text with its bad bytes replaced.
std::string Sanitize(std::string_view text);
std::string_view WithoutByteOrderMark(std::string_view text);

size_t Length(std::string_view text);
// Where a character starts, or text.size() for an index past the end.
size_t ByteOffset(std::string_view text, size_t index);
// A range that reaches past the end is cut short.
std::string Substring(std::string_view text, size_t index, size_t count = std::string::npos);

}  // namespace dotloom::Utf8
