#include "base/guid.h"

#include <random>
#include <string_view>

namespace dotloom {

std::string NewGuid() {
  constexpr std::string_view kDigits = "0123456789abcdef", kVariantDigits = "89ab";
  std::random_device entropy;
  std::string guid = "xxxxxxxx-xxxx-4xxx-vxxx-xxxxxxxxxxxx";
  for (char& c : guid) {
    if (c == 'x') c = kDigits[entropy() % kDigits.size()];
    if (c == 'v') c = kVariantDigits[entropy() % kVariantDigits.size()];
  }
  return guid;
}

}  // namespace dotloom
