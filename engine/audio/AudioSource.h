#pragma once
// A component that plays sounds: one clip through Play/Stop/Pause (looping or not), plus any
// number of fire-and-forget one-shots. Volume is 0..1, scaled by the listener's volume; it
// applies at once to what is playing. Loop and pitch apply from the next Play. Disabling or
// destroying the component stops everything it plays.

#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

#include <vector>

namespace engine {

class AudioSource : public Component {
public:
    void SetClip(AudioClipPtr clip) { clip_ = std::move(clip); }
    const AudioClipPtr& Clip() const { return clip_; }
    void SetVolume(float volume);
    float Volume() const { return volume_; }
    void SetLoop(bool loop) { loop_ = loop; }
    bool Loop() const { return loop_; }
    // 0.25..4; 1 plays the clip as made.
    void SetPitch(float pitch) { pitch_ = pitch; }
    float Pitch() const { return pitch_; }

    // Plays the clip from its start (restarting it when already playing).
    void Play();
    void Stop();
    void Pause();
    // Resumes after Pause.
    void UnPause();
    // The clip started by Play is sounding (false while paused, and after its end).
    bool IsPlaying() const;
    bool IsPaused() const;

    // Plays another clip over whatever plays, at volumeScale times this source's volume.
    void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
    // One-shots still sounding.
    int PlayingOneShots() const;

    void OnDisable() override { StopEverything(); }
    void OnDestroy() override { StopEverything(); }

private:
    bool CanPlay(const char* what) const;
    void StopEverything();
    void PruneOneShots() const;

    AudioClipPtr clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    Audio::VoiceId voice_ = 0;
    struct OneShot {
        Audio::VoiceId voice;
        float scale;
    };
    mutable std::vector<OneShot> oneShots_;
};

}  // namespace engine
