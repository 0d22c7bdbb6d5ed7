// Scrambles and unscrambles the model files of 3D pictures. XOR with the key undoes itself, so one routine does both.
#pragma once

#include <string>

#include "base/bytes.h"

namespace dotloom::CryptoScript {

// The key, built from the build's setting; the bake scrambles with the same one.
std::string Key();

// The model's JSON text. Bytes that are not UTF-8 once unscrambled come out as replacement characters, so a file
// scrambled with another key gives text that no reader takes.
std::string Crypt(ByteView data);
std::string Crypt(std::string_view text);
// A model file's bytes from its JSON text.
Bytes Scramble(std::string_view text);

// Each byte XOR the key's byte at the same place modulo `passwordLength`.
Bytes Algorithm(ByteView text, ByteView password, size_t passwordLength);

}  // namespace dotloom::CryptoScript
