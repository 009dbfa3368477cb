// Every sound the game names exists as the build made it, loads as 16-bit PCM and is fit to
// play: audible, not clipped, click-free at its ends, and for the music a seamless loop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "WavReader.h"

namespace {

struct SoundCase {
  const char* path;
  bool music;
};

// The sound table of the game: music first, then every one-shot effect.
const SoundCase kSounds[] = {
    {"Sound/Bgm", true},
    {"Sound/GameOver", false},
    {"Sound/button", false},
    {"Sound/OpenBox", false},
    {"Sound/changeGun", false},
    {"Sound/UseLaser", false},
    {"Sound/usBull", false},
    {"Sound/useBoom", false},
    {"Sound/SpecialScord", false},
    {"Sound/endSmash_new", false},
    {"Sound/BowiExpole", false},
    {"Sound/SpecialThingBoom", false},
    {"Sound/BullDown", false},
    {"Sound/handgun", false},
    {"Sound/win94", false},
    {"Sound/Kar98", false},
    {"Sound/Awm", false},
    {"Sound/M16", false},
    {"Sound/Thomsonsubmachinegun", false},
    {"Sound/GatlingGun", false},
    {"Sound/ShotGun", false},
};

double dbfs(double amplitude) {
  return 20.0 * std::log10(std::max(amplitude, 1e-9));
}

class GeneratedSound : public testing::TestWithParam<SoundCase> {};

TEST_P(GeneratedSound, LoadsAndIsFitToPlay) {
  const SoundCase& c = GetParam();
  const std::string file = std::string(WHEELSHOT_GENERATED_ASSETS) + "/" + c.path + ".wav";
  WavData wav;
  const std::string error = readWav(file, wav);
  ASSERT_EQ(error, "") << file;
  EXPECT_EQ(wav.sampleRate, 44100);
  EXPECT_EQ(wav.bitsPerSample, 16);
  ASSERT_TRUE(wav.channels == 1 || wav.channels == 2) << wav.channels;
  ASSERT_FALSE(wav.samples.empty());

  double peak = 0.0, energy = 0.0;
  for (float s : wav.samples) {
    peak = std::max(peak, static_cast<double>(std::abs(s)));
    energy += static_cast<double>(s) * s;
  }
  const double rms = std::sqrt(energy / static_cast<double>(wav.samples.size()));
  EXPECT_LE(dbfs(peak), -0.5) << "no headroom: " << c.path;
  EXPECT_GE(dbfs(peak), -12.0) << "too quiet: " << c.path;
  EXPECT_GE(dbfs(rms), -40.0) << "mostly silence: " << c.path;

  const auto ch = static_cast<std::size_t>(wav.channels);
  if (c.music) {
    EXPECT_GE(wav.seconds(), 8.0);
    EXPECT_LE(wav.seconds(), 16.0);
    // Across the loop seam the wave must carry on as smoothly as it does anywhere else: the
    // second difference there (how far a sample is off the line through the two before it) must
    // be no bigger than twice its average over the track. A render whose tails and echoes stop
    // at the end instead of wrapping to the start fails this.
    const std::size_t frames = wav.samples.size() / ch;
    auto at = [&](std::size_t n, std::size_t k) {
      return static_cast<double>(wav.samples[(n % frames) * ch + k]);
    };
    for (std::size_t k = 0; k < ch; ++k) {
      double mean = 0.0;
      for (std::size_t n = 2; n < frames; ++n)
        mean += std::abs(at(n, k) - 2.0 * at(n - 1, k) + at(n - 2, k));
      mean /= static_cast<double>(frames - 2);
      const double seam =
          std::max(std::abs(at(frames, k) - 2.0 * at(frames - 1, k) + at(frames - 2, k)),
                   std::abs(at(frames + 1, k) - 2.0 * at(frames, k) + at(frames - 1, k)));
      EXPECT_LE(seam, 2.0 * mean) << "channel " << k;
    }
  } else {
    EXPECT_GT(wav.seconds(), 0.05);
    EXPECT_LE(wav.seconds(), 1.5) << c.path;
    for (std::size_t k = 0; k < ch; ++k) {
      EXPECT_LT(std::abs(wav.samples[k]), 0.01) << "click at the start of " << c.path;
      EXPECT_LT(std::abs(wav.samples[wav.samples.size() - ch + k]), 0.01)
          << "click at the end of " << c.path;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(SoundTable, GeneratedSound, testing::ValuesIn(kSounds),
                         [](const testing::TestParamInfo<SoundCase>& param) {
                           return std::string(param.param.path).substr(6);
                         });

TEST(GeneratedSounds, GunShotsDifferFromEachOther) {
  // Eight guns, eight voices: two files that came out the same would mean a copied recipe.
  const char* guns[] = {"handgun",    "win94",  "Kar98", "Awm", "M16", "Thomsonsubmachinegun",
                        "GatlingGun", "ShotGun"};
  std::vector<WavData> shots;
  for (const char* g : guns) {
    WavData w;
    ASSERT_EQ(readWav(std::string(WHEELSHOT_GENERATED_ASSETS) + "/Sound/" + g + ".wav", w), "")
        << g;
    shots.push_back(std::move(w));
  }
  for (std::size_t a = 0; a < shots.size(); ++a)
    for (std::size_t b = a + 1; b < shots.size(); ++b)
      EXPECT_NE(shots[a].samples, shots[b].samples) << guns[a] << " and " << guns[b];
}

}  // namespace
