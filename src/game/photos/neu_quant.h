// The neural-network colour quantiser that turns a photo's thousands of colours into a palette of a few dozen: a
// line of n colour neurons learns the picture by sampling its pixels, then every pixel is mapped to its nearest
// neuron. All arithmetic is signed 32-bit with truncating division, so a picture always reduces to the same colours.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace dotloom {

class NeuQuant {
 public:
  // Tuning values of the learning. The sizes that depend on the network are kept per instance.
  static constexpr int32_t prime1 = 499;
  static constexpr int32_t prime2 = 491;
  static constexpr int32_t prime3 = 487;
  static constexpr int32_t prime4 = 503;
  static constexpr int32_t minpicturebytes = 3 * prime4;  // Below this many bytes every pixel is learned.
  static constexpr int32_t netbiasshift = 4;
  static constexpr int32_t ncycles = 100;
  static constexpr int32_t intbiasshift = 16;
  static constexpr int32_t intbias = 1 << intbiasshift;
  static constexpr int32_t gammashift = 10;
  static constexpr int32_t gamma = 1 << gammashift;
  static constexpr int32_t betashift = 10;
  static constexpr int32_t beta = intbias >> betashift;
  static constexpr int32_t betagamma = intbias << (gammashift - betashift);
  static constexpr int32_t radiusbiasshift = 6;
  static constexpr int32_t radiusbias = 1 << radiusbiasshift;
  static constexpr int32_t radiusdec = 30;
  static constexpr int32_t alphabiasshift = 10;
  static constexpr int32_t initalpha = 1 << alphabiasshift;
  static constexpr int32_t radbiasshift = 8;
  static constexpr int32_t radbias = 1 << radbiasshift;
  static constexpr int32_t alpharadbshift = alphabiasshift + radbiasshift;
  static constexpr int32_t alpharadbias = 1 << alpharadbshift;

  // The picture as r, g, b byte triplets; `sample` is the sampling factor, n the number of colours (at least 1).
  NeuQuant(std::span<const uint8_t> picture, int32_t length, int32_t sample, int32_t n);

  // Learns the picture and answers the palette: 3 × n bytes, entry i at 3i.
  std::vector<uint8_t> Process();
  // The palette index nearest to a colour, once Process has run.
  int32_t Map(int32_t c0, int32_t c1, int32_t c2) const;

  int32_t InitRad() const { return initrad; }
  // The byte step between learned pixels for the picture's length.
  int32_t LearningStep() const;
  int32_t SampleFactor() const { return samplefac; }

 private:
  void Learn();
  void Unbiasnet();
  void Inxbuild();
  std::vector<uint8_t> ColorMap() const;
  int32_t Contest(int32_t b, int32_t g, int32_t r);
  void Altersingle(int32_t alpha, int32_t i, int32_t b, int32_t g, int32_t r);
  void Alterneigh(int32_t rad, int32_t i, int32_t b, int32_t g, int32_t r);
  void FillRadpower(int32_t rad, int32_t alpha);

  int32_t netsize;
  int32_t maxnetpos;
  int32_t initrad;
  int32_t initradius;
  int32_t alphadec = 0;
  std::span<const uint8_t> thepicture;
  int32_t lengthcount;
  int32_t samplefac;
  std::vector<std::array<int32_t, 4>> network;
  std::array<int32_t, 256> netindex{};
  std::vector<int32_t> bias;
  std::vector<int32_t> freq;
  std::vector<int32_t> radpower;
};

}  // namespace dotloom
