/*
 * Renders notes and noise hits as layers added into a mono float buffer, then shapes that buffer
 * and converts it to 16-bit samples. Instruments fill in a Voice or NoiseVoice and hand it to Play
 * or PlayNoise, which add to what is already there, so layers can come in any order. Play turns
 * seconds into sample counts and picks a NoteLoop specialised for the waveform and options. The
 * whole-buffer passes work in place, so their order matters: Reverb has to run before FoldLoop for
 * its tail to wrap into the loop. ToClip comes last, because it clips whatever lies outside -1..1.
 */
#include "engine/art/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::art::synth {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kTableSize = 4096;

// One sine cycle plus an extra last entry, so that Sine can read entry i + 1 without wrapping when
// i is 4095.
const std::array<float, kTableSize + 1>& SineTable() {
    static const auto table = [] {
        std::array<float, kTableSize + 1> t{};
        for (int i = 0; i <= kTableSize; ++i) t[size_t(i)] = float(std::sin(kTwoPi * i / kTableSize));
        return t;
    }();
    return table;
}

// The phase counts cycles and must not be negative, since int() truncates towards zero. The
// fraction is taken before the index is masked, so phases past 1 wrap: 1.25 gives x = 5120, masked
// to entry 1024, the crest.
inline double Sine(double phase) {
    const auto& t = SineTable();
    double x = phase * kTableSize;
    int i = int(x);
    double f = x - i;
    i &= kTableSize - 1;
    return t[size_t(i)] + (t[size_t(i) + 1] - t[size_t(i)]) * f;
}

// Polynomial correction that smooths a waveform's jump over one sample on either side, which
// reduces aliasing. t is the phase in 0..1 and dt the phase step per sample. The result rises from
// -1 at t = 0 to 0 at t = dt, and from 0 at t = 1 - dt to nearly 1 just before the wrap. A saw at
// phase 0 thus becomes -1 - (-1) = 0, the middle of its jump.
inline double Blep(double t, double dt) {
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

struct Rng {
    uint32_t state;
    // Xorshift can never leave a zero state, so a zero seed is replaced. Equal seeds repeat the
    // same noise.
    explicit Rng(uint32_t seed) : state(seed ? seed : 0x9E3779B9u) {}
    double Next() {  // -1..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 2147483648.0 - 1.0;
    }
};

inline double Osc(Wave w, double phase, double dt, Rng& rng) {
    switch (w) {
        case Wave::Sine: return Sine(phase);
        // Starts at its peak: phase 0 gives 1 and phase 0.5 gives -1. There is no jump, so no Blep
        // is needed.
        case Wave::Triangle: return 4.0 * std::fabs(phase - 0.5) - 1.0;
        case Wave::Square: {
            double v = phase < 0.5 ? 1.0 : -1.0;
            v += Blep(phase, dt);
            // The falling edge sits at phase 0.5; shifting by half a cycle moves it to the wrap
            // point that Blep works around, and the sign flips because the jump goes down.
            v -= Blep(std::fmod(phase + 0.5, 1.0), dt);
            return v * 0.7;
        }
        case Wave::Saw: return (2.0 * phase - 1.0 - Blep(phase, dt)) * 0.7;
        case Wave::Noise: return rng.Next();
    }
    return 0.0;
}

// Attack, exponential decay towards a sustain level, and a linear release before the end.
struct Envelope {
    double attack, decay, sustain, release, duration;
    double level = 0;
    double decayFactor;
    Envelope(double a, double d, double s, double r, double dur)
        : attack(std::max(a, 1e-4)), decay(d), sustain(s), release(std::max(r, 1e-4)), duration(dur),
          decayFactor(d > 0 ? std::exp(-1.0 / (d * kRate)) : 1.0) {}
    double decayed = 1.0;
    // Stateful: each call past the attack applies one sample's worth of decay, so call it once per
    // sample with t rising. After decay seconds of this, decayed is about 0.37 (1/e).
    double At(double t) {
        double a;
        if (t < attack) {
            a = t / attack;
        } else {
            if (decay > 0) decayed *= decayFactor;
            a = decay > 0 ? sustain + (1.0 - sustain) * decayed : 1.0;
        }
        double left = duration - t;
        if (left < release) a *= std::max(0.0, left / release);
        return a;
    }
};

}  // namespace

// Equal temperament around note 69: 12 more doubles the frequency, so 81 gives 880 Hz.
double MidiHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

namespace {

// The inner loop of a note, specialised per waveform and option so that it stays branch-light:
// the music loops run a few million samples through it.
template <Wave W, bool Detune, bool Vibrato>
void NoteLoop(Buffer& b, long first, long n, long total, const Voice& v, double detune, double glide) {
    const long attackN = std::max(1L, long(v.attack * kRate));
    const double invAttack = 1.0 / double(attackN);
    const double decayFactor = v.decay > 0 ? std::exp(-1.0 / (v.decay * kRate)) : 1.0;
    // Without a decay the level is pinned at 1, whatever the voice's sustain says.
    const double sustain = v.decay > 0 ? v.sustain : 1.0;
    const long releaseN = std::max(1L, long(v.release * kRate));
    // Negative when the release is longer than the note; the fade then covers every sample and the
    // note never reaches full level.
    const long releaseStart = total - releaseN;
    const double invRelease = 1.0 / double(releaseN);
    const double vibStep = v.vibratoHz / kRate, vibDepth = 0.057762265 * v.vibratoSemitones;
    // The second oscillator starts a quarter cycle away, so that the two copies do not begin in
    // step.
    double decayed = 1.0, phase = 0, phase2 = 0.25, vibPhase = 0;
    double dt = v.freq / kRate;
    // Seeding from the start sample makes noise notes at different times differ, yet rendering the
    // same note again repeats it exactly.
    Rng rng(uint32_t(first * 2654435761u) ^ 0x1234567u);
    float* out = b.s.data();
    const long size = long(b.Size());
    for (long k = 0; k < n; ++k) {
        double a;
        if (k < attackN) {
            a = double(k) * invAttack;
        } else {
            decayed *= decayFactor;
            a = sustain + (1.0 - sustain) * decayed;
        }
        // Measured against total, not n, so cutting an inaudible tail short does not move the
        // release.
        if (k >= releaseStart) a *= double(total - k) * invRelease;
        double step = dt;
        if constexpr (Vibrato) {
            // 2^(x/12) is close enough to 1 + x ln2 / 12 for the fraction of a semitone used here.
            step *= 1.0 + vibDepth * Sine(vibPhase);
            vibPhase += vibStep;
            if (vibPhase >= 1.0) vibPhase -= 1.0;
        }
        double s = Osc(W, phase, step, rng);
        if constexpr (Detune) {
            // Averaging keeps the peak within that of a single oscillator.
            s = 0.5 * (s + Osc(W, phase2, step * detune, rng));
            phase2 += step * detune;
            if (phase2 >= 1.0) phase2 -= std::floor(phase2);
        }
        long idx = first + k;
        // Samples outside the buffer are dropped while phase, decay and pitch still advance, so a
        // note with a negative start comes in partway through.
        if (idx >= 0 && idx < size) out[idx] += float(v.volume * a * s);
        phase += step;
        if (phase >= 1.0) phase -= std::floor(phase);
        dt *= glide;
    }
}

// Turns the voice's run-time options into template arguments once per note, which keeps the tests
// out of the sample loop. Detune may go either way, hence the != 0.
template <Wave W>
void NoteLoopFor(Buffer& b, long first, long n, long total, const Voice& v, double detune, double glide) {
    bool d = v.detuneCents != 0, vib = v.vibratoSemitones > 0;
    if (d && vib) NoteLoop<W, true, true>(b, first, n, total, v, detune, glide);
    else if (d) NoteLoop<W, true, false>(b, first, n, total, v, detune, glide);
    else if (vib) NoteLoop<W, false, true>(b, first, n, total, v, detune, glide);
    else NoteLoop<W, false, false>(b, first, n, total, v, detune, glide);
}

}  // namespace

void Play(Buffer& b, double start, double duration, const Voice& v) {
    if (duration <= 0 || v.freq <= 0) return;
    long first = long(std::lround(start * kRate));
    long total = long(duration * kRate);
    // A note that decays to nothing needs no samples once it is below -60 dB.
    double audible = (v.sustain <= 0 && v.decay > 0) ? v.attack + v.decay * 7.0 : duration;
    // exp(-7) is about 0.0009, or -61 dB. With an attack of 0.004 and a decay of 0.05 the loop
    // stops after 0.354 s, however long the note is.
    long n = long(std::min(duration, audible) * kRate);
    // Per-sample factor that takes freq to freqEnd over total samples. For 150 to 45 Hz in 0.22 s
    // it is 0.3 to the power 1/9702.
    double glide = v.freqEnd > 0 ? std::pow(v.freqEnd / v.freq, 1.0 / double(std::max(total, 1L))) : 1.0;
    double detune = v.detuneCents != 0 ? std::pow(2.0, v.detuneCents / 1200.0) : 1.0;
    switch (v.wave) {
        case Wave::Sine: NoteLoopFor<Wave::Sine>(b, first, n, total, v, detune, glide); break;
        case Wave::Triangle: NoteLoopFor<Wave::Triangle>(b, first, n, total, v, detune, glide); break;
        case Wave::Square: NoteLoopFor<Wave::Square>(b, first, n, total, v, detune, glide); break;
        case Wave::Saw: NoteLoopFor<Wave::Saw>(b, first, n, total, v, detune, glide); break;
        case Wave::Noise: NoteLoopFor<Wave::Noise>(b, first, n, total, v, detune, glide); break;
    }
}

void PlayNoise(Buffer& b, double start, double duration, const NoiseVoice& v) {
    if (duration <= 0) return;
    long first = long(std::lround(start * kRate));
    long n = long(duration * kRate);
    Envelope env(v.attack, v.decay, 0.0, v.release, duration);
    Rng rng(v.seed);
    double low = 0, band = 0;
    // Both ends are held to at least 20 Hz, which keeps the ratio positive and finite.
    double glide = std::pow(std::max(v.toHz, 20.0) / std::max(v.fromHz, 20.0), 1.0 / double(std::max(n, 1L)));
    double fc = std::max(v.fromHz, 20.0);
    // q acts as damping: small values ring sharply around the centre, large ones widen the band.
    double q = std::clamp(v.resonance, 0.1, 1.6);
    for (long k = 0; k < n; ++k) {
        double t = double(k) / kRate;
        double in = rng.Next();
        // The cap applies to the coefficient, because this filter form goes unstable as g grows;
        // at 7000 Hz g is about 0.96. fc itself keeps gliding, so a sweep from 9000 to 1000 holds
        // at 7000 until fc drops below it.
        double g = 2.0 * std::sin(3.141592653589793 * std::min(fc, 7000.0) / kRate);
        // The order matters: low takes the previous sample's band, high takes the new low, and
        // band takes the new high.
        low += g * band;
        double high = in - low - q * band;
        band += g * high;
        double out = v.lowPass ? low : band;
        long idx = first + k;
        if (idx >= 0 && idx < long(b.Size())) b.s[size_t(idx)] += float(v.volume * env.At(t) * out);
        fc *= glide;
    }
}

// Sums five sine partials, mostly at non-integer ratios, whose higher members fade sooner. With a
// length of 1.2 the lowest has a time constant of 0.504 s and the highest 0.036 s.
void Bell(Buffer& b, double start, double midi, double volume, double length) {
    double f = MidiHz(midi);
    const double ratios[] = {1.0, 2.0, 2.76, 5.40, 8.93};
    const double amps[] = {1.0, 0.25, 0.45, 0.18, 0.07};
    const double decays[] = {0.42, 0.25, 0.18, 0.07, 0.03};
    for (int i = 0; i < 5; ++i) {
        // Drops partials near the top of hearing. For note 96 (2093 Hz) the ratio 8.93 would give
        // 18690 Hz and is skipped, while 5.40 gives 11302 Hz and stays.
        if (f * ratios[i] > 16000) continue;
        Voice v;
        v.freq = f * ratios[i];
        v.volume = volume * amps[i];
        v.attack = 0.002;
        v.decay = length * decays[i];
        v.release = 0.02;
        Play(b, start, length, v);
    }
}

void Marimba(Buffer& b, double start, double midi, double volume, double length) {
    double f = MidiHz(midi);
    Voice v;
    v.freq = f;
    v.volume = volume;
    v.attack = 0.003;
    v.decay = length * 0.35;
    v.release = 0.03;
    Play(b, start, length, v);
    // The same voice is reused for two short overtones, so attack and release carry over and only
    // the changed fields are set.
    v.freq = f * 3.93;
    v.volume = volume * 0.22;
    v.decay = 0.05;
    if (v.freq < 16000) Play(b, start, std::min(length, 0.3), v);
    v.freq = f * 10.0;
    v.volume = volume * 0.05;
    v.decay = 0.008;
    if (v.freq < 16000) Play(b, start, 0.06, v);
}

void Pluck(Buffer& b, double start, double midi, double volume, double length) {
    Voice v;
    v.freq = MidiHz(midi);
    v.wave = Wave::Triangle;
    v.volume = volume * 0.6;
    v.attack = 0.003;
    v.decay = length * 0.3;
    v.release = 0.03;
    Play(b, start, length, v);
    v.wave = Wave::Sine;
    // The octave layer has half the decay time of the body, so the tone darkens as it rings.
    v.freq *= 2.0;
    v.volume = volume * 0.35;
    v.decay = length * 0.15;
    Play(b, start, length, v);
}

void Pad(Buffer& b, double start, double duration, double midi, double volume) {
    Voice v;
    v.freq = MidiHz(midi);
    v.wave = Wave::Triangle;
    v.volume = volume;
    // Attack and release take at most 0.3 and 0.4 of the duration, so they cannot overlap on short
    // notes. Decay stays 0, which holds the level at full between them.
    v.attack = std::min(0.35, duration * 0.3);
    v.release = std::min(0.5, duration * 0.4);
    v.detuneCents = 9;
    v.vibratoHz = 4.5;
    v.vibratoSemitones = 0.04;
    Play(b, start, duration, v);
    v.wave = Wave::Sine;
    v.detuneCents = 0;
    v.freq *= 2.0;
    v.volume = volume * 0.3;
    Play(b, start, duration, v);
}

void Bass(Buffer& b, double start, double duration, double midi, double volume) {
    Voice v;
    v.freq = MidiHz(midi);
    v.volume = volume;
    v.attack = 0.006;
    v.decay = 0.25;
    // A sustain above zero also makes Play render the full duration instead of stopping early.
    v.sustain = 0.55;
    v.release = 0.06;
    Play(b, start, duration, v);
    v.wave = Wave::Triangle;
    v.volume = volume * 0.25;
    Play(b, start, duration, v);
}

void Lead(Buffer& b, double start, double duration, double midi, double volume) {
    Voice v;
    v.freq = MidiHz(midi);
    v.wave = Wave::Triangle;
    v.volume = volume;
    v.attack = 0.012;
    v.decay = 0.3;
    v.sustain = 0.6;
    v.release = std::min(0.12, duration * 0.4);
    v.vibratoHz = 5.5;
    // Short notes stay steady; the octave layer below has no vibrato at any length.
    v.vibratoSemitones = duration > 0.4 ? 0.12 : 0.0;
    Play(b, start, duration, v);
    v.wave = Wave::Sine;
    v.freq *= 2.0;
    v.volume = volume * 0.25;
    v.vibratoSemitones = 0;
    Play(b, start, duration, v);
}

// A sine falling quickly from 150 to 45 Hz. Its decay would outlast the 0.22 s, so the release is
// what brings it to zero.
void Kick(Buffer& b, double start, double volume) {
    Voice v;
    v.freq = 150;
    v.freqEnd = 45;
    v.volume = volume;
    v.attack = 0.002;
    v.decay = 0.09;
    v.release = 0.03;
    Play(b, start, 0.22, v);
}

// Band-passed noise gives the rattle and a short falling sine the body. Varying the seed between
// hits keeps the noise from repeating.
void Snare(Buffer& b, double start, double volume, uint32_t seed) {
    NoiseVoice n;
    n.volume = volume;
    n.fromHz = 2200;
    n.toHz = 1500;
    n.resonance = 1.2;
    n.decay = 0.055;
    n.seed = seed;
    PlayNoise(b, start, 0.2, n);
    Voice v;
    v.freq = 200;
    v.freqEnd = 160;
    v.volume = volume * 0.5;
    v.decay = 0.035;
    Play(b, start, 0.1, v);
}

void Hat(Buffer& b, double start, double volume, uint32_t seed) {
    NoiseVoice n;
    n.volume = volume;
    n.fromHz = 7000;
    n.toHz = 6500;
    n.resonance = 0.6;
    n.decay = 0.018;
    n.seed = seed;
    PlayNoise(b, start, 0.08, n);
}

void LowPass(Buffer& b, double cutoffHz) {
    // One-pole smoothing coefficient: a 1000 Hz cutoff gives a of about 0.133, so y closes 13% of
    // the gap to x at each sample.
    double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kRate);
    double y = 0;
    for (auto& x : b.s) {
        y += a * (x - y);
        x = float(y);
    }
}

void HighPass(Buffer& b, double cutoffHz) {
    double a = 1.0 - std::exp(-kTwoPi * cutoffHz / kRate);
    double y = 0;
    for (auto& x : b.s) {
        // y has to be updated before x is overwritten, since the output is the input minus its
        // low-passed copy.
        y += a * (x - y);
        x = float(x - y);
    }
}

// Four damped combs in parallel feed two all-passes in series. The buffer is not lengthened, so a
// tail needs room left at the end.
void Reverb(Buffer& b, double wet, double roomSize) {
    const int combDelays[] = {1116, 1188, 1277, 1356};
    const int allpassDelays[] = {556, 441};
    // Runs from 0.6 to 0.88, and 0.7 gives 0.796. It must stay below 1 or the combs would never
    // die away.
    double feedback = 0.6 + 0.28 * std::clamp(roomSize, 0.0, 1.0);
    const double damp = 0.3;
    std::vector<std::vector<float>> combs;
    for (int d : combDelays) combs.emplace_back(size_t(d), 0.0f);
    std::vector<double> combLow(4, 0.0);
    std::vector<size_t> combPos(4, 0);
    std::vector<std::vector<float>> alls;
    for (int d : allpassDelays) alls.emplace_back(size_t(d), 0.0f);
    std::vector<size_t> allPos(2, 0);
    for (auto& x : b.s) {
        double in = x * 0.25;
        double out = 0;
        for (size_t c = 0; c < 4; ++c) {
            auto& buf = combs[c];
            double y = buf[combPos[c]];
            combLow[c] = y * (1 - damp) + combLow[c] * damp;
            buf[combPos[c]] = float(in + combLow[c] * feedback);
            if (++combPos[c] == buf.size()) combPos[c] = 0;
            out += y;
        }
        for (size_t a = 0; a < 2; ++a) {
            auto& buf = alls[a];
            double y = buf[allPos[a]];
            // Stores the all-pass input before out is replaced on the next line.
            buf[allPos[a]] = float(out + y * 0.5);
            out = y - out * 0.5;
            if (++allPos[a] == buf.size()) allPos[a] = 0;
        }
        x = float(x + wet * out);
    }
}

void FoldLoop(Buffer& b, size_t loop) {
    if (loop == 0 || b.Size() <= loop) return;
    // Sources lie at or past loop and targets before it, so no sample is folded twice. With a loop
    // of 100, sample 230 lands on 30.
    for (size_t i = loop; i < b.Size(); ++i) b.s[i % loop] += b.s[i];
    b.s.resize(loop);
}

void Normalise(Buffer& b, double peak) {
    float m = 0;
    for (float x : b.s) m = std::max(m, std::fabs(x));
    // A silent buffer is left alone, which avoids dividing by zero.
    if (m <= 1e-9f) return;
    float k = float(peak / m);
    for (auto& x : b.s) x *= k;
}

void FadeEdges(Buffer& b, double fadeIn, double fadeOut) {
    size_t n = b.Size();
    size_t in = std::min(n, size_t(fadeIn * kRate)), out = std::min(n, size_t(fadeOut * kRate));
    // Raised-cosine fade from 0. A zero length skips the loop, so in is never a zero divisor.
    for (size_t i = 0; i < in; ++i) b.s[i] *= float(0.5 - 0.5 * std::cos(3.141592653589793 * double(i) / double(in)));
    for (size_t i = 0; i < out; ++i) {
        double k = 0.5 - 0.5 * std::cos(3.141592653589793 * double(i) / double(out));
        b.s[n - 1 - i] *= float(k);
    }
    // Holds even when both fades are 0, so that the clip starts and ends without a click.
    if (n > 0) {
        b.s[0] = 0;
        b.s[n - 1] = 0;
    }
}

void TrimTail(Buffer& b, double threshold) {
    float m = 0;
    for (float x : b.s) m = std::max(m, std::fabs(x));
    // The threshold is relative to the peak: 1e-4 means 80 dB below it.
    float limit = float(threshold) * std::max(m, 1e-9f);
    size_t last = 0;
    for (size_t i = 0; i < b.Size(); ++i)
        if (std::fabs(b.s[i]) > limit) last = i;
    // Keeps about 882 samples after the last loud one, and the next line leaves at least one
    // sample.
    size_t keep = std::min(b.Size(), last + size_t(0.02 * kRate));
    b.s.resize(std::max(keep, size_t(1)));
}

std::shared_ptr<AudioClip> ToClip(const std::string& name, const Buffer& b) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kRate;
    clip->channels = 1;
    clip->samples.reserve(b.Size());
    // Clamping first keeps loud mixes from overflowing int16_t; -1 maps to -32767, so the scale is
    // symmetric.
    for (float x : b.s) clip->samples.push_back(int16_t(std::lround(std::clamp(double(x), -1.0, 1.0) * 32767.0)));
    return clip;
}

}  // namespace engine::art::synth
