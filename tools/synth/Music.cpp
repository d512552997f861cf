// The music: small sequenced loops (drums, bass, chords, arpeggio, lead) rendered with a tail that
// is folded back onto the start, so each loop wraps without a seam.
#include <array>
#include <string>

#include "tools/synth/Jobs.h"
#include "tools/synth/Voices.h"

namespace synth {
namespace {

// Half the rate of the effects. MusicJobs puts it in each job, so the rendered samples and the
// reported rate agree.
constexpr int kSr = 22050;
// Extra seconds rendered after the last bar. Mix folds them onto the start, and a sound still
// ringing after that is cut.
constexpr float kTail = 3.0f;
constexpr int kSteps = 16;  // per bar

using Scale = std::array<int, 7>;
// Semitones above the tonic, one entry per scale degree. Pitch divides by 7 to find the octave, so
// the length is fixed.
constexpr Scale kMajor{0, 2, 4, 5, 7, 9, 11};
constexpr Scale kMinor{0, 2, 3, 5, 7, 8, 10};
constexpr Scale kDorian{0, 2, 3, 5, 7, 9, 10};
constexpr Scale kPhrygian{0, 1, 3, 5, 7, 8, 10};
constexpr Scale kHarmonicMinor{0, 2, 3, 5, 7, 8, 11};
constexpr Scale kMixolydian{0, 2, 4, 5, 7, 9, 10};

enum class Lead { Saw, Square, Bell, Supersaw };
enum class Chords { Pad, Stabs, Pluck };

// Styles() fills this by position, so a field added in the middle shifts the values after it. The
// pattern strings need one character for each of the 16 steps, because most are read by step
// number with no length check.
struct Style {
  float bpm;
  int bars;
  int root;  // tonic as a MIDI note around the middle of the keyboard
  Scale scale;
  std::vector<int> progression;  // scale degrees
  int chordBars;
  const char* kick;
  const char* snare;
  const char* hat;    // 'x' closed, 'o' open
  const char* bass;   // 'r' root, 'o' octave, 'f' fifth, '-' hold, '.' rest
  const char* stabs;  // chord rhythm for stabs and plucks
  Lead lead;
  Chords chords;
  bool arp;
  bool toms;
  bool heavyBass;
  // The part of a step by which odd steps come late. Zero plays straight.
  float swing;
  float density;  // melody notes per step, roughly
  uint64_t seed;
};

// Capital 'X' is also a hit. Drums looks at the letter again to play that kick louder.
bool Hit(const char* pattern, int step) {
  return pattern[step % kSteps] == 'x' || pattern[step % kSteps] == 'X';
}

class Song {
 public:
  // Members are initialised in the order they are declared, and each length here depends on the
  // one before it. At 150 bpm a step is 0.1 s, so 16 bars last 25.6 s, about 564480 samples, and
  // each bus is 66150 longer for the tail.
  explicit Song(const Style& style)
      : s_(style),
        step_(60.0f / style.bpm / 4.0f),
        loop_(static_cast<size_t>(style.bars * kSteps * step_ * kSr)),
        total_(loop_ + static_cast<size_t>(kTail * kSr)),
        drums_(total_, 0.0f),
        bass_(total_, 0.0f),
        chords_(total_, 0.0f),
        arp_(total_, 0.0f),
        lead_(total_, 0.0f),
        verbSend_(total_, 0.0f),
        rng_(style.seed) {}

  // Call it once per Song: the parts add to their buses, so a second call would pile the music on
  // top of itself. Mix must come last, since it needs the complete buses and the kick times
  // collected by Drums.
  Buffer Render() {
    for (int bar = 0; bar < s_.bars; ++bar) {
      Drums(bar);
      Bass(bar);
      ChordPart(bar);
      if (s_.arp) Arp(bar);
    }
    Melody();
    return Mix();
  }

 private:
  float StepTime(int globalStep) const {
    // At 112 bpm a step is about 0.134 s. A swing of 0.12 moves step 1 to 0.15 s and leaves step 2
    // in place.
    const float swing = (globalStep % 2 == 1) ? s_.swing * step_ : 0.0f;
    return globalStep * step_ + swing;
  }
  int ChordDegree(int bar) const {
    // With {0, 4, 5, 3} and two bars per chord, bars 0 and 1 use degree 0, bars 2 and 3 use degree
    // 4, and bar 8 starts over.
    return s_.progression[static_cast<size_t>(bar / s_.chordBars) % s_.progression.size()];
  }
  int Pitch(int degree, int octaveBase) const {
    // Integer division rounds towards zero, so negative degrees need their own formula to round
    // down. Degree -1 gives octave -1 and position 6, which in major is one semitone below the
    // tonic. Without it, within would be negative and index outside the scale.
    const int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
    const int within = degree - octave * 7;
    return octaveBase + s_.scale[static_cast<size_t>(within)] + 12 * octave;
  }
  // The chord's tones folded into one octave above `low`.
  std::vector<int> Voicing(int bar, int low, int tones) const {
    std::vector<int> notes;
    const int d = ChordDegree(bar);
    for (int k = 0; k < tones; ++k) {
      // Takes every second scale degree from the chord's root, which stacks thirds. For root 65,
      // degree 4 and low 60, the notes 72, 76 and 79 fold to 60, 64 and 67. Chords therefore stay
      // in one register as they change, and the root keeps index 0 even when it is not the lowest.
      int p = Pitch(d + 2 * k, s_.root);
      while (p < low) p += 12;
      while (p >= low + 12) p -= 12;
      notes.push_back(p);
    }
    return notes;
  }
  bool SecondHalf(int bar) const { return bar >= s_.bars / 2; }
  // The last bar of each group of eight: bars 7 and 15 in a 16-bar loop.
  bool FillBar(int bar) const { return bar % 8 == 7; }

  // ---------------------------------------------------------------- drums

  void Kick(float t, float gain) {
    // Ducking reads these times later to lower the other parts under each kick.
    kicks_.push_back(t);
    const size_t at = Index(t);
    Osc osc;
    // Seeding from the position gives each hit its own noise, yet the same on every render. It
    // also leaves rng_ alone, so editing a drum pattern does not change the tune.
    Rng noise(static_cast<uint64_t>(at));
    const float decay = s_.heavyBass ? 0.26f : 0.2f;
    for (size_t i = 0; i < static_cast<size_t>(0.6f * kSr) && at + i < total_; ++i) {
      const float u = static_cast<float>(i) / kSr;
      // Falls from 178 Hz to 48 Hz with a 30 ms time constant; the drop is heard as the punch.
      const float hz = 48.0f + 130.0f * std::exp(-u / 0.03f);
      const float body = osc.Sine(hz / kSr) * std::exp(-u / decay);
      const float click = u < 0.004f ? noise.Bipolar() * (1.0f - u / 0.004f) * 0.4f : 0.0f;
      drums_[at + i] += gain * Saturate(body + click, 1.6f);
    }
  }

  void Snare(float t, float gain) {
    const size_t at = Index(t);
    Osc osc;
    Svf bp;
    // The added constant keeps this noise different from that of a kick, hat or crash on the same
    // sample. Identical noise would merge into one louder sound.
    Rng noise(static_cast<uint64_t>(at) + 7);
    for (size_t i = 0; i < static_cast<size_t>(0.4f * kSr) && at + i < total_; ++i) {
      const float u = static_cast<float>(i) / kSr;
      const float tone =
          osc.Sine((175.0f + 40.0f * std::exp(-u / 0.02f)) / kSr) * std::exp(-u / 0.06f);
      bp.Process(noise.Bipolar(), 3200.0f, 0.6f, kSr);
      const float rattle = (bp.band + 0.4f * bp.high) * std::exp(-u / 0.11f);
      const float v = gain * (0.55f * tone + 0.9f * rattle);
      drums_[at + i] += v;
      // The reverb gets a scaled copy of what the drum bus gets. Balance later scales both buses
      // together, so the ratio between them holds.
      verbSend_[at + i] += 0.35f * v;
    }
  }

  void Hat(float t, float gain, bool open) {
    const size_t at = Index(t);
    Svf hp;
    Rng noise(static_cast<uint64_t>(at) + 13);
    const float decay = open ? 0.14f : 0.022f;
    // Six time constants bring the level down to about 0.25%, so stopping there is not heard. A
    // closed hat takes 0.13 s and an open one 0.84 s.
    for (size_t i = 0; i < static_cast<size_t>(decay * 6.0f * kSr) && at + i < total_; ++i) {
      const float u = static_cast<float>(i) / kSr;
      hp.Process(noise.Bipolar(), 7500.0f, 0.8f, kSr);
      drums_[at + i] += gain * 0.5f * hp.high * std::exp(-u / decay);
    }
  }

  void Crash(float t, float gain) {
    const size_t at = Index(t);
    Svf hp;
    Rng noise(static_cast<uint64_t>(at) + 17);
    for (size_t i = 0; i < static_cast<size_t>(2.5f * kSr) && at + i < total_; ++i) {
      const float u = static_cast<float>(i) / kSr;
      hp.Process(noise.Bipolar(), 5000.0f, 0.6f, kSr);
      // The 2 ms rise takes the edge off the start, and the long decay carries the crash over the
      // first bars of a section.
      const float v = gain * 0.35f * hp.high * std::exp(-u / 0.7f) * std::min(u / 0.002f, 1.0f);
      drums_[at + i] += v;
      verbSend_[at + i] += 0.3f * v;
    }
  }

  void Tom(float t, float gain, float hz) {
    // Rendered on its own first because the same hit goes to two buses at different levels.
    Buffer one(static_cast<size_t>(0.7f * kSr), 0.0f);
    AddThump(one, kSr, 0.0f, hz * 1.6f, hz, 0.04f, 0.18f, gain);
    AddTo(drums_, one, Index(t), 1.0f);
    AddTo(verbSend_, one, Index(t), 0.25f);
  }

  void Drums(int bar) {
    const bool fill = FillBar(bar);
    const bool busy = SecondHalf(bar);
    if (bar % 8 == 0) Crash(StepTime(bar * kSteps), 0.9f);
    for (int st = 0; st < kSteps; ++st) {
      const int g = bar * kSteps + st;
      const float t = StepTime(g);
      const bool inFill = fill && st >= 12;
      // In a fill the kick may still land on step 12, but it is left out on steps 13 to 15 to make
      // way for the roll.
      if (Hit(s_.kick, st) && !(inFill && st > 12)) Kick(t, s_.kick[st] == 'X' ? 1.0f : 0.9f);
      if (inFill) {
        if (s_.toms) {
          // Steps down through 150, 132, 114 and 96 Hz. Styles without toms get a snare roll
          // instead, growing from 0.35 to 0.71.
          Tom(t, 0.8f, 150.0f - 18.0f * (st - 12));
        } else {
          Snare(t, 0.35f + 0.12f * (st - 12));
        }
        // Leaves the usual snare and hats out of the last beat of a fill.
        continue;
      }
      if (Hit(s_.snare, st)) Snare(t, 0.8f);
      const char h = s_.hat[st];
      // The louder hats are on steps 2, 6, 10 and 14, halfway between the beats.
      const float accent = (st % 4 == 2) ? 1.0f : 0.7f;
      if (h == 'x') Hat(t, accent, false);
      if (h == 'o') Hat(t, accent, true);
      if (busy && h == '.' && st % 2 == 1) Hat(t, 0.35f, false);  // the second half drives harder
      // Bar 15 never gets here on step 14, because the fill has already taken that step. In a
      // 16-bar loop this tom plays in bars 9, 11 and 13.
      if (s_.toms && busy && st == 14 && bar % 2 == 1) Tom(t, 0.6f, 110.0f);
    }
  }

  // ---------------------------------------------------------------- pitched parts

  void Bass(int bar) {
    const int d = ChordDegree(bar);
    // Two octaves below the tonic, then an octave less for roots eight or more semitones up. With
    // tonic 57 in minor, degree 5 gives 41, which becomes 29, so the bass line stays in a narrow
    // low range.
    int root = Pitch(d, s_.root - 24);
    while (root >= s_.root - 24 + 8) root -= 12;
    for (int st = 0; st < kSteps; ++st) {
      const char c = s_.bass[st];
      if (c != 'r' && c != 'o' && c != 'f') continue;
      // Each '-' after a note makes it one step longer, so "r-------f---r---" plays notes of 8, 4
      // and 4 steps. A hold ends at the bar line.
      int length = 1;
      while (st + length < kSteps && s_.bass[st + length] == '-') ++length;
      const int note = c == 'r' ? root : (c == 'o' ? root + 12 : Pitch(d + 4, s_.root - 24));
      // The 0.92 leaves a small gap before the next note. A fifth that lands more than an octave
      // above the lowered root comes down too: with root 38 and fifth 57, the note played is 45.
      BassNote(StepTime(bar * kSteps + st), length * step_ * 0.92f,
               note > root + 12 ? note - 12 : note);
    }
  }

  void BassNote(float t, float held, int midi) {
    const size_t at = Index(t);
    Osc saw, sub;
    Svf lp;
    const float hz = MidiToHz(static_cast<float>(midi));
    for (size_t i = 0; i < static_cast<size_t>((held + 0.1f) * kSr) && at + i < total_; ++i) {
      const float u = static_cast<float>(i) / kSr;
      const float env = Gate(u, held, 0.003f, 0.02f);
      const float x = saw.Saw(hz / kSr) * 0.7f + sub.Sine(hz / kSr) * 0.6f;
      // Starts 1500 Hz above its resting value and drops back within a few tenths of a second,
      // which gives each note a plucked front.
      const float cutoff = (s_.heavyBass ? 500.0f : 320.0f) + 1500.0f * std::exp(-u / 0.09f);
      lp.Process(x, cutoff, 1.1f, kSr);
      // Heavy basses are driven into saturation, which adds overtones, and are then turned down to
      // make up for the drive.
      const float y = s_.heavyBass ? Saturate(lp.low * 1.5f, 2.5f) * 0.7f : lp.low;
      bass_[at + i] += env * y;
    }
  }

  // voices may be at most 3, the size of the oscillator array.
  void ChordNote(float t, float held, int midi, float gain, float cutoff, float attack,
                 float release, int voices) {
    const size_t at = Index(t);
    const float hz = MidiToHz(static_cast<float>(midi));
    std::array<Osc, 3> osc;
    // Spreads the starting phases by voice and by note, so the saws of a chord do not all jump on
    // the same sample.
    for (int k = 0; k < voices; ++k) osc[k].phase = 0.31f * k + 0.07f * (midi % 5);
    Svf lp;
    for (size_t i = 0; i < static_cast<size_t>((held + release * 5.0f) * kSr) && at + i < total_;
         ++i) {
      const float u = static_cast<float>(i) / kSr;
      float x = 0.0f;
      // Three voices are tuned 0.5% flat, true and 0.5% sharp; two voices use just the first two.
      // The sum is divided by voices below, so the count changes the width and not the level.
      for (int k = 0; k < voices; ++k) x += osc[k].Saw(hz * (1.0f + 0.005f * (k - 1)) / kSr);
      const float env = Gate(u, held, attack, release);
      lp.Process(x, cutoff * (0.6f + 0.4f * env), 0.8f, kSr);
      chords_[at + i] += gain * env * lp.low / voices;
    }
  }

  void ChordPart(int bar) {
    const std::vector<int> notes = Voicing(bar, s_.root - 5, 3);
    const float barStart = StepTime(bar * kSteps);
    if (s_.chords == Chords::Pad) {
      // A pad is one chord per bar that takes no notice of the stabs pattern. The notes fade for
      // longer than the gap before the next bar, so chord changes overlap.
      for (int n : notes)
        ChordNote(barStart, kSteps * step_ * 0.98f, n, 0.5f, 1800.0f, 0.12f, 0.25f, 3);
      return;
    }
    const bool stab = s_.chords == Chords::Stabs;
    for (int st = 0; st < kSteps; ++st) {
      if (!Hit(s_.stabs, st)) continue;
      // Stabs are held for 1.2 steps and played an octave up with a brighter filter and three
      // voices. Plucks are held for half that time and have two.
      const float held = stab ? step_ * 1.2f : step_ * 0.6f;
      for (int n : notes) {
        ChordNote(StepTime(bar * kSteps + st), held, n + (stab ? 12 : 0), stab ? 0.7f : 0.55f,
                  stab ? 3200.0f : 2400.0f, 0.004f, stab ? 0.06f : 0.12f, stab ? 3 : 2);
      }
    }
  }

  // Adds to the bus it is given, but tests the end against total_, so out must be at least that
  // long.
  void Pluck(Buffer& out, float t, int midi, float gain, float width, float decay) {
    const size_t at = Index(t);
    Osc osc;
    Svf lp;
    const float hz = MidiToHz(static_cast<float>(midi));
    for (size_t i = 0; i < static_cast<size_t>(decay * 6.0f * kSr) && at + i < total_; ++i) {
      const float u = static_cast<float>(i) / kSr;
      const float env = AttackDecay(u, 0.002f, decay);
      lp.Process(osc.Square(hz / kSr, width), 600.0f + 4000.0f * env, 0.9f, kSr);
      out[at + i] += gain * env * lp.low;
    }
  }

  void Arp(int bar) {
    const std::vector<int> notes = Voicing(bar, s_.root + 7, 3);
    // Positions in the chord, where 3 stands for the root an octave up. The last four entries
    // break the up-and-down run, so the bar does not sound like a plain loop.
    static constexpr int kOrder[] = {0, 1, 2, 3, 2, 1, 0, 1, 2, 3, 2, 1, 0, 2, 1, 3};
    for (int st = 0; st < kSteps; ++st) {
      const int k = kOrder[st];
      const int note = k == 3 ? notes[0] + 12 : notes[static_cast<size_t>(k)];
      const float gain = SecondHalf(bar) ? 0.5f : 0.35f;
      Pluck(arp_, StepTime(bar * kSteps + st), note, gain, 0.25f, 0.09f);
    }
  }

  // ---------------------------------------------------------------- melody

  struct MotifNote {
    int step;
    int length;
    // Counted in scale steps from the chord under the note, not from the tonic, so one motif fits
    // whichever chord it is played over.
    int degree;
  };

  // Walks over two bars and decides at each free step whether a note starts. The decisions come
  // from rng_, so the style's seed and the order of calls together fix the tune.
  std::vector<MotifNote> MakeMotif() {
    std::vector<MotifNote> motif;
    int degree = rng_.Int(0, 3) * 2;
    for (int st = 0; st < 2 * kSteps;) {
      const bool strong = st % 4 == 0;
      // With a density of 0.3 the chance is 0.48 on a beat, 0.3 on other even steps and 0.135 on
      // odd ones, so the rhythm leans on the beat.
      const float chance = s_.density * (strong ? 1.6f : (st % 2 == 0 ? 1.0f : 0.45f));
      // No note starts in the last two steps, which leaves a breath between phrases. The random
      // draw comes first and happens even there; swapping the two tests would change the motifs
      // made afterwards.
      if (rng_.Uniform() < chance && st < 2 * kSteps - 2) {
        static constexpr int kMoves[] = {-2, -1, -1, 1, 1, 2, 0, 3, -3};
        degree = std::clamp(degree + kMoves[rng_.Int(0, 9)], -2, 9);
        // Rounds odd degrees up to the next even one, so 3 becomes 4 while 4 stays. Even degrees
        // stack in thirds from the chord's root.
        if (st % 8 == 0) degree = (degree + 1) / 2 * 2;  // chord tone on the beat
        int length = 1 + rng_.Int(0, strong ? 4 : 2);
        motif.push_back({st, length, degree});
        // Moves past the whole note, so notes in a motif do not overlap.
        st += length;
      } else {
        ++st;
      }
    }
    // A sparse style could draw no notes at all. One root note keeps the phrase alive and makes
    // the call to back() below valid.
    if (motif.empty()) motif.push_back({0, 4, 0});
    // The last note lasts at least three steps, so the phrase comes to rest.
    motif.back().length = std::max(motif.back().length, 3);
    return motif;
  }

  void LeadNote(float t, float held, int midi, float gain) {
    const size_t at = Index(t);
    const float hz = MidiToHz(static_cast<float>(midi));
    if (s_.lead == Lead::Bell) {
      // The bell is built in a buffer with 1.2 s of ring after the held time, and AddTo cuts what
      // would pass the end of the bus.
      Buffer one(static_cast<size_t>((held + 1.2f) * kSr), 0.0f);
      AddBell(one, kSr, 0.0f, hz, gain, 0.18f + held * 0.5f, 2.0f, 1.8f);
      AddBell(one, kSr, 0.0f, hz * 2.0f, gain * 0.25f, 0.12f, 3.0f, 0.8f);
      AddTo(lead_, one, at, 1.0f);
      return;
    }
    std::array<Osc, 5> osc;
    const int voices = s_.lead == Lead::Supersaw ? 5 : 2;
    for (int k = 0; k < voices; ++k) osc[k].phase = 0.23f * k;
    Svf lp;
    for (size_t i = 0; i < static_cast<size_t>((held + 0.4f) * kSr) && at + i < total_; ++i) {
      const float u = static_cast<float>(i) / kSr;
      // Vibrato waits 0.15 s and is full at 0.35 s, so short notes stay true and long ones come
      // alive.
      const float vib =
          1.0f + 0.006f * std::sin(kTwoPi * 5.5f * u) * std::clamp((u - 0.15f) / 0.2f, 0.0f, 1.0f);
      const float f = hz * vib / kSr;
      float x = 0.0f;
      if (s_.lead == Lead::Square) {
        x = osc[0].Square(f, 0.5f) * 0.7f + osc[1].Square(f * 1.004f, 0.25f) * 0.3f;
      } else {
        // Five voices are spread from 1.2% flat to 1.2% sharp around the note. With two, one is
        // 0.6% flat and the other true. Dividing by voices keeps the levels alike.
        for (int k = 0; k < voices; ++k)
          x += osc[k].Saw(f * (1.0f + 0.006f * (k - voices / 2))) / voices;
        x *= 1.6f;
      }
      const float env = Gate(u, held, 0.006f, 0.07f);
      lp.Process(x, 1200.0f + 3500.0f * std::exp(-u / 0.25f), 0.9f, kSr);
      lead_[at + i] += gain * env * lp.low;
    }
  }

  void PlayMotif(const std::vector<MotifNote>& motif, int firstBar, int octave, float gain) {
    for (const MotifNote& n : motif) {
      const int g = firstBar * kSteps + n.step;
      // Worked out per note, so a motif follows a chord change inside its two bars. Starting at
      // bar 2, step 20 is global step 52, which is in bar 3.
      const int bar = g / kSteps;
      const int midi = Pitch(ChordDegree(bar) + n.degree, s_.root + octave);
      LeadNote(StepTime(g), n.length * step_ * 0.9f, midi, gain);
    }
  }

  void Melody() {
    // All three are drawn before anything is played, and in this order; drawing them differently
    // would give every style a new tune.
    const std::vector<MotifNote> a = MakeMotif();
    const std::vector<MotifNote> b = MakeMotif();
    const std::vector<MotifNote> c = MakeMotif();
    // Phrases of two bars: A A A B | C C A B, the second half with a harmony a third above.
    const std::vector<MotifNote>* plan[] = {&a, &a, &a, &b, &c, &c, &a, &b};
    const int phrases = s_.bars / 2;
    for (int p = 0; p < phrases; ++p) {
      const auto& motif = *plan[p % 8];
      PlayMotif(motif, 2 * p, 12, 0.5f);
      // Adds the harmony in the last four bars: in a 16-bar loop, phrases 6 and 7.
      if (2 * p >= s_.bars - 4) {
        std::vector<MotifNote> third = motif;
        // Two scale degrees make a third that stays in key, major or minor as the scale has it.
        for (MotifNote& n : third) n.degree += 2;
        PlayMotif(third, 2 * p, 12, 0.22f);
      }
    }
  }

  // ---------------------------------------------------------------- mix

  static void AddTo(Buffer& out, const Buffer& in, size_t at, float gain) {
    for (size_t i = 0; i < in.size() && at + i < out.size(); ++i) out[at + i] += gain * in[i];
  }
  size_t Index(float t) const { return static_cast<size_t>(t * kSr); }

  // The kick's pump, periodic over the loop so the seam ducks like every other bar.
  Buffer Ducking() const {
    Buffer duck(loop_, 1.0f);
    for (float k : kicks_) {
      const size_t at = Index(k);
      for (size_t i = 0; i < static_cast<size_t>(0.25f * kSr); ++i) {
        const float u = static_cast<float>(i) / kSr;
        // Starts at 30% of its depth and is full after about 3 ms, which softens the drop. The
        // level bottoms out near 0.47 and recovers with a 90 ms time constant.
        const float depth = 0.55f * std::exp(-u / 0.09f) * std::min(u / 0.004f + 0.3f, 1.0f);
        // The wrap lets a kick near the end keep ducking the first samples of the next pass.
        float& d = duck[(at + i) % loop_];
        // Taking the minimum means that two close kicks duck no deeper than the stronger one.
        d = std::min(d, 1.0f - depth);
      }
    }
    return duck;
  }

  static float RmsDb(const Buffer& b) {
    double sum = 0.0;
    for (float v : b) sum += static_cast<double>(v) * v;
    // The tiny added value makes a silent bus read -120 dB, which Balance can recognise.
    return 10.0f * std::log10(static_cast<float>(sum / std::max<size_t>(b.size(), 1)) + 1e-12f);
  }

  // Each part is brought to its place in the mix by level, whatever its notes and sounds.
  void Balance() {
    struct Part {
      Buffer* bus;
      float db;
      Buffer* send;
    };
    // The reverb send belongs to the drums because the drum parts alone write to it. Scaling it by
    // the same gain keeps their reverb in proportion.
    const Part parts[] = {{&drums_, -13.0f, &verbSend_},
                          {&bass_, -17.0f, nullptr},
                          {&chords_, -20.0f, nullptr},
                          {&arp_, -23.0f, nullptr},
                          {&lead_, -18.0f, nullptr}};
    for (const Part& p : parts) {
      const float level = RmsDb(*p.bus);
      // A part the style does not use has a silent bus, and raising that to the target would need
      // a huge gain.
      if (level < -100.0f) continue;
      const float gain = DbToGain(p.db - level);
      for (float& v : *p.bus) v *= gain;
      if (p.send != nullptr) {
        for (float& v : *p.send) v *= gain;
      }
    }
  }

  Buffer Mix() {
    // Comes before the sample loop, which assumes that the buses are already at their places in
    // the mix.
    Balance();
    const Buffer duck = Ducking();
    Buffer out(total_, 0.0f);
    Delay delay(kSr);
    Reverb reverb(static_cast<float>(kSr), 0.78f, 0.45f);
    const int delaySamples = static_cast<int>(3.0f * step_ * kSr);  // dotted eighth
    OnePole bassHp, leadHp, mainHp;
    for (size_t i = 0; i < total_; ++i) {
      // The tail uses the duck values of the loop's opening, which is where it will be folded.
      const float d = duck[i % loop_];
      // The bass gives way less than the chords and arpeggio: when d is 0.47, it keeps about 76%
      // of its level. The lead and drums are not ducked.
      const float bass = bassHp.High(bass_[i], 35.0f, kSr) * (0.55f + 0.45f * d);
      const float chords = chords_[i] * d;
      const float arp = arp_[i] * d;
      const float lead = leadHp.High(lead_[i], 150.0f, kSr);
      // The lead and arpeggio feed the echo, and the echo in turn feeds the reverb below, so
      // repeats sink into the background.
      const float echo = delay.Process(0.4f * lead + 0.5f * arp, delaySamples, 0.38f, 0.4f);
      const float wet =
          reverb.Process(verbSend_[i] + 0.5f * chords + 0.4f * lead + 0.3f * arp + 0.4f * echo);
      const float dry = drums_[i] + bass + chords + arp + lead + 0.35f * echo + 0.5f * wet;
      out[i] = mainHp.High(dry, 25.0f, kSr);
    }
    // What rings past the end belongs to the loop's start.
    for (size_t i = loop_; i < total_; ++i) out[i - loop_] += out[i];
    // Cut only after the fold, since the samples removed here are the ones just added to the
    // start.
    out.resize(loop_);
    return out;
  }

  // A reference, so the Style must outlive the Song.
  const Style& s_;
  float step_;
  size_t loop_;
  size_t total_;
  Buffer drums_, bass_, chords_, arp_, lead_, verbSend_;
  std::vector<float> kicks_;
  Rng rng_;
};

const std::vector<std::pair<std::string, Style>>& Styles() {
  // Built once and kept until the program ends, which the pointers stored by MusicJobs depend on.
  // Each style has its own seed, so two styles do not share a tune by accident.
  static const std::vector<std::pair<std::string, Style>> kStyles = {
      {"music_menu",
       {112,
        16,
        65,
        kMajor,
        {0, 4, 5, 3},
        2,
        "x.......x.......",
        "....x.......x...",
        "..x...x...x...x.",
        "r..r..o.r..r.f..",
        "..x..x....x..x..",
        Lead::Bell,
        Chords::Pluck,
        true,
        false,
        false,
        0.12f,
        0.3f,
        1}},
      {"music_run_1",
       {128,
        16,
        57,
        kMinor,
        {0, 5, 2, 6},
        2,
        "X...x...X...x...",
        "....x.......x...",
        "..o...o...o...o.",
        "..r-..r-..o-..r-",
        "..x...x...x...x.",
        Lead::Supersaw,
        Chords::Stabs,
        true,
        false,
        false,
        0.0f,
        0.32f,
        2}},
      {"music_run_2",
       {140,
        16,
        64,
        kDorian,
        {0, 3, 0, 6},
        1,
        "x.....x...x.....",
        "....x.......x...",
        "xxxxxxxxxxxxxxox",
        "r.-.r.-.o.r.f.-.",
        "x.......x.......",
        Lead::Square,
        Chords::Pad,
        false,
        false,
        false,
        0.0f,
        0.38f,
        3}},
      {"music_run_3",
       {150,
        16,
        62,
        kMixolydian,
        {0, 6, 3, 0},
        2,
        "x.x...x.x.x...x.",
        "....x.......x...",
        "x.x.x.x.x.x.x.x.",
        "r.r.r.r.r.r.r.r.",
        "x..x..x...x..x..",
        Lead::Saw,
        Chords::Stabs,
        false,
        false,
        false,
        0.0f,
        0.34f,
        4}},
      {"music_run_4",
       {136,
        16,
        66,
        kMinor,
        {0, 6, 5, 6},
        2,
        "X...x...X...x...",
        "....x.......x...",
        "x.xxx.xxx.xxx.xo",
        "rorororororororo",
        "................",
        Lead::Bell,
        Chords::Pad,
        true,
        false,
        false,
        0.0f,
        0.3f,
        5}},
      {"music_boss_1",
       {155,
        16,
        60,
        kHarmonicMinor,
        {0, 5, 3, 4},
        2,
        "x..x..x...x..x..",
        "....x.......x...",
        "x.x.x.x.x.x.x.x.",
        "rrr.rrr.rrr.rr.r",
        "x.....x.....x...",
        Lead::Saw,
        Chords::Stabs,
        false,
        true,
        true,
        0.0f,
        0.28f,
        6}},
      {"music_boss_2",
       {165,
        16,
        64,
        kPhrygian,
        {0, 1, 0, 6},
        2,
        "x.xx..x.x.xx..x.",
        "....x.......x...",
        "x.x.x.x.x.x.x.x.",
        "r.rr.rr.rr.rr.r.",
        "x.......x.......",
        Lead::Square,
        Chords::Pad,
        true,
        true,
        true,
        0.0f,
        0.3f,
        7}},
      {"music_boss_3",
       {150,
        16,
        55,
        kHarmonicMinor,
        {0, 3, 5, 4},
        2,
        "x.........x.....",
        "........x.......",
        "xxxxxxxxxxxxxxxx",
        "r-------f---r---",
        "x.....x.....x...",
        Lead::Supersaw,
        Chords::Stabs,
        false,
        true,
        true,
        0.0f,
        0.26f,
        8}},
      {"music_boss_4",
       {170,
        16,
        59,
        kMinor,
        {0, 5, 6, 0},
        1,
        "x...x...x...x...",
        "..x...x...x...x.",
        "x.x.x.x.x.x.x.x.",
        "rorororororororo",
        "x..x..x.........",
        Lead::Saw,
        Chords::Stabs,
        true,
        true,
        true,
        0.0f,
        0.34f,
        9}},
  };
  return kStyles;
}

}  // namespace

std::vector<Job> MusicJobs() {
  std::vector<Job> jobs;
  for (const auto& [name, style] : Styles()) {
    // The job keeps a pointer into the static table, which stays valid after this function
    // returns.
    const Style* s = &style;
    // Each call builds a fresh Song from the style's seed, so making the same job again gives the
    // same loop.
    jobs.push_back({name, kSr, true, [s] { return Song(*s).Render(); }});
  }
  return jobs;
}

}  // namespace synth
