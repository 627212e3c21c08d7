#pragma once
// A tiny synthesiser for the game's sounds: table oscillators, pitch sweeps, envelopes, noise,
// simple filters and a small reverb, mixed into float buffers and turned into 16-bit clips.

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine::art::synth {

constexpr int kRate = 44100;

double MidiHz(double midi);

struct Buffer {
    std::vector<float> s;
    explicit Buffer(double seconds) : s(size_t(std::max(0.0, seconds) * kRate) + 1, 0.0f) {}
    size_t Size() const { return s.size(); }
    double Seconds() const { return double(s.size()) / kRate; }
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };

struct Voice {
    double freq = 440;
    double freqEnd = 0;      // 0: no sweep; otherwise an exponential glide over the note
    Wave wave = Wave::Sine;
    double volume = 0.5;
    double attack = 0.004;   // seconds
    double decay = 0;        // time constant of the exponential fall after the attack; 0 = none
    double sustain = 0;      // level the decay falls towards (0..1)
    double release = 0.01;   // fade at the end of the note
    double vibratoHz = 0, vibratoSemitones = 0;
    double detuneCents = 0;  // a second, detuned copy for width (0 = none)
};

// Adds a note starting at start (seconds) lasting duration (release included).
void Play(Buffer& b, double start, double duration, const Voice& v);

// Noise with a band-pass (state-variable) filter whose centre glides from fromHz to toHz.
struct NoiseVoice {
    double volume = 0.3;
    double fromHz = 1000, toHz = 1000;
    double resonance = 0.7;  // 0.1 (sharp) .. 1.4 (wide)
    double attack = 0.003, decay = 0.1, release = 0.01;
    bool lowPass = false;    // low-pass instead of band-pass
    uint32_t seed = 1;
};
void PlayNoise(Buffer& b, double start, double duration, const NoiseVoice& v);

// Instruments built from the above.
void Bell(Buffer& b, double start, double midi, double volume, double length = 1.2);
void Marimba(Buffer& b, double start, double midi, double volume, double length = 0.6);
void Pluck(Buffer& b, double start, double midi, double volume, double length = 0.35);
void Pad(Buffer& b, double start, double duration, double midi, double volume);
void Bass(Buffer& b, double start, double duration, double midi, double volume);
void Lead(Buffer& b, double start, double duration, double midi, double volume);
void Kick(Buffer& b, double start, double volume);
void Snare(Buffer& b, double start, double volume, uint32_t seed);
void Hat(Buffer& b, double start, double volume, uint32_t seed);

void LowPass(Buffer& b, double cutoffHz);
void HighPass(Buffer& b, double cutoffHz);
// A small Schroeder reverb mixed in at wet.
void Reverb(Buffer& b, double wet, double roomSize = 0.7);
// Folds everything after loopSamples back onto the start, so that the clip loops seamlessly.
void FoldLoop(Buffer& b, size_t loopSamples);
void Normalise(Buffer& b, double peak);
void FadeEdges(Buffer& b, double fadeIn, double fadeOut);
// Cuts trailing silence (below threshold) but keeps a short tail.
void TrimTail(Buffer& b, double threshold = 1e-4);

std::shared_ptr<AudioClip> ToClip(const std::string& name, const Buffer& b);

}  // namespace engine::art::synth
