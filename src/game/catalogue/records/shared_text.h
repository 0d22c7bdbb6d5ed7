// A text that many records repeat, such as a pack's name: each distinct one is held once. It may be absent.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/nrbf/codecs.h"

namespace dotloom {

class SharedText {
 public:
  SharedText() = default;
  // Safe on any thread. The text stays in memory until the program ends.
  explicit SharedText(std::string_view text);

  bool IsAbsent() const { return !m_text; }
  bool IsEmpty() const { return Text().empty(); }
  // Empty when absent.
  const std::string& Text() const;

  bool operator==(const SharedText&) const = default;
  bool operator==(std::string_view text) const { return m_text && *m_text == text; }

 private:
  const std::string* m_text = nullptr;
};

template <>
struct Nrbf::Codec<SharedText> {
  static Type StoredType() { return StringType(); }
  static Value Encode(Encoder& encoder, const SharedText& text) {
    return text.IsAbsent() ? Value() : Codec<std::string>::Encode(encoder, text.Text());
  }
  static SharedText Decode(Decoder& decoder, const Value& value) {
    return IsNull(value) ? SharedText() : SharedText(Codec<std::string>::Decode(decoder, value));
  }
};

}  // namespace dotloom
