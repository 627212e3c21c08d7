// Plays nothing, but keeps each voice's time so game code sees sounds start and end.

#include "engine/audio/AudioBackend.h"

#include <cmath>
#include <unordered_map>

namespace engine::audio {
namespace {

// Imitates a sound device with a clock per voice: Play stores how long the clip lasts at its
// pitch, Update moves the positions on, and a voice ends by being erased. A voice is therefore
// alive exactly while it is in the map, paused or not.
class SilentBackend final : public Backend {
public:
    bool IsSilent() const override { return true; }

    bool Play(VoiceId id, const AudioClipPtr& clip, float, float pitch, bool loop) override {
        // One second of samples at pitch 2 lasts 0.5 seconds here.
        voices_[id] = Voice{clip->Length() / double(pitch), 0.0, loop, false};
        return true;
    }
    void Stop(VoiceId id) override { voices_.erase(id); }
    void Pause(VoiceId id) override {
        if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = true;
    }
    void Resume(VoiceId id) override {
        if (auto it = voices_.find(id); it != voices_.end()) it->second.paused = false;
    }
    void SetVolume(VoiceId, float) override {}
    bool IsAlive(VoiceId id) const override { return voices_.count(id) > 0; }
    bool IsPaused(VoiceId id) const override {
        auto it = voices_.find(id);
        return it != voices_.end() && it->second.paused;
    }

    void Update(double dt) override {
        for (auto it = voices_.begin(); it != voices_.end();) {
            Voice& v = it->second;
            if (!v.paused) v.position += dt;
            // The small margin lets frame times that add up to just under the length still end the
            // voice.
            if (v.position + 1e-9 >= v.length) {
                if (!v.loop) {
                    it = voices_.erase(it);
                    continue;
                }
                // The overshoot carries over: position 0.6 in a 0.5 second loop continues at 0.1.
                // A zero length is kept away from fmod, which would give NaN.
                v.position = v.length > 0 ? std::fmod(v.position, v.length) : 0.0;
            }
            ++it;
        }
    }

    void StopAll() override { voices_.clear(); }
    int VoiceCount() const override { return int(voices_.size()); }

private:
    struct Voice {
        double length;
        double position;
        bool loop;
        bool paused;
    };
    std::unordered_map<VoiceId, Voice> voices_;
};

}  // namespace

std::unique_ptr<Backend> MakeSilentBackend() { return std::make_unique<SilentBackend>(); }

}  // namespace engine::audio
