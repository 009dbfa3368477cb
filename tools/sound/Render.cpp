/*
 * Synthesises a recipe into interleaved float samples. render has instancesOf expand each voice
 * into its repeats and scattered copies, and renderInstance adds each copy into shared left and
 * right buffers. Within a copy, the oscillator or noise passes through filter, drive and envelope,
 * in that order, before panning. The mix then goes through mono folding, echo, fades and peak
 * normalisation, each working on the result of the one before. Random values come from generators
 * seeded by the recipe, so a render is repeatable.
 */
#include "Render.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

namespace synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Our own generator, so the same recipe gives the same bytes with any standard library.
class Noise {
 public:
  explicit Noise(std::uint64_t seed)
      : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
  // Each call advances the state, so adding, removing or reordering draws changes the later values
  // from the same seed.
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // The top 53 bits fit a double exactly, giving values from 0 up to but not including 1.
  double unit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }
  double signedUnit() { return unit() * 2.0 - 1.0; }
  double between(double a, double b) { return a + (b - a) * unit(); }

 private:
  std::uint64_t state_;
};

// RBJ biquad; coefficients are refreshed every few samples while the cutoff sweeps.
class Biquad {
 public:
  // For a real filter type only the coefficients change, so a sweep can call this mid-sound and
  // keep the sample history. None resets everything to pass-through.
  void set(FilterType type, double cutoff, double q) {
    if (type == FilterType::None) {
      *this = Biquad{};
      return;
    }
    // Holds the cutoff between 10 and 19845 Hz, below half the sample rate. The floor on q below
    // prevents a division by zero.
    const double f = std::clamp(cutoff, 10.0, kSampleRate * 0.45);
    const double w = kTwoPi * f / kSampleRate;
    const double alpha = std::sin(w) / (2.0 * std::max(q, 0.05));
    const double c = std::cos(w);
    double b0 = 0, b1 = 0, b2 = 0;
    switch (type) {
      case FilterType::Lowpass:
        b0 = (1 - c) / 2, b1 = 1 - c, b2 = (1 - c) / 2;
        break;
      case FilterType::Highpass:
        b0 = (1 + c) / 2, b1 = -(1 + c), b2 = (1 + c) / 2;
        break;
      case FilterType::Bandpass:
        b0 = alpha, b1 = 0, b2 = -alpha;
        break;
      case FilterType::None:
        break;
    }
    const double a0 = 1 + alpha;
    b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0;
    a1_ = -2 * c / a0, a2_ = (1 - alpha) / a0;
  }
  double process(double x) {
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_, x1_ = x, y2_ = y1_, y1_ = y;
    return y;
  }

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Band-limiting correction for the jumps of square and saw waves, to keep them from fizzing.
double polyBlep(double t, double dt) {
  // t is the phase in [0, 1) and dt the phase step per sample. The correction acts only within one
  // step of the jump: a saw at phase 0 becomes -1 - (-1) = 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double oscillator(Wave wave, double phase, double dt, double duty) {
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTwoPi * phase);
    case Wave::Triangle:
      return 1.0 - 4.0 * std::abs(phase - 0.5);
    case Wave::Saw:
      return 2.0 * phase - 1.0 - polyBlep(phase, dt);
    case Wave::Square: {
      double v = phase < duty ? 1.0 : -1.0;
      v += polyBlep(phase, dt);
      // The falling edge sits at duty, so the phase is shifted to bring that edge to 0.
      v -= polyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
      return v;
    }
    case Wave::Noise:
      break;
  }
  return 0.0;
}

// Glide from a start value to an end value: exponential with a time constant, or linear over
// the gate when no time constant is given.
double glide(double from, double to, double sweep, double t, double gate) {
  if (to <= 0) return from;
  // This form only approaches the end value: 800 to 200 with a constant of 0.1 s is at about 421
  // after 0.1 s.
  if (sweep > 0) return to + (from - to) * std::exp(-t / sweep);
  const double k = gate > 0 ? std::min(t / gate, 1.0) : 1.0;
  return from + (to - from) * k;
}

// Attack rises linearly to 1, then decay falls exponentially towards sustain; with no decay the
// level stays at 1 and sustain has no effect. Release starts from the level reached at the end of
// the gate, so a 0.1 s note with a 0.2 s attack fades from 0.5 without a jump.
double envelope(const Voice& v, double t) {
  auto shape = [&v](double at) {
    if (at < v.attack) return at / v.attack;
    if (v.decay <= 0) return 1.0;
    return v.sustain + (1.0 - v.sustain) * std::exp(-(at - v.attack) / v.decay);
  };
  if (t < v.length) return shape(t);
  if (v.release <= 0) return 0.0;
  return shape(v.length) * std::exp(-(t - v.length) / v.release);
}

struct Instance {
  double start, freqScale, gain;
  std::uint64_t seed;
};

// The scales compound with each repeat: interval 0.1 and intervalScale 0.5 start the first three
// at 0, 0.1 and 0.15 s after the voice's start.
std::vector<Instance> instancesOf(const Voice& v) {
  std::vector<Instance> out;
  double start = v.start, interval = v.interval, gain = 1.0, pitch = 1.0;
  for (int r = 0; r < v.repeat; ++r) {
    const std::uint64_t seed = v.seed + static_cast<std::uint64_t>(r) * 1000003ull;
    if (v.scatter.count > 0) {
      Noise rnd(seed ^ 0x5A5A5A5Aull);
      for (int i = 0; i < v.scatter.count; ++i) {
        const double s = start + rnd.unit() * v.scatter.spread;
        // Divided by freq because the renderer multiplies by it again: 880 Hz drawn for a 440 Hz
        // voice gives 2.
        const double f = v.scatter.freqMin > 0
                             ? rnd.between(v.scatter.freqMin, v.scatter.freqMax) / v.freq
                             : 1.0;
        const double g = rnd.between(v.scatter.gainMin, v.scatter.gainMax);
        out.push_back({s, f * pitch, g * gain, seed + static_cast<std::uint64_t>(i) + 1});
      }
    } else {
      out.push_back({start, pitch, gain, seed});
    }
    start += interval;
    interval *= v.intervalScale;
    gain *= v.gainScale;
    pitch *= v.pitchScale;
  }
  return out;
}

void renderInstance(const Voice& v, const Instance& inst, bool loop, std::vector<double>& left,
                    std::vector<double>& right) {
  const auto total = static_cast<std::int64_t>(left.size());
  // The exponential release never reaches zero, so it is cut after 7 time constants, at about
  // 0.0009 of its level.
  const double tail = v.release > 0 ? v.release * 7.0 : 0.0;
  auto count = static_cast<std::int64_t>(std::ceil((v.length + tail) * kSampleRate));
  // A copy goes round the loop at most once; a longer tail is cut.
  if (loop) count = std::min(count, total);
  const auto first = static_cast<std::int64_t>(std::llround(inst.start * kSampleRate));
  const double panAngle = (std::clamp(v.pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
  // With the factor of root 2, a centred voice has gain 1 on both sides and a hard left one has
  // 1.41 and 0.
  const double gl = std::cos(panAngle) * std::numbers::sqrt2;
  const double gr = std::sin(panAngle) * std::numbers::sqrt2;

  Noise noise(inst.seed);
  Biquad filter;
  const std::size_t partialCount = v.partials.empty() ? 1 : v.partials.size();
  std::vector<double> phases(partialCount, 0.0);
  // The first partial starts at phase 0 and the others at random phases. Its draw is still made
  // and discarded.
  for (std::size_t k = 0; k < partialCount; ++k) phases[k] = noise.unit() * (k == 0 ? 0.0 : 1.0);
  const double driveNorm = v.drive > 0 ? std::tanh(v.drive) : 1.0;

  for (std::int64_t n = 0; n < count; ++n) {
    std::int64_t at = first + n;
    // The second modulo handles starts before zero: with a total of 100, -30 becomes 70.
    if (loop)
      at = ((at % total) + total) % total;
    else if (at < 0)
      continue;
    else if (at >= total)
      break;

    const double t = static_cast<double>(n) / kSampleRate;
    double f = glide(v.freq, v.freqEnd, v.freqSweep, t, v.length) * inst.freqScale;
    if (v.vibratoRate > 0)
      f *= std::pow(2.0, v.vibratoDepth * std::sin(kTwoPi * v.vibratoRate * t) / 12.0);

    double x = 0.0;
    if (v.wave == Wave::Noise) {
      x = noise.signedUnit();
    } else {
      for (std::size_t k = 0; k < partialCount; ++k) {
        const double ratio = v.partials.empty() ? 1.0 : v.partials[k].first;
        const double g = v.partials.empty() ? 1.0 : v.partials[k].second;
        // The cap of half a cycle per sample holds a partial at or below 22050 Hz.
        const double dt = std::min(f * ratio / kSampleRate, 0.5);
        x += g * oscillator(v.wave, phases[k], dt, v.duty);
        phases[k] += dt;
        phases[k] -= std::floor(phases[k]);
      }
    }
    if (v.filter != FilterType::None) {
      // Sample 0 qualifies, so the coefficients are set at the start of the copy. Noise ignores
      // the copy's pitch scale, while tonal waves move the cutoff with it.
      if (n % 16 == 0) {
        const double c = glide(v.cutoff, v.cutoffEnd, v.cutoffSweep, t, v.length);
        filter.set(v.filter, c * (v.wave == Wave::Noise ? 1.0 : inst.freqScale), v.q);
      }
      x = filter.process(x);
    }
    // Dividing by tanh(drive) keeps an input of 1 at 1. Saturating before the envelope keeps the
    // distortion from changing as the note fades.
    if (v.drive > 0) x = std::tanh(v.drive * x) / driveNorm;
    x *= envelope(v, t) * v.gain * inst.gain;
    left[static_cast<std::size_t>(at)] += x * gl;
    right[static_cast<std::size_t>(at)] += x * gr;
  }
}

// A feedback delay. On a loop it runs round the ring a few times so the echoes of the last bar
// arrive over the first one, as they would when the track repeats.
void applyEcho(const Echo& echo, bool loop, std::vector<double>& signal) {
  if (echo.delay <= 0 || echo.mix <= 0) return;
  const auto total = static_cast<std::int64_t>(signal.size());
  const auto d = static_cast<std::int64_t>(std::llround(echo.delay * kSampleRate));
  if (d <= 0 || d >= total) return;
  std::vector<double> wet(signal.size(), 0.0);
  const int passes = loop ? 6 : 1;
  for (int pass = 0; pass < passes; ++pass) {
    for (std::int64_t n = 0; n < total; ++n) {
      std::int64_t from = n - d;
      if (from < 0) {
        if (!loop) continue;
        from += total;
      }
      const auto i = static_cast<std::size_t>(from);
      // One impulse returns after d samples at gain 1, after 2d at feedback, after 3d at its
      // square. Later passes overwrite wet, reading wrapped values left by the previous pass, so
      // echoes are not counted twice.
      wet[static_cast<std::size_t>(n)] = signal[i] + echo.feedback * wet[i];
    }
  }
  for (std::size_t n = 0; n < signal.size(); ++n) signal[n] += echo.mix * wet[n];
}

}  // namespace

std::vector<float> render(const Recipe& recipe) {
  const auto frames = static_cast<std::size_t>(std::llround(recipe.duration * kSampleRate));
  std::vector<double> left(frames, 0.0), right(frames, 0.0);
  for (const Voice& v : recipe.voices)
    for (const Instance& inst : instancesOf(v)) renderInstance(v, inst, recipe.loop, left, right);

  if (recipe.channels == 1) {
    // Mono: the pan law's two halves sum back to the voice.
    for (std::size_t n = 0; n < frames; ++n) left[n] = (left[n] + right[n]) * 0.5;
    applyEcho(recipe.echo, recipe.loop, left);
  } else {
    applyEcho(recipe.echo, recipe.loop, left);
    applyEcho(recipe.echo, recipe.loop, right);
  }

  if (!recipe.loop) {
    const auto fadeIn = static_cast<std::size_t>(recipe.fadeIn * kSampleRate);
    const auto fadeOut = static_cast<std::size_t>(recipe.fadeOut * kSampleRate);
    for (std::size_t n = 0; n < frames; ++n) {
      double g = 1.0;
      if (n < fadeIn) g = static_cast<double>(n) / static_cast<double>(fadeIn);
      // Adding fadeOut to n avoids an unsigned underflow when the fade is longer than the sound.
      // Where both fades overlap, the smaller gain wins.
      if (n + fadeOut >= frames && fadeOut > 0)
        g = std::min(g, static_cast<double>(frames - 1 - n) / static_cast<double>(fadeOut));
      left[n] *= g;
      right[n] *= g;
    }
  }

  double peak = 0.0;
  for (std::size_t n = 0; n < frames; ++n) {
    peak = std::max(peak, std::abs(left[n]));
    if (recipe.channels == 2) peak = std::max(peak, std::abs(right[n]));
  }
  // Also catches a recipe of zero frames, and guards the division below.
  if (peak < 1e-6) throw std::runtime_error("the recipe renders silence");
  // Measured after the fades so the loudest output sample lands on peakDb: -1 dB gives a peak of
  // about 0.891.
  const double scale = std::pow(10.0, recipe.peakDb / 20.0) / peak;

  std::vector<float> out;
  out.reserve(frames * static_cast<std::size_t>(recipe.channels));
  for (std::size_t n = 0; n < frames; ++n) {
    out.push_back(static_cast<float>(left[n] * scale));
    if (recipe.channels == 2) out.push_back(static_cast<float>(right[n] * scale));
  }
  return out;
}

}  // namespace synth
