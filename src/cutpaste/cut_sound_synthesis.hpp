#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tavorin::cutsounds {

// The three short sounds of cut and paste, synthesised rather than shipped: 16-bit mono PCM at
// 44 100 samples per second.
inline constexpr int sampleRate = 44100;

// The previous noise sample of the snip filter. It carries over from sample to sample, from one
// snip to the next and from one build to the next, so one is kept for the whole process.
struct NoiseState {
  double lastNoise = 0;
};

// A value in [-1, 1] to a sample: 1 and above is full scale, below -1 is clipped, the rest is
// truncated toward zero.
std::int16_t toSample(double value);

// A double snip of filtered noise (4851 samples); `uniform` draws from [-1, 1].
std::vector<std::int16_t> cutSamples(NoiseState& noise, const std::function<double()>& uniform);
// A falling chirp from about 520 Hz towards 220 Hz (7056 samples).
std::vector<std::int16_t> pasteSamples();
// Two descending beeps, 440 Hz then 330 Hz (6174 samples).
std::vector<std::int16_t> cancelSamples();

// The samples in a WAV container: a 44-byte header, then the little-endian samples.
std::vector<std::uint8_t> wavData(const std::vector<std::int16_t>& samples);

}  // namespace tavorin::cutsounds
