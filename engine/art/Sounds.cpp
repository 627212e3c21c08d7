// The sound effects, one recipe per sound slot.

#include "engine/art/SoundCatalogue.h"
#include "engine/art/Synth.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace engine::art {

using namespace synth;

namespace {

// One sound. The volumes used inside make only balance its voices against each other, since peak
// sets the final level. seconds is the length before room for the reverb tail is added.
struct Recipe {
    double seconds;
    double peak;     // loudness after normalising (full scale = 1)
    double reverb;   // wet amount, 0 for none
    std::function<void(Buffer&)> make;
};

// Notes by name for readability (C4 = 60).
[[maybe_unused]] constexpr double C4 = 60, D4 = 62, E4 = 64, F4 = 65, G4 = 67, A4 = 69, B4 = 71;
// These are note numbers, not hertz: adding 12 goes up an octave. Bell, Marimba, Pad and Brass are
// given the number itself, while Voice::freq and Blip need MidiHz or a plain frequency.
constexpr double C5 = 72, D5 = 74, E5 = 76, F5 = 77, G5 = 79, A5 = 81, B5 = 83;
constexpr double C6 = 84, D6 = 86, E6 = 88, G6 = 91, A6 = 93, C7 = 96;

// A short tone sliding between two frequencies in hertz; most of the small interface sounds are
// made of these.
void Blip(Buffer& b, double t, double from, double to, double len, double vol, Wave w = Wave::Sine) {
    Voice v;
    v.freq = from;
    v.freqEnd = to;
    v.wave = w;
    v.volume = vol;
    v.attack = 0.002;
    v.decay = len * 0.45;
    // The release shrinks with very short tones so that it doesn't take up most of them: 0.04 s
    // gets 0.012, and from about 0.07 s on it stays at 0.02.
    v.release = std::min(0.02, len * 0.3);
    Play(b, t, len, v);
}

void Whoosh(Buffer& b, double t, double from, double to, double len, double vol, uint32_t seed) {
    NoiseVoice n;
    n.volume = vol;
    n.fromHz = from;
    n.toHz = to;
    n.resonance = 0.5;
    // Attack, decay and release are 35, 35 and 30 percent of the length, so the noise swells and
    // dies away exactly within len.
    n.attack = len * 0.35;
    n.decay = len * 0.35;
    n.release = len * 0.3;
    n.seed = seed;
    PlayNoise(b, t, len, n);
}

void Pop(Buffer& b, double t, double baseHz, double vol, uint32_t seed) {
    // A bubble pops with a quick upward chirp and a tiny splash.
    Blip(b, t, baseHz, baseHz * 2.1, 0.07, vol);
    // A fainter second chirp at one and a half times the pitch, 4 ms later, thickens the first.
    Blip(b, t + 0.004, baseHz * 1.5, baseHz * 3.0, 0.05, vol * 0.35);
    NoiseVoice n;
    n.volume = vol * 0.35;
    n.fromHz = 3500;
    n.toHz = 2000;
    n.resonance = 0.8;
    n.decay = 0.012;
    n.seed = seed;
    PlayNoise(b, t, 0.05, n);
}

// Scatters count high bells over len, each quieter than the one before: four of them play at 1,
// 0.875, 0.75 and 0.625 of vol. The same seed gives the same pattern each time.
void Sparkles(Buffer& b, double t, double len, int count, double vol, uint32_t seed) {
    uint32_t s = seed;
    const double notes[] = {C6, E6, G6, A6, C7, D6};
    for (int i = 0; i < count; ++i) {
        // The unsigned product is meant to wrap. Timing and pitch below are taken from the upper
        // bits, because the low bits of such a generator repeat after a few steps.
        s = s * 1664525u + 1013904223u;
        // Evenly spaced starts, each delayed by 0 to 40 ms so that they don't sound mechanical.
        double at = t + len * double(i) / count + 0.01 * double((s >> 16) % 5);
        Bell(b, at, notes[(s >> 24) % 6] + 12, vol * (1.0 - 0.5 * double(i) / count), 0.35);
    }
}

// Low-passed noise sweeping down from 1400 to 120 Hz carries the blast, and a tone dropping from
// 120 to 35 Hz adds the thump, ending at 80 percent of the length.
void Boom(Buffer& b, double t, double len, double vol, uint32_t seed) {
    NoiseVoice n;
    n.volume = vol;
    n.fromHz = 1400;
    n.toHz = 120;
    n.lowPass = true;
    n.resonance = 1.0;
    n.attack = 0.004;
    n.decay = len * 0.3;
    n.release = len * 0.3;
    n.seed = seed;
    PlayNoise(b, t, len, n);
    Voice v;
    v.freq = 120;
    v.freqEnd = 35;
    v.volume = vol * 0.9;
    v.attack = 0.003;
    v.decay = len * 0.25;
    v.release = 0.05;
    Play(b, t, len * 0.8, v);
}

void Zap(Buffer& b, double t, double len, double vol, uint32_t seed) {
    uint32_t s = seed;
    // Short bursts of buzzing saw at jittering pitch, with crackle on top.
    for (double at = 0; at < len; at += 0.035) {
        s = s * 1664525u + 1013904223u;
        // Each burst falls an octave, from 2f to f, with f between 90 and 229 Hz. Bursts start
        // every 35 ms but last 40, so they overlap slightly and leave no gaps; a len of 0.4 gives
        // twelve.
        double f = 90.0 + double((s >> 16) % 140);
        Voice v;
        v.freq = f * 2;
        v.freqEnd = f;
        v.wave = Wave::Saw;
        // Later bursts fade in a straight line towards the end of the zap.
        v.volume = vol * 0.5 * (1.0 - at / len);
        v.attack = 0.002;
        v.decay = 0.02;
        v.release = 0.005;
        Play(b, t + at, 0.04, v);
    }
    NoiseVoice n;
    n.volume = vol * 0.8;
    n.fromHz = 5000;
    n.toHz = 1500;
    n.resonance = 0.9;
    n.attack = 0.002;
    n.decay = len * 0.3;
    n.seed = seed + 7;
    PlayNoise(b, t, len, n);
}

// inst is called as (buffer, start, note, volume, length), which suits Bell and Marimba. Pad is
// called with the length before the note, so it doesn't fit here. vol applies to each note, so
// more notes make a louder chord.
void Chord(Buffer& b, double t, std::initializer_list<double> notes, double vol, double len,
           void (*inst)(Buffer&, double, double, double, double) = Bell) {
    for (double n : notes) inst(b, t, n, vol, len);
}

void Arpeggio(Buffer& b, double t, std::initializer_list<double> notes, double step, double vol, double len,
              void (*inst)(Buffer&, double, double, double, double) = Bell) {
    int i = 0;
    // Notes start step apart but each rings for len, so they overlap when len is longer than step.
    for (double n : notes) inst(b, t + step * i++, n, vol, len);
}

void Brass(Buffer& b, double t, double len, double midi, double vol) {
    Voice v;
    v.freq = MidiHz(midi);
    v.wave = Wave::Square;
    v.volume = vol * 0.5;
    v.attack = 0.02;
    v.decay = 0.3;
    v.sustain = 0.7;
    v.release = 0.12;
    v.detuneCents = 6;
    Play(b, t, len, v);
    // The second layer reuses v, so pitch and envelope carry over. Only the wave, the volume and
    // the detuning change, which sets a steady triangle under the detuned square.
    v.wave = Wave::Triangle;
    v.volume = vol * 0.6;
    v.detuneCents = 0;
    Play(b, t, len, v);
}

// Maps each sound name to its recipe. The map is built on the first call and shared afterwards,
// and std::less<> lets it be searched with a string_view without making a string. The lambdas only
// run when SynthesiseSound calls make.
const std::map<std::string, Recipe, std::less<>>& Recipes() {
    static const std::map<std::string, Recipe, std::less<>> recipes = [] {
        std::map<std::string, Recipe, std::less<>> r;
        // --- interface ---
        r["common_button"] = {0.12, 0.55, 0, [](Buffer& b) {
            Blip(b, 0, 900, 650, 0.07, 0.8);
            Blip(b, 0, 1800, 1300, 0.03, 0.2);
        }};
        r["popup_in"] = {0.35, 0.5, 0.2, [](Buffer& b) {
            Whoosh(b, 0, 500, 3000, 0.22, 0.6, 11);
            Blip(b, 0.14, 660, 990, 0.14, 0.5);
        }};
        // The reverse of popup_in: the noise sweeps down instead of up, and so does the chirp.
        r["popup_out"] = {0.35, 0.45, 0.2, [](Buffer& b) {
            Whoosh(b, 0, 3000, 500, 0.22, 0.6, 12);
            Blip(b, 0.1, 880, 560, 0.14, 0.45);
        }};
        r["common_fill"] = {0.14, 0.45, 0, [](Buffer& b) { Blip(b, 0, 520, 820, 0.11, 0.7, Wave::Triangle); }};
        r["play_progress"] = {0.06, 0.35, 0, [](Buffer& b) { Blip(b, 0, 1500, 1450, 0.04, 0.6); }};
        r["common_getcoin"] = {0.5, 0.55, 0.15, [](Buffer& b) {
            Voice v;
            v.wave = Wave::Square;
            v.volume = 0.25;
            v.attack = 0.002;
            v.decay = 0.06;
            v.freq = MidiHz(B5);
            Play(b, 0, 0.07, v);
            v.freq = MidiHz(E6);
            v.decay = 0.15;
            // Starts at 0.065, just before the first note ends at 0.07, so the two run together as
            // one coin sound. A bell doubles each of them.
            Play(b, 0.065, 0.3, v);
            Bell(b, 0, B5, 0.5, 0.2);
            Bell(b, 0.065, E6, 0.6, 0.4);
        }};
        // --- shooting and the board ---
        r["bubble_shoot"] = {0.25, 0.55, 0, [](Buffer& b) {
            Blip(b, 0, 320, 950, 0.14, 0.7, Wave::Triangle);
            Whoosh(b, 0, 900, 3500, 0.18, 0.5, 21);
        }};
        r["bubble_bounce"] = {0.08, 0.45, 0, [](Buffer& b) {
            Blip(b, 0, 1250, 1000, 0.05, 0.6);
            Blip(b, 0, 620, 540, 0.06, 0.4);
        }};
        r["bubble_join"] = {0.14, 0.5, 0, [](Buffer& b) {
            Blip(b, 0, 520, 300, 0.09, 0.7);
            Blip(b, 0, 190, 150, 0.07, 0.5);
        }};
        r["bubble_pop1"] = {0.12, 0.55, 0, [](Buffer& b) { Pop(b, 0, 520, 0.8, 31); }};
        r["bubble_fall"] = {0.45, 0.4, 0.15, [](Buffer& b) {
            Voice v;
            v.freq = 950;
            v.freqEnd = 280;
            v.wave = Wave::Triangle;
            v.volume = 0.6;
            v.attack = 0.01;
            v.decay = 0.25;
            v.release = 0.08;
            v.vibratoHz = 14;
            v.vibratoSemitones = 0.3;
            Play(b, 0, 0.4, v);
        }};
        r["bubble_switch"] = {0.22, 0.5, 0.1, [](Buffer& b) {
            Whoosh(b, 0, 1200, 2600, 0.14, 0.35, 41);
            Blip(b, 0.0, 600, 700, 0.06, 0.6, Wave::Triangle);
            Blip(b, 0.06, 900, 1050, 0.08, 0.6, Wave::Triangle);
        }};
        // Six pops up a pentatonic scale for the cascade of falling balls.
        const double cascade[] = {C5, D5, E5, G5, A5, C6};
        // Makes clear_bubbles1 to clear_bubbles6, the names that SlotOrder builds in the same way.
        for (int i = 0; i < 6; ++i) {
            double note = cascade[i];
            // Captured by value because cascade and i are gone by the time the recipe runs. Around
            // C5 (72) the pop sits an octave below at 60 and the bell an octave above at 84.
            r["clear_bubbles" + std::to_string(i + 1)] = {0.4, 0.5, 0.2, [note, i](Buffer& b) {
                Pop(b, 0, MidiHz(note - 12), 0.7, uint32_t(50 + i));
                Bell(b, 0.02, note + 12, 0.25, 0.3);
            }};
        }
        // --- special balls ---
        r["bubble_beam"] = {0.7, 0.5, 0.2, [](Buffer& b) {
            Voice v;
            v.freq = 1600;
            v.freqEnd = 420;
            v.volume = 0.6;
            v.attack = 0.005;
            v.decay = 0.35;
            v.release = 0.1;
            v.vibratoHz = 28;
            v.vibratoSemitones = 0.6;
            Play(b, 0, 0.6, v);
            v.freq = 200;
            v.freqEnd = 150;
            v.wave = Wave::Triangle;
            v.volume = 0.3;
            // v still holds the settings of the first layer. Without this the low layer would
            // wobble as well.
            v.vibratoSemitones = 0;
            Play(b, 0, 0.6, v);
        }};
        r["bubble_fire"] = {0.6, 0.55, 0.15, [](Buffer& b) { Boom(b, 0, 0.5, 0.6, 61); }};
        r["bubble_ice"] = {0.6, 0.45, 0.3, [](Buffer& b) {
            const double partials[] = {2600, 3400, 4100, 2900, 4700, 3800};
            for (int i = 0; i < 6; ++i) {
                Voice v;
                v.freq = partials[i];
                v.volume = 0.3;
                v.attack = 0.001;
                // The six tones enter 25 ms apart and each rings a little longer than the last,
                // with decays from 0.06 to 0.16 s. The last one ends at 0.425, within the 0.6 s of
                // the recipe.
                v.decay = 0.06 + 0.02 * i;
                v.release = 0.02;
                Play(b, 0.025 * i, 0.3, v);
            }
            NoiseVoice n;
            n.volume = 0.3;
            n.fromHz = 6500;
            n.toHz = 4000;
            n.decay = 0.05;
            n.seed = 71;
            PlayNoise(b, 0, 0.2, n);
        }};
        r["bubble_lightning"] = {0.5, 0.45, 0.15, [](Buffer& b) {
            Zap(b, 0, 0.4, 0.6, 81);
            // Filters everything in the buffer so far, so it has to follow the zap it softens.
            LowPass(b, 3500);
        }};
        r["bubble_magic"] = {0.8, 0.5, 0.35, [](Buffer& b) {
            Arpeggio(b, 0, {C6, E6, G6, C7}, 0.05, 0.45, 0.5);
            Sparkles(b, 0.1, 0.4, 5, 0.25, 91);
        }};
        // --- boosters ---
        r["charging_Booster_max"] = {1.1, 0.55, 0.35, [](Buffer& b) {
            Voice v;
            v.freq = 300;
            v.freqEnd = 1200;
            v.wave = Wave::Triangle;
            v.volume = 0.4;
            v.attack = 0.15;
            v.release = 0.05;
            Play(b, 0, 0.38, v);
            // Enters at 0.35, while the rising tone is still sounding until 0.38, so the charge
            // runs straight into the chord.
            Chord(b, 0.35, {C6, E6, G6}, 0.35, 0.7);
            Sparkles(b, 0.38, 0.5, 6, 0.2, 101);
        }};
        r["item_rainbow_paint"] = {1.0, 0.5, 0.35, [](Buffer& b) {
            // Eight notes 0.04 s apart: the last starts at 0.28 and rings until 0.73, over pads
            // that hold for 0.8.
            Arpeggio(b, 0, {C5, D5, E5, G5, A5, C6, D6, E6}, 0.04, 0.4, 0.45);
            Pad(b, 0, 0.8, C5, 0.15);
            Pad(b, 0, 0.8, E5, 0.12);
            Pad(b, 0, 0.8, G5, 0.12);
        }};
        r["item_fire"] = {1.3, 0.7, 0.2, [](Buffer& b) { Boom(b, 0, 1.2, 0.8, 111); }};
        r["item_firecracker"] = {1.0, 0.6, 0.2, [](Buffer& b) {
            // Uneven gaps make the bangs sound random. The last starts at 0.7 and lasts 0.12, so
            // it ends within the one second of the recipe.
            const double times[] = {0.0, 0.11, 0.19, 0.33, 0.42, 0.58, 0.7};
            for (int i = 0; i < 7; ++i) {
                NoiseVoice n;
                n.volume = 0.7 - 0.06 * i;
                // The noise cycles through three pitches and the blip below through four, so no
                // pairing recurs within the seven bangs. The noise volume falls from 0.7 to 0.34.
                n.fromHz = 3000 + 300.0 * (i % 3);
                n.toHz = 900;
                n.resonance = 1.1;
                n.attack = 0.001;
                n.decay = 0.03;
                n.seed = uint32_t(120 + i);
                PlayNoise(b, times[i], 0.12, n);
                Blip(b, times[i], 900 + 150.0 * (i % 4), 400, 0.05, 0.35);
            }
        }};
        r["item_lightning"] = {1.2, 0.65, 0.25, [](Buffer& b) {
            Zap(b, 0, 0.45, 0.6, 131);
            NoiseVoice n;
            n.volume = 0.9;
            n.fromHz = 260;
            n.toHz = 90;
            // Low-passed noise with a slow attack makes the rumble of thunder behind the zap. It
            // starts at 0.05 and runs to 1.15 of the 1.2 seconds.
            n.lowPass = true;
            n.attack = 0.05;
            n.decay = 0.35;
            n.release = 0.2;
            n.seed = 132;
            PlayNoise(b, 0.05, 1.1, n);
            LowPass(b, 4000);
        }};
        r["item_rainbow"] = {1.4, 0.55, 0.4, [](Buffer& b) {
            Arpeggio(b, 0, {C5, E5, G5, A5, C6, E6, G6, A6, C7}, 0.045, 0.35, 0.6);
            Pad(b, 0, 1.1, C4, 0.15);
            Pad(b, 0, 1.1, G4, 0.12);
            Pad(b, 0, 1.1, E5, 0.1);
        }};
        // --- level flow ---
        r["play_ready"] = {0.9, 0.55, 0.3, [](Buffer& b) {
            Whoosh(b, 0, 600, 2400, 0.3, 0.3, 141);
            // Two rising notes, G5 then C6, with a bell doubling the second as an accent.
            Marimba(b, 0.05, G5, 0.6, 0.4);
            Marimba(b, 0.2, C6, 0.7, 0.6);
            Bell(b, 0.2, C6, 0.25, 0.6);
        }};
        r["play_10move"] = {0.9, 0.5, 0.25, [](Buffer& b) {
            Bell(b, 0, A5, 0.6, 0.5);
            Bell(b, 0.22, F5, 0.6, 0.6);
        }};
        r["popup_outofmoves"] = {0.8, 0.5, 0.2, [](Buffer& b) {
            Voice v;
            v.wave = Wave::Triangle;
            v.volume = 0.6;
            v.attack = 0.01;
            v.decay = 0.2;
            v.sustain = 0.5;
            v.release = 0.06;
            v.freq = MidiHz(E5);
            Play(b, 0, 0.2, v);
            v.freq = MidiHz(C5);
            // Note numbers can be fractions: the second note sags by 0.7 of a semitone as it is
            // held.
            v.freqEnd = MidiHz(C5 - 0.7);
            v.release = 0.15;
            Play(b, 0.22, 0.45, v);
        }};
        r["play_clear"] = {2.0, 0.65, 0.35, [](Buffer& b) {
            // The run climbs to C6 at 0.33, then the marimba and bell chords land together at 0.5
            // over pads that begin just before them.
            Arpeggio(b, 0, {C5, E5, G5, C6}, 0.11, 0.55, 0.5, Marimba);
            Chord(b, 0.5, {C5, E5, G5}, 0.25, 1.3, Marimba);
            Chord(b, 0.5, {C6, E6, G6}, 0.2, 1.3);
            Pad(b, 0.45, 1.4, C4, 0.18);
            Pad(b, 0.45, 1.4, G4, 0.14);
            Sparkles(b, 0.55, 0.8, 6, 0.15, 151);
        }};
        r["play_fail"] = {1.7, 0.5, 0.25, [](Buffer& b) {
            // F4 + 1 is F sharp, which has no constant of its own. The line falls by one semitone
            // per note: 67, 66, 65, 64.
            const double notes[] = {G4, F4 + 1, F4, E4};
            for (int i = 0; i < 4; ++i) {
                Voice v;
                v.freq = MidiHz(notes[i]);
                v.wave = Wave::Triangle;
                v.volume = 0.55;
                v.attack = 0.02;
                v.decay = 0.3;
                v.sustain = 0.6;
                v.release = 0.08;
                // Notes start 0.28 apart, so 0.26 leaves a small gap between them. The last starts
                // at 0.84 and its 0.8 s end at 1.64, just inside the 1.7 of the recipe.
                double len = i == 3 ? 0.8 : 0.26;
                if (i == 3) {
                    v.vibratoHz = 5;
                    v.vibratoSemitones = 0.35;
                    v.release = 0.3;
                }
                Play(b, 0.28 * i, len, v);
            }
            LowPass(b, 2500);
        }};
        // Each star is pitched higher than the one before, so earning three spells out a chord:
        // C6, E6, G6 for play_star and E6, G6, C7 for clear_star.
        for (int i = 1; i <= 3; ++i) {
            const double note = i == 1 ? C6 : i == 2 ? E6 : G6;
            r["play_star" + std::to_string(i)] = {0.6, 0.5, 0.3, [note](Buffer& b) {
                Bell(b, 0, note, 0.6, 0.5);
                Bell(b, 0.04, note + 12, 0.2, 0.3);
            }};
            const double big = i == 1 ? E6 : i == 2 ? G6 : C7;
            r["clear_star" + std::to_string(i)] = {0.9, 0.6, 0.35, [big, i](Buffer& b) {
                Blip(b, 0, 160, 70, 0.12, 0.6);  // the star lands
                Bell(b, 0.01, big - 12, 0.5, 0.7);
                Bell(b, 0.01, big, 0.35, 0.6);
                // The number of sparkles grows with the star: 4, 5, then 6.
                Sparkles(b, 0.06, 0.35, 3 + i, 0.18, uint32_t(160 + i));
            }};
        }
        r["clear_highscore"] = {1.8, 0.65, 0.35, [](Buffer& b) {
            Brass(b, 0.0, 0.16, G4, 0.5);
            Brass(b, 0.16, 0.16, C5, 0.5);
            Brass(b, 0.32, 0.16, E5, 0.5);
            // The three lead-in notes last 0.16 s each and follow one another directly, so the
            // held chord falls on the next beat at 0.48.
            for (double n : {C5, E5, G5}) Brass(b, 0.48, 1.0, n, 0.35);
            Chord(b, 0.48, {C6, E6, G6}, 0.2, 1.1);
            Sparkles(b, 0.55, 0.8, 8, 0.15, 171);
            LowPass(b, 4500);
        }};
        r["clear_gift"] = {1.2, 0.55, 0.35, [](Buffer& b) {
            Whoosh(b, 0, 400, 2000, 0.2, 0.3, 181);
            Arpeggio(b, 0.08, {G5, C6, E6, G6}, 0.07, 0.45, 0.7);
            Sparkles(b, 0.3, 0.6, 6, 0.18, 182);
        }};
        r["reward_get"] = {1.3, 0.6, 0.35, [](Buffer& b) {
            Arpeggio(b, 0, {C5, E5, G5}, 0.08, 0.55, 0.4, Marimba);
            Chord(b, 0.24, {C6, E6, G6}, 0.3, 0.9);
            Pad(b, 0.2, 0.9, C5, 0.14);
            Sparkles(b, 0.3, 0.6, 6, 0.15, 191);
        }};
        r["reward_spin"] = {2.6, 0.5, 0.1, [](Buffer& b) {
            // Clicks of the wheel's pegs, slowing down.
            for (double t = 0, gap = 0.045; t < 2.4; t += gap, gap *= 1.065) {
                // The gap starts at 45 ms and grows by 6.5 percent with each click, which gives
                // about two dozen clicks. The last comes near 2.25 s, leaving room before the end
                // at 2.6.
                Blip(b, t, 2100, 1700, 0.025, 0.5);
                Blip(b, t, 700, 600, 0.03, 0.4, Wave::Triangle);
            }
        }};
        return r;
    }();
    return recipes;
}

// Lists the slots by canonical name, music first. Each name here needs a recipe or must be one
// that IsMusic accepts; a name added only here would be listed, but CanonicalSoundName would
// return an empty string for it.
const std::vector<std::string>& SlotOrder() {
    // The order of the sound controller's slots.
    static const std::vector<std::string> order = [] {
        std::vector<std::string> o{"menu", "song1", "song2", "charging_Booster_max", "item_rainbow_paint", "common_fill",
                                   "bubble_beam", "bubble_bounce", "bubble_fall", "bubble_fire", "bubble_ice",
                                   "bubble_join", "bubble_lightning", "bubble_magic", "bubble_pop1", "bubble_shoot",
                                   "bubble_switch"};
        for (int i = 1; i <= 6; ++i) o.push_back("clear_bubbles" + std::to_string(i));
        for (const char* n : {"clear_gift", "clear_highscore", "clear_star1", "clear_star2", "clear_star3",
                              "common_button", "common_getcoin", "item_fire", "item_firecracker", "item_lightning",
                              "item_rainbow", "play_10move", "play_clear", "play_fail", "play_progress", "play_ready",
                              "play_star1", "play_star2", "play_star3", "popup_in", "popup_out", "popup_outofmoves",
                              "reward_get", "reward_spin"})
            o.push_back(n);
        return o;
    }();
    return order;
}

// Other names for music loops. Lookup takes a single step, so a target must be a canonical name
// and not another alias.
const std::map<std::string, std::string, std::less<>>& Aliases() {
    static const std::map<std::string, std::string, std::less<>> aliases{{"music_menu", "menu"}, {"music_game", "song1"}};
    return aliases;
}

// Knows canonical names only, so "music_menu" is false here until it has been resolved. A new loop
// has to be added here as well as to SlotOrder and MusicCatalogueNames.
bool IsMusic(std::string_view name) { return name == "menu" || name == "song1" || name == "song2"; }

}  // namespace

const std::vector<std::string>& SoundCatalogueNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n = SlotOrder();
        // The map is sorted, so music_game comes before music_menu at the end of the list.
        for (const auto& [alias, target] : Aliases()) n.push_back(alias);
        return n;
    }();
    return names;
}

const std::vector<std::string>& MusicCatalogueNames() {
    static const std::vector<std::string> names{"menu", "song1", "song2", "music_game", "music_menu"};
    return names;
}

std::string CanonicalSoundName(std::string_view name) {
    // Aliases come first, since they appear in neither IsMusic nor the recipes.
    if (auto a = Aliases().find(name); a != Aliases().end()) return a->second;
    if (IsMusic(name) || Recipes().count(name) != 0) return std::string(name);
    return {};
}

// Expects a name that has been through CanonicalSoundName; an alias passed directly finds no
// recipe and gives null. Each call renders the clip afresh, and nothing is cached here.
AudioClipPtr SynthesiseSound(const std::string& name) {
    if (IsMusic(name)) return detail::SynthesiseMusic(name);
    auto it = Recipes().find(name);
    if (it == Recipes().end()) return nullptr;
    const Recipe& r = it->second;
    // A wet sound gets 0.6 s more so that its echo has room to die away: popup_in grows from 0.35
    // to 0.95 s. The tail that isn't needed is trimmed below.
    Buffer b(r.seconds + (r.reverb > 0 ? 0.6 : 0.0));
    r.make(b);
    if (r.reverb > 0) Reverb(b, r.reverb, 0.6);
    // A gentle low-pass keeps the top end soft on small phone speakers.
    LowPass(b, 9000);
    // The order matters from here on. Normalising follows the filter, which changes the peak, and
    // fading comes last so that it shapes the real end of the trimmed clip and avoids a click
    // there.
    TrimTail(b, 1e-3);
    Normalise(b, r.peak);
    FadeEdges(b, 0.002, 0.015);
    return ToClip(name, b);
}

}  // namespace engine::art
