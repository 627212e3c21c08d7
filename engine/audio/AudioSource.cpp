/*
 * Plays one main clip and a list of overlapping one-shots as voices of Audio, keeping only their
 * ids. Starting a sound needs the component active and enabled, while stopping it or changing its
 * volume does not. Ended one-shots are pruned by the calls that next use the list, not in each
 * frame.
 */
#include "engine/audio/AudioSource.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) return true;
    Log::Warning("AudioSource on '{}': {} ignored while inactive", gameObject() ? gameObject()->Name() : "?", what);
    return false;
}

void AudioSource::SetVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    Audio::SetVoiceVolume(voice_, volume_);
    PruneOneShots();
    for (auto& shot : oneShots_) Audio::SetVoiceVolume(shot.voice, volume_ * shot.scale);
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    // The old voice goes first, so a restart does not overlap itself and a missing clip leaves the
    // source stopped.
    Audio::StopVoice(voice_);
    voice_ = 0;
    if (!clip_) {
        Log::Warning("AudioSource on '{}' has no clip to play", gameObject()->Name());
        return;
    }
    voice_ = Audio::PlayVoice(clip_, volume_, pitch_, loop_);
}

void AudioSource::Stop() {
    Audio::StopVoice(voice_);
    voice_ = 0;
}

void AudioSource::Pause() { Audio::PauseVoice(voice_); }
void AudioSource::UnPause() { Audio::ResumeVoice(voice_); }
bool AudioSource::IsPlaying() const { return Audio::IsVoicePlaying(voice_); }
bool AudioSource::IsPaused() const { return Audio::IsVoicePaused(voice_); }

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
    if (!CanPlay("PlayOneShot")) return;
    float scale = std::isfinite(volumeScale) ? std::clamp(volumeScale, 0.0f, 1.0f) : 0.0f;
    PruneOneShots();
    // The scale is stored apart from the source's volume so that SetVolume can reapply it: 0.5
    // times a scale of 0.4 gives 0.2.
    if (Audio::VoiceId v = Audio::PlayVoice(clip, volume_ * scale, pitch_, false)) oneShots_.push_back({v, scale});
}

int AudioSource::PlayingOneShots() const {
    PruneOneShots();
    return int(oneShots_.size());
}

void AudioSource::PruneOneShots() const {
    // A paused voice also reports not playing, so only both checks together show that it has
    // ended.
    std::erase_if(oneShots_,
                  [](const OneShot& s) { return !Audio::IsVoicePlaying(s.voice) && !Audio::IsVoicePaused(s.voice); });
}

void AudioSource::StopEverything() {
    Stop();
    for (auto& shot : oneShots_) Audio::StopVoice(shot.voice);
    oneShots_.clear();
}

}  // namespace engine
