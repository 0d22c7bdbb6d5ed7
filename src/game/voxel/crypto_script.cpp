/*
 * Joins the build's three settings into a key and XORs it, repeated, over a text's bytes; both
 * Crypt overloads go through Scramble and then through Sanitize.
 */
#include "game/voxel/crypto_script.h"

#include <fmt/format.h>

#include "base/utf8.h"

#if !defined(DOTLOOM_MODEL_KEY_HEAD) || !defined(DOTLOOM_MODEL_KEY_NUMBER) || !defined(DOTLOOM_MODEL_KEY_TAIL)
#error "The build sets the model key (CMakeLists.txt)."
#endif

namespace dotloom::CryptoScript {

std::string Key() {
  // A one-digit number is padded to two, 7 to 07.
  return fmt::format("{}{:02}{}", DOTLOOM_MODEL_KEY_HEAD, DOTLOOM_MODEL_KEY_NUMBER, DOTLOOM_MODEL_KEY_TAIL);
}

Bytes Algorithm(ByteView text, ByteView password, size_t passwordLength) {
  Bytes out(text.begin(), text.end());
  // A zero length would divide by zero in the modulo and a short password would be read past its
  // end, so either returns the text unchanged.
  if (passwordLength == 0 || password.size() < passwordLength) return out;
  for (size_t i = 0; i < out.size(); ++i) out[i] ^= password[i % passwordLength];
  return out;
}

std::string Crypt(ByteView data) { return Utf8::Sanitize(AsText(Scramble(AsText(data)))); }

Bytes Scramble(std::string_view text) {
  const std::string key = Key();
  return Algorithm(AsBytes(text), AsBytes(key), Utf8::Length(key));
}

std::string Crypt(std::string_view text) { return Crypt(AsBytes(text)); }

}  // namespace dotloom::CryptoScript
