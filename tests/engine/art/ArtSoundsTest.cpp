/*
 * Checks the sounds that Art hands out by name: that each slot resolves, that effects and music
 * keep to limits on length, loudness and edges, and that look-ups share, rebuild or refuse clips
 * as expected. The music names are picked out of the full slot list so that effects and loops can
 * be held to different limits. Each test fetches its own clips, so none relies on another having
 * run, although one of them resets Art.
 */
#include "engine/art/Art.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

using namespace engine;

namespace {

// The sound controller's slots, in its order.
const std::vector<std::string> kSlots{
    "menu", "song1", "song2", "charging_Booster_max", "item_rainbow_paint", "common_fill", "bubble_beam",
    "bubble_bounce", "bubble_fall", "bubble_fire", "bubble_ice", "bubble_join", "bubble_lightning", "bubble_magic",
    "bubble_pop1", "bubble_shoot", "bubble_switch", "clear_bubbles1", "clear_bubbles2", "clear_bubbles3",
    "clear_bubbles4", "clear_bubbles5", "clear_bubbles6", "clear_gift", "clear_highscore", "clear_star1", "clear_star2",
    "clear_star3", "common_button", "common_getcoin", "item_fire", "item_firecracker", "item_lightning", "item_rainbow",
    "play_10move", "play_clear", "play_fail", "play_progress", "play_ready", "play_star1", "play_star2", "play_star3",
    "popup_in", "popup_out", "popup_outofmoves", "reward_get", "reward_spin"};

const std::set<std::string> kMusic{"menu", "song1", "song2"};

// Widening to int before abs matters at the bottom of the range: -32768 becomes 32768, which
// int16_t cannot hold. An empty clip gives 0.
int Peak(const AudioClip& c) {
    int m = 0;
    for (int16_t s : c.samples) m = std::max(m, std::abs(int(s)));
    return m;
}

TEST(ArtSounds, EverySlotHasAClip) {
    // The count is checked first so that a slot dropped from the list above fails here instead of
    // quietly going untested.
    ASSERT_EQ(kSlots.size(), 47u);
    for (const auto& name : kSlots) {
        EXPECT_TRUE(Art::HasSound(name)) << name;
        EXPECT_NE(std::find(Art::SoundNames().begin(), Art::SoundNames().end(), name), Art::SoundNames().end()) << name;
    }
    // And nothing is listed that does not resolve.
    for (const auto& name : Art::SoundNames()) EXPECT_TRUE(Art::HasSound(name)) << name;
}

TEST(ArtSounds, EffectsAreShortCleanAndUnclipped) {
    LogCapture log;
    for (const auto& name : kSlots) {
        if (kMusic.count(name)) continue;
        SCOPED_TRACE(name);
        auto clip = Art::Sound(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, name);
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_GE(clip->Length(), 0.04);
        EXPECT_LE(clip->Length(), 3.0);
        int peak = Peak(*clip);
        EXPECT_LT(peak, 32767 * 95 / 100) << "clips";
        EXPECT_GT(peak, 32767 / 10) << "too quiet to hear";
        // Starts and ends at silence, so there is no click.
        ASSERT_GT(clip->samples.size(), 200u);
        EXPECT_LT(std::abs(int(clip->samples.front())), 100);
        EXPECT_LT(std::abs(int(clip->samples.back())), 100);
        int edge = 0;
        // At 44100 Hz, 22 samples last half a millisecond. The size assertion above keeps both
        // windows inside the clip; on a shorter one the unsigned size() - 22 would wrap round.
        for (size_t i = 0; i < 22; ++i) edge = std::max(edge, std::abs(int(clip->samples[i])));
        EXPECT_LT(edge, peak / 2) << "no fade-in";
        edge = 0;
        for (size_t i = clip->samples.size() - 22; i < clip->samples.size(); ++i)
            edge = std::max(edge, std::abs(int(clip->samples[i])));
        EXPECT_LT(edge, peak / 4) << "cut off before it faded";
        // No lasting DC offset: the mean sits near zero.
        double mean = 0;
        for (int16_t s : clip->samples) mean += s;
        mean /= double(clip->samples.size());
        EXPECT_LT(std::fabs(mean), 400.0);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST(ArtSounds, TheSixCascadePopsAreDifferent) {
    // They are picked at random as balls fall, so six copies of one sound would be noticed.
    std::set<std::vector<int16_t>> distinct;
    // Whole sample vectors are compared, so the set reaches six only if no two pops match sample
    // for sample.
    for (int i = 1; i <= 6; ++i) distinct.insert(Art::Sound("clear_bubbles" + std::to_string(i))->samples);
    EXPECT_EQ(distinct.size(), 6u);
}

TEST(ArtSounds, MusicLoopsJoinWithoutASeam) {
    for (const auto& name : kMusic) {
        SCOPED_TRACE(name);
        auto clip = Art::Sound(name);
        ASSERT_NE(clip, nullptr);
        EXPECT_GE(clip->Length(), 8.0);
        EXPECT_LE(clip->Length(), 20.0);
        int peak = Peak(*clip);
        EXPECT_LT(peak, 32767 * 95 / 100);
        EXPECT_GT(peak, 32767 / 10);
        const auto& s = clip->samples;
        // The jump from the last sample back to the first is no bigger than the signal's own steps.
        std::vector<int> steps;
        for (size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(int(s[i]) - int(s[i - 1])));
        // The index picks the 99.9th percentile: with 400000 steps it is 399600, so a few extreme
        // jumps do not set the limit. nth_element puts the right value at that index without
        // sorting the rest, and has to run before the read below.
        std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
        int typical = steps[steps.size() * 999 / 1000];
        int wrap = std::abs(int(s.front()) - int(s.back()));
        EXPECT_LE(wrap, typical) << "wrap " << wrap << " vs " << typical;
        EXPECT_LT(wrap, 32767 / 30);
    }
}

TEST(ArtSounds, AliasesAndRepeatsShareOneClip) {
    // These compare pointers, so sounding alike is not enough: both names must lead to the same
    // clip object.
    EXPECT_EQ(Art::Sound("music_menu"), Art::Sound("menu"));
    EXPECT_EQ(Art::Sound("music_game"), Art::Sound("song1"));
    EXPECT_EQ(Art::Sound("bubble_pop1"), Art::Sound("bubble_pop1"));
    for (const auto& m : Art::MusicNames()) EXPECT_TRUE(Art::HasSound(m)) << m;
}

TEST(ArtSounds, SoundsAreTheSameOnEveryRun) {
    auto first = Art::Sound("item_firecracker");
    // Without the reset both look-ups could return one clip, and comparing it with itself would
    // prove nothing.
    Art::Reset();
    auto second = Art::Sound("item_firecracker");
    ASSERT_NE(first, second);
    EXPECT_EQ(first->samples, second->samples);
}

TEST(ArtSounds, UnknownNameGivesNullAndWarnsOnce) {
    LogCapture log;
    EXPECT_EQ(Art::Sound("no_such_sound"), nullptr);
    EXPECT_EQ(Art::Sound("no_such_sound"), nullptr);
    EXPECT_FALSE(Art::HasSound("no_such_sound"));
    // Two look-ups and a HasSound query on one name add up to a single warning. The empty name
    // counts separately and brings the total to two.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no_such_sound"));
    EXPECT_EQ(Art::Sound(""), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

}  // namespace
