// Values that live as long as the process and that the top banners share with the library's bonus tab.
#pragma once

#include <string>
#include <string_view>

#include "base/color.h"

namespace dotloom {

enum class GradientDirection { Horizontal, Vertical };

// How an event banner looks.
struct EventBannerData {
  Color ButtonColor{1, 0.83f, 0.129f, 1};
  Color ButtonTextColor{0, 0, 0, 1};
  Color GradientFirst = Color::White();
  Color GradientSecond = Color::White();
  dotloom::GradientDirection GradientDirection = dotloom::GradientDirection::Vertical;

  static EventBannerData Default() { return {}; }
};

namespace SessionData {

// Made from the default on the first read.
const dotloom::EventBannerData& EventBannerData();
void SetEventBannerData(dotloom::EventBannerData data);

// Set by the bonus top banner; empty until it does.
inline std::string ActualBonusPack;
inline std::string ActualBonusLink;

// The version without its points, padded to three digits when it has two: "5.2" is 520, "5.2.1" is 521. 0 when it
// is no number.
int GetCurrentAppVersion();
int VersionNumber(std::string_view version);

}  // namespace SessionData

}  // namespace dotloom
