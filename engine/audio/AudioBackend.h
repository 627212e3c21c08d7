#pragma once
// The interface the sound backends implement (engine side only; game code uses Audio and
// AudioSource). Voice ids come from Audio; volumes arrive already scaled by the listener.

#include "engine/audio/Audio.h"

#include <memory>

namespace engine::audio {

class Backend {
public:
    using VoiceId = Audio::VoiceId;
    virtual ~Backend() = default;

    virtual bool IsSilent() const = 0;
    // False when the voice could not start.
    virtual bool Play(VoiceId id, const AudioClipPtr& clip, float volume, float pitch, bool loop) = 0;
    virtual void Stop(VoiceId id) = 0;
    virtual void Pause(VoiceId id) = 0;
    virtual void Resume(VoiceId id) = 0;
    virtual void SetVolume(VoiceId id, float volume) = 0;
    // Playing or paused.
    virtual bool IsAlive(VoiceId id) const = 0;
    virtual bool IsPaused(VoiceId id) const = 0;
    virtual void Update(double unscaledDelta) = 0;
    virtual void StopAll() = 0;
    virtual int VoiceCount() const = 0;
};

std::unique_ptr<Backend> MakeSilentBackend();
// Null (logged as a warning) when the sound device cannot be opened.
std::unique_ptr<Backend> MakeMixerBackend();

}  // namespace engine::audio
