#include "base/color.h"

#include <charconv>

#include "base/math.h"

namespace dotloom {

std::optional<Color> Color::Parse(std::string_view text) {
  const bool hasAlpha = text.size() == std::string_view("#RRGGBBAA").size();
  if (!text.starts_with('#') || (!hasAlpha && text.size() != std::string_view("#RRGGBB").size())) return std::nullopt;
  uint32_t rgba = 0;
  const char* end = text.data() + text.size();
  if (std::from_chars(text.data() + 1, end, rgba, 16).ptr != end) return std::nullopt;
  if (!hasAlpha) rgba = rgba << 8 | 0xFF;
  const auto byte = [rgba](int shift) { return static_cast<uint8_t>(rgba >> shift); };
  return Color(Color32{byte(24), byte(16), byte(8), byte(0)});
}

Color32 Color::ToBytes() const {
  const auto byte = [](float channel) { return static_cast<uint8_t>(RoundToInt(Clamp01(channel) * 255)); };
  return {byte(r), byte(g), byte(b), byte(a)};
}

}  // namespace dotloom
