#include "cutpaste/cut_sound_synthesis.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavorin::cutsounds {

namespace {

constexpr double fadeLength = 0.005;

double fade(double t, double duration) {
  return std::min((duration - t) / fadeLength, 1.0);
}

void appendLE(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i)
    out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}

void appendText(std::vector<std::uint8_t>& out, const char (&text)[5]) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<std::uint8_t>(text[i]));
}

}  // namespace

std::int16_t toSample(double value) {
  if (value >= 1) return 32767;
  // NaN is not a sound; it counts as silence.
  if (std::isnan(value)) return 0;
  return static_cast<std::int16_t>(std::max(value, -1.0) * 32767);
}

std::vector<std::int16_t> cutSamples(NoiseState& noise, const std::function<double()>& uniform) {
  constexpr int count = 4851;
  constexpr double duration = 0.11;
  constexpr double snipLength = 0.012;
  constexpr double starts[] = {0.0, 0.045};
  constexpr double gains[] = {0.55, 0.75};
  std::vector<std::int16_t> samples(count);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    double sum = 0;
    for (int snip = 0; snip < 2; ++snip) {
      const double u = t - starts[snip];
      if (u < 0 || u >= snipLength) continue;
      const double n = uniform ? uniform() : 0.0;
      const double filtered = (n + noise.lastNoise * -0.85) * 0.6;
      noise.lastNoise = n;
      sum += gains[snip] * std::exp(-380 * u) * filtered;
    }
    samples[static_cast<std::size_t>(i)] = toSample(fade(t, duration) * sum);
  }
  return samples;
}

std::vector<std::int16_t> pasteSamples() {
  constexpr int count = 7056;
  constexpr double duration = 0.16;
  std::vector<std::int16_t> samples(count);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    const double phase = 2 * std::numbers::pi * (220 * t + (1 - std::exp(-18 * t)) * 300 / 18);
    const double attack = std::min(t / 0.004, 1.0);
    const double v = fade(t, duration) * std::exp(-26 * t) * attack * std::sin(phase) * 0.6;
    samples[static_cast<std::size_t>(i)] = toSample(v);
  }
  return samples;
}

std::vector<std::int16_t> cancelSamples() {
  constexpr int count = 6174;
  constexpr double duration = 0.14;
  std::vector<std::int16_t> samples(count);
  for (int i = 0; i < count; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    double s = 0;
    double c = 0;
    if (t < 0.06) {
      s = std::sin(2 * std::numbers::pi * 440 * t);
      c = t;
    } else {
      // The phase runs on the whole sound's time; only the envelope restarts.
      s = std::sin(2 * std::numbers::pi * 330 * t);
      c = t - 0.06;
    }
    const double v = fade(t, duration) * std::exp(-30 * c) * std::min(c / 0.004, 1.0) * s * 0.35;
    samples[static_cast<std::size_t>(i)] = toSample(v);
  }
  return samples;
}

std::vector<std::uint8_t> wavData(const std::vector<std::int16_t>& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  appendText(out, "RIFF");
  appendLE(out, 36 + dataBytes, 4);
  appendText(out, "WAVE");
  appendText(out, "fmt ");
  appendLE(out, 16, 4);
  appendLE(out, 1, 2);
  appendLE(out, 1, 2);
  appendLE(out, sampleRate, 4);
  appendLE(out, sampleRate * 2, 4);
  appendLE(out, 2, 2);
  appendLE(out, 16, 2);
  appendText(out, "data");
  appendLE(out, dataBytes, 4);
  for (const std::int16_t sample : samples)
    appendLE(out, static_cast<std::uint16_t>(sample), 2);
  return out;
}

}  // namespace tavorin::cutsounds
