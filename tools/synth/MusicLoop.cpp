/*
 * Builds the music by rendering short drum, bass, arpeggio and pad sounds and mixing them into one
 * buffer at computed times. Each instrument function creates its own oscillators, filters and
 * noise, so no state passes from one note to the next. The loop is filled bar by bar from the
 * chord table, and the finished mix is scaled last. Instruments and buffer share one sample rate,
 * which the mixing relies on.
 */
#include "tools/synth/MusicLoop.h"

#include <array>

#include "tools/synth/Envelope.h"
#include "tools/synth/Filter.h"
#include "tools/synth/Noise.h"
#include "tools/synth/Oscillator.h"
#include "tools/synth/Render.h"

namespace kv::synth {
namespace {

using Shape = Oscillator::Shape;
using Mode = Filter::Mode;
constexpr int kRate = kMusicRate;
constexpr double kBeat = 60.0 / kMusicTempo;
// 0.125 s at 120 beats per minute, so a bar of sixteen lasts 2 s.
constexpr double kSixteenth = kBeat / 4.0;

// One chord per bar: A minor, F, C, G, a driving minor progression that resolves back to its
// start, so the loop never sounds finished.
struct Chord {
  int root;  // MIDI note of the arpeggio's root; the bass plays it two octaves down
  bool minor;
};
constexpr std::array<Chord, kMusicBars> kChords = {
    {{69, true}, {65, false}, {72, false}, {67, false}}};

Sound kick() {
  Oscillator sine(Shape::Sine, kRate);
  // Drops from 150 to 48 Hz within 0.12 s, then holds 48 until the sound ends.
  const Envelope pitch{{0.0, 150.0}, {0.12, 48.0, -4.0}};
  const Envelope loudness{{0.0, 0.0}, {0.002, 1.0}, {0.3, 0.0, -4.0}};
  return render(kRate, 0.3, [&](double t) { return sine.next(pitch.at(t)) * loudness.at(t); });
}

Sound snare(std::uint32_t seed) {
  Noise noise(seed);
  Filter band(Mode::BandPass, kRate);
  Oscillator body(Shape::Triangle, kRate);
  const Envelope loudness{{0.0, 0.0}, {0.001, 1.0}, {0.18, 0.0, -5.0}};
  return render(kRate, 0.18, [&](double t) {
    return (0.7 * band.process(noise.next(), 1800.0, 0.8) + 0.3 * body.next(190.0)) *
           loudness.at(t);
  });
}

Sound hat(std::uint32_t seed) {
  Noise noise(seed);
  Filter air(Mode::HighPass, kRate);
  const Envelope loudness{{0.0, 0.0}, {0.001, 1.0}, {0.05, 0.0, -5.0}};
  return render(kRate, 0.05,
                [&](double t) { return air.process(noise.next(), 6000.0) * loudness.at(t); });
}

Sound bassNote(int note) {
  Oscillator saw(Shape::Saw, kRate);
  Oscillator sub(Shape::Square, kRate);
  Filter tone(Mode::LowPass, kRate);
  const double f = noteFrequency(note);
  const Envelope cutoff{{0.0, 1800.0}, {0.2, 300.0, -3.0}};
  // Reaches zero at 0.25 s, exactly an eighth note, so consecutive bass notes meet without
  // overlapping.
  const Envelope loudness{{0.0, 0.0}, {0.003, 1.0}, {0.22, 0.5, -2.0}, {0.25, 0.0}};
  return render(kRate, 0.25, [&](double t) {
    return tone.process(0.7 * saw.next(f) + 0.3 * sub.next(f * 0.5), cutoff.at(t), 1.2) *
           loudness.at(t);
  });
}

// Lasts 0.11 s, shorter than a sixteenth's 0.125 s, which leaves a small gap between steps.
Sound arpNote(int note) {
  Oscillator square(Shape::Square, kRate, 0.3);
  Filter tone(Mode::LowPass, kRate);
  const double f = noteFrequency(note);
  const Envelope loudness{{0.0, 0.0}, {0.002, 1.0}, {0.11, 0.0, -3.0}};
  return render(kRate, 0.11,
                [&](double t) { return tone.process(square.next(f), 3500.0) * loudness.at(t); });
}

Sound padChord(const Chord& chord) {
  const int third = chord.minor ? 3 : 4;
  // Root, third and fifth, an octave down: root - 5 is root - 12 + 7, so A minor gives 57, 60, 64.
  const std::array<int, 3> notes = {chord.root - 12, chord.root - 12 + third, chord.root - 5};
  std::array<Oscillator, 6> voices = {Oscillator(Shape::Saw, kRate), Oscillator(Shape::Saw, kRate),
                                      Oscillator(Shape::Saw, kRate), Oscillator(Shape::Saw, kRate),
                                      Oscillator(Shape::Saw, kRate), Oscillator(Shape::Saw, kRate)};
  Filter tone(Mode::LowPass, kRate);
  const double bar = 4 * kBeat;
  const Envelope loudness{{0.0, 0.0}, {0.3, 1.0, -2.0}, {bar - 0.2, 0.8}, {bar, 0.0, -2.0}};
  return render(kRate, bar, [&](double t) {
    double sum = 0.0;
    for (std::size_t i = 0; i < notes.size(); ++i) {
      // Each note twice, a little apart in pitch, for a slow chorus.
      const double f = noteFrequency(notes[i]);
      sum += voices[2 * i].next(f * 0.997) + voices[2 * i + 1].next(f * 1.003);
    }
    // Dividing by the six voices keeps their sum near the range of one.
    return tone.process(sum / 6.0, 900.0) * loudness.at(t);
  });
}

}  // namespace

Sound musicLoop() {
  Sound loop(kRate, kMusicSeconds);
  const Sound kickDrum = kick();
  // Semitones above the bass root; 12 is the octave and 7 the fifth.
  constexpr std::array<int, 8> kBassPattern = {0, 0, 12, 0, 0, 12, 0, 7};
  constexpr std::array<int, 8> kArpPattern = {0, 1, 2, 3, 2, 1, 2, 3};  // up, then rocking
  // Advances with every snare and hat, so each hit gets different noise while every run repeats
  // the same sequence.
  std::uint32_t seed = 1;

  for (int bar = 0; bar < kMusicBars; ++bar) {
    const Chord& chord = kChords[static_cast<std::size_t>(bar)];
    const double barStart = bar * 4 * kBeat;
    // Semitones above the root, which kArpPattern picks by index: step 3 takes entry 3, an octave
    // up.
    const std::array<int, 4> tones = {0, chord.minor ? 3 : 4, 7, 12};
    // Wrapped, so the tails of the last bar sound under the first and the loop has no seam.
    loop.mix(padChord(chord), barStart, 0.10, true);
    for (int beat = 0; beat < 4; ++beat) {
      const double at = barStart + beat * kBeat;
      loop.mix(kickDrum, at, 0.9, true);
      if (beat % 2 == 1) loop.mix(snare(seed++), at, 0.35, true);
      loop.mix(hat(seed++), at + kBeat / 2.0, 0.15, true);
    }
    for (std::size_t eighth = 0; eighth < kBassPattern.size(); ++eighth) {
      const double at = barStart + static_cast<double>(eighth) * 2.0 * kSixteenth;
      loop.mix(bassNote(chord.root - 24 + kBassPattern[eighth]), at, 0.45, true);
    }
    for (int step = 0; step < 16; ++step) {
      const int tone =
          tones[static_cast<std::size_t>(kArpPattern[static_cast<std::size_t>(step % 8)])];
      // Every other bar the arpeggio climbs an octave higher on its second half.
      const int lift = (bar % 2 == 1 && step >= 8) ? 12 : 0;
      const Sound note = arpNote(chord.root + tone + lift);
      const double at = barStart + step * kSixteenth;
      loop.mix(note, at, 0.14, true);
      // In the last bar, step 15 starts at 7.875 s, so its echo at 8.25 s wraps to 0.25 s.
      loop.mix(note, at + 3.0 * kSixteenth, 0.06, true);  // a dotted-eighth echo
    }
  }
  // Overlapping parts can sum past 1, so the gains above set only the balance and this sets the
  // level.
  loop.normalize(0.8);
  return loop;
}

}  // namespace kv::synth
