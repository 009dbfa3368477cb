// The synthesiser's rules: note text, loop wrap-around, normalisation, fades, seeded noise and
// the faults it must refuse. Recipes are written to temporary files, as the build feeds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "Recipe.h"
#include "Render.h"
#include "WavReader.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a directory named after it, removed again afterwards, so recipes of different
// tests do not mix.
class SynthTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        testsupport::processTempPath(std::string("wheelshot_synth_") +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The counter gives every recipe its own file, r0.json, then r1.json, so one test can load
  // several. The temporary stream closes at the end of its statement, before the path is handed
  // out.
  std::string write(const std::string& json) {
    const fs::path p = dir_ / ("r" + std::to_string(count_++) + ".json");
    std::ofstream(p) << json;
    return p.string();
  }
  synth::Recipe load(const std::string& json) { return synth::loadRecipe(write(json)); }

 private:
  fs::path dir_;
  int count_ = 0;
};

// Takes seconds and turns them straight into sample indices, so it fits mono output only. The
// range must not be empty and must lie inside the signal.
double rmsBetween(const std::vector<float>& s, double from, double to) {
  const auto a = static_cast<std::size_t>(from * synth::kSampleRate);
  const auto b = static_cast<std::size_t>(to * synth::kSampleRate);
  double e = 0.0;
  for (std::size_t n = a; n < b; ++n) e += static_cast<double>(s[n]) * s[n];
  return std::sqrt(e / static_cast<double>(b - a));
}

TEST_F(SynthTest, NoteTextBecomesVoicesWithPitchTimingAndLength) {
  // 120 bpm: half a second a beat, steps of half a beat, gate 0.5.
  const auto r = load(R"({"music": {"bpm": 120, "beats": 4, "tracks": [
      {"step": 0.5, "gate": 0.5, "instrument": {"wave": "sine", "freq": 440},
       "notes": "A4 . C4+E4 - | x Bb3 F#5"}]}})");
  ASSERT_EQ(r.voices.size(), 6u);
  struct Expect {
    double freq, start, length;
  };
  // A step lasts 0.25 s, and a plain note sounds for half of it, 0.125 s. The "." is a silent
  // step, "+" starts two voices together, and "-" holds them for a second step, which doubles
  // their length to 0.25 s. The "|" takes no time, so "x" falls at 1.0 s and plays the
  // instrument's own 440 Hz.
  const Expect want[] = {{440.0, 0.0, 0.125}, {261.6256, 0.5, 0.25},   {329.6276, 0.5, 0.25},
                         {440.0, 1.0, 0.125}, {233.0819, 1.25, 0.125}, {739.9888, 1.5, 0.125}};
  for (std::size_t i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(r.voices[i].freq, want[i].freq, 1e-3);
    EXPECT_DOUBLE_EQ(r.voices[i].start, want[i].start);
    EXPECT_DOUBLE_EQ(r.voices[i].length, want[i].length);
  }
  // The length comes from the four beats, not from the last note, which ends at 1.625 s.
  EXPECT_DOUBLE_EQ(r.duration, 2.0);
}

TEST_F(SynthTest, LoopCarriesWhatRunsPastTheEndBackToTheStart) {
  // The text is a printf format whose %s takes the loop flag. The note runs from 0.8 s to 1.2 s in
  // a one-second sound, so 0.2 s hang over the end. Fades are off because they would quieten the
  // very ends being compared.
  const char* recipe = R"({"loop": %s, "duration": 1.0, "fadeIn": 0, "fadeOut": 0, "voices": [
      {"wave": "sine", "freq": 330, "start": 0.8, "length": 0.4, "release": 0.001}]})";
  char looped[512], plain[512];
  std::snprintf(looped, sizeof looped, recipe, "true");
  std::snprintf(plain, sizeof plain, recipe, "false");
  const auto a = synth::render(load(looped));
  const auto b = synth::render(load(plain));
  EXPECT_GT(rmsBetween(a, 0.0, 0.15), 0.3) << "the note's last 0.2 s belong at the top";
  EXPECT_LT(rmsBetween(b, 0.0, 0.15), 1e-6);
  // This window lies between the wrapped tail, which stops near 0.2 s, and the note's start at 0.8
  // s, so the loop must leave it silent.
  EXPECT_LT(rmsBetween(a, 0.3, 0.7), 1e-6);
  // Round the seam the wave goes on as if nothing happened.
  EXPECT_LT(std::abs(a.front() - a.back()), 0.05);
}

TEST_F(SynthTest, PeakIsNormalisedAndOneShotsFadeToSilenceAtBothEnds) {
  for (double db : {-1.0, -6.0}) {
    SCOPED_TRACE(db);
    const auto s = synth::render(
        load(R"({"duration": 0.3, "peakDb": )" + std::to_string(db) +
             R"(, "voices": [{"wave": "square", "freq": 200, "length": 0.3, "gain": 5}]})"));
    double peak = 0.0;
    for (float v : s) peak = std::max(peak, static_cast<double>(std::abs(v)));
    // Whatever the gain of 5 does to the raw level, the loudest sample must land on the requested
    // one: -6 dB is about 0.501 of full scale.
    EXPECT_NEAR(20.0 * std::log10(peak), db, 0.01);
    EXPECT_EQ(s.front(), 0.0f);
    EXPECT_EQ(s.back(), 0.0f);
  }
}

TEST_F(SynthTest, NoiseIsSeededSoBuildsAreReproducible) {
  const std::string a =
      R"({"duration": 0.2, "voices": [{"wave": "noise", "length": 0.2, "seed": 5}]})";
  const std::string b =
      R"({"duration": 0.2, "voices": [{"wave": "noise", "length": 0.2, "seed": 6}]})";
  // The recipe is written and loaded twice, and the samples must be equal exactly, not nearly. The
  // second pair differs only in its seed, so the seed has to reach the noise.
  EXPECT_EQ(synth::render(load(a)), synth::render(load(a)));
  EXPECT_NE(synth::render(load(a)), synth::render(load(b)));
}

TEST_F(SynthTest, StereoPanPlacesAVoiceInOneChannel) {
  const auto s = synth::render(load(R"({"channels": 2, "duration": 0.2, "voices": [
      {"wave": "sine", "freq": 500, "length": 0.2, "pan": -1}]})"));
  double left = 0.0, right = 0.0;
  // Stereo samples are interleaved, left at even indices and right at odd ones.
  for (std::size_t n = 0; n + 1 < s.size(); n += 2) {
    left = std::max(left, static_cast<double>(std::abs(s[n])));
    right = std::max(right, static_cast<double>(std::abs(s[n + 1])));
  }
  EXPECT_GT(left, 0.8);
  EXPECT_LT(right, 1e-6);
}

TEST_F(SynthTest, FaultyRecipesAreRefusedWithTheReason) {
  struct Bad {
    const char* json;
    const char* reason;
  };
  // Each case pairs a fault with a word the message must contain, so being refused for some other
  // reason does not pass. A feedback of 1.2 would make every echo louder than the last: 1, 1.2,
  // 1.44.
  const Bad cases[] = {
      {R"({"voices": [{"wave": "sine", "volume": 1}]})", "volume"},
      {R"({"voices": [{"wave": "organ"}]})", "organ"},
      {R"({"voices": [{"wave": "sine", "gain": 0}]})", "silence"},
      {R"({"voices": []})", "no voices"},
      {R"({"channels": 3, "voices": [{"wave": "sine"}]})", "channels"},
      {R"({"music": {"bpm": 120, "beats": 4, "tracks": [
          {"instrument": {"wave": "sine"}, "notes": "H4"}]}})",
       "H4"},
      {R"({"music": {"bpm": 120, "beats": 4, "tracks": [
          {"instrument": {"wave": "sine"}, "notes": "C4x"}]}})",
       "C4x"},
      {R"({"echo": {"delay": 0.1, "feedback": 1.2, "mix": 0.5}, "voices": [{"wave": "sine"}]})",
       "feedback"},
      {R"({"voices": [{"wave": "sine"})", "parse"},
  };
  for (const Bad& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      // Loading and rendering share the try block, so either stage may refuse the recipe. Reaching
      // the next line means neither did; the failure is recorded and the remaining cases still
      // run.
      synth::render(load(c.json));
      ADD_FAILURE() << "accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
}

TEST_F(SynthTest, ShippedSoundsMatchAFreshRenderOfTheirRecipes) {
  // What the build wrote is what the recipe says today, to the last bit after 16-bit rounding.
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(CONTENT_SOUND_RECIPES)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    const auto recipe = synth::loadRecipe(entry.path().string());
    const auto fresh = synth::render(recipe);
    WavData wav;
    ASSERT_EQ(readWav(std::string(WHEELSHOT_GENERATED_ASSETS) + "/Sound/" +
                          entry.path().stem().string() + ".wav",
                      wav),
              "");
    ASSERT_EQ(wav.channels, recipe.channels);
    // Must hold before the loop below, which reads both buffers by the same index.
    ASSERT_EQ(wav.samples.size(), fresh.size());
    float worst = 0.0f;
    for (std::size_t n = 0; n < fresh.size(); ++n)
      worst = std::max(worst, std::abs(fresh[n] - wav.samples[n]));
    // One 16-bit step is 1/32768 in readWav's scale, so the samples may differ by a step and a
    // half, about 0.000046.
    EXPECT_LE(worst, 1.5f / 32768.0f);
    ++checked;
  }
  // Keeps an empty or half-filled recipe directory from passing unnoticed.
  EXPECT_GE(checked, 21);
}

}  // namespace
