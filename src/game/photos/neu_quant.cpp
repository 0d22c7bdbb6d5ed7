/*
 * Process trains a grey ramp of neurons on sampled pixels, drops their fraction bits, sorts them
 * by second component and answers the palette in the order they had before the sort. Map searches
 * that sorted network through netindex, so Process must run first. The constructor keeps a view of
 * the picture, not a copy, so the bytes must stay alive until Process has read them. While
 * learning, components carry four extra fraction bits.
 */
#include "game/photos/neu_quant.h"

#include <stdexcept>

namespace dotloom {
namespace {

constexpr int32_t kFarthest = 2147483647;
constexpr int32_t kMapStartDistance = 1000;  // Above any sum of three byte differences.

int32_t Abs(int32_t value) { return value < 0 ? -value : value; }

}  // namespace

NeuQuant::NeuQuant(std::span<const uint8_t> picture, int32_t length, int32_t sample, int32_t n)
    : netsize(n),
      maxnetpos(n - 1),
      initrad(n >> 3),
      initradius(radiusbias * (n >> 3)),
      thepicture(picture),
      lengthcount(length),
      samplefac(sample),
      network(n),
      bias(n),
      freq(n),
      radpower(n >> 3) {
  if (n < 1) throw std::invalid_argument("a palette needs at least one colour");
  if (length < 0 || static_cast<size_t>(length) > picture.size() || length % 3 != 0) {
    throw std::invalid_argument("the picture's length does not match its bytes");
  }
  // The neurons start evenly spaced from black towards white, with equal frequencies. With n = 30,
  // neuron 15 gets 61440 / 30 = 2048, which is 128 with four fraction bits.
  for (int32_t i = 0; i < n; ++i) {
    const int32_t v = (i << (netbiasshift + 8)) / n;
    network[i] = {v, v, v, 0};
    freq[i] = intbias / n;
    bias[i] = 0;
  }
}

std::vector<uint8_t> NeuQuant::Process() {
  Learn();
  Unbiasnet();
  Inxbuild();
  return ColorMap();
}

// The step is a multiple of 3, so it lands on the start of a triplet. Its prime does not divide
// the length, so for pictures that are not tiny the walk meets every pixel before repeating one.
int32_t NeuQuant::LearningStep() const {
  if (lengthcount < minpicturebytes) return 3;
  if (lengthcount % prime1 != 0) return 3 * prime1;
  if (lengthcount % prime2 != 0) return 3 * prime2;
  if (lengthcount % prime3 != 0) return 3 * prime3;
  return 3 * prime4;
}

// Weights fall off quadratically from the winner. With rad = 3 and alpha = 1024 they are 1024
// times 256, 227 and 142. A rad of 0 skips the loop and so the division.
void NeuQuant::FillRadpower(int32_t rad, int32_t alpha) {
  for (int32_t i = 0; i < rad; ++i) radpower[i] = alpha * (((rad * rad - i * i) * radbias) / (rad * rad));
}

void NeuQuant::Learn() {
  if (lengthcount < minpicturebytes) samplefac = 1;
  alphadec = 30 + (samplefac - 1) / 3;
  int32_t alpha = initalpha;
  int32_t radius = initradius;
  int32_t rad = radius >> radiusbiasshift;
  // A radius of 1 would reach no neighbour, so it counts as none. With n = 30 the radius starts at
  // 192, giving rad 3, and the first decay to 186 already gives 2.
  if (rad <= 1) rad = 0;
  FillRadpower(rad, alpha);

  const int32_t samplepixels = lengthcount / (3 * samplefac);
  int32_t delta = samplepixels / ncycles;
  const int32_t step = LearningStep();
  int32_t pix = 0;
  for (int32_t i = 0; i < samplepixels;) {
    const int32_t b = thepicture[pix] << netbiasshift;
    const int32_t g = thepicture[pix + 1] << netbiasshift;
    const int32_t r = thepicture[pix + 2] << netbiasshift;
    const int32_t j = Contest(b, g, r);
    Altersingle(alpha, j, b, g, r);
    if (rad != 0) Alterneigh(rad, j, b, g, r);
    pix += step;
    if (pix >= lengthcount) pix -= lengthcount;
    ++i;
    // Fewer than 100 samples give a delta of 0, which would divide by zero in the next test.
    if (delta == 0) delta = 1;
    if (i % delta == 0) {
      alpha -= alpha / alphadec;
      radius -= radius / radiusdec;
      rad = radius >> radiusbiasshift;
      if (rad <= 1) rad = 0;
      FillRadpower(rad, alpha);
    }
  }
}

// Finds the nearest neuron but returns the nearest after bias. Each call gives every neuron some
// bias and takes 65536 from the true nearest, so neurons that seldom win get their turn.
int32_t NeuQuant::Contest(int32_t b, int32_t g, int32_t r) {
  int32_t bestd = kFarthest, bestbiasd = kFarthest;
  int32_t bestpos = -1, bestbiaspos = -1;
  for (int32_t i = 0; i < netsize; ++i) {
    const std::array<int32_t, 4>& n = network[i];
    const int32_t dist = Abs(n[0] - b) + Abs(n[1] - g) + Abs(n[2] - r);
    if (dist < bestd) {
      bestd = dist;
      bestpos = i;
    }
    // The shift by 12 brings the bias to the scale of the distances: one win costs 16, a single
    // byte level.
    const int32_t biasdist = dist - (bias[i] >> (intbiasshift - netbiasshift));
    if (biasdist < bestbiasd) {
      bestbiasd = biasdist;
      bestbiaspos = i;
    }
    const int32_t betafreq = freq[i] >> betashift;
    freq[i] -= betafreq;
    bias[i] += betafreq << gammashift;
  }
  freq[bestpos] += beta;
  bias[bestpos] -= betagamma;
  return bestbiaspos;
}

void NeuQuant::Altersingle(int32_t alpha, int32_t i, int32_t b, int32_t g, int32_t r) {
  std::array<int32_t, 4>& n = network[i];
  n[0] -= (alpha * (n[0] - b)) / initalpha;
  n[1] -= (alpha * (n[1] - g)) / initalpha;
  n[2] -= (alpha * (n[2] - r)) / initalpha;
}

void NeuQuant::Alterneigh(int32_t rad, int32_t i, int32_t b, int32_t g, int32_t r) {
  // Both bounds are exclusive. With rad = 3 and i = 10, neurons 11 and 9 move by radpower[1], then
  // 12 and 8 by radpower[2].
  const int32_t lo = i - rad < -1 ? -1 : i - rad;
  const int32_t hi = i + rad > netsize ? netsize : i + rad;
  const auto move = [&](std::array<int32_t, 4>& p, int32_t a) {
    p[0] -= (a * (p[0] - b)) / alpharadbias;
    p[1] -= (a * (p[1] - g)) / alpharadbias;
    p[2] -= (a * (p[2] - r)) / alpharadbias;
  };
  int32_t j = i + 1, k = i - 1, m = 1;
  while (j < hi || k > lo) {
    const int32_t a = radpower[m++];
    if (j < hi) move(network[j++], a);
    if (k > lo) move(network[k--], a);
  }
}

void NeuQuant::Unbiasnet() {
  for (int32_t i = 0; i < netsize; ++i) {
    for (int32_t c = 0; c < 3; ++c) network[i][c] >>= netbiasshift;
    // The position is noted before Inxbuild sorts, so that Map and ColorMap agree on palette
    // indices.
    network[i][3] = i;
  }
}

// Selection sort by second component. For sorted values 10, 10, 40, netindex[10] is 1, the middle
// of its run, and 11 to 39 point at 2, the next larger entry.
void NeuQuant::Inxbuild() {
  int32_t previouscol = 0, startpos = 0;
  for (int32_t i = 0; i < netsize; ++i) {
    int32_t smallpos = i;
    int32_t smallval = network[i][1];
    for (int32_t j = i + 1; j < netsize; ++j) {
      if (network[j][1] < smallval) {
        smallpos = j;
        smallval = network[j][1];
      }
    }
    if (i != smallpos) std::swap(network[i], network[smallpos]);
    if (smallval != previouscol) {
      netindex[previouscol] = (startpos + i) >> 1;
      for (int32_t j = previouscol + 1; j < smallval; ++j) netindex[j] = i;
      previouscol = smallval;
      startpos = i;
    }
  }
  netindex[previouscol] = (startpos + maxnetpos) >> 1;
  for (int32_t j = previouscol + 1; j < 256; ++j) netindex[j] = maxnetpos;
}

// Searches outwards in both directions from netindex[c1]; c1 must be 0 to 255. Since the network
// is sorted, a side is finished once its second component alone differs by bestd or more.
int32_t NeuQuant::Map(int32_t c0, int32_t c1, int32_t c2) const {
  int32_t bestd = kMapStartDistance;
  int32_t best = -1;
  int32_t i = netindex[c1];
  int32_t j = i - 1;
  // Whether an entry is closer; the partial sums stop as soon as they reach the best distance.
  const auto consider = [&](const std::array<int32_t, 4>& p, int32_t dist) {
    dist = Abs(dist) + Abs(p[0] - c0);
    if (dist >= bestd) return;
    dist += Abs(p[2] - c2);
    if (dist < bestd) {
      bestd = dist;
      best = p[3];
    }
  };
  while (i < netsize || j >= 0) {
    if (i < netsize) {
      const std::array<int32_t, 4>& p = network[i];
      const int32_t dist = p[1] - c1;
      if (dist >= bestd) {
        i = netsize;
      } else {
        ++i;
        consider(p, dist);
      }
    }
    if (j >= 0) {
      const std::array<int32_t, 4>& p = network[j];
      const int32_t dist = c1 - p[1];
      if (dist >= bestd) {
        j = -1;
      } else {
        --j;
        consider(p, dist);
      }
    }
  }
  return best;
}

std::vector<uint8_t> NeuQuant::ColorMap() const {
  std::vector<int32_t> index(netsize);
  for (int32_t i = 0; i < netsize; ++i) index[network[i][3]] = i;
  std::vector<uint8_t> map(static_cast<size_t>(netsize) * 3);
  for (int32_t i = 0; i < netsize; ++i) {
    for (int32_t c = 0; c < 3; ++c) map[3 * i + c] = static_cast<uint8_t>(network[index[i]][c]);
  }
  return map;
}

}  // namespace dotloom
