#pragma once
// Sound output: a backend chosen at start-up, the listener's volume, and the voices that
// AudioSource components play.
//
// Backends: SDL_mixer (a mixing channel per voice, channels added as needed, looping voices on
// loops=-1) and a silent one for headless runs and tests, which plays nothing but keeps time:
// a voice ends after its clip's length (divided by its pitch) in unscaled time, a looping one
// goes on. Both advance in the App's after-frame phase (joined by Init or the first voice).
// Without Init the first voice starts the silent backend. When the App shuts down every voice
// stops and the device closes.

#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace engine {

class Audio {
public:
    using VoiceId = uint64_t;  // 0 is never a voice

    // Opens SDL_mixer, or the silent backend when `silent` (or when the device cannot open:
    // logged as a warning). Replacing a backend stops its voices. Returns true for real sound.
    static bool Init(bool silent);
    static void Shutdown();
    static bool IsInitialized();
    static bool IsSilent();

    // Voices. Volumes are 0..1 and are scaled by the listener's volume. Pitch scales speed and
    // tone (0.25..4), fixed for the voice's life. Returns 0 (logged) when the clip is empty or
    // broken.
    static VoiceId PlayVoice(const AudioClipPtr& clip, float volume, float pitch = 1.0f, bool loop = false);
    static void StopVoice(VoiceId voice);
    static void PauseVoice(VoiceId voice);
    static void ResumeVoice(VoiceId voice);
    static void SetVoiceVolume(VoiceId voice, float volume);
    // Sounding now: started, not paused, not ended.
    static bool IsVoicePlaying(VoiceId voice);
    static bool IsVoicePaused(VoiceId voice);
    static void StopAll();
    // Voices playing or paused.
    static int VoiceCount();

    // Advances playback by one frame's unscaled seconds; the after-frame hook calls it.
    static void Update(double unscaledDelta);
};

class AudioListener {
public:
    // The master volume, 0..1, applied to every voice at once.
    static void SetVolume(float volume);
    static float Volume();
};

}  // namespace engine
