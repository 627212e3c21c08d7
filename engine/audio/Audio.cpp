/*
 * Turns sound requests into numbered voices on one backend, with a single state for the whole
 * process. PlayVoice checks the clip, starts a backend if there is none and hands out an id; the
 * other voice calls pass that id on and do nothing when no backend exists. The volumes map keeps
 * each voice's own volume, so that the listener's can be multiplied in again whenever it changes.
 * Hooks on the current App drive Update and Shutdown.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioBackend.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace engine {
namespace {

struct AudioState {
    std::unique_ptr<audio::Backend> backend;
    std::unordered_map<Audio::VoiceId, float> volumes;  // each live voice's own volume
    Audio::VoiceId nextVoice = 1;
    float listenerVolume = 1.0f;
    App* hookedApp = nullptr;
    uint64_t generation = 0;
};

AudioState& S() {
    static AudioState state;
    return state;
}

// Joins the current App once. Each joining takes a new generation number, which its hooks capture,
// so hooks left on an earlier App see a mismatch and do nothing. For example, the first App gets
// 1, its shutdown moves the count to 2, and the next App gets 3.
void EnsureHooked() {
    auto& s = S();
    App* app = App::Current();
    if (!app || app == s.hookedApp) return;
    s.hookedApp = app;
    uint64_t generation = ++s.generation;
    app->AddFrameHook(FramePhase::AfterFrame, [generation] {
        if (S().generation == generation) Audio::Update(Time::UnscaledDeltaTime());
    });
    app->AddShutdownHook([generation] {
        auto& st = S();
        if (st.generation != generation) return;
        Audio::Shutdown();
        // Cleared so that a later App is hooked even if it is allocated at the same address.
        st.hookedApp = nullptr;
        ++st.generation;
    });
}

audio::Backend& Backend() {
    auto& s = S();
    if (!s.backend) s.backend = audio::MakeSilentBackend();
    // Tried again for each voice because Init may have run before there was an App.
    EnsureHooked();
    return *s.backend;
}

float Clamp01f(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

bool ClipUsable(const AudioClipPtr& clip) {
    if (!clip) {
        Log::Warning("sound not played: no clip");
        return false;
    }
    // Samples must divide evenly among the channels: 7 samples in 2 channels would leave half a
    // frame.
    if (clip->channels < 1 || clip->channels > 8 || clip->sampleRate <= 0 ||
        clip->samples.size() % size_t(clip->channels) != 0) {
        Log::Warning("sound '{}' not played: {} channels at {} Hz with {} samples is not a clip", clip->name,
                     clip->channels, clip->sampleRate, clip->samples.size());
        return false;
    }
    return true;
}

}  // namespace

bool Audio::Init(bool silent) {
    auto& s = S();
    // The old backend goes first, so its device is closed before a new one opens.
    if (s.backend) {
        s.backend->StopAll();
        s.backend.reset();
        s.volumes.clear();
    }
    if (!silent) s.backend = audio::MakeMixerBackend();
    if (!s.backend) s.backend = audio::MakeSilentBackend();
    EnsureHooked();
    return !s.backend->IsSilent();
}

void Audio::Shutdown() {
    auto& s = S();
    if (s.backend) s.backend->StopAll();
    s.backend.reset();
    s.volumes.clear();
}

bool Audio::IsInitialized() { return S().backend != nullptr; }
bool Audio::IsSilent() { return !S().backend || S().backend->IsSilent(); }

Audio::VoiceId Audio::PlayVoice(const AudioClipPtr& clip, float volume, float pitch, bool loop) {
    if (!ClipUsable(clip)) return 0;
    if (!std::isfinite(pitch) || pitch <= 0) pitch = 1.0f;
    pitch = std::clamp(pitch, 0.25f, 4.0f);
    volume = Clamp01f(volume);
    auto& s = S();
    auto& backend = Backend();
    // Ids are not reused, even across backends, so an old id cannot reach a newer voice.
    VoiceId id = s.nextVoice++;
    // With a volume of 0.5 and a listener at 0.4 the backend gets 0.2, while the map keeps 0.5.
    if (!backend.Play(id, clip, volume * s.listenerVolume, pitch, loop)) return 0;
    s.volumes[id] = volume;
    return id;
}

void Audio::StopVoice(VoiceId voice) {
    auto& s = S();
    if (!voice || !s.backend) return;
    s.backend->Stop(voice);
    s.volumes.erase(voice);
}

void Audio::PauseVoice(VoiceId voice) {
    if (voice && S().backend) S().backend->Pause(voice);
}

void Audio::ResumeVoice(VoiceId voice) {
    if (voice && S().backend) S().backend->Resume(voice);
}

void Audio::SetVoiceVolume(VoiceId voice, float volume) {
    auto& s = S();
    auto it = s.volumes.find(voice);
    if (it == s.volumes.end() || !s.backend) return;
    it->second = Clamp01f(volume);
    s.backend->SetVolume(voice, it->second * s.listenerVolume);
}

bool Audio::IsVoicePlaying(VoiceId voice) {
    auto& s = S();
    return voice && s.backend && s.backend->IsAlive(voice) && !s.backend->IsPaused(voice);
}

bool Audio::IsVoicePaused(VoiceId voice) {
    auto& s = S();
    return voice && s.backend && s.backend->IsPaused(voice);
}

void Audio::StopAll() {
    auto& s = S();
    if (s.backend) s.backend->StopAll();
    s.volumes.clear();
}

int Audio::VoiceCount() { return S().backend ? S().backend->VoiceCount() : 0; }

void Audio::Update(double unscaledDelta) {
    auto& s = S();
    if (!s.backend) return;
    s.backend->Update(std::max(0.0, unscaledDelta));
    // Runs after the backend has advanced, so voices that ended in this frame leave the map at
    // once.
    std::erase_if(s.volumes, [&](const auto& v) { return !s.backend->IsAlive(v.first); });
}

void AudioListener::SetVolume(float volume) {
    auto& s = S();
    s.listenerVolume = Clamp01f(volume);
    if (!s.backend) return;
    for (auto& [id, v] : s.volumes) s.backend->SetVolume(id, v * s.listenerVolume);
}

float AudioListener::Volume() { return S().listenerVolume; }

}  // namespace engine
