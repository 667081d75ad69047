#include "platform/audio_clips.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/log.h"

namespace flurry {

namespace {

constexpr int kRate = AudioClips::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

using Mono = std::vector<float>;

int framesFor(double seconds) { return int(std::lround(seconds * kRate)); }

// Small deterministic noise source: the same sounds on every run and every machine.
struct Noise {
  std::uint32_t state;
  explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  float next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return float(state) / 2147483648.0f - 1.0f;
  }
  float range(float a, float b) { return a + (b - a) * (next() * 0.5f + 0.5f); }
};

float midiHz(double note) { return float(440.0 * std::pow(2.0, (note - 69.0) / 12.0)); }

// One-pole low-pass: soft and cheap, enough to round off noise.
struct LowPass {
  float a, y = 0;
  explicit LowPass(float cutoffHz) : a(1.0f - std::exp(float(-kTwoPi) * cutoffHz / kRate)) {}
  float operator()(float x) { return y += a * (x - y); }
};

// Band-pass biquad (constant peak gain); its centre may move per sample.
struct BandPass {
  float b0 = 0, b2 = 0, a1 = 0, a2 = 0;
  float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
  BandPass(float hz, float q) { tune(hz, q); }
  void tune(float hz, float q) {
    float w = float(kTwoPi) * std::clamp(hz, 20.0f, kRate * 0.45f) / kRate;
    float alpha = std::sin(w) / (2.0f * q);
    float a0 = 1.0f + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0f * std::cos(w) / a0;
    a2 = (1.0f - alpha) / a0;
  }
  float operator()(float x) {
    float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
  }
};

// A quick rise that starts at exactly zero, so no sound begins with a click.
float rise(double t, double seconds) {
  if (t <= 0) return 0.0f;
  if (t >= seconds) return 1.0f;
  double u = t / seconds;
  return float(u * u * (3 - 2 * u));
}

// Band-limited tone from a list of harmonic amplitudes, with a frequency that may glide. Partial
// k is sin(k·phase), built up from the phase's sin and cos by the Chebyshev recurrence, and the
// phase itself turns as a unit phasor: a steady note costs no sin() or cos() at all.
struct Harmonics {
  std::vector<float> amps;
  double c = 1.0, s = 0.0;       // the phasor: cos and sin of the phase
  double lastHz = -1.0, cw = 1.0, sw = 0.0;
  int sinceNormalised = 0;
  explicit Harmonics(std::vector<float> a) : amps(std::move(a)) {}
  float operator()(double hz) {
    if (hz != lastHz) {
      lastHz = hz;
      cw = std::cos(kTwoPi * hz / kRate);
      sw = std::sin(kTwoPi * hz / kRate);
    }
    double nc = c * cw - s * sw;
    s = s * cw + c * sw;
    c = nc;
    if (++sinceNormalised == 4096) {  // rounding would slowly change the level otherwise
      sinceNormalised = 0;
      double m = 1.0 / std::sqrt(c * c + s * s);
      c *= m;
      s *= m;
    }
    const double c2 = 2.0 * c;
    double prev = 0.0, cur = s, out = 0.0;
    // keep every partial below Nyquist: no aliasing whistle
    const size_t audible = std::min(amps.size(), size_t(kRate * 0.45 / std::max(hz, 1.0)));
    for (size_t k = 0; k < audible; ++k) {
      out += amps[k] * cur;
      double next = c2 * cur - prev;
      prev = cur;
      cur = next;
    }
    return float(out);
  }
};

// A fixed-frequency sine by the two-term recurrence: no sin() per sample.
struct Sine {
  double c2, y1, y2;
  explicit Sine(double hz, double startPhase = 0) {
    double w = kTwoPi * hz / kRate;
    c2 = 2.0 * std::cos(w);
    y1 = std::sin(startPhase - w);
    y2 = std::sin(startPhase - 2 * w);
  }
  float operator()() {
    double y = c2 * y1 - y2;
    y2 = y1;
    y1 = y;
    return float(y);
  }
};

// An exponential decay by repeated multiplication: no exp() per sample.
struct Decay {
  double k, v = 1.0;
  explicit Decay(double tau) : k(std::exp(-1.0 / (tau * kRate))) {}
  float operator()() {
    float out = float(v);
    v *= k;
    return out;
  }
};

std::vector<float> sawAmps(int n) {
  std::vector<float> a;
  for (int k = 1; k <= n; ++k) a.push_back(1.0f / float(k));
  return a;
}
std::vector<float> squareAmps(int n) {
  std::vector<float> a;
  for (int k = 1; k <= n; ++k) a.push_back(k % 2 ? 1.0f / float(k) : 0.0f);
  return a;
}

// Removes any offset, shapes the very ends and sets the loudness: every effect ends here. The
// level is set by its peak, but long, dense sounds are held to an RMS cap so a sting does not
// shout over the quick clicks and pops.
void finishOneShot(Mono& s, float peakTarget, float rmsCap = 0.2f) {
  float x1 = 0, y1 = 0;
  for (float& v : s) {  // DC blocker
    float y = v - x1 + 0.995f * y1;
    x1 = v;
    v = y1 = y;
  }
  double mean = 0;
  for (float v : s) mean += v;
  mean /= double(s.size());
  for (float& v : s) v -= float(mean);
  const int in = std::min<int>(framesFor(0.002), int(s.size()) / 4);
  const int out = std::min<int>(framesFor(0.012), int(s.size()) / 4);
  for (int i = 0; i < in; ++i) s[size_t(i)] *= float(i) / float(in);
  for (int i = 0; i < out; ++i) s[s.size() - 1 - size_t(i)] *= float(i) / float(out);
  float peak = 0;
  double sumSq = 0;
  for (float v : s) {
    peak = std::max(peak, std::fabs(v));
    sumSq += double(v) * v;
  }
  if (peak <= 0) return;
  float rms = float(std::sqrt(sumSq / double(s.size())));
  float scale = std::min(peakTarget / peak, rmsCap / rms);
  for (float& v : s) v *= scale;
}

// Same for loops, which must keep their ends joined: no fades, only the offset and the level.
void finishLoop(std::vector<float>& interleaved, float peakTarget) {
  double mean = 0;
  for (float v : interleaved) mean += v;
  mean /= double(interleaved.size());
  float peak = 0;
  for (float& v : interleaved) {
    v -= float(mean);
    peak = std::max(peak, std::fabs(v));
  }
  if (peak > 0)
    for (float& v : interleaved) v *= peakTarget / peak;
}

// ---- Effects -------------------------------------------------------------------------------

Mono hit() {
  Mono s(size_t(framesFor(0.32)));
  Noise n(11);
  LowPass lp(1800);
  double ph = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    double hz = 55 + 110 * std::exp(-t / 0.05);
    ph += kTwoPi * hz / kRate;
    float body = float(std::sin(ph)) * float(std::exp(-t / 0.09)) * rise(t, 0.002);
    float slap = lp(n.next()) * float(std::exp(-t / 0.018)) * 1.2f;
    s[i] = std::tanh(1.6f * (body + slap));
  }
  finishOneShot(s, 0.8f);
  return s;
}

Mono place() {
  Mono s(size_t(framesFor(0.2)));
  Noise n(23);
  BandPass bp(1700, 0.9f);
  LowPass soft(5000);
  const double grains[] = {0.0, 0.032, 0.071};
  const float grainAmp[] = {1.0f, 0.7f, 0.45f};
  double ph = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    float env = 0;
    for (int g = 0; g < 3; ++g)
      if (t >= grains[g]) env += grainAmp[g] * float(std::exp(-(t - grains[g]) / 0.016)) * rise(t - grains[g], 0.002);
    float crunch = soft(bp(n.next()) * 2.5f) * env;
    ph += kTwoPi * 210 / kRate;
    float pat = float(std::sin(ph)) * float(std::exp(-t / 0.035)) * 0.35f * rise(t, 0.003);
    s[i] = crunch + pat;
  }
  finishOneShot(s, 0.7f);
  return s;
}

Mono cheer() {
  const double len = 1.5;
  Mono s(size_t(framesFor(len)));
  Noise n(37);
  struct Voice {
    Harmonics tone{sawAmps(10)};
    BandPass f1{700, 4}, f2{1150, 5};
    double base, start, vibHz, vibPhase = 0;
  };
  std::vector<Voice> voices(9);
  for (auto& v : voices) {
    v.base = n.range(230, 430);
    v.start = n.range(0.0f, 0.18f);
    v.vibHz = n.range(4.5f, 7.0f);
  }
  BandPass clapBand(1900, 0.8f);
  std::vector<double> claps;
  for (int k = 0; k < 26; ++k) claps.push_back(n.range(0.05f, 1.2f));
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    float out = 0;
    for (auto& v : voices) {
      double lt = t - v.start;
      if (lt < 0) continue;
      v.vibPhase += kTwoPi * v.vibHz / kRate;
      double hz = v.base * (1.0 + 0.18 * (1.0 - std::exp(-lt / 0.12))) * (1.0 + 0.012 * std::sin(v.vibPhase));
      float x = v.tone(hz);
      float env = rise(lt, 0.12) * float(std::exp(-lt / 0.9));
      out += (v.f1(x) + 0.6f * v.f2(x)) * env;
    }
    float clapEnv = 0;
    for (double c : claps)
      if (t >= c && t < c + 0.05) clapEnv += float(std::exp(-(t - c) / 0.008));
    out += clapBand(n.next()) * clapEnv * 0.9f;
    out *= 1.0f - rise(t - (len - 0.45), 0.45);
    s[i] = out;
  }
  finishOneShot(s, 0.7f);
  return s;
}

Mono powerUp() {
  Mono s(size_t(framesFor(0.7)));
  const double notes[] = {72, 76, 79, 84, 88};
  std::vector<Harmonics> tones(5, Harmonics({1.0f, 0.0f, 0.25f, 0.0f, 0.08f}));
  Noise n(41);
  double sweepPh = 0, sparklePh = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    float out = 0;
    for (int k = 0; k < 5; ++k) {
      double lt = t - 0.065 * k;
      if (lt < 0) continue;
      out += tones[size_t(k)](midiHz(notes[k])) * rise(lt, 0.004) * float(std::exp(-lt / 0.16)) * 0.5f;
    }
    double sweepHz = 380 * std::pow(4.0, std::min(t / 0.45, 1.0));
    sweepPh += kTwoPi * sweepHz / kRate;
    out += float(std::sin(sweepPh)) * 0.15f * rise(t, 0.02) * float(std::exp(-t / 0.25));
    sparklePh += kTwoPi * 3520 / kRate;
    out += float(std::sin(sparklePh)) * 0.08f * (0.5f + 0.5f * n.next() * 0.2f) * float(std::exp(-std::fabs(t - 0.35) / 0.08));
    s[i] = out;
  }
  finishOneShot(s, 0.7f);
  return s;
}

Mono lift() {
  const double len = 1.3;
  Mono s(size_t(framesFor(len)));
  Harmonics motor(sawAmps(14));
  LowPass lp(900);
  double whinePh = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    double hz = 88 * (1.0 + 0.025 * std::sin(kTwoPi * 4.0 * t)) * (0.9 + 0.1 * rise(t, 0.3));
    float hum = lp(motor(hz));
    whinePh += kTwoPi * (620 + 260 * rise(t, 0.6)) / kRate;
    float whine = float(std::sin(whinePh)) * 0.12f;
    float env = rise(t, 0.18) * (1.0f - rise(t - (len - 0.35), 0.35));
    s[i] = (hum + whine) * env;
  }
  finishOneShot(s, 0.6f);
  return s;
}

Mono chairLift() {
  const double len = 1.0;
  Mono s(size_t(framesFor(len)));
  Noise n(53);
  LowPass rattleLp(2500);
  const double clunks[] = {0.0, 0.46};
  const float clunkAmp[] = {1.0f, 0.6f};
  const double ring[] = {523, 1391, 2133};
  double ph[2] = {0, 0};
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    float out = 0;
    for (int c = 0; c < 2; ++c) {
      double lt = t - clunks[c];
      if (lt < 0) continue;
      ph[c] += kTwoPi * (120 + 200 * std::exp(-lt / 0.03)) / kRate;
      out += clunkAmp[c] * float(std::sin(ph[c])) * float(std::exp(-lt / 0.06)) * rise(lt, 0.002);
      for (int r = 0; r < 3; ++r)
        out += clunkAmp[c] * 0.18f / float(r + 1) * float(std::sin(kTwoPi * ring[r] * lt)) * float(std::exp(-lt / (0.3 - 0.07 * r))) * rise(lt, 0.002);
    }
    out += rattleLp(n.next()) * 0.12f * (0.6f + 0.4f * float(std::sin(kTwoPi * 11 * t)));
    s[i] = out * (1.0f - rise(t - (len - 0.2), 0.2));
  }
  finishOneShot(s, 0.7f);
  return s;
}

Mono gorillaRoar() {
  const double len = 1.6;
  Mono s(size_t(framesFor(len)));
  std::vector<float> amps;
  for (int k = 1; k <= 40; ++k) {
    double f = 95.0 * k;  // shape the partials with two broad vowel humps ("oaah")
    amps.push_back(float((std::exp(-std::pow((f - 550) / 260, 2)) + 0.6 * std::exp(-std::pow((f - 1100) / 350, 2)) + 0.15) / std::sqrt(k)));
  }
  Harmonics voice(amps);
  Noise n(61);
  BandPass breath(650, 1.2f);
  LowPass tame(3200), tame2(3200);  // the growl's saturation makes fizz up high; keep it in the chest
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    double glide = t < 0.35 ? 82 + 34 * (t / 0.35) : 116 - 40 * std::min((t - 0.35) / 1.1, 1.0);
    float x = voice(glide);
    float rough = 1.0f + 0.45f * float(std::sin(kTwoPi * 27 * t)) * float(0.5 + 0.5 * std::sin(kTwoPi * 1.3 * t));
    float b = breath(n.next()) * 1.4f;
    float env = rise(t, 0.12) * (1.0f - rise(t - 0.9, len - 0.9));
    s[i] = tame2(tame(std::tanh(1.8f * (x * rough + b) * env)));
  }
  finishOneShot(s, 0.8f);
  return s;
}

Mono button() {
  Mono s(size_t(framesFor(0.09)));
  Noise n(71);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    float tick = float(std::sin(kTwoPi * 1400 * t)) * float(std::exp(-t / 0.012));
    float body = 0.5f * float(std::sin(kTwoPi * 700 * t)) * float(std::exp(-t / 0.02));
    float click = t < 0.002 ? n.next() * 0.3f * float(1 - t / 0.002) : 0.0f;
    s[i] = (tick + body + click) * rise(t, 0.0008);
  }
  finishOneShot(s, 0.6f);
  return s;
}

Mono swipe() {
  const double len = 0.36;
  Mono s(size_t(framesFor(len)));
  Noise n(83);
  BandPass bp(500, 1.6f);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    double u = t / len;
    bp.tune(float(500 * std::pow(8.0, u)), 1.6f);
    float env = float(std::pow(std::sin(kTwoPi * 0.5 * u), 2));
    s[i] = bp(n.next()) * env;
  }
  finishOneShot(s, 0.6f);
  return s;
}

Mono pop() {
  Mono s(size_t(framesFor(0.13)));
  Noise n(97);
  double ph = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    double hz = 320 + 700 * std::min(t / 0.028, 1.0);
    ph += kTwoPi * hz / kRate;
    float tone = float(std::sin(ph)) * rise(t, 0.0015) * float(std::exp(-std::max(0.0, t - 0.02) / 0.028));
    float click = t < 0.0015 ? n.next() * 0.25f : 0.0f;
    s[i] = tone + click;
  }
  finishOneShot(s, 0.65f);
  return s;
}

Mono batteryHit() {
  Mono s(size_t(framesFor(0.28)));
  Harmonics zap(squareAmps(9));
  Noise n(101);
  LowPass lp(3000);
  double pingPh = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    double hz = (440 + 220 * std::exp(-t / 0.05)) * (1.0 + 0.04 * std::sin(kTwoPi * 38 * t));
    float buzz = lp(zap(hz)) * float(std::exp(-t / 0.07));
    pingPh += kTwoPi * 1760 / kRate;
    float ping = float(std::sin(pingPh)) * 0.35f * float(std::exp(-t / 0.1));
    float crackle = n.next() * 0.15f * float(std::exp(-t / 0.02));
    s[i] = (buzz * 0.6f + ping + crackle) * rise(t, 0.002);
  }
  finishOneShot(s, 0.7f);
  return s;
}

Mono coin() {
  Mono s(size_t(framesFor(0.45)));
  Harmonics tone({1.0f, 0.0f, 0.3f, 0.0f, 0.12f});
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    bool second = t >= 0.075;
    double hz = second ? midiHz(88) : midiHz(83);  // B5 then E6: the classic pick-up leap
    float env = second ? float(std::exp(-(t - 0.075) / 0.13)) : 0.8f;
    s[i] = tone(hz) * env * rise(t, 0.002);
  }
  finishOneShot(s, 0.55f);
  return s;
}

Mono winSting() {
  const double len = 1.9;
  Mono s(size_t(framesFor(len)));
  const double arp[] = {72, 76, 79};
  const double chord[] = {72, 76, 79, 84};
  std::vector<Harmonics> bells(3, Harmonics({1.0f, 0.0f, 0.0f, 0.35f, 0.0f, 0.0f, 0.0f, 0.0f, 0.1f}));
  std::vector<Harmonics> pads(4, Harmonics(sawAmps(8)));
  LowPass padLp(2200);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    float out = 0;
    for (int k = 0; k < 3; ++k) {
      double lt = t - 0.11 * k;
      if (lt < 0) continue;
      out += bells[size_t(k)](midiHz(arp[k])) * rise(lt, 0.003) * float(std::exp(-lt / 0.35)) * 0.6f;
    }
    double ct = t - 0.33;
    if (ct >= 0) {
      float trem = 1.0f + 0.12f * float(std::sin(kTwoPi * 5.5 * ct));
      float pad = 0;
      for (int k = 0; k < 4; ++k) pad += pads[size_t(k)](midiHz(chord[k]) * (1.0 + 0.002 * k));
      out += padLp(pad) * 0.35f * trem * rise(ct, 0.05) * (1.0f - rise(t - (len - 0.8), 0.8));
    }
    s[i] = out;
  }
  finishOneShot(s, 0.7f);
  return s;
}

Mono loseSting() {
  const double len = 1.9;
  Mono s(size_t(framesFor(len)));
  const double notes[] = {67, 66, 65, 64};
  const double starts[] = {0.0, 0.34, 0.68, 1.02};
  Harmonics brass(sawAmps(12));
  LowPass lp(800);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    int k = t < starts[1] ? 0 : t < starts[2] ? 1 : t < starts[3] ? 2 : 3;
    double lt = t - starts[k];
    double noteLen = k == 3 ? len - starts[3] : 0.34;
    double hz = midiHz(notes[k]);
    if (k == 3) hz *= 1.0 + 0.02 * std::sin(kTwoPi * 5.0 * lt) * std::min(lt / 0.3, 1.0);
    float env = rise(lt, 0.03) * (1.0f - rise(lt - (noteLen - 0.08), 0.08));
    if (k == 3) env = rise(lt, 0.03) * (1.0f - rise(lt - 0.25, noteLen - 0.25));
    // the tone opens with the note's swell and closes with its fade: a muted trombone "wah"
    lp.a = 1.0f - std::exp(float(-kTwoPi) * (350.0f + 1400.0f * env) / kRate);
    s[i] = lp(brass(hz)) * env;
  }
  finishOneShot(s, 0.65f);
  return s;
}

// ---- Loops ---------------------------------------------------------------------------------

// A loop rendered on a circle: a note that rings past the end wraps onto the start, so the join
// is as smooth as any other moment of the tune.
struct LoopTrack {
  int frames;
  std::vector<float> left, right;
  explicit LoopTrack(int n) : frames(n), left(size_t(n), 0.0f), right(size_t(n), 0.0f) {}
  void add(int start, const Mono& note, float gainL, float gainR) {
    for (size_t i = 0; i < note.size(); ++i) {
      size_t at = size_t(((long long)start + (long long)i) % frames);
      left[at] += note[i] * gainL;
      right[at] += note[i] * gainR;
    }
  }
  // Two echo taps, left then right, read around the circle.
  void echo(int delayFrames, float first, float second) {
    std::vector<float> l = left, r = right;
    for (int i = 0; i < frames; ++i) {
      size_t a = size_t(((i - delayFrames) % frames + frames) % frames);
      size_t b = size_t(((i - 2 * delayFrames) % frames + frames) % frames);
      float monoA = 0.5f * (l[a] + r[a]), monoB = 0.5f * (l[b] + r[b]);
      left[size_t(i)] += first * monoA;
      right[size_t(i)] += second * monoB;
    }
  }
  std::vector<float> interleaved() const {
    std::vector<float> out(size_t(frames) * 2);
    for (int i = 0; i < frames; ++i) {
      out[2 * size_t(i)] = left[size_t(i)];
      out[2 * size_t(i) + 1] = right[size_t(i)];
    }
    return out;
  }
};

// Instruments: each renders one note, starting at zero, shaped by its own envelope.
Mono marimba(double note, double seconds) {
  Mono s(size_t(framesFor(seconds)));
  double hz = midiHz(note);
  Sine p1(hz), p2(hz * 3.93), p3(hz * 9.2);
  Decay d1(0.32), d2(0.06), d3(0.02);
  const bool third = hz * 9.2 < kRate * 0.45;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    float a = p1() * d1() + 0.25f * p2() * d2();
    float c = p3() * d3();
    if (third) a += 0.06f * c;
    s[i] = a * rise(t, 0.002) * (1.0f - rise(t - (seconds - 0.03), 0.03));
  }
  return s;
}

Mono pad(double note, double seconds) {
  Mono s(size_t(framesFor(seconds)));
  Harmonics a(sawAmps(7)), b(sawAmps(7));
  LowPass lp(1400);
  double hz = midiHz(note);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    float x = 0.5f * (a(hz * 1.0025) + b(hz / 1.0025));
    s[i] = lp(x) * rise(t, 0.25) * (1.0f - rise(t - (seconds - 0.35), 0.35));
  }
  return s;
}

Mono bass(double note, double seconds, double decay) {
  Mono s(size_t(framesFor(seconds)));
  double hz = midiHz(note);
  Sine h1(hz), h2(2 * hz), h3(3 * hz);
  Decay d(decay);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    float x = h1() + 0.35f * h2() + 0.12f * h3();
    s[i] = x * rise(t, 0.004) * d() * (1.0f - rise(t - (seconds - 0.02), 0.02));
  }
  return s;
}

Mono lead(double note, double seconds) {
  Mono s(size_t(framesFor(seconds)));
  Harmonics sq({1.0f, 0.0f, 0.33f, 0.0f, 0.2f, 0.0f, 0.1f});
  double hz = midiHz(note);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    double vib = 1.0 + 0.006 * std::sin(kTwoPi * 6 * t) * std::min(t / 0.15, 1.0);
    s[i] = sq(hz * vib) * rise(t, 0.006) * float(std::exp(-t / 0.22)) * (1.0f - rise(t - (seconds - 0.03), 0.03));
  }
  return s;
}

Mono kick() {
  Mono s(size_t(framesFor(0.22)));
  double ph = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    ph += kTwoPi * (45 + 90 * std::exp(-t / 0.03)) / kRate;
    s[i] = float(std::sin(ph)) * float(std::exp(-t / 0.07)) * rise(t, 0.001) * (1.0f - rise(t - 0.2, 0.02));
  }
  return s;
}

Mono hat(std::uint32_t seed, double decay) {
  Mono s(size_t(framesFor(0.08)));
  Noise n(seed);
  float prev = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    float x = n.next();
    float high = x - prev;  // a first difference keeps only the hiss
    prev = x;
    s[i] = high * 0.5f * float(std::exp(-t / decay)) * rise(t, 0.0005) * (1.0f - rise(t - 0.07, 0.01));
  }
  return s;
}

Mono clap(std::uint32_t seed) {
  Mono s(size_t(framesFor(0.18)));
  Noise n(seed);
  BandPass bp(1300, 1.1f);
  for (size_t i = 0; i < s.size(); ++i) {
    double t = double(i) / kRate;
    float env = 0;
    for (double at : {0.0, 0.011, 0.022}) env += t >= at ? float(std::exp(-(t - at) / (at < 0.02 ? 0.006 : 0.05))) : 0.0f;
    s[i] = bp(n.next()) * env * rise(t, 0.0005) * (1.0f - rise(t - 0.16, 0.02));
  }
  return s;
}

// A light, cheerful tune for the menu: C – Am – F – G, marimba over a soft pad, 8 s at 120 bpm.
std::vector<float> menuMusic() {
  const int beat = kRate * 60 / 120;  // 22050 frames: the loop is a whole number of beats
  LoopTrack tr(beat * 16);
  const int eighth = beat / 2;
  const int melody[4][8] = {{76, 79, 84, 79, 76, 79, 81, 79},
                            {76, 81, 84, 81, 76, 81, 83, 81},
                            {77, 81, 84, 81, 77, 81, 84, 86},
                            {86, 83, 79, 83, 86, -1, 83, -1}};
  const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
  const int roots[4] = {48, 45, 41, 43};
  for (int bar = 0; bar < 4; ++bar) {
    const int barStart = bar * beat * 4;
    for (int k = 0; k < 8; ++k) {
      if (melody[bar][k] < 0) continue;
      float pan = (k % 2) ? 0.15f : -0.15f;
      tr.add(barStart + k * eighth, marimba(melody[bar][k], 0.9), 0.5f - pan, 0.5f + pan);
    }
    for (int n = 0; n < 3; ++n) tr.add(barStart, pad(chords[bar][n], 2.1), 0.16f + 0.04f * n, 0.24f - 0.04f * n);
    tr.add(barStart, bass(roots[bar], 0.9, 0.35), 0.45f, 0.45f);
    tr.add(barStart + 2 * beat, bass(roots[bar] + 7, 0.9, 0.35), 0.4f, 0.4f);
    for (int k = 0; k < 8; ++k) tr.add(barStart + k * eighth, hat(1000u + unsigned(bar * 8 + k), 0.012), k % 2 ? 0.12f : 0.06f, k % 2 ? 0.06f : 0.12f);
  }
  tr.echo(beat * 3 / 4, 0.22f, 0.12f);
  auto out = tr.interleaved();
  finishLoop(out, 0.5f);
  return out;
}

// A bouncier tune for the race: G – Em – C – D at 140 bpm, octave-jumping bass, claps on 2 and 4.
std::vector<float> raceMusic() {
  const int beat = kRate * 60 / 140;  // 18900 frames: whole beats again
  LoopTrack tr(beat * 16);
  const int eighth = beat / 2;
  const int riff[4][8] = {{67, 71, 74, 71, 76, 74, 71, 74},
                          {76, -1, 74, 71, 67, -1, 64, 67},
                          {72, 76, 79, 76, 81, 79, 76, 79},
                          {78, -1, 76, 74, -1, 74, 78, 81}};
  const int roots[4] = {43, 40, 36, 38};
  const int chords[4][3] = {{67, 71, 74}, {64, 67, 71}, {60, 64, 67}, {62, 66, 69}};
  for (int bar = 0; bar < 4; ++bar) {
    const int barStart = bar * beat * 4;
    for (int k = 0; k < 8; ++k) {
      const int at = barStart + k * eighth;
      if (riff[bar][k] >= 0) tr.add(at, lead(riff[bar][k], 0.4), 0.3f, 0.26f);
      tr.add(at, bass(roots[bar] + (k % 2 ? 12 : 0), 0.2, 0.09), 0.55f, 0.55f);
      tr.add(at, hat(2000u + unsigned(bar * 8 + k), k % 2 ? 0.02 : 0.008), 0.1f, 0.16f);
      if (k % 2)
        for (int n = 0; n < 3; ++n) tr.add(at, marimba(chords[bar][n], 0.25), 0.1f, 0.12f);
    }
    for (int b = 0; b < 4; ++b) tr.add(barStart + b * beat, kick(), 0.45f, 0.45f);
    tr.add(barStart + beat, clap(3000u + unsigned(bar)), 0.3f, 0.26f);
    tr.add(barStart + 3 * beat, clap(3100u + unsigned(bar)), 0.26f, 0.3f);
  }
  tr.echo(beat * 3 / 4, 0.14f, 0.08f);
  auto out = tr.interleaved();
  finishLoop(out, 0.5f);
  return out;
}

// The rolling ball: a low snowy rumble whose noise is filtered around the circle (two passes, so
// the filter is already settled where the loop starts) and whose swell repeats a whole number
// of times per loop.
std::vector<float> rollingBall() {
  const int n = framesFor(2.0);
  Noise noise(131);
  Mono raw(static_cast<size_t>(n));
  for (float& v : raw) v = noise.next();
  Mono rumble(static_cast<size_t>(n));
  LowPass lp1(260), lp2(260);
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) rumble[size_t(i)] = lp2(lp1(raw[size_t(i)]));
  Mono crunch(static_cast<size_t>(n));
  BandPass bp(1500, 0.7f);
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) crunch[size_t(i)] = bp(raw[size_t((i * 7 + 13) % n)]);
  std::vector<float> out(size_t(n) * 2);
  for (int i = 0; i < n; ++i) {
    double u = double(i) / n;
    float swell = 0.75f + 0.25f * float(std::sin(kTwoPi * 3 * u));
    float grit = 0.5f + 0.5f * float(std::sin(kTwoPi * 8 * u));
    float tone = 0.25f * float(std::sin(kTwoPi * 140 * u));  // 70 Hz, 140 whole cycles
    float v = (rumble[size_t(i)] * 6.0f + tone) * swell + crunch[size_t(i)] * 0.12f * grit;
    out[2 * size_t(i)] = v;
    out[2 * size_t(i) + 1] = v;
  }
  finishLoop(out, 0.6f);
  return out;
}

// ---- Registry ------------------------------------------------------------------------------

struct Recipe {
  const char* name;
  int channels;
  std::function<std::vector<float>()> make;
};

const std::vector<Recipe>& recipes() {
  static const std::vector<Recipe> r = {
      {"hit", 1, hit},
      {"place", 1, place},
      {"cheer", 1, cheer},
      {"rollingBall", 2, rollingBall},
      {"powerUp", 1, powerUp},
      {"lift", 1, lift},
      {"chairLift", 1, chairLift},
      {"gorillaRoar", 1, gorillaRoar},
      {"button", 1, button},
      {"swipe", 1, swipe},
      {"pop", 1, pop},
      {"batteryHit", 1, batteryHit},
      {"coin", 1, coin},
      {"winSting", 1, winSting},
      {"loseSting", 1, loseSting},
      {"menuMusic", 2, menuMusic},
      {"raceMusic", 2, raceMusic},
  };
  return r;
}

std::mutex gMutex;
std::map<std::string, AudioClipPtr>& cache() {
  static std::map<std::string, AudioClipPtr> c;
  return c;
}

// Clips under way on some thread (a get() or the helper): a get() of one of them waits for it
// instead of making it twice. Guarded by gMutex, as is the helper's queue.
std::set<std::string> gMaking;
std::condition_variable gMade;

const Recipe* recipeFor(const std::string& name) {
  for (const Recipe& r : recipes())
    if (name == r.name) return &r;
  return nullptr;
}

// Makes the clip outside the lock (several threads may each make a different one), then stores
// it and wakes whoever waits for it. Called with `lock` held, returns with it held.
AudioClipPtr make(const Recipe& r, std::unique_lock<std::mutex>& lock) {
  gMaking.insert(r.name);
  lock.unlock();
  AudioClipPtr clip = AudioClip::create(r.name, r.channels, kRate, r.make());
  lock.lock();
  gMaking.erase(r.name);
  gMade.notify_all();
  return cache().try_emplace(r.name, clip).first->second;
}

// The helper thread of makeInBackground() and the names it has still to make. Its destructor
// (at exit, before the cache it fills goes) drops what is left and waits for the clip in hand.
struct Helper {
  std::deque<std::string> queue;
  std::thread thread;
  ~Helper() {
    {
      std::lock_guard lock(gMutex);
      queue.clear();
    }
    if (thread.joinable()) thread.join();
  }
};

Helper& helper() {
  static Helper h;
  return h;
}

void helperLoop() {
  std::unique_lock lock(gMutex);
  while (!helper().queue.empty()) {
    const std::string name = helper().queue.front();
    helper().queue.pop_front();
    const Recipe* r = recipeFor(name);
    if (r && !cache().count(name) && !gMaking.count(name)) make(*r, lock);
  }
}

}  // namespace

AudioClipPtr AudioClips::get(const std::string& name) {
  const Recipe* r = recipeFor(name);
  if (!r) {
    Log::error("AudioClips: no clip named '" + name + "'; nothing to play");
    return nullptr;
  }
  std::unique_lock lock(gMutex);
  gMade.wait(lock, [&] { return !gMaking.count(name); });
  if (auto it = cache().find(name); it != cache().end()) return it->second;
  // Still waiting in the helper's queue: made here and now, the helper skips it later.
  return make(*r, lock);
}

void AudioClips::makeInBackground() {
  // The statics the helper touches exist before it does, so they outlive it at exit.
  recipes();
  cache();
  Helper& h = helper();
  const std::vector<std::string>& all = names();
  std::lock_guard lock(gMutex);
  if (h.thread.joinable()) return;
  // Longest first: the music loops, last in the list, are what a scene would wait for.
  for (auto n = all.rbegin(); n != all.rend(); ++n)
    if (!cache().count(*n)) h.queue.push_back(*n);
  h.thread = std::thread(helperLoop);
}

bool AudioClips::has(const std::string& name) {
  for (const Recipe& r : recipes())
    if (name == r.name) return true;
  return false;
}

const std::vector<std::string>& AudioClips::names() {
  static const std::vector<std::string> n = [] {
    std::vector<std::string> out;
    for (const Recipe& r : recipes()) out.push_back(r.name);
    return out;
  }();
  return n;
}

void AudioClips::preload() {
  // Each recipe is independent and pure, so they are made side by side.
  std::vector<std::thread> workers;
  for (const std::string& n : names()) workers.emplace_back([&n] { get(n); });
  for (auto& w : workers) w.join();
}

}  // namespace flurry
