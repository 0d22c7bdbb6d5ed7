/*
 * Turns a UTF-8 text into its MD5 digest, written as hexadecimal text. CreateMD5 converts the
 * input to UTF-16, PaddedWords lays it out in blocks of 16 words, and Absorb folds the blocks into
 * a four-word state. Blocks must go in order, because each starts from the state the previous one
 * left. Nothing is kept between calls.
 */
#include "game/core/md5_converter.h"

#include <fmt/format.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "base/utf8.h"

namespace dotloom {

namespace {

// The constants and rounds are those of RFC 1321.
using State = std::array<uint32_t, 4>;
constexpr State kInitialState{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
constexpr size_t kBlockWords = 16;
constexpr int kSteps = 64;

struct Round {
  uint32_t (*mix)(uint32_t b, uint32_t c, uint32_t d);
  int firstWord, wordStride;
  std::array<int, 4> shifts;
};
constexpr Round kRounds[] = {
    {[](uint32_t b, uint32_t c, uint32_t d) { return (b & c) | (~b & d); }, 0, 1, {7, 12, 17, 22}},
    {[](uint32_t b, uint32_t c, uint32_t d) { return (d & b) | (~d & c); }, 1, 5, {5, 9, 14, 20}},
    {[](uint32_t b, uint32_t c, uint32_t d) { return b ^ c ^ d; }, 5, 3, {4, 11, 16, 23}},
    {[](uint32_t b, uint32_t c, uint32_t d) { return c ^ (b | ~d); }, 0, 7, {6, 10, 15, 21}},
};

// Little-endian words in whole blocks: the text, a set bit, zeros, and the length in bits.
std::vector<uint32_t> PaddedWords(std::u16string_view text) {
  constexpr uint32_t kHighBit = 0x80;
  // Leaves room for the marker byte and the 8 length bytes. 55 units give (55 + 8) / 64 + 1 = 1
  // block, 56 give 2, and an empty text still gets 1.
  std::vector<uint32_t> words(((text.size() + sizeof(uint64_t)) / (4 * kBlockWords) + 1) * kBlockWords);
  for (size_t i = 0; i <= text.size(); ++i) {
    const uint32_t byte = i == text.size() ? kHighBit : text[i] < kHighBit ? text[i] : '?';
    words[i / 4] |= byte << (i % 4 * 8);
  }
  const uint64_t bits = uint64_t{text.size()} * 8;
  words.end()[-2] = static_cast<uint32_t>(bits);
  words.end()[-1] = static_cast<uint32_t>(bits >> 32);
  return words;
}

void Absorb(State& state, const uint32_t* block) {
  State work = state;
  for (int step = 0; step < kSteps; ++step) {
    const Round& round = kRounds[step / kBlockWords];
    const auto [a, b, c, d] = work;
    const auto sine = static_cast<uint32_t>(std::ldexp(std::abs(std::sin(step + 1.0)), 32));
    // The step is not restarted for each round, as whole multiples of 16 vanish in the remainder:
    // step 17 takes word (1 + 5 * 17) % 16 = 6.
    const uint32_t word = block[(round.firstWord + round.wordStride * step) % kBlockWords];
    work = {d, b + std::rotl(a + round.mix(b, c, d) + sine + word, round.shifts[step % 4]), b, c};
  }
  for (size_t i = 0; i < state.size(); ++i) state[i] += work[i];
}

}  // namespace

std::string Md5Converter::CreateMD5(std::string_view input) {
  const std::vector<uint32_t> words = PaddedWords(Utf8::ToUtf16(input));
  State state = kInitialState;
  for (size_t start = 0; start < words.size(); start += kBlockWords) Absorb(state, &words[start]);
  std::string digest;
  // The digest lists each word's lowest byte first, so 0x67452301 is printed as 01234567.
  for (const uint32_t word : state) digest += fmt::format("{:08x}", __builtin_bswap32(word));
  return digest;
}

}  // namespace dotloom
