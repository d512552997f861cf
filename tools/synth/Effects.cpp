// The game's sound effects. Every clip is built from the pieces in Voices.h with fixed seeds.
#include <string>

#include "tools/synth/Jobs.h"
#include "tools/synth/Voices.h"

namespace synth {
namespace {

// EffectJobs stores this same constant in each job, so the rate the samples are computed at and
// the rate the job reports cannot drift apart.
constexpr int kSr = 44100;

// The fraction of a sample is dropped, and the result is silence: 0.5 s gives 22050 zeros.
// Builders ask for more time than their dry sound takes, which leaves space for decays and reverb.
// Several loops below write without testing the end, so shortening a buffer means checking them
// too.
Buffer Make(float seconds) {
  return Buffer(static_cast<size_t>(seconds * kSr), 0.0f);
}

// Moves by equal ratios, which the ear hears as even steps: Sweep(2000, 9000) passes about 4243
// halfway, not 5500. Both ends must be above zero, because a is a divisor and the ratio is raised
// to a power.
auto Sweep(float a, float b) {
  return [a, b](float u) { return a * std::pow(b / a, u); };
}

// Two straight lines that meet at peak when u is 0.5. Arc(300, 1800, 500) gives 1050 at 0.25, 1800
// at 0.5 and 1150 at 0.75.
auto Arc(float lo, float peak, float hi) {
  return [=](float u) {
    return u < 0.5f ? lo + (peak - lo) * (u * 2.0f) : peak + (hi - peak) * (u - 0.5f) * 2.0f;
  };
}

// Rises fast, falls slowly: most swishes and whooshes.
auto Swell(float at, float power = 1.5f) {
  return [=](float u) {
    // With at = 0.8, both u = 0.4 and u = 0.9 give 0.5: the rise takes 80% of the time and the
    // fall the rest. Keep at below 1, or the fall divides by zero.
    const float s = u < at ? u / at : 1.0f - (u - at) / (1.0f - at);
    // A u slightly past 1 would make s negative, and a negative base with a fractional power is
    // NaN, so it is clamped to zero first.
    return std::pow(std::max(s, 0.0f), power);
  };
}

auto Glide(float from, float peak, float to, float peakAt = 0.3f) {
  return [=](float u) {
    return u < peakAt ? from + (peak - from) * (u / peakAt)
                      : peak + (to - peak) * ((u - peakAt) / (1.0f - peakAt));
  };
}

// ---------------------------------------------------------------- interface

Buffer Click(float from, float to) {
  Buffer b = Make(0.12f);
  Osc osc;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kSr;
    // Starts at from and closes on to with a 12 ms time constant. For Click(900, 1500) the pitch
    // is about 1279 Hz after 12 ms, so the ear catches the direction of the slide more than a
    // note.
    const float hz = to + (from - to) * std::exp(-t / 0.012f);
    const float env = AttackDecay(t, 0.0015f, 0.028f);
    b[i] = env * (osc.Sine(hz / kSr) + 0.25f * std::sin(2.0f * kTwoPi * hz * t));
  }
  // Comes after the loop because the loop assigns to b[i] and would wipe out an earlier layer. Six
  // milliseconds of noise give the click its hard front.
  AddSweptNoise(
      b, kSr, 0.0f, 0.006f, [](float) { return 4000.0f; }, 1.0f, [](float u) { return 1.0f - u; },
      0.3f, 11);
  return b;
}

Buffer Upgrade() {
  Buffer b = Make(1.4f);
  const float notes[] = {72, 76, 79, 84, 88};
  // A rising major chord with one note every 65 ms, the last at 0.26 s. The fifth and sixth
  // arguments stay independent of the octave doubling below, which is quieter at 0.15.
  for (int i = 0; i < 5; ++i) {
    AddBell(b, kSr, 0.065f * i, MidiToHz(notes[i]), 0.5f, 0.28f + 0.05f * i, 2.0f, 1.6f);
    AddBell(b, kSr, 0.065f * i, MidiToHz(notes[i] + 12), 0.15f, 0.2f, 3.5f, 1.0f);
  }
  // Fourteen faint high bells from 0.3 s to about 0.89 s, starting just after the last chord note.
  // The fixed seed makes their pitches the same on every build.
  Rng rng(5);
  for (int i = 0; i < 14; ++i) {
    AddBell(b, kSr, 0.3f + 0.045f * i, MidiToHz(96 + rng.Int(0, 12)), 0.07f, 0.08f, 1.0f, 0.3f);
  }
  AddSweptNoise(b, kSr, 0.0f, 0.5f, Sweep(2000, 9000), 2.0f, Swell(0.8f), 0.15f, 6);
  // Works on what is already in the buffer, so it has to come last: a layer added below it would
  // stay dry.
  AddReverb(b, kSr, 0.25f, 0.6f);
  return b;
}

// Brassy tone: detuned saws through a swelling low-pass.
void AddBrass(Buffer& b, float start, float seconds, float midi, float gain, uint64_t seed) {
  Osc a, c, d;
  Svf filter;
  Rng rng(seed);
  // Different starting phases for the two saws, taken from the seed, keep stacked notes from
  // beginning in step and sounding like one louder oscillator.
  a.phase = rng.Uniform();
  c.phase = rng.Uniform();
  const float hz = MidiToHz(midi);
  const size_t begin = static_cast<size_t>(start * kSr);
  // Renders a quarter of a second past the held time so that the gate's release can fade out
  // instead of being cut. The loop also stops at the buffer's end, so a note placed too late is
  // shortened.
  const size_t count = static_cast<size_t>((seconds + 0.25f) * kSr);
  for (size_t i = 0; i < count && begin + i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kSr;
    // The vibrato is 0.4% deep at 5.5 Hz and takes 0.3 s to reach full depth. A note held for 0.11
    // s gets to about 37% of it before release, so quick notes sound steady.
    const float vib = 1.0f + 0.004f * std::sin(kTwoPi * 5.5f * t) * std::min(t / 0.3f, 1.0f);
    const float f = hz * vib;
    // The second saw is 0.6% sharp, which beats about 2.6 times a second at 440 Hz. The square
    // sounds an octave below at half strength for weight.
    const float x = a.Saw(f / kSr) + c.Saw(f * 1.006f / kSr) + 0.5f * d.Square(f * 0.5f / kSr);
    const float env = Gate(t, seconds, 0.025f, 0.08f);
    // The cutoff follows the envelope. Fully open it starts near 3600 Hz and settles towards 2320
    // Hz, and it sinks to 400 Hz as the note dies, so loud also means bright.
    filter.Process(x, 400.0f + 3200.0f * env * (0.6f + 0.4f * std::exp(-t / 0.2f)), 0.9f, kSr);
    b[begin + i] += gain * env * filter.low * 0.35f;
  }
}

Buffer Win() {
  Buffer b = Make(3.0f);
  const float lead[] = {67, 72, 76};
  // Three short pickup notes at 0, 0.13 and 0.26 s. The long note, its chord, the thump and the
  // noise start at 0.39 s, the next place in that rhythm, so a new spacing here means moving them
  // as well.
  for (int i = 0; i < 3; ++i) AddBrass(b, 0.13f * i, 0.11f, lead[i], 0.8f, 20 + i);
  AddBrass(b, 0.39f, 1.2f, 79, 0.8f, 30);
  // Adding the note number to the seed gives 100, 104, 107 and 112, so the chord's voices start
  // with different phases from each other and from the lead.
  for (float n : {60.0f, 64.0f, 67.0f, 72.0f}) AddBrass(b, 0.39f, 1.25f, n, 0.45f, 40 + int(n));
  AddThump(b, kSr, 0.39f, 140, 70, 0.05f, 0.35f, 0.7f);
  const float sparkle[] = {84, 88, 91, 96, 100, 103};
  for (int i = 0; i < 6; ++i)
    AddBell(b, kSr, 0.45f + 0.06f * i, MidiToHz(sparkle[i]), 0.18f, 0.3f, 2.0f, 1.2f);
  AddSweptNoise(
      b, kSr, 0.39f, 1.6f, [](float) { return 7000.0f; }, 0.7f,
      [](float u) { return std::exp(-u * 5.0f); }, 0.25f, 41);
  AddReverb(b, kSr, 0.3f, 0.75f);
  return b;
}

Buffer Lose() {
  Buffer b = Make(2.6f);
  const float notes[] = {67, 66, 65};
  // One octave below the listed notes: 55, 54 and 53, at 0, 0.32 and 0.64 s. The hand-built last
  // note continues both patterns, at 0.96 s and from note 52.
  for (int i = 0; i < 3; ++i) AddBrass(b, 0.32f * i, 0.26f, notes[i] - 12, 0.9f, 50 + i);
  // The last note sags and wobbles.
  Osc a, c;
  Svf filter;
  const size_t begin = static_cast<size_t>(0.96f * kSr);
  for (size_t i = 0; begin + i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kSr;
    // Sags from note 52 to 51.4 over 1.1 s, then stays there. The 6 Hz wobble is 1.2% deep, three
    // times the vibrato in AddBrass, and grows in over 0.2 s.
    const float hz = MidiToHz(52.0f - 0.6f * std::min(t / 1.1f, 1.0f)) *
                     (1.0f + 0.012f * std::sin(kTwoPi * 6.0f * t) * std::min(t / 0.2f, 1.0f));
    const float env = Gate(t, 1.0f, 0.03f, 0.15f);
    // Opens and closes the filter between 500 and 1400 Hz three times a second, for a muted
    // "wah-wah".
    const float wah = 500.0f + 900.0f * (0.5f + 0.5f * std::sin(kTwoPi * 3.0f * t));
    filter.Process(a.Saw(hz / kSr) + c.Saw(hz * 1.005f / kSr), wah, 2.0f, kSr);
    b[begin + i] += 0.5f * env * filter.low;
  }
  AddReverb(b, kSr, 0.2f, 0.6f);
  return b;
}

Buffer CheckPoint() {
  Buffer b = Make(1.2f);
  AddBell(b, kSr, 0.0f, MidiToHz(79), 0.5f, 0.3f, 2.0f, 1.5f);
  // The second bell is seven semitones above the first, a fifth. The quiet one struck with it is
  // an octave above the first.
  AddBell(b, kSr, 0.12f, MidiToHz(86), 0.5f, 0.45f, 2.0f, 1.5f);
  AddBell(b, kSr, 0.12f, MidiToHz(91), 0.15f, 0.3f, 3.5f, 1.0f);
  AddReverb(b, kSr, 0.25f, 0.6f);
  return b;
}

Buffer Coin() {
  Buffer b = Make(0.5f);
  Osc osc;
  Svf soft;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kSr;
    // One oscillator plays both notes, so its phase runs on through the change at 75 ms and the
    // jump of five semitones makes no click.
    const float hz = t < 0.075f ? MidiToHz(83) : MidiToHz(88);
    // The second branch is exactly 1 at the moment of the change, which gives the higher note its
    // own strike. It falls to 37% by 0.195 s.
    const float env = t < 0.075f ? AttackDecay(t, 0.002f, 0.5f) : std::exp(-(t - 0.075f) / 0.12f);
    soft.Process(osc.Square(hz / kSr), 5000.0f, 0.7f, kSr);
    b[i] = 0.5f * env * soft.low;
  }
  AddBell(b, kSr, 0.075f, MidiToHz(100), 0.12f, 0.12f, 2.0f, 0.8f);
  return b;
}

// Rising notes of one major scale, a little brighter each step.
Buffer Gold(int step) {
  // step indexes this table directly and must be 0 to 7, which matches the count of eight given in
  // EffectJobs.
  static constexpr float kScale[] = {76, 78, 80, 81, 83, 85, 87, 88};
  Buffer b = Make(0.7f);
  const float hz = MidiToHz(kScale[step]);
  AddBell(b, kSr, 0.0f, hz, 0.55f, 0.16f, 2.0f, 1.2f + 0.1f * step);
  AddBell(b, kSr, 0.0f, hz * 2.0f, 0.18f, 0.09f, 3.0f, 0.6f);
  // A faint fifth, 30 ms late, so it is heard as a glint after the strike and not as part of the
  // note.
  AddBell(b, kSr, 0.03f, hz * 1.5f, 0.12f, 0.1f, 2.0f, 0.5f);
  AddReverb(b, kSr, 0.18f, 0.4f);
  return b;
}

// ---------------------------------------------------------------- hero

Buffer Sword(int variant) {
  // variant must be 0 to 2. The bases 70, 80 and 90 used below leave room for it, so the metal and
  // the two noise layers get different seeds in each variant.
  static constexpr float kPitch[] = {1250.0f, 1480.0f, 1050.0f};
  Buffer b = Make(0.8f);
  AddMetal(b, kSr, 0.004f, kPitch[variant], 0.22f, 0.35f, 70 + variant);
  AddSweptNoise(
      b, kSr, 0.0f, 0.09f, Sweep(6000, 2500), 1.2f, [](float u) { return std::exp(-u * 4.0f); },
      0.9f, 80 + variant);
  AddThump(b, kSr, 0.0f, 220, 70, 0.02f, 0.06f, 0.6f);
  AddSweptNoise(
      b, kSr, 0.0f, 0.05f, [](float) { return 900.0f; }, 0.8f, [](float u) { return 1.0f - u; },
      0.5f, 90 + variant);
  AddReverb(b, kSr, 0.12f, 0.4f);
  return b;
}

Buffer Swish(int variant) {
  // The length and the two frequency limits are taken in turn from one seeded generator. A new
  // draw ahead of them would change every swish.
  Rng rng(100 + variant);
  const float seconds = rng.Range(0.16f, 0.3f);
  Buffer b = Make(seconds + 0.15f);
  const float lo = rng.Range(400.0f, 900.0f);
  const float hi = rng.Range(2200.0f, 4200.0f);
  AddSweptNoise(b, kSr, 0.0f, seconds, Arc(lo, hi, lo * 1.4f), rng.Range(1.2f, 2.6f),
                Swell(rng.Range(0.3f, 0.55f), 1.6f), 1.0f, 200 + variant);
  // A quieter, higher layer inside the first. It starts 20 ms later but lasts 80% as long, so even
  // the shortest swish of 0.16 s ends it at 0.148 s.
  AddSweptNoise(b, kSr, 0.02f, seconds * 0.8f, Arc(lo * 2.0f, hi * 1.6f, lo * 2.0f), 4.0f,
                Swell(0.5f, 2.0f), 0.3f, 300 + variant);
  return b;
}

Buffer AttackShout(int variant) {
  struct Shape {
    float seconds, from, peak, to;
    Formants a, b;
    float breath;
  };
  // One row per shout, indexed by variant, so a fifth shout needs both a row here and a higher
  // count in EffectJobs.
  static const Shape kShapes[] = {
      {0.30f, 230, 310, 200, Vowel::A, Vowel::Uh, 0.25f},
      {0.34f, 260, 340, 230, Vowel::I, Vowel::A, 0.2f},
      {0.20f, 250, 300, 260, Vowel::Uh, Vowel::U, 0.3f},
      {0.28f, 240, 330, 210, Vowel::E, Vowel::A, 0.22f},
  };
  const Shape& s = kShapes[variant];
  Buffer b = Make(s.seconds + 0.2f);
  VoiceShape v;
  v.seconds = s.seconds;
  v.pitch = Glide(s.from, s.peak, s.to, 0.25f);
  v.from = s.a;
  v.to = s.b;
  v.attack = 0.015f;
  v.release = 0.09f;
  v.breath = s.breath;
  v.growl = 0.15f;
  // This breath lasts 50 ms and the voice enters at 30 ms. The 20 ms they share join them into one
  // syllable.
  AddSweptNoise(
      b, kSr, 0.0f, 0.05f, [](float) { return 1500.0f; }, 0.6f, [](float u) { return 1.0f - u; },
      0.25f, 400 + variant);  // the "h"
  AddVoice(b, kSr, 0.03f, v, 1.0f, 410 + variant);
  AddReverb(b, kSr, 0.08f, 0.3f);
  return b;
}

Buffer Hurt(int variant) {
  struct Shape {
    float seconds, from, to;
    Formants a, b;
    float growl;
  };
  static const Shape kShapes[] = {
      {0.32f, 210, 140, Vowel::Uh, Vowel::Uh, 0.4f},
      {0.26f, 240, 170, Vowel::U, Vowel::U, 0.25f},
      {0.42f, 260, 150, Vowel::A, Vowel::O, 0.55f},
      {0.30f, 200, 150, Vowel::E, Vowel::Uh, 0.35f},
  };
  const Shape& s = kShapes[variant];
  Buffer b = Make(s.seconds + 0.2f);
  VoiceShape v;
  v.seconds = s.seconds;
  // A short scoop up before the fall. The first row goes from 199.5 to 210 Hz in the first 12% of
  // the cry, then down to 140 Hz.
  v.pitch = Glide(s.from * 0.95f, s.from, s.to, 0.12f);
  v.from = s.a;
  v.to = s.b;
  v.attack = 0.01f;
  v.release = 0.12f;
  v.breath = 0.2f;
  v.growl = s.growl;
  v.growlHz = 45.0f;
  AddVoice(b, kSr, 0.0f, v, 1.0f, 500 + variant);
  AddThump(b, kSr, 0.0f, 160, 80, 0.02f, 0.05f, 0.35f);
  AddReverb(b, kSr, 0.08f, 0.3f);
  return b;
}

Buffer Jump(int variant) {
  Buffer b = Make(0.45f);
  VoiceShape v;
  v.seconds = 0.12f;
  // Variant 0 goes 230, 280, 260 Hz and variant 1 goes 260, 310, 260 Hz, so both end on the same
  // pitch.
  v.pitch = Glide(230.0f + 30 * variant, 280.0f + 30 * variant, 260.0f, 0.4f);
  v.from = variant == 0 ? Vowel::Uh : Vowel::E;
  v.to = Vowel::U;
  v.breath = 0.35f;
  AddVoice(b, kSr, 0.0f, v, 0.55f, 600 + variant);
  AddSweptNoise(b, kSr, 0.02f, 0.26f, Sweep(600.0f + 200 * variant, 3000.0f), 1.8f, Swell(0.4f),
                0.8f, 610 + variant);
  return b;
}

Buffer HyperJump() {
  Buffer b = Make(1.2f);
  Osc osc;
  // No test against b.size() here: the loop relies on the buffer being longer than 0.7 s.
  for (size_t i = 0; i < static_cast<size_t>(0.7f * kSr); ++i) {
    const float t = static_cast<float>(i) / kSr;
    // A springy wobble, 18% deep at first and down to about a third of that after 0.15 s, so the
    // climb itself ends smoothly.
    const float wobble = 1.0f + 0.18f * std::exp(-t / 0.15f) * std::sin(kTwoPi * 14.0f * t);
    // The square makes the climb speed up: 180 Hz at the start, 405 Hz halfway and 1080 Hz at 0.7
    // s, before the wobble.
    const float hz = (180.0f + 900.0f * (t / 0.7f) * (t / 0.7f)) * wobble;
    const float env = AttackDecay(t, 0.005f, 0.3f);
    b[i] += 0.45f * env * (osc.Triangle(hz / kSr) * 0.7f + 0.3f * std::sin(kTwoPi * 2 * hz * t));
  }
  AddSweptNoise(b, kSr, 0.0f, 0.7f, Sweep(400, 5000), 1.5f, Swell(0.6f), 0.9f, 700);
  Rng rng(701);
  for (int i = 0; i < 8; ++i)
    AddBell(b, kSr, 0.3f + 0.06f * i, MidiToHz(88 + rng.Int(0, 14)), 0.08f, 0.1f, 1.0f, 0.3f);
  AddReverb(b, kSr, 0.2f, 0.55f);
  return b;
}

Buffer Whoosh() {
  Buffer b = Make(0.6f);
  AddSweptNoise(b, kSr, 0.0f, 0.45f, Arc(300, 1800, 500), 1.4f, Swell(0.45f, 1.3f), 1.0f, 800);
  // Follows the same envelope as the layer above but with its own seed and a far lower band, so
  // the two move as one gust with body under the air.
  AddSweptNoise(b, kSr, 0.0f, 0.45f, Arc(120, 300, 100), 1.0f, Swell(0.45f, 1.3f), 0.5f, 801);
  return b;
}

Buffer Slide() {
  Buffer b = Make(0.75f);
  Rng rng(900);
  OnePole grain;
  Svf filter;
  for (size_t i = 0; i < static_cast<size_t>(0.6f * kSr); ++i) {
    const float u = static_cast<float>(i) / (0.6f * kSr);
    // Noise slowed by a 60 Hz low-pass becomes an uneven loudness that never drops below 0.6. This
    // is what makes the slide sound like grit and not like plain hiss.
    const float rough = 0.6f + 0.8f * std::abs(grain.Low(rng.Bipolar(), 60.0f, kSr)) * 4.0f;
    filter.Process(rng.Bipolar(), 2600.0f - 1600.0f * u, 0.9f, kSr);
    // Full after 6% of the slide, 36 ms, while the second factor fades in a straight line to
    // silence at the end.
    const float env = std::min(u / 0.06f, 1.0f) * (1.0f - u);
    b[i] += env * rough * filter.band;
  }
  AddSweptNoise(
      b, kSr, 0.0f, 0.6f, Sweep(300, 150), 0.8f,
      [](float u) { return (1.0f - u) * std::min(u / 0.1f, 1.0f); }, 0.6f, 901);
  return b;
}

Buffer HitObstacle() {
  Buffer b = Make(0.9f);
  AddThump(b, kSr, 0.0f, 150, 45, 0.04f, 0.22f, 1.0f);
  AddSweptNoise(
      b, kSr, 0.0f, 0.3f, Sweep(2500, 400), 0.9f, [](float u) { return std::exp(-u * 6.0f); }, 1.0f,
      1000);
  Rng rng(1001);
  // Five small metallic knocks scattered between 0.05 and 0.35 s, each with its own seed, sound
  // like pieces falling after the impact.
  for (int i = 0; i < 5; ++i) {
    AddMetal(b, kSr, 0.05f + rng.Range(0.0f, 0.3f), rng.Range(500.0f, 900.0f), 0.05f, 0.12f,
             1002 + i);
  }
  AddReverb(b, kSr, 0.12f, 0.45f);
  return b;
}

Buffer Land() {
  Buffer b = Make(0.45f);
  AddThump(b, kSr, 0.0f, 110, 50, 0.03f, 0.09f, 1.0f);
  AddSweptNoise(
      b, kSr, 0.0f, 0.3f, Sweep(1400, 300), 0.8f, [](float u) { return std::exp(-u * 5.0f); }, 0.6f,
      1100);
  return b;
}

Buffer HeroDie() {
  Buffer b = Make(1.8f);
  VoiceShape v;
  v.seconds = 0.85f;
  v.pitch = Glide(250, 260, 110, 0.1f);
  v.from = Vowel::O;
  v.to = Vowel::U;
  v.growl = 0.3f;
  v.release = 0.3f;
  AddVoice(b, kSr, 0.0f, v, 0.9f, 1200);
  // Falls at 0.65 s, while the 0.85 s cry is still sounding, together with the noise burst below:
  // the body lands before the voice is done.
  AddThump(b, kSr, 0.65f, 120, 40, 0.05f, 0.3f, 0.9f);
  AddSweptNoise(
      b, kSr, 0.65f, 0.5f, Sweep(1200, 200), 0.8f, [](float u) { return std::exp(-u * 4.0f); },
      0.5f, 1201);
  // A sad falling tone under it.
  Osc osc;
  for (size_t i = 0; i < static_cast<size_t>(1.2f * kSr); ++i) {
    const float t = static_cast<float>(i) / kSr;
    // Drops 14 semitones evenly over 1.2 s. The gate lets go at 0.9 s, when the tone has come down
    // from note 64 to 53.5.
    const float hz = MidiToHz(64.0f - 14.0f * t / 1.2f);
    b[i] += 0.12f * Gate(t, 0.9f, 0.05f, 0.1f) * osc.Triangle(hz / kSr);
  }
  AddReverb(b, kSr, 0.2f, 0.6f);
  return b;
}

// ---------------------------------------------------------------- boss

VoiceShape Roar(float seconds, std::function<float(float)> pitch, Formants a, Formants b) {
  // Holds what the boss's voices have in common, so callers choose just length, pitch curve and
  // vowels. Gain and seed are still given to AddVoice.
  VoiceShape v;
  v.seconds = seconds;
  v.pitch = std::move(pitch);
  v.from = a;
  v.to = b;
  v.attack = 0.08f;
  v.release = 0.3f;
  v.breath = 0.6f;
  v.growl = 0.8f;
  v.growlHz = 27.0f;
  v.formantShift = 0.62f;
  return v;
}

void AddRumble(Buffer& b, float start, float seconds, float gain, uint64_t seed) {
  // The band stays at 90 Hz and just the level moves, peaking 35% of the way through: at 0.91 s
  // for a rumble of 2.6 s.
  AddSweptNoise(
      b, kSr, start, seconds, [](float) { return 90.0f; }, 0.7f, Swell(0.35f, 1.0f), gain, seed);
}

Buffer BossSpawn() {
  Buffer b = Make(3.4f);
  AddRumble(b, 0.0f, 2.6f, 2.5f, 1300);
  AddThump(b, kSr, 0.25f, 90, 30, 0.1f, 0.6f, 1.0f);
  // The roar runs from 0.5 to 2.4 s, after the thump at 0.25 s and within the rumble, which lasts
  // until 2.6 s. The noise below climbs to its loudest at 0.95 s.
  AddVoice(b, kSr, 0.5f, Roar(1.9f, Glide(70, 95, 60, 0.35f), Vowel::O, Vowel::A), 1.2f, 1301);
  AddSweptNoise(b, kSr, 0.0f, 1.0f, Sweep(200, 3000), 1.0f, Swell(0.95f), 0.35f, 1302);
  AddReverb(b, kSr, 0.3f, 0.85f);
  return b;
}

Buffer BossAttack1() {
  Buffer b = Make(1.6f);
  AddVoice(b, kSr, 0.0f, Roar(1.05f, Glide(90, 125, 80, 0.3f), Vowel::A, Vowel::O), 1.2f, 1400);
  AddSweptNoise(b, kSr, 0.5f, 0.5f, Arc(300, 1500, 400), 1.2f, Swell(0.5f), 0.5f, 1401);
  AddReverb(b, kSr, 0.22f, 0.7f);
  return b;
}

Buffer BossAttack2() {
  Buffer b = Make(1.6f);
  Osc a, c;
  Svf filter;
  for (size_t i = 0; i < static_cast<size_t>(1.0f * kSr); ++i) {
    const float t = static_cast<float>(i) / kSr;
    // Accelerates while charging: 55 Hz at first, 87.5 Hz at half a second and 185 Hz at the end.
    // The filter opens along with it, from 300 to 2800 Hz.
    const float hz = 55.0f + 130.0f * t * t;
    filter.Process(a.Saw(hz / kSr) + c.Square(hz * 1.01f / kSr), 300.0f + 2500.0f * t, 2.5f, kSr);
    b[i] += 0.6f * Gate(t, 0.9f, 0.3f, 0.04f) * Saturate(filter.low, 2.0f);
  }
  AddSweptNoise(b, kSr, 0.0f, 1.0f, Sweep(250, 4000), 1.5f, Swell(0.9f, 2.0f), 0.7f, 1500);
  // The noise peaks at 0.9 s and the thump answers at 0.95 s, so the charge seems to go off.
  AddThump(b, kSr, 0.95f, 120, 40, 0.05f, 0.2f, 0.8f);
  AddReverb(b, kSr, 0.2f, 0.7f);
  return b;
}

Buffer BossStrike() {
  Buffer b = Make(1.8f);
  AddThump(b, kSr, 0.0f, 85, 28, 0.08f, 0.45f, 1.2f);
  AddSweptNoise(
      b, kSr, 0.0f, 0.9f, Sweep(3500, 250), 0.8f, [](float u) { return std::exp(-u * 4.5f); }, 1.3f,
      1600);
  Rng rng(1601);
  for (int i = 0; i < 12; ++i) {
    const float at = 0.08f + rng.Range(0.0f, 0.7f);
    // The capture picks one frequency when the burst is created and the curve returns it for any
    // u, so each 30 ms chip of debris keeps its own pitch.
    AddSweptNoise(
        b, kSr, at, 0.03f, [f = rng.Range(700.0f, 2500.0f)](float) { return f; }, 1.5f,
        [](float u) { return 1.0f - u; }, rng.Range(0.15f, 0.4f), 1610 + i);
  }
  AddReverb(b, kSr, 0.3f, 0.8f);
  return b;
}

Buffer Boss3Strike() {
  Buffer b = Make(1.3f);
  Rng rng(1700);
  Svf hp;
  OnePole gate;
  for (size_t i = 0; i < static_cast<size_t>(0.8f * kSr); ++i) {
    const float u = static_cast<float>(i) / (0.8f * kSr);
    // About 2% of samples fire, some 880 a second. The low-pass turns each into a short pulse,
    // which is scaled up here and capped at 1 below, so the hiss comes through in sparks.
    const float crackle = gate.Low(rng.Uniform() < 0.02f ? 1.0f : 0.0f, 400.0f, kSr) * 8.0f;
    hp.Process(rng.Bipolar(), 2500.0f, 0.7f, kSr);
    b[i] += std::min(crackle, 1.0f) * hp.high * std::exp(-u * 3.0f);
  }
  Osc osc;
  for (size_t i = 0; i < static_cast<size_t>(0.5f * kSr); ++i) {
    const float t = static_cast<float>(i) / kSr;
    const float hz = 200.0f + 1800.0f * std::exp(-t / 0.08f);
    const float fm = std::sin(kTwoPi * hz * 1.5f * t) * 3.0f * std::exp(-t / 0.1f);
    // Reads the phase directly because the modulation must be added inside the sine. The
    // oscillator is therefore moved on by hand in the next statement, without which the pitch
    // would stand still.
    b[i] += 0.4f * AttackDecay(t, 0.002f, 0.12f) * std::sin(osc.phase * kTwoPi + fm);
    osc.Advance(hz / kSr);
  }
  AddThump(b, kSr, 0.0f, 120, 40, 0.04f, 0.2f, 0.7f);
  AddReverb(b, kSr, 0.25f, 0.7f);
  return b;
}

Buffer BossDie() {
  Buffer b = Make(2.8f);
  AddVoice(b, kSr, 0.0f, Roar(2.1f, Glide(105, 115, 48, 0.12f), Vowel::A, Vowel::U), 1.3f, 1800);
  AddRumble(b, 0.3f, 2.0f, 1.5f, 1801);
  AddReverb(b, kSr, 0.3f, 0.85f);
  return b;
}

Buffer BossDieEnd() {
  Buffer b = Make(2.4f);
  const float hits[] = {0.0f, 0.2f, 0.45f};
  for (int i = 0; i < 3; ++i) {
    // Each blow is lower and softer than the one before: 95, 85 and 75 Hz at gains of 1.0, 0.8 and
    // 0.6.
    AddThump(b, kSr, hits[i], 95 - 10 * i, 30, 0.06f, 0.3f, 1.0f - 0.2f * i);
    AddSweptNoise(
        b, kSr, hits[i], 0.4f, Sweep(2000, 200), 0.8f, [](float u) { return std::exp(-u * 5.0f); },
        0.7f, 1900 + i);
  }
  AddSweptNoise(b, kSr, 0.3f, 1.5f, Sweep(1500, 300), 0.6f, Swell(0.2f, 1.2f), 0.5f, 1910);
  AddReverb(b, kSr, 0.3f, 0.85f);
  return b;
}

Buffer EnemyDie(int variant) {
  // variant must be 0 to 3 and picks from both tables. For the first entry the pitch goes 140, 154
  // and then 91 Hz.
  static constexpr float kPitch[] = {140.0f, 110.0f, 170.0f, 95.0f};
  static const Formants kVowel[] = {Vowel::Uh, Vowel::O, Vowel::A, Vowel::U};
  Buffer b = Make(0.7f);
  VoiceShape v;
  v.seconds = 0.3f;
  v.pitch = Glide(kPitch[variant], kPitch[variant] * 1.1f, kPitch[variant] * 0.65f, 0.2f);
  v.from = kVowel[variant];
  v.to = Vowel::U;
  v.growl = 0.5f;
  v.formantShift = 0.85f;
  v.breath = 0.3f;
  AddVoice(b, kSr, 0.0f, v, 1.0f, 2000 + variant);
  AddSweptNoise(
      b, kSr, 0.12f, 0.35f, Sweep(1800, 300), 0.8f, [](float u) { return std::exp(-u * 4.0f); },
      0.6f, 2010 + variant);
  AddThump(b, kSr, 0.12f, 200, 80, 0.02f, 0.06f, 0.4f);
  AddReverb(b, kSr, 0.1f, 0.4f);
  return b;
}

}  // namespace

// Lists what can be built without building it: each job holds a function, and samples are computed
// when make is called.
std::vector<Job> EffectJobs() {
  std::vector<Job> jobs;
  const auto add = [&jobs](std::string name, std::function<Buffer()> make) {
    jobs.push_back({std::move(name), kSr, false, std::move(make)});
  };
  // Names count from 1 while variants count from 0, so gold_1 calls Gold(0) and gold_8 calls
  // Gold(7). make and i are captured by value because the job outlives this loop.
  const auto numbered = [&add](const std::string& prefix, int count, Buffer (*make)(int)) {
    for (int i = 0; i < count; ++i)
      add(prefix + "_" + std::to_string(i + 1), [make, i] { return make(i); });
  };
  // The same builder in two directions: in slides up from 900 Hz, out slides down from 1300 Hz.
  add("ui_click_in", [] { return Click(900, 1500); });
  add("ui_click_out", [] { return Click(1300, 650); });
  add("ui_upgrade", Upgrade);
  add("ui_win", Win);
  add("ui_lose", Lose);
  add("ui_checkpoint", CheckPoint);
  add("ui_coin", Coin);
  // For gold, sword, hero_attack, hero_hurt and enemy_die the count is the size of the table in
  // the builder, and a larger one would read past its end.
  numbered("gold", 8, Gold);
  numbered("sword", 3, Sword);
  numbered("swish", 10, Swish);
  numbered("hero_attack", 4, AttackShout);
  numbered("hero_hurt", 4, Hurt);
  numbered("hero_jump", 2, Jump);
  add("hero_hyper_jump", HyperJump);
  add("hero_whoosh", Whoosh);
  add("hero_slide", Slide);
  add("hero_hit_obstacle", HitObstacle);
  add("hero_land", Land);
  add("hero_die", HeroDie);
  add("boss_spawn", BossSpawn);
  add("boss_attack_1", BossAttack1);
  add("boss_attack_2", BossAttack2);
  add("boss_strike", BossStrike);
  add("boss3_strike", Boss3Strike);
  add("boss_die", BossDie);
  add("boss_die_end", BossDieEnd);
  numbered("enemy_die", 4, EnemyDie);
  return jobs;
}

}  // namespace synth
