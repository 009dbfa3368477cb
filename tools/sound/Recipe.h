// A sound recipe: what the synthesiser reads from one assets/sound/*.json file.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace synth {

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

// Many short copies of a voice at random times and pitches: glass tinkles, debris, crackle.
struct Scatter {
  int count = 0;
  double spread = 0.0;  // seconds over which the copies start
  double freqMin = 0.0, freqMax = 0.0;
  double gainMin = 1.0, gainMax = 1.0;
};

struct Voice {
  Wave wave = Wave::Sine;
  double start = 0.0;   // seconds
  double length = 0.1;  // gate: release starts here
  double freq = 440.0;
  double freqEnd = -1.0;   // < 0: no glide
  double freqSweep = 0.0;  // > 0: exponential glide time constant; 0: linear over the gate
  double gain = 1.0;
  double pan = 0.0;  // -1 left .. 1 right
  double attack = 0.002, decay = 0.0, sustain = 1.0, release = 0.02;
  FilterType filter = FilterType::None;
  double cutoff = 2000.0, cutoffEnd = -1.0, cutoffSweep = 0.0, q = 0.707;
  double drive = 0.0;  // > 0: soft saturation
  double duty = 0.5;
  double vibratoRate = 0.0, vibratoDepth = 0.0;     // Hz, semitones
  std::vector<std::pair<double, double>> partials;  // (frequency ratio, gain); empty: one partial
  std::uint64_t seed = 1;
  int repeat = 1;
  double interval = 0.1, intervalScale = 1.0, gainScale = 1.0, pitchScale = 1.0;
  Scatter scatter;
};

struct Echo {
  double delay = 0.0, feedback = 0.0, mix = 0.0;
};

struct Recipe {
  int channels = 1;
  double duration = 1.0;
  double peakDb = -1.0;
  double fadeIn = 0.001, fadeOut = 0.01;
  bool loop = false;  // the end wraps onto the start: tails and echoes continue at the top
  Echo echo;
  std::vector<Voice> voices;
};

// Reads a recipe; a music section (tempo, tracks of note text) is expanded into plain voices
// here, so the renderer only ever sees voices. Throws std::runtime_error naming the fault.
Recipe loadRecipe(const std::string& path);

}  // namespace synth
