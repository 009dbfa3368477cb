/*
 * Parses a JSON sound recipe into a Recipe whose voices are ready to render. loadRecipe reads the
 * global settings, then the voices listed one by one, then the music section, whose tracks
 * expandTrack turns into further voices on the same list. Both routes fill a Voice through
 * readVoice, which begins with the struct's defaults. Faults found by the helpers surface as
 * exceptions, and loadRecipe puts the file path in front of the message.
 */
#include "Recipe.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace synth {
namespace {

using nlohmann::json;

Wave waveFrom(const std::string& name) {
  if (name == "sine") return Wave::Sine;
  if (name == "triangle") return Wave::Triangle;
  if (name == "square") return Wave::Square;
  if (name == "saw") return Wave::Saw;
  if (name == "noise") return Wave::Noise;
  throw std::runtime_error("unknown wave \"" + name + "\"");
}

FilterType filterFrom(const std::string& name) {
  if (name == "none") return FilterType::None;
  if (name == "lowpass") return FilterType::Lowpass;
  if (name == "highpass") return FilterType::Highpass;
  if (name == "bandpass") return FilterType::Bandpass;
  throw std::runtime_error("unknown filter \"" + name + "\"");
}

// An absent key leaves the target as it was, which is how the struct defaults survive. A value of
// the wrong type makes get throw a json exception, which loadRecipe catches.
template <typename T>
void read(const json& j, const char* key, T& into) {
  if (auto it = j.find(key); it != j.end()) into = it->get<T>();
}

// Fields of a voice may come from an instrument and then from the note's own object, so this
// only overwrites what the object names.
void readVoice(const json& j, Voice& v) {
  // A field added to the reads below must be listed here too, or recipes using it are refused.
  // "comment" is accepted but not read.
  static const char* const known[] = {
      "wave",     "start",         "length",       "freq",        "freqEnd", "freqSweep",
      "gain",     "pan",           "attack",       "decay",       "sustain", "release",
      "filter",   "cutoff",        "cutoffEnd",    "cutoffSweep", "q",       "drive",
      "duty",     "vibratoRate",   "vibratoDepth", "partials",    "seed",    "repeat",
      "interval", "intervalScale", "gainScale",    "pitchScale",  "scatter", "comment"};
  // A misspelt key is reported instead of silently leaving the default in place.
  for (const auto& [key, value] : j.items()) {
    bool ok = false;
    for (const char* k : known) ok = ok || key == k;
    if (!ok) throw std::runtime_error("unknown voice field \"" + key + "\"");
  }
  if (auto it = j.find("wave"); it != j.end()) v.wave = waveFrom(it->get<std::string>());
  if (auto it = j.find("filter"); it != j.end()) v.filter = filterFrom(it->get<std::string>());
  read(j, "start", v.start);
  read(j, "length", v.length);
  read(j, "freq", v.freq);
  read(j, "freqEnd", v.freqEnd);
  read(j, "freqSweep", v.freqSweep);
  read(j, "gain", v.gain);
  read(j, "pan", v.pan);
  read(j, "attack", v.attack);
  read(j, "decay", v.decay);
  read(j, "sustain", v.sustain);
  read(j, "release", v.release);
  read(j, "cutoff", v.cutoff);
  read(j, "cutoffEnd", v.cutoffEnd);
  read(j, "cutoffSweep", v.cutoffSweep);
  read(j, "q", v.q);
  read(j, "drive", v.drive);
  read(j, "duty", v.duty);
  read(j, "vibratoRate", v.vibratoRate);
  read(j, "vibratoDepth", v.vibratoDepth);
  read(j, "seed", v.seed);
  read(j, "repeat", v.repeat);
  read(j, "interval", v.interval);
  read(j, "intervalScale", v.intervalScale);
  read(j, "gainScale", v.gainScale);
  read(j, "pitchScale", v.pitchScale);
  if (auto it = j.find("partials"); it != j.end()) {
    // A named list replaces the earlier one instead of adding to it. Each entry is a [ratio, gain]
    // pair, and at throws if either half is missing.
    v.partials.clear();
    for (const auto& p : *it) v.partials.emplace_back(p.at(0).get<double>(), p.at(1).get<double>());
  }
  if (auto it = j.find("scatter"); it != j.end()) {
    read(*it, "count", v.scatter.count);
    read(*it, "spread", v.scatter.spread);
    read(*it, "freqMin", v.scatter.freqMin);
    read(*it, "freqMax", v.scatter.freqMax);
    read(*it, "gainMin", v.scatter.gainMin);
    read(*it, "gainMax", v.scatter.gainMax);
  }
  // start may be negative: the renderer then drops what falls before time zero, or wraps it round
  // on a loop.
  if (v.length < 0 || v.attack < 0 || v.decay < 0 || v.release < 0 || v.repeat < 1)
    throw std::runtime_error("negative time or repeat below 1 in a voice");
}

// "C4", "F#5", "Bb2" to Hz, A4 = 440.
double noteFrequency(const std::string& name) {
  // Counted in semitones above C, because octave numbers change at C and not at A.
  static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G')
    throw std::runtime_error("bad note \"" + name + "\"");
  int n = semitone[name[0] - 'A'];
  std::size_t i = 1;
  if (name[i] == '#')
    n += 1, ++i;
  else if (name[i] == 'b')
    n -= 1, ++i;
  if (i >= name.size()) throw std::runtime_error("bad note \"" + name + "\"");
  int octave = 0;
  try {
    std::size_t used = 0;
    // The length check below refuses trailing text such as "C4x". A sign is accepted, so "C-1" is
    // MIDI note 0.
    octave = std::stoi(name.substr(i), &used);
    if (i + used != name.size()) throw std::invalid_argument(name);
  } catch (const std::exception&) {
    throw std::runtime_error("bad note \"" + name + "\"");
  }
  // For "Bb2", n = 11 - 1 = 10 and midi = 3 * 12 + 10 = 46, which is 23 semitones below A4, about
  // 116.5 Hz.
  const int midi = (octave + 1) * 12 + n;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Bar lines are dropped only when they stand alone; "C4|" stays one word and noteFrequency refuses
// it.
std::vector<std::string> splitWords(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> words;
  for (std::string w; in >> w;)
    if (w != "|") words.push_back(w);
  return words;
}

// A track is an instrument and a line of steps: a note or chord ("C4+E4+G4"), "x" for a hit at
// the instrument's own pitch, "." for a rest and "-" to hold the previous step.
void expandTrack(const json& track, double secondsPerBeat, std::vector<Voice>& out) {
  Voice instrument;
  readVoice(track.at("instrument"), instrument);
  const double step = track.value("step", 0.5) * secondsPerBeat;
  const double gate = track.value("gate", 0.9);
  const double gain = track.value("gain", 1.0);
  const int repeat = track.value("repeat", 1);
  const double offset = track.value("offset", 0.0) * secondsPerBeat;
  const auto words = splitWords(track.at("notes").get<std::string>());
  std::vector<std::string> steps;
  // Repeats are joined before holds are counted, so a "-" that opens the line can lengthen the
  // last note of the previous pass.
  for (int r = 0; r < repeat; ++r) steps.insert(steps.end(), words.begin(), words.end());

  for (std::size_t i = 0; i < steps.size(); ++i) {
    const std::string& w = steps[i];
    // Holds are counted by the note before them. The index still moves past them, which keeps
    // later notes on the grid.
    if (w == "." || w == "-") continue;
    std::size_t held = 1;
    while (i + held < steps.size() && steps[i + held] == "-") ++held;
    std::vector<double> freqs;
    if (w == "x") {
      freqs.push_back(instrument.freq);
    } else {
      std::size_t from = 0;
      while (from <= w.size()) {
        const std::size_t plus = w.find('+', from);
        freqs.push_back(noteFrequency(w.substr(from, plus - from)));
        if (plus == std::string::npos) break;
        from = plus + 1;
      }
    }
    for (std::size_t k = 0; k < freqs.size(); ++k) {
      Voice v = instrument;
      v.start = offset + static_cast<double>(i) * step;
      // At 120 bpm a step of 0.5 beats is 0.25 s, so "C4 -" with gate 0.9 lasts 2 * 0.25 * 0.9 =
      // 0.45 s before its release.
      v.length = static_cast<double>(held) * step * gate;
      const double ratio = freqs[k] / instrument.freq;
      v.freq = freqs[k];
      // Scaling the end by the same ratio keeps the interval of the glide: an instrument going
      // from 440 to 220 Hz, played at 880, ends at 440.
      if (instrument.freqEnd > 0) v.freqEnd = instrument.freqEnd * ratio;
      v.gain = instrument.gain * gain;
      // Steps and chord notes get different seeds, so repeated noise hits are not identical.
      v.seed = instrument.seed + i * 7919 + k;
      out.push_back(v);
    }
  }
}

}  // namespace

Recipe loadRecipe(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  json j;
  try {
    j = json::parse(in, nullptr, true, /*ignore_comments=*/true);
  } catch (const json::parse_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
  try {
    Recipe r;
    read(j, "channels", r.channels);
    read(j, "duration", r.duration);
    read(j, "peakDb", r.peakDb);
    read(j, "fadeIn", r.fadeIn);
    read(j, "fadeOut", r.fadeOut);
    read(j, "loop", r.loop);
    if (r.channels != 1 && r.channels != 2) throw std::runtime_error("channels must be 1 or 2");
    if (auto it = j.find("echo"); it != j.end()) {
      read(*it, "delay", r.echo.delay);
      read(*it, "feedback", r.echo.feedback);
      read(*it, "mix", r.echo.mix);
      if (r.echo.feedback < 0 || r.echo.feedback >= 1)
        throw std::runtime_error("echo feedback must be in [0, 1)");
    }
    if (auto it = j.find("voices"); it != j.end()) {
      for (const auto& vj : *it) {
        Voice v;
        readVoice(vj, v);
        r.voices.push_back(v);
      }
    }
    if (auto it = j.find("music"); it != j.end()) {
      const double bpm = it->at("bpm").get<double>();
      const double beats = it->at("beats").get<double>();
      if (bpm <= 0 || beats <= 0) throw std::runtime_error("bpm and beats must be positive");
      const double secondsPerBeat = 60.0 / bpm;
      // Replaces any "duration" read above: 16 beats at 120 bpm make 8 s. The duration check has
      // to come after this block.
      r.duration = beats * secondsPerBeat;
      for (const auto& track : it->at("tracks")) expandTrack(track, secondsPerBeat, r.voices);
    }
    if (r.duration <= 0) throw std::runtime_error("duration must be positive");
    if (r.voices.empty()) throw std::runtime_error("no voices");
    return r;
  } catch (const json::exception& e) {
    // json::exception does not derive from std::runtime_error, so it needs its own handler to get
    // the path prefix.
    throw std::runtime_error(path + ": " + e.what());
  } catch (const std::runtime_error& e) {
    throw std::runtime_error(path + ": " + e.what());
  }
}

}  // namespace synth
