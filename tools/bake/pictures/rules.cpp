/*
 * Refuses ids and pictures that break the bake's rules by throwing a runtime_error that names the
 * problem. CheckId builds on ParseDate for the first eight characters of an id, while CheckPicture
 * works on the colours that CountColors finds in a picture.
 */
#include "bake/pictures/rules.h"

#include <fmt/format.h>

#include <algorithm>

#include "bake/art/palette.h"
#include "bake/sources.h"

namespace dotloom::bake {
namespace {

constexpr int kFirstDate = 1970'01'01;
constexpr int kLastDate = 9999'12'31;
constexpr size_t kMinColors = 2;
constexpr size_t kMaxColors = 99;  // A cell has room for two digits.

std::string Hex(Color32 color) { return fmt::format("#{:02X}{:02X}{:02X}", color.r, color.g, color.b); }

}  // namespace

std::chrono::sys_days ParseDate(std::string_view text) {
  const int number = ParseNumber(text, kFirstDate, kLastDate);
  // The digits are split by division: 20260314 gives year 2026, month 314 % 100 = 3 and day 14.
  // The range test above lets 20260231 through, so ok() has to refuse it.
  const auto date = std::chrono::year(number / 10000) / (number / 100 % 100) / (number % 100);
  if (!date.ok()) throw std::runtime_error(fmt::format("{} is not a date", text));
  return date;
}

void CheckId(std::string_view id) {
  // An id shorter than eight characters fails here too, because its number falls below kFirstDate.
  ParseDate(id.substr(0, kDateLength));
  const auto isAllowed = [](unsigned char c) { return std::isalnum(c) || c == '_'; };
  if (!std::ranges::all_of(id, isAllowed)) throw std::runtime_error("an id holds only letters, digits and '_'");
}

void CheckPicture(const Raster& picture) {
  if (std::ranges::any_of(picture.pixels, [](Color32 pixel) { return pixel.a != kWhite.a; })) {
    throw std::runtime_error("the picture is not opaque");
  }
  // White goes first so that the pairwise search below also compares it with each colour. It is
  // not counted, hence the minus one.
  std::vector<Color32> colors = {kWhite};
  for (const auto& use : CountColors(picture)) {
    if (use.color != kWhite) colors.push_back(use.color);
  }
  const size_t count = colors.size() - 1;
  if (count < kMinColors || count > kMaxColors) {
    throw std::runtime_error(fmt::format("the picture needs {} to {} colours, not {}", kMinColors, kMaxColors, count));
  }
  for (auto a = colors.begin(); a != colors.end(); ++a) {
    const auto b = std::find_if(a + 1, colors.end(), [&](Color32 other) { return Distance(*a, other) < kDistinct; });
    if (b != colors.end()) throw std::runtime_error(fmt::format("{} and {} look alike", Hex(*a), Hex(*b)));
  }
}

}  // namespace dotloom::bake
