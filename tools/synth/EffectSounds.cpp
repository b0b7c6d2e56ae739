#include "tools/synth/EffectSounds.h"

#include <cmath>
#include <numbers>

#include "tools/synth/Envelope.h"
#include "tools/synth/Filter.h"
#include "tools/synth/Noise.h"
#include "tools/synth/Oscillator.h"
#include "tools/synth/Render.h"

namespace kv::synth {
namespace {

using Shape = Oscillator::Shape;
using Mode = Filter::Mode;
constexpr int kRate = kEffectRate;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Every effect peaks just under full scale and starts and ends in silence.
Sound finished(Sound sound) {
  sound.normalize(0.89);
  sound.softenEdges(0.001, 0.005);
  return sound;
}

}  // namespace

// A bright chirp falling fast, with a click of noise on the attack so rapid fire stays distinct.
Sound playerShot() {
  Oscillator square(Shape::Square, kRate);
  Oscillator sub(Shape::Triangle, kRate);
  Filter tone(Mode::LowPass, kRate);
  Noise noise(101);
  const Envelope pitch{{0.0, 1600.0}, {0.16, 260.0, -3.0}};
  const Envelope cutoff{{0.0, 9000.0}, {0.16, 1200.0, -3.0}};
  const Envelope loudness{{0.0, 0.0}, {0.002, 1.0}, {0.16, 0.0, -5.0}};
  const Envelope click{{0.0, 1.0}, {0.012, 0.0, -4.0}};
  return finished(render(kRate, 0.16, [&](double t) {
    const double f = pitch.at(t);
    const double body =
        tone.process(0.6 * square.next(f) + 0.4 * sub.next(f * 0.5), cutoff.at(t), 1.0);
    return body * loudness.at(t) + 0.3 * noise.next() * click.at(t);
  }));
}

// A longer, resonant zap with a fast wobble: the piercing weapon should sound unlike a bullet.
Sound laser() {
  Oscillator saw(Shape::Saw, kRate);
  Oscillator square(Shape::Square, kRate, 0.3);
  Filter ring(Mode::BandPass, kRate);
  const Envelope pitch{{0.0, 2600.0}, {0.42, 420.0, -2.5}};
  const Envelope loudness{{0.0, 0.0}, {0.004, 1.0}, {0.08, 0.7, -2.0}, {0.42, 0.0, -3.0}};
  return finished(render(kRate, 0.42, [&](double t) {
    const double f = pitch.at(t) * (1.0 + 0.03 * std::sin(kTwoPi * 28.0 * t));
    const double raw = 0.5 * saw.next(f) + 0.5 * square.next(f * 1.007);
    return (0.5 * raw + 0.5 * ring.process(raw, f * 2.0, 3.0)) * loudness.at(t);
  }));
}

namespace {

// An explosion: a low thump under filtered noise that darkens as it dies, with sparse crackle.
struct Blast {
  double seconds;
  std::uint32_t seed;
  Envelope cutoff;
  Envelope thumpPitch;
  Envelope thumpLoudness;
  Envelope loudness;
  double crackleDensity;
};

Sound blast(const Blast& b) {
  Noise noise(b.seed);
  Noise sparks(b.seed * 7 + 3);
  Filter body(Mode::LowPass, kRate);
  Filter rumble(Mode::LowPass, kRate);
  Filter crackleTone(Mode::BandPass, kRate);
  Oscillator thump(Shape::Sine, kRate);
  return finished(render(kRate, b.seconds, [&](double t) {
    const double n = noise.next();
    const double amp = b.loudness.at(t);
    const double spark = sparks.unit() < b.crackleDensity * amp ? sparks.next() : 0.0;
    const double s = 0.75 * body.process(n, b.cutoff.at(t), 0.9) * amp +
                     1.2 * rumble.process(n, 180.0) * amp +
                     0.8 * thump.next(b.thumpPitch.at(t)) * b.thumpLoudness.at(t) +
                     0.5 * crackleTone.process(spark, 2500.0, 1.5);
    // Soft saturation gives the thump its punch without hard clipping.
    return std::tanh(1.5 * s);
  }));
}

}  // namespace

Sound explosionLarge() {
  return blast({1.5,
                202,
                {{0.0, 4500.0}, {0.08, 2500.0, -2.0}, {1.5, 120.0, -4.0}},
                {{0.0, 110.0}, {0.4, 38.0, -3.0}},
                {{0.0, 0.0}, {0.004, 1.0}, {0.6, 0.0, -4.0}},
                {{0.0, 0.0}, {0.005, 1.0}, {0.3, 0.7, -1.0}, {1.5, 0.0, -2.5}},
                0.004});
}

Sound explosionSmall() {
  return blast({0.7,
                303,
                {{0.0, 6000.0}, {0.05, 3500.0, -2.0}, {0.7, 400.0, -4.0}},
                {{0.0, 160.0}, {0.2, 60.0, -3.0}},
                {{0.0, 0.0}, {0.003, 1.0}, {0.25, 0.0, -4.0}},
                {{0.0, 0.0}, {0.003, 1.0}, {0.12, 0.5, -1.5}, {0.7, 0.0, -3.5}},
                0.003});
}

// The classic two-note chime: a short B then a ringing E a fourth above.
Sound coin() {
  Oscillator square(Shape::Square, kRate, 0.25);
  Oscillator sine(Shape::Sine, kRate);
  Filter soften(Mode::LowPass, kRate);
  const Envelope loudness{{0.0, 0.0}, {0.003, 1.0}, {0.075, 0.8}, {0.08, 1.0}, {0.45, 0.0, -4.0}};
  return finished(render(kRate, 0.45, [&](double t) {
    const double f = t < 0.08 ? noteFrequency(83) : noteFrequency(88);
    return soften.process(0.5 * square.next(f) + 0.5 * sine.next(f), 6000.0) * loudness.at(t);
  }));
}

// A rising major arpeggio with a faint echo: something good was picked up.
Sound pickup() {
  constexpr int kNotes[] = {72, 76, 79, 84};
  constexpr double kStep = 0.06;
  Sound dry(kRate, 0.5);
  for (int i = 0; i < 4; ++i) {
    Oscillator triangle(Shape::Triangle, kRate);
    Oscillator square(Shape::Square, kRate);
    const double length = i == 3 ? 0.5 - 3 * kStep : kStep;
    const Envelope loudness{{0.0, 0.0}, {0.003, 1.0}, {length, 0.0, i == 3 ? -4.0 : -1.5}};
    const double f = noteFrequency(kNotes[i]);
    dry.mix(render(kRate, length,
                   [&](double t) {
                     return (0.7 * triangle.next(f) + 0.3 * square.next(f)) * loudness.at(t);
                   }),
            i * kStep);
  }
  Sound out(kRate, 0.55);
  out.mix(dry, 0.0);
  out.mix(dry, 0.09, 0.35);
  return finished(out);
}

namespace {

// A whoosh: noise through a swept, ringing band-pass over a swept engine tone.
Sound whoosh(double seconds, const Envelope& band, const Envelope& pitch,
             const Envelope& loudness) {
  Noise noise(404);
  Filter air(Mode::BandPass, kRate);
  Filter engine(Mode::LowPass, kRate);
  Oscillator saw(Shape::Saw, kRate);
  Oscillator detuned(Shape::Saw, kRate);
  return finished(render(kRate, seconds, [&](double t) {
    const double f = pitch.at(t);
    const double tone = engine.process(saw.next(f) + detuned.next(f * 1.503), f * 8.0);
    return (0.6 * air.process(noise.next(), band.at(t), 2.5) + 0.4 * tone) * loudness.at(t);
  }));
}

}  // namespace

Sound boostStart() {
  return whoosh(1.1, {{0.0, 300.0}, {0.8, 3500.0, 1.5}, {1.1, 2800.0}},
                {{0.0, 70.0}, {0.8, 260.0, -2.0}, {1.1, 250.0}},
                {{0.0, 0.0}, {0.25, 1.0, -2.0}, {0.8, 1.0}, {1.1, 0.0, -2.0}});
}

Sound boostEnd() {
  return whoosh(0.8, {{0.0, 3000.0}, {0.8, 250.0, -3.0}}, {{0.0, 260.0}, {0.8, 60.0, -2.0}},
                {{0.0, 0.0}, {0.01, 1.0}, {0.8, 0.0, -3.0}});
}

// Ignition pop, then a hiss over a rumble with a thin rising whistle as the rocket leaves.
Sound rocketLaunch() {
  Noise noise(505);
  Filter pop(Mode::LowPass, kRate);
  Filter hiss(Mode::BandPass, kRate);
  Filter rumble(Mode::LowPass, kRate);
  Oscillator whistle(Shape::Sine, kRate);
  const Envelope popLoudness{{0.0, 1.0}, {0.03, 0.0, -5.0}};
  const Envelope hissBand{{0.0, 5000.0}, {1.0, 1800.0, -1.0}};
  const Envelope loudness{{0.0, 0.0}, {0.03, 1.0, -2.0}, {0.3, 0.8}, {1.0, 0.0, -2.0}};
  const Envelope whistlePitch{{0.0, 900.0}, {1.0, 1500.0, -1.0}};
  return finished(render(kRate, 1.0, [&](double t) {
    const double n = noise.next();
    const double amp = loudness.at(t);
    return 0.8 * pop.process(n, 3000.0) * popLoudness.at(t) +
           0.6 * hiss.process(n, hissBand.at(t), 0.8) * amp + 2.5 * rumble.process(n, 180.0) * amp +
           0.08 * whistle.next(whistlePitch.at(t)) * amp *
               (0.7 + 0.3 * std::sin(kTwoPi * 11.0 * t));
  }));
}

// Lower and rounder than the player's shot, with a slow wobble, so enemy fire reads as hostile.
Sound enemyShot() {
  Oscillator triangle(Shape::Triangle, kRate);
  Oscillator square(Shape::Square, kRate, 0.25);
  Filter tone(Mode::LowPass, kRate);
  const Envelope pitch{{0.0, 900.0}, {0.24, 160.0, -2.5}};
  const Envelope loudness{{0.0, 0.0}, {0.003, 1.0}, {0.24, 0.0, -3.0}};
  return finished(render(kRate, 0.24, [&](double t) {
    const double f = pitch.at(t);
    const double wobble = 0.7 + 0.3 * std::sin(kTwoPi * 45.0 * t);
    return tone.process(0.6 * triangle.next(f) + 0.4 * square.next(f), 3500.0) * wobble *
           loudness.at(t);
  }));
}

// A dry, short tick for interface buttons.
Sound buttonClick() {
  Oscillator low(Shape::Sine, kRate);
  Oscillator high(Shape::Sine, kRate);
  Filter tick(Mode::HighPass, kRate);
  Noise noise(606);
  const Envelope loudness{{0.0, 0.0}, {0.0008, 1.0}, {0.05, 0.0, -7.0}};
  const Envelope tickLoudness{{0.0, 1.0}, {0.004, 0.0, -4.0}};
  return finished(render(kRate, 0.05, [&](double t) {
    return (0.7 * low.next(1900.0) + 0.3 * high.next(2850.0)) * loudness.at(t) +
           0.3 * tick.process(noise.next(), 3000.0) * tickLoudness.at(t);
  }));
}

// A bell for the splash logo: frequency modulation whose brightness dies away with the note.
Sound logoChime() {
  Oscillator carrier(Shape::Sine, kRate);
  Oscillator modulator(Shape::Sine, kRate);
  Oscillator fifth(Shape::Sine, kRate);
  const Envelope loudness{{0.0, 0.0}, {0.005, 1.0}, {1.6, 0.0, -4.0}};
  const Envelope brightness{{0.0, 3.0}, {1.6, 0.2, -3.0}};
  const double f = noteFrequency(81);
  return finished(render(kRate, 1.6, [&](double t) {
    const double fm = brightness.at(t) * modulator.next(f * 3.5);
    return (0.75 * carrier.next(f * (1.0 + 0.5 * fm)) + 0.25 * fifth.next(f * 1.5)) *
           loudness.at(t);
  }));
}

}  // namespace kv::synth
