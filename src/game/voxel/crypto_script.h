// Unscrambles the model files of 3D pictures.
#pragma once

#include <string>

#include "base/bytes.h"

namespace dotloom::CryptoScript {

// The model's JSON text.
inline std::string Crypt(ByteView bytes) {
  // PENDING: unscramble with the key that the 3D pictures build.
  return std::string(AsText(bytes));
}

}  // namespace dotloom::CryptoScript
