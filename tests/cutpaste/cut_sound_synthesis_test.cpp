#include "cutpaste/cut_sound_synthesis.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace tavorin::cutsounds {
namespace {

bool silent(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
  return std::all_of(samples.begin() + static_cast<std::ptrdiff_t>(from),
                     samples.begin() + static_cast<std::ptrdiff_t>(to),
                     [](std::int16_t s) { return s == 0; });
}

std::uint32_t little32(const std::vector<std::uint8_t>& data, std::size_t at) {
  std::uint32_t value = 0;
  for (int i = 3; i >= 0; --i)
    value = value << 8 | data[at + static_cast<std::size_t>(i)];
  return value;
}

TEST(CutSoundSynthesis, TheCutSnipsAreShortAndTheNoiseFilterCarriesOver) {
  NoiseState noise;
  const auto samples = cutSamples(noise, [] { return 1.0; });
  ASSERT_EQ(samples.size(), 4851u);
  // Snips from 0 to 0.012 s (sample 529) and 0.045 s (1985) to 0.057 s (2514).
  EXPECT_NE(samples[0], 0);
  EXPECT_TRUE(silent(samples, 530, 1985));
  EXPECT_NE(samples[1985], 0);
  EXPECT_TRUE(silent(samples, 2514, samples.size()));
  // The first noise sample has no predecessor: (1 + 0) × 0.6 × 0.55; later ones are filtered.
  EXPECT_EQ(samples[0], toSample(0.55 * 0.6));
  EXPECT_EQ(noise.lastNoise, 1.0);
  EXPECT_EQ(cutSamples(noise, [] { return 1.0; })[0], toSample(0.55 * (1 - 0.85) * 0.6));
}

TEST(CutSoundSynthesis, PasteAndCancelEnvelopes) {
  const auto paste = pasteSamples();
  ASSERT_EQ(paste.size(), 7056u);
  EXPECT_EQ(paste.front(), 0);
  EXPECT_EQ(paste.back(), 0);
  const auto cancel = cancelSamples();
  ASSERT_EQ(cancel.size(), 6174u);
  // The pitch changes at 0.06 s and the attack starts again there.
  EXPECT_EQ(cancel[0], 0);
  EXPECT_GT(std::abs(cancel[2645]), 500);
  EXPECT_LT(std::abs(cancel[2646]), 16);
  EXPECT_NE(cancel[2660], 0);
  EXPECT_LT(std::abs(cancel.back()), 16);
}

TEST(CutSoundSynthesis, SamplesClipAndTruncate) {
  EXPECT_EQ(toSample(1.0), 32767);
  EXPECT_EQ(toSample(7.5), 32767);
  EXPECT_EQ(toSample(-3.0), -32767);
  EXPECT_EQ(toSample(0.99999), 32766);
  EXPECT_EQ(toSample(-0.00001), 0);
}

TEST(CutSoundSynthesis, WavContainer) {
  const auto data = wavData(pasteSamples());
  ASSERT_EQ(data.size(), 44u + 14112u);
  EXPECT_EQ(std::memcmp(data.data(), "RIFF", 4), 0);
  EXPECT_EQ(little32(data, 4), 14148u);
  EXPECT_EQ(std::memcmp(data.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(little32(data, 16), 16u);
  EXPECT_EQ(little32(data, 20), 1u | 1u << 16);  // PCM, one channel
  EXPECT_EQ(little32(data, 24), 44100u);
  EXPECT_EQ(little32(data, 28), 88200u);
  EXPECT_EQ(little32(data, 32), 2u | 16u << 16);  // block align, bits per sample
  EXPECT_EQ(std::memcmp(data.data() + 36, "data", 4), 0);
  EXPECT_EQ(little32(data, 40), 14112u);
  const auto samples = wavData({-2, 258});
  EXPECT_EQ(std::vector<std::uint8_t>(samples.begin() + 44, samples.end()),
            (std::vector<std::uint8_t>{0xFE, 0xFF, 0x02, 0x01}));
}

}  // namespace
}  // namespace tavorin::cutsounds
