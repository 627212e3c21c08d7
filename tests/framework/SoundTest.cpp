/*
 * Exercises the sound controller through the static helpers and switches, and checks the outcome
 * on the audio sources below the controller's object, in the stored preferences, in the haptics
 * history and in the log. The controller comes into being when a test first asks for it, and that
 * is when the preferences and the slot table take effect. A test that changes either from outside
 * does so beforehand, or destroys the controller and asks again. Tests move time on with Step, so
 * clip lengths and rate limits can be followed by simple sums.
 */
#include "framework/sound/SoundController.h"

#include "engine/art/Art.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/io/DataFolder.h"
#include "engine/io/PreferenceStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "tests/support/TempDir.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// A clip of the given length, so that a test knows how long a player stays busy.
SoundInfo Tone(double seconds, float volume = 1.0f) {
    // The sample count is the length times the clip's own rate, so Length() follows the requested
    // seconds whatever that rate is. The samples only need to exist; their value plays no part in
    // the checks.
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = "test_tone";
    clip->samples.assign(static_cast<size_t>(seconds * clip->sampleRate), int16_t(1000));
    return SoundInfo(engine::AudioClipPtr(clip), volume);
}

// A headless app on a fresh data folder (so fresh preferences) with the shipped resources.
class SoundTest : public ::testing::Test {
protected:
    // The data folder and the resource root are set before the app is built, so that nothing it
    // loads comes from the places used by an earlier test.
    void SetUp() override {
        engine::DataFolder::SetOverride(data_.Path());
        engine::Resources::SetRoot(fs::path(ZEP_SOURCE_DIR) / "resources");
        engine::AppOptions options;
        options.headless = true;
        options.dataDir = data_.Str();
        app_ = std::make_unique<engine::App>(options);
    }
    // The app goes first, while its folders are still in force. The overrides and the haptics
    // history are static and would otherwise carry over into the next test.
    void TearDown() override {
        app_.reset();
        engine::Resources::SetRoot({});
        engine::DataFolder::SetOverride({});
        engine::Haptics::ClearHistory();
    }
    // EXPECT is used because a failing ASSERT returns without a value, which does not compile in a
    // function that returns a pointer.
    SoundController* Controller() {
        SoundController* controller = SoundController::I();
        EXPECT_NE(controller, nullptr);
        return controller;
    }
    engine::PreferenceStore& Prefs() { return engine::PreferenceStore::Main(); }
    void Step(double seconds) { app_->Step(seconds); }
    // Counts busy effect players. They are told from the music player by their empty object name,
    // as the music player's object is called bgSound.
    int PlayingEffects(SoundController* c) {
        int n = 0;
        for (auto* source : c->gameObject()->GetComponentsInChildren<engine::AudioSource>())
            if (source->gameObject()->Name().empty() && source->IsPlaying()) ++n;
        return n;
    }

    // Declared before app_ and so destroyed after it: the folder outlives the app even if TearDown
    // did not run.
    testsupport::TempDir data_;
    std::unique_ptr<engine::App> app_;
};

TEST_F(SoundTest, FreshInstallHasEverythingOnAndWritesTheThreeKeys) {
    ASSERT_FALSE(Prefs().HasKey("IsMusicOn"));
    Controller();
    EXPECT_TRUE(SoundController::IsMusicOn());
    EXPECT_TRUE(SoundController::IsSoundOn());
    EXPECT_TRUE(SoundController::IsVibration());
    for (const char* key : {"IsMusicOn", "IsSoundOn", "IsVibration"}) {
        EXPECT_TRUE(Prefs().HasKey(key)) << key;
        // The fallback of -1 is neither on nor off, so a key that was never written cannot pass
        // for a stored value.
        EXPECT_EQ(Prefs().GetInt(key, -1), 1) << key;
    }
}

TEST_F(SoundTest, SwitchesPersistAcrossRestarts) {
    Controller();
    SoundController::SetIsMusicOn(false);
    SoundController::SetIsSoundOn(false);
    SoundController::SetIsVibration(false);
    EXPECT_EQ(Prefs().GetInt("IsMusicOn", -1), 0);
    EXPECT_EQ(Prefs().GetInt("IsSoundOn", -1), 0);
    EXPECT_EQ(Prefs().GetInt("IsVibration", -1), 0);
    // Written to disk here because the next step copies the file, not the values held in memory.
    ASSERT_TRUE(Prefs().Save());

    // The next run: the saved file in a data folder of its own, read afresh.
    testsupport::TempDir nextRun;
    fs::copy_file(Prefs().FilePath(), nextRun / Prefs().FilePath().filename().string());
    // The switches are read when a controller is made, so the old one has to go before the next
    // Controller() call can pick up the copied file.
    app_->GetScene().DestroyImmediate(SoundController::I()->gameObject());
    engine::DataFolder::SetOverride(nextRun.Path());
    ASSERT_EQ(Prefs().GetInt("IsSoundOn", -1), 0);
    Controller();
    EXPECT_FALSE(SoundController::IsMusicOn());
    EXPECT_FALSE(SoundController::IsSoundOn());
    EXPECT_FALSE(SoundController::IsVibration());
    // nextRun is deleted when this body ends, before TearDown destroys the app, so the folder is
    // switched back first.
    engine::DataFolder::SetOverride(data_.Path());
}

TEST_F(SoundTest, WithSoundOffNoEffectPlaysAndNoPlayerIsMade) {
    SoundController* c = Controller();
    SoundController::SetIsSoundOn(false);
    SoundExt::PlaySound(SoundSlot::common_button);
    SoundExt::PlaySound(Tone(1.0));
    // With sound off, a request is dropped before a player is made for it, so none is left behind
    // to start later.
    EXPECT_EQ(c->EffectPlayerCount(), 0u);
    SoundController::SetIsSoundOn(true);
    SoundExt::PlaySound(SoundSlot::common_button);
    EXPECT_EQ(c->EffectPlayerCount(), 1u);
    EXPECT_EQ(PlayingEffects(c), 1);
}

TEST_F(SoundTest, TurningSoundOffSilencesWhatIsPlaying) {
    SoundController* c = Controller();
    const SoundInfo tone = Tone(2.0);
    SoundExt::PlaySound(tone);
    // The first tone is still busy, so the same clip gets a second player instead of restarting
    // the first.
    SoundExt::PlaySound(tone);
    EXPECT_EQ(PlayingEffects(c), 2);
    SoundController::SetIsSoundOn(false);
    EXPECT_EQ(PlayingEffects(c), 0);
    SoundController::SetIsSoundOn(true);
}

TEST_F(SoundTest, EffectsPlayAtHalfTheirSlotVolumeAndReuseFinishedPlayers) {
    SoundController* c = Controller();
    const SoundInfo tone = Tone(0.1, 0.6f);
    SoundExt::PlaySound(tone);
    auto players = c->gameObject()->GetComponentsInChildren<engine::AudioSource>();
    ASSERT_EQ(players.size(), 1u);
    // The slot volume of 0.6 is halved: 0.6 * 0.5 = 0.3.
    EXPECT_FLOAT_EQ(players[0]->Volume(), 0.3f);
    EXPECT_FALSE(players[0]->Loop());
    // Twenty steps of 1/60 s make about 0.33 s, well past the 0.1 s tone, so its player is free
    // again and the next effect takes it over.
    for (int i = 0; i < 20; ++i) Step(1.0 / 60);
    EXPECT_FALSE(players[0]->IsPlaying());
    SoundExt::PlaySound(tone);
    EXPECT_EQ(c->EffectPlayerCount(), 1u);
}

TEST_F(SoundTest, EffectPlayersStopGrowingAtTheirLimit) {
    SoundController* c = Controller();
    const SoundInfo tone = Tone(5.0);
    // No time passes in this loop, so no player becomes free. The ten requests beyond the limit
    // neither add a player nor raise an error.
    for (size_t i = 0; i < SoundController::kMaxEffectPlayers + 10; ++i) SoundExt::PlaySound(tone);
    EXPECT_EQ(c->EffectPlayerCount(), SoundController::kMaxEffectPlayers);
    EXPECT_EQ(PlayingEffects(c), static_cast<int>(SoundController::kMaxEffectPlayers));
}

TEST_F(SoundTest, StopSoundOneStopsOnlyThatClip) {
    SoundController* c = Controller();
    const SoundInfo longTone = Tone(3.0);
    SoundExt::PlaySound(longTone);
    SoundExt::PlaySound(SoundSlot::reward_spin);
    EXPECT_EQ(PlayingEffects(c), 2);
    SoundExt::StopSoundOne(longTone);
    EXPECT_EQ(PlayingEffects(c), 1);
}

TEST_F(SoundTest, MusicOffPlaysSilentlyAndTurningItOnRestartsTheTrack) {
    SoundController* c = Controller();
    SoundController::SetIsMusicOn(false);
    SoundExt::PlayMusicLoop(SoundSlot::menu);
    engine::AudioSource* music = c->currentBackgroundSource();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->gameObject()->Name(), "bgSound");
    EXPECT_TRUE(music->Loop());
    EXPECT_TRUE(music->IsPlaying());
    // A track started while music is off does run, but at volume zero, so the controller knows
    // which track to bring back later.
    EXPECT_FLOAT_EQ(music->Volume(), 0.0f);

    int volumeEvents = 0;
    // The handler captures a local by reference, so it is removed by its owner before the test
    // ends; a later event would otherwise write to a dead variable.
    SoundController::OnBgmVolumeChanged.Add([&] { ++volumeEvents; }, this);
    SoundController::SetIsMusicOn(true);
    SoundController::OnBgmVolumeChanged.RemoveOwner(this);
    EXPECT_EQ(volumeEvents, 1);
    // Fetched again because switching music on restarts the track, and the old pointer need not be
    // the current source. The player count below shows that no second player was added.
    music = c->currentBackgroundSource();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FLOAT_EQ(music->Volume(), c->Slot(SoundSlot::menu).Volume * 0.5f);
    EXPECT_EQ(c->MusicPlayerCount(), 1u);

    SoundController::SetIsMusicOn(false);
    // Switching off stops a running track, unlike a track started while music is already off,
    // which plays on silently.
    EXPECT_FALSE(music->IsPlaying());
    SoundController::SetIsMusicOn(true);
}

TEST_F(SoundTest, ANewTrackTakesOverTheMusicPlayer) {
    SoundController* c = Controller();
    SoundExt::PlayMusicLoop(SoundSlot::menu);
    SoundExt::PlayMusicLoop(SoundSlot::song1);
    EXPECT_EQ(c->MusicPlayerCount(), 1u);
    // The player is reused and only its clip changes, so the two tracks can never sound together.
    EXPECT_EQ(c->currentBackgroundSource()->Clip(), c->Slot(SoundSlot::song1).Clip());
    EXPECT_EQ(c->CurrentBackgroundMusic().ClipName, "song1");
    c->StopBackgroundMusic();
    EXPECT_FALSE(c->currentBackgroundSource()->IsPlaying());
}

TEST_F(SoundTest, PlaySoundOneIsRateLimitedByGameTime) {
    SoundController* c = Controller();
    const SoundInfo tone = Tone(2.0);
    SoundExt::PlaySoundOne(tone, 0.1f);
    Step(0.05);
    // Refused, as only 0.05 s of the 0.1 s interval has passed. The refusal must not restart the
    // interval: the next call comes at 0.1 s after the first and is let through.
    SoundExt::PlaySoundOne(tone, 0.1f);
    EXPECT_EQ(PlayingEffects(c), 1);
    Step(0.05);
    SoundExt::PlaySoundOne(tone, 0.1f);
    EXPECT_EQ(PlayingEffects(c), 2);
}

TEST_F(SoundTest, PlaySoundOneRecordsItsTimeEvenWhileSoundIsOff) {
    SoundController* c = Controller();
    const SoundInfo tone = Tone(2.0);
    SoundController::SetIsSoundOn(false);
    // Makes no sound but still starts the 0.5 s interval. The call 0.1 s later is therefore
    // refused although sound is on again, and only after five more steps, at 0.6 s, does one play.
    SoundExt::PlaySoundOne(tone, 0.5f);
    SoundController::SetIsSoundOn(true);
    Step(0.1);
    SoundExt::PlaySoundOne(tone, 0.5f);
    EXPECT_EQ(c->EffectPlayerCount(), 0u);
    for (int i = 0; i < 5; ++i) Step(0.1);
    SoundExt::PlaySoundOne(tone, 0.5f);
    EXPECT_EQ(PlayingEffects(c), 1);
}

TEST_F(SoundTest, EverySlotResolvesToItsSynthesisedClip) {
    // Opened before the controller is made, so that messages from loading the slot table are
    // caught too.
    engine::LogCapture log;
    SoundController* c = Controller();
    for (int i = 0; i < kSoundSlotCount; ++i) {
        const auto slot = static_cast<SoundSlot>(i);
        const SoundInfo& info = c->Slot(slot);
        EXPECT_EQ(info.ClipName, SoundSlotName(slot));
        EXPECT_EQ(SoundSlotFromName(SoundSlotName(slot)), slot);
        ASSERT_NE(info.Clip(), nullptr) << SoundSlotName(slot);
        EXPECT_GT(info.Clip()->Length(), 0.0) << SoundSlotName(slot);
        // The shipped asset and the built-in table agree.
        EXPECT_FLOAT_EQ(info.Volume, SoundController::DefaultVolume(slot)) << SoundSlotName(slot);
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_FALSE(SoundSlotFromName("bubble_pop2").has_value());
}

TEST_F(SoundTest, VibrationFollowsItsSwitch) {
    Controller();
    // The history is shared by the whole process, so earlier entries are dropped to make the exact
    // comparison below valid.
    engine::Haptics::ClearHistory();
    SoundExt::Vibrate("light");
    SoundController::SetIsVibration(false);
    SoundExt::Vibrate("failure");
    SoundController::SetIsVibration(true);
    EXPECT_EQ(engine::Haptics::History(), std::vector<std::string>{"light"});
}

TEST_F(SoundTest, ABrokenSlotTableFallsBackToTheBuiltInSlots) {
    testsupport::TempDir resources;
    fs::create_directories(resources / "config");
    // The text breaks off after the first entry. A table that cannot be parsed is dropped as a
    // whole, so even the complete menu entry before the break is not applied.
    testsupport::WriteFileBytes(resources / "config/Sounds.json", R"({"Slots":[{"Slot":"menu","Volume":0.3},)");
    engine::Resources::SetRoot(resources.Path());
    engine::LogCapture log;
    SoundController* c = Controller();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "config/Sounds"));
    EXPECT_TRUE(log.Contains("malformed"));
    EXPECT_FLOAT_EQ(c->Slot(SoundSlot::menu).Volume, SoundController::DefaultVolume(SoundSlot::menu));

    // An entry naming no slot or a volume out of range is skipped; the rest applies.
    app_->GetScene().DestroyImmediate(c->gameObject());
    testsupport::WriteFileBytes(resources / "config/Sounds.json",
                                R"({"Slots":[{"Slot":"nope","Volume":0.3},{"Slot":"menu","Volume":7},)"
                                R"({"Slot":"popup_in","Clip":"popup_out","Volume":0.25}]})");
    engine::Resources::SetRoot(resources.Path());
    // Forgets the parse error, so that the checks below see only what the second load reports.
    log.Clear();
    c = Controller();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "nope"));
    EXPECT_FLOAT_EQ(c->Slot(SoundSlot::menu).Volume, SoundController::DefaultVolume(SoundSlot::menu));
    // A slot may name another slot's clip: popup_in now plays popup_out, at its own volume of
    // 0.25.
    EXPECT_EQ(c->Slot(SoundSlot::popup_in).ClipName, "popup_out");
    EXPECT_FLOAT_EQ(c->Slot(SoundSlot::popup_in).Volume, 0.25f);
}

TEST(SoundExtTest, DoesNothingWithoutAScene) {
    engine::Scene* previous = engine::Scene::Current();
    // The current scene is global, so the previous one is put back before the checks. Without a
    // scene no controller can be made, and the calls must end in a logged error, not a crash.
    engine::Scene::SetCurrent(nullptr);
    engine::LogCapture log;
    SoundExt::PlaySound(SoundSlot::common_button);
    SoundExt::PlayMusicLoop(SoundSlot::menu);
    engine::Scene::SetCurrent(previous);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SoundController"));
}

}  // namespace
