// The one source of chance, which tests and the driver can seed or replace. Safe on any thread. Not for secrets.
#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <random>
#include <string_view>

namespace dotloom::Random {

// The same seed gives the same draws on every machine. Until it is called, the system's entropy is the seed.
void Seed(uint64_t seed);
// Replaces the generator; an empty function puts it back. All bits 0 draws each range's lowest value, all 1 its
// highest.
void SetSource(std::function<uint64_t()> nextBits);

uint64_t Bits();
// From 0 up to but not including 1.
float Value();
// From `from` up to but not including `to`; `from` when they are equal.
int Range(int from, int to);
float Range(float from, float to);

// Draws of their own, which leave the shared sequence as it was. After a Seed, the streams made draw the same as the
// streams of the same names made in the same order after that seed; before one, the system's entropy seeds them. One
// stream is not safe on several threads at once.
class Stream {
 public:
  explicit Stream(std::string_view name);
  // As Range above.
  int Range(int from, int to);

 private:
  std::mt19937_64 m_generator;
};

template <class List>
void Shuffle(List& list) {
  for (int count = static_cast<int>(std::size(list)); count > 1; --count) {
    std::iter_swap(std::begin(list) + Range(0, count), std::begin(list) + (count - 1));
  }
}

}  // namespace dotloom::Random
