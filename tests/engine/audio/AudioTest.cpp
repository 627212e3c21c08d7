/*
 * Checks sound playback in two modes, and the history kept for haptic effects. In silent mode no
 * device is used and a voice ends once enough frame time has passed, so stepping frames by hand
 * turns a clip's length into an exact number of steps. The mixer tests run the same AudioSource
 * calls through SDL on a dummy driver. Voices, listener volume and time scale are global, so they
 * must be put back after a test; destroying the App shuts the audio down.
 */
#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using namespace engine;

namespace {

// A power of two is exact in binary, so adding up steps never rounds. The clip lengths used are
// whole numbers of steps: 0.125 s is 8, 0.25 s is 16 and 0.5 s is 32. With 1/60 rounding could
// decide on which frame a sound ends.
constexpr double kStep = 1.0 / 64.0;

AudioClipPtr Clip(double seconds, int rate = 8000, int channels = 1, std::string name = "beep") {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = rate;
    clip->channels = channels;
    // The frames are counted first and then multiplied by the channels, so the interleaved data
    // never ends in the middle of a frame.
    clip->samples.resize(size_t(seconds * rate) * size_t(channels));
    // A sawtooth that repeats after 64 samples, from -8192 up to 63 * 256 - 8192 = 7936, well
    // inside the 16-bit range.
    for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = int16_t((i % 64) * 256 - 8192);
    return clip;
}

class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppOptions o;
        o.headless = true;
        app = std::make_unique<App>(o);
        // True asks for silent mode, so these tests need no sound device.
        Audio::Init(true);
        source = app->GetScene().CreateObject("speaker")->AddComponent<AudioSource>();
    }
    void TearDown() override {
        app.reset();
        AudioListener::SetVolume(1.0f);
        Time::SetTimeScale(1.0f);
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) app->Step(kStep);
    }
    std::unique_ptr<App> app;
    // Belongs to the scene, so it dangles once the object is destroyed or the app is reset.
    AudioSource* source = nullptr;
};

TEST_F(AudioTest, SilentPlaybackEndsAfterTheClipLengthInUnscaledTime) {
    EXPECT_TRUE(Audio::IsSilent());
    Time::SetTimeScale(0.0f);  // paused game: sounds still run out
    source->SetClip(Clip(0.5));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
    // 31 steps are 0.484 s, just short of the clip's 0.5 s; the next step reaches the end exactly.
    Steps(31);
    EXPECT_TRUE(source->IsPlaying());
    Steps(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Audio::VoiceCount(), 0);
}

TEST_F(AudioTest, PlayRestartsAndStopEnds) {
    source->SetClip(Clip(0.25));
    source->Play();
    Steps(12);
    source->Play();  // from the start again
    // 24 steps in all would be past the 16 of this clip, so it can still be playing only if the
    // second Play started again from zero.
    Steps(12);
    EXPECT_TRUE(source->IsPlaying());
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(Audio::VoiceCount(), 0);
}

TEST_F(AudioTest, LoopingKeepsPlayingUntilStopped) {
    source->SetClip(Clip(0.125));
    source->SetLoop(true);
    source->Play();
    // 200 steps are 25 times the clip's length, and the looping still uses a single voice.
    Steps(200);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(Audio::VoiceCount(), 1);
    source->Stop();
    Steps(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, PauseHoldsThePlaybackTime) {
    source->SetClip(Clip(0.25));
    source->Play();
    Steps(8);
    source->Pause();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    // Long enough to outlast the clip six times over if paused time counted. After UnPause the 8
    // steps left of the 16 remain, so the sound ends on the eighth.
    Steps(100);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    Steps(7);
    EXPECT_TRUE(source->IsPlaying());
    Steps(1);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FALSE(source->IsPaused());
}

TEST_F(AudioTest, OneShotsOverlapAndEndOnTheirOwn) {
    source->SetClip(Clip(1.0));
    source->PlayOneShot(Clip(0.125), 0.5f);
    source->PlayOneShot(Clip(0.25));
    EXPECT_EQ(source->PlayingOneShots(), 2);
    EXPECT_FALSE(source->IsPlaying());  // one-shots are not the source's clip
    Steps(8);
    EXPECT_EQ(source->PlayingOneShots(), 1);
    Steps(8);
    EXPECT_EQ(source->PlayingOneShots(), 0);
}

TEST_F(AudioTest, PitchScalesTheLength) {
    source->SetClip(Clip(0.5));
    source->SetPitch(2.0f);
    source->Play();
    // At pitch 2 the 0.5 s clip lasts 0.25 s, which is 16 steps.
    Steps(15);
    EXPECT_TRUE(source->IsPlaying());
    Steps(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioTest, DisablingOrDestroyingTheSourceStopsItsSounds) {
    source->SetClip(Clip(1.0));
    source->SetLoop(true);
    source->Play();
    source->PlayOneShot(Clip(1.0));
    EXPECT_EQ(Audio::VoiceCount(), 2);
    source->gameObject()->SetActive(false);
    // No frame has run in between, so deactivating must stop the looping clip and the one-shot at
    // once.
    EXPECT_EQ(Audio::VoiceCount(), 0);
    {
        LogCapture capture;
        source->Play();
        EXPECT_TRUE(capture.Contains(LogLevel::Warning, "inactive"));
        EXPECT_EQ(Audio::VoiceCount(), 0);
    }
    source->gameObject()->SetActive(true);
    source->Play();
    app->GetScene().Destroy(source->gameObject());
    // A frame is stepped before the count is checked, and source must not be used from here on.
    Steps(1);
    EXPECT_EQ(Audio::VoiceCount(), 0);
}

TEST_F(AudioTest, BrokenClipsAreRefusedWithAWarning) {
    LogCapture capture;
    auto bad = std::make_shared<AudioClip>();
    bad->name = "bad";
    // Samples without a channel count give no usable length, so the clip is refused even though it
    // holds data.
    bad->channels = 0;
    bad->samples = {1, 2, 3};
    source->SetClip(bad);
    source->Play();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "sound 'bad' not played"));
    source->SetClip(nullptr);
    source->Play();
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no clip"));
    // PlayVoice returns the new voice's number, and 0 means that nothing was started.
    EXPECT_NE(Audio::PlayVoice(Clip(0.1), 1.0f, std::nanf("")), 0u);  // a NaN pitch plays at the normal pitch
    EXPECT_EQ(Audio::VoiceCount(), 1);
}

TEST_F(AudioTest, ListenerVolumeIsClampedAndVolumesStayInRange) {
    AudioListener::SetVolume(2.0f);
    EXPECT_EQ(AudioListener::Volume(), 1.0f);
    AudioListener::SetVolume(-1.0f);
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    // NaN compares false with everything, so an ordinary clamp can let it through; the result must
    // still be a volume in range.
    AudioListener::SetVolume(std::nanf(""));
    EXPECT_EQ(AudioListener::Volume(), 0.0f);
    source->SetVolume(3.0f);
    EXPECT_EQ(source->Volume(), 1.0f);
    AudioListener::SetVolume(0.25f);
    source->SetClip(Clip(0.5));
    source->Play();  // still "plays" at volume 0.25 (and at 0)
    EXPECT_TRUE(source->IsPlaying());
}

TEST_F(AudioTest, TheAppShutdownStopsEverything) {
    source->SetClip(Clip(10.0));
    source->Play();
    // The clip has 10 s left to run, so the shutdown is what removes the voice.
    app.reset();
    EXPECT_FALSE(Audio::IsInitialized());
    EXPECT_EQ(Audio::VoiceCount(), 0);
}

// SDL's dummy driver opens a device that plays into nothing, so the mixer path runs for real.
class MixerTest : public ::testing::Test {
protected:
    // Audio is not started here. SDL reads the driver variable when it opens audio, so a test must
    // set it before calling Audio::Init. The old value is copied, as setenv may invalidate the
    // pointer.
    void SetUp() override {
        const char* old = std::getenv("SDL_AUDIODRIVER");
        if (old) saved = old;
        AppOptions o;
        o.headless = true;
        app = std::make_unique<App>(o);
    }
    void TearDown() override {
        app.reset();
        if (saved)
            setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }
    std::optional<std::string> saved;
    std::unique_ptr<App> app;
};

TEST_F(MixerTest, PlaysThroughSdlMixer) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(Audio::Init(false));
    EXPECT_FALSE(Audio::IsSilent());
    auto* s = app->GetScene().CreateObject("s")->AddComponent<AudioSource>();
    s->SetClip(Clip(2.0, 22050, 1));
    s->SetLoop(true);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    // The clips also differ from the looping one in rate and channel count, so they take the
    // conversion path. All 20 must stay counted, however many channels the mixer has.
    for (int i = 0; i < 20; ++i) s->PlayOneShot(Clip(2.0, 11025, 2), 0.5f);  // beyond 16 channels
    EXPECT_EQ(s->PlayingOneShots(), 20);
    s->SetPitch(1.5f);
    s->PlayOneShot(s->Clip());
    s->Pause();
    EXPECT_TRUE(s->IsPaused());
    s->UnPause();
    s->SetVolume(0.2f);
    AudioListener::SetVolume(0.5f);
    app->Step(kStep);
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    app->GetScene().Destroy(s->gameObject());
    app->Step(kStep);
    EXPECT_EQ(Audio::VoiceCount(), 0);
    // This fixture's TearDown does not reset the listener volume, so the test does it itself.
    AudioListener::SetVolume(1.0f);
}

TEST_F(MixerTest, AnUnopenableDeviceFallsBackToSilence) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture capture;
    // False means that no device was opened, yet audio stays usable: it falls back to silent mode,
    // and the Play below behaves as usual.
    EXPECT_FALSE(Audio::Init(false));
    EXPECT_TRUE(Audio::IsSilent());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "playing silently"));
    auto* s = app->GetScene().CreateObject("s")->AddComponent<AudioSource>();
    s->SetClip(Clip(0.25));
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
}

// ---- Haptics

TEST(HapticsTest, RecordsNamedEffectsWhileEnabled) {
    Haptics::ClearHistory();
    Haptics::SetEnabled(true);
    Haptics::Play("light");
    Haptics::Vibrate();
    Haptics::SetEnabled(false);
    // Dropped and not queued: "heavy" does not turn up in the history after effects are enabled
    // again.
    Haptics::Play("heavy");
    EXPECT_FALSE(Haptics::IsEnabled());
    Haptics::SetEnabled(true);
    Haptics::Play("success");
    EXPECT_EQ(Haptics::History(), (std::vector<std::string>{"light", "vibrate", "success"}));
    // Together with the three entries above this goes past the limit. The oldest ones are dropped,
    // so the last entry is still the newest.
    for (int i = 0; i < 300; ++i) Haptics::Play(std::to_string(i));
    EXPECT_EQ(Haptics::History().size(), Haptics::kHistoryLimit);
    EXPECT_EQ(Haptics::History().back(), "299");
    Haptics::ClearHistory();
    EXPECT_TRUE(Haptics::History().empty());
}

}  // namespace
