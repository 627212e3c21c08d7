// The music loops: eight bars each, a chord pad, bass, a light arpeggio, a melody and soft drums.
// Notes that ring past the end are folded back onto the start, so a loop joins without a seam.

#include "engine/art/SoundCatalogue.h"
#include "engine/art/Synth.h"

#include <array>
#include <cmath>
#include <vector>

namespace engine::art::detail {

using namespace synth;

namespace {

// Beat and length are counted in beats, with beat 0 at the start of the loop rather than of the
// bar; midi is a note number, where 60 is middle C.
struct Note {
    double beat, length, midi;
};

// Picks the accompaniment pattern, the melody's instrument and the amount of reverb in Render.
enum class Feel { Gentle, Bouncy, Dreamy };

// The number of chords sets the number of bars, and bass is indexed by the same bar, so it needs
// at least as many entries. Melody beats should stay below four times the bar count.
struct Song {
    double bpm;
    Feel feel;
    std::vector<std::array<double, 3>> chords;  // one per bar, close voicing around middle C
    std::vector<double> bass;                   // root of each bar
    std::vector<Note> melody;
};

// The chords are voiced close together, so the lowest chord note is often not the root: bar 3 is
// A, C, F (57, 60, 65) and the bass supplies the F (41).
Song MenuSong() {
    // C  Am  F  G  C  Am  Dm  G
    return {126,
            Feel::Gentle,
            {{60, 64, 67}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}, {60, 64, 67}, {57, 60, 64}, {57, 62, 65}, {55, 59, 62}},
            {48, 45, 41, 43, 48, 45, 50, 43},
            {{0, 1, 76},    {1, 1, 79},    {2, 1.5, 84},  {3.5, 0.5, 83}, {4, 2, 81},    {6, 1, 76},    {7, 1, 79},
             {8, 1, 77},    {9, 1, 81},    {10, 1, 84},   {11, 1, 81},    {12, 3, 79},   {15, 1, 74},   {16, 1, 76},
             {17, 1, 79},   {18, 1, 84},   {19, 1, 88},   {20, 1.5, 86},  {21.5, 0.5, 84}, {22, 2, 81}, {24, 1, 77},
             {25, 1, 81},   {26, 1, 86},   {27, 1, 84},   {28, 2, 83},    {30, 1, 79},   {31, 1, 74}}};
}

// The last note ends at beat 31.5, leaving half a beat of rest before the loop returns to beat 0.
Song GameSongOne() {
    // G  D  Em  C  G  D  C  D
    return {140,
            Feel::Bouncy,
            {{59, 62, 67}, {57, 62, 66}, {59, 64, 67}, {60, 64, 67}, {59, 62, 67}, {57, 62, 66}, {60, 64, 67}, {57, 62, 66}},
            {43, 50, 52, 48, 43, 50, 48, 50},
            {{0, 0.5, 71},   {0.5, 0.5, 74},  {1, 1, 79},     {2, 0.5, 78},   {2.5, 0.5, 79},  {3, 1, 81},
             {4, 1.5, 78},   {5.5, 0.5, 76},  {6, 1, 74},     {7, 1, 69},     {8, 0.5, 79},    {8.5, 0.5, 78},
             {9, 1, 76},     {10, 1, 71},     {11, 1, 76},    {12, 0.5, 76},  {12.5, 0.5, 78}, {13, 1, 79},
             {14, 1, 76},    {15, 1, 72},     {16, 0.5, 71},  {16.5, 0.5, 74}, {17, 1, 79},    {18, 1, 83},
             {19, 0.5, 81},  {19.5, 0.5, 79}, {20, 1.5, 81},  {21.5, 0.5, 78}, {22, 1, 74},    {23, 1, 78},
             {24, 1, 79},    {25, 0.5, 76},   {25.5, 0.5, 79}, {26, 1, 84},   {27, 0.5, 83},   {27.5, 0.5, 81},
             {28, 2, 81},    {30, 1, 78},     {31, 0.5, 74}}};
}

// The closing E chord has a G sharp (56, and 80 in the melody), which pulls back to the A minor of
// bar 1 when the loop repeats.
Song GameSongTwo() {
    // Am  F  C  G  Am  F  G  E
    return {120,
            Feel::Dreamy,
            {{57, 60, 64}, {57, 60, 65}, {55, 60, 64}, {55, 59, 62}, {57, 60, 64}, {57, 60, 65}, {55, 59, 62}, {56, 59, 64}},
            {45, 41, 48, 43, 45, 41, 43, 40},
            {{0, 1, 69},    {1, 1, 72},    {2, 1.5, 76},  {3.5, 0.5, 74}, {4, 1, 72},    {5, 1, 69},    {6, 2, 77},
             {8, 1, 76},    {9, 1, 79},    {10, 1, 84},   {11, 0.5, 83},  {11.5, 0.5, 79}, {12, 2, 74}, {14, 1, 71},
             {15, 1, 74},   {16, 1, 76},   {17, 1, 81},   {18, 1.5, 84},  {19.5, 0.5, 83}, {20, 1, 81}, {21, 1, 77},
             {22, 1, 72},   {23, 1, 77},   {24, 1, 79},   {25, 1, 83},    {26, 1, 86},   {27, 1, 83},   {28, 2, 80},
             {30, 1, 76},   {31, 1, 71}}};
}

// Mixes all parts into one buffer at absolute times, then treats the whole mix. At 120 bpm a beat
// is 0.5 s, so eight bars make a loop of 16 s.
std::shared_ptr<AudioClip> Render(const std::string& name, const Song& song) {
    const double beat = 60.0 / song.bpm;
    const int bars = int(song.chords.size());
    const double loopSeconds = bars * 4 * beat;
    const size_t loopSamples = size_t(std::lround(loopSeconds * kRate));
    // The extra 2.5 s give the last notes and the reverb room to ring out before FoldLoop brings
    // them back to the start.
    Buffer b(loopSeconds + 2.5);
    // Starts at the same value for every render and moves on with each hat or snare, so hits get
    // different seeds but a song gets the same ones each time.
    uint32_t seed = 1;

    for (int bar = 0; bar < bars; ++bar) {
        double t0 = bar * 4 * beat;
        const auto& chord = song.chords[size_t(bar)];
        double root = song.bass[size_t(bar)];

        // Pad: the chord held for the bar, overlapping a little into the next.
        for (double n : chord) Pad(b, t0, 4 * beat + 0.25, n, song.feel == Feel::Bouncy ? 0.05 : 0.07);

        switch (song.feel) {
            case Feel::Gentle:
                Bass(b, t0, 2 * beat, root, 0.3);
                // Seven semitones up is the fifth: a root of 48 is answered by 55 in the second
                // half of the bar.
                Bass(b, t0 + 2 * beat, 2 * beat, root + 7, 0.22);
                for (int e = 0; e < 8; ++e) {
                    // The index keeps cycling through the three notes while the second half jumps
                    // an octave, so 60, 64, 67 plays as 60 64 67 60 76 79 72 76.
                    double n = chord[size_t(e % 3)] + (e >= 4 ? 12 : 0);
                    Pluck(b, t0 + e * 0.5 * beat, n, 0.07, 0.4);
                }
                for (int q = 0; q < 4; ++q) Hat(b, t0 + (q + 0.5) * beat, 0.05, seed++);
                break;
            case Feel::Bouncy: {
                // Semitones above the root for each half beat; a root of 43 gives 43 43 50 43 55
                // 43 50 43. The loop below needs all eight entries.
                const double pattern[] = {0, 0, 7, 0, 12, 0, 7, 0};
                for (int e = 0; e < 8; ++e) Bass(b, t0 + e * 0.5 * beat, 0.45 * beat, root + pattern[e], e % 2 ? 0.18 : 0.26);
                for (int q = 0; q < 4; ++q) {
                    for (double n : chord) Pluck(b, t0 + (q + 0.5) * beat, n + 12, 0.06, 0.2);
                    // Kick on beats 1 and 3, snare on 2 and 4; the plucked chords and the hat fall
                    // halfway between.
                    if (q % 2 == 0) Kick(b, t0 + q * beat, 0.45);
                    else Snare(b, t0 + q * beat, 0.2, seed++);
                    Hat(b, t0 + (q + 0.5) * beat, 0.07, seed++);
                }
                break;
            }
            case Feel::Dreamy:
                Bass(b, t0, 1.5 * beat, root, 0.3);
                Bass(b, t0 + 1.5 * beat, 2.5 * beat, root + 12, 0.2);
                for (int e = 0; e < 8; ++e) {
                    // Runs up the chord and back down, twice a bar; each index must stay within
                    // the three chord notes.
                    const int order[] = {0, 1, 2, 1, 0, 1, 2, 1};
                    Bell(b, t0 + e * 0.5 * beat, chord[size_t(order[e])] + 12, 0.04, 0.5);
                }
                Kick(b, t0, 0.3);
                Kick(b, t0 + 2.5 * beat, 0.22);
                for (int q = 0; q < 4; ++q) Hat(b, t0 + (q + 0.5) * beat, 0.05, seed++);
                break;
        }
    }

    for (const Note& n : song.melody) {
        double t = n.beat * beat, len = n.length * beat;
        switch (song.feel) {
            case Feel::Gentle:
                // The floor lengthens short notes: at 126 bpm a half-beat note would come to 0.54
                // s and is held at 0.6 s, while a one-beat note gets 0.78 s.
                Bell(b, t, n.midi, 0.2, std::max(0.6, len + 0.3));
                break;
            case Feel::Bouncy:
                Marimba(b, t, n.midi, 0.2, std::max(0.35, len + 0.15));
                Lead(b, t, len * 0.95, n.midi, 0.06);
                break;
            case Feel::Dreamy:
                Lead(b, t, len * 0.98, n.midi, 0.15);
                break;
        }
    }

    // Reverb has to run before the fold, so that its tail past the loop's end is carried to the
    // start too; otherwise the echoes would break off at the seam.
    Reverb(b, song.feel == Feel::Bouncy ? 0.18 : 0.28, 0.75);
    LowPass(b, 8000);
    FoldLoop(b, loopSamples);
    // Comes after the fold, because adding the tail onto the opening bars can raise their level.
    Normalise(b, 0.55);
    return ToClip(name, b);
}

}  // namespace

// Names must match exactly; others give null. Nothing is kept here, so each call with a known name
// renders the whole song again.
AudioClipPtr SynthesiseMusic(const std::string& name) {
    if (name == "menu") return Render(name, MenuSong());
    if (name == "song1") return Render(name, GameSongOne());
    if (name == "song2") return Render(name, GameSongTwo());
    return nullptr;
}

}  // namespace engine::art::detail
