// Sound through SDL_mixer: each clip is converted once (per pitch) to the device's format and
// played on a mixing channel of its own; looping voices loop on the channel.

#include "engine/audio/AudioBackend.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

namespace engine::audio {
namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

// Gives each voice an SDL_mixer channel and shares converted samples between voices with the same
// clip and pitch. Play gets the conversion, claims a channel and records both; Update forgets
// voices whose channels have finished, then frees conversions no longer needed. voices_ and
// channelVoice_ are two directions of one mapping and must change together.
class MixerBackend final : public Backend {
public:
    static std::unique_ptr<MixerBackend> Open() {
        // Remembers whether the audio subsystem was started here, because only then is it shut
        // down here.
        bool ownsSubsystem = false;
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
                Log::Warning("sound device unavailable ({}); playing silently", SDL_GetError());
                return nullptr;
            }
            ownsSubsystem = true;
        }
        if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
            Log::Warning("sound device cannot open ({}); playing silently", Mix_GetError());
            if (ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return nullptr;
        }
        auto backend = std::unique_ptr<MixerBackend>(new MixerBackend(ownsSubsystem));
        // The device may run in another format than the one asked for, and clips are converted to
        // what is read here. From this point a failure is cleaned up by the backend's destructor.
        if (Mix_QuerySpec(&backend->frequency_, &backend->format_, &backend->channels_) == 0) {
            Log::Warning("sound device has no format ({}); playing silently", Mix_GetError());
            return nullptr;
        }
        backend->allocated_ = Mix_AllocateChannels(kInitialChannels);
        return backend;
    }

    // Channels stop before the chunks are freed, since the mixer reads pcm directly, and the
    // chunks go before the device closes.
    ~MixerBackend() override {
        Mix_HaltChannel(-1);
        for (auto& [key, entry] : chunks_)
            if (entry.chunk) Mix_FreeChunk(entry.chunk);
        chunks_.clear();
        Mix_CloseAudio();
        if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    bool IsSilent() const override { return false; }

    bool Play(VoiceId id, const AudioClipPtr& clip, float volume, float pitch, bool loop) override {
        Mix_Chunk* chunk = ChunkFor(clip, pitch);
        if (!chunk) return false;
        int channel = FreeChannel();
        if (channel < 0) {
            Log::Warning("sound '{}' not played: every mixing channel is busy", clip->name);
            return false;
        }
        // Set before playing, so that the sound does not begin at the volume an earlier voice left
        // on the channel.
        Mix_Volume(channel, ToMixer(volume));
        if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
            Log::Warning("sound '{}' not played: {}", clip->name, Mix_GetError());
            return false;
        }
        voices_[id] = Voice{channel, ChunkKey(clip.get(), pitch)};
        channelVoice_[channel] = id;
        return true;
    }

    void Stop(VoiceId id) override {
        auto it = voices_.find(id);
        if (it == voices_.end()) return;
        Mix_HaltChannel(it->second.channel);
        Forget(it);
    }

    void Pause(VoiceId id) override {
        if (auto it = voices_.find(id); it != voices_.end()) Mix_Pause(it->second.channel);
    }
    void Resume(VoiceId id) override {
        if (auto it = voices_.find(id); it != voices_.end()) Mix_Resume(it->second.channel);
    }
    void SetVolume(VoiceId id, float volume) override {
        if (auto it = voices_.find(id); it != voices_.end()) Mix_Volume(it->second.channel, ToMixer(volume));
    }
    // Mix_Playing also counts a paused channel, so a paused voice is alive.
    bool IsAlive(VoiceId id) const override {
        auto it = voices_.find(id);
        return it != voices_.end() && Mix_Playing(it->second.channel) != 0;
    }
    bool IsPaused(VoiceId id) const override {
        auto it = voices_.find(id);
        return it != voices_.end() && Mix_Playing(it->second.channel) != 0 && Mix_Paused(it->second.channel) != 0;
    }

    // Finished voices go first; otherwise they would still count as users of their conversions in
    // the second loop.
    void Update(double) override {
        for (auto it = voices_.begin(); it != voices_.end();) {
            if (Mix_Playing(it->second.channel) == 0)
                it = Forget(it);
            else
                ++it;
        }
        // Conversions of clips that are gone and no longer sounding.
        for (auto it = chunks_.begin(); it != chunks_.end();) {
            if (it->second.clip.expired() && !ChunkInUse(it->first)) {
                Mix_FreeChunk(it->second.chunk);
                it = chunks_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void StopAll() override {
        // Channel -1 means all of them. The conversions stay cached for later plays.
        Mix_HaltChannel(-1);
        voices_.clear();
        channelVoice_.clear();
    }

    int VoiceCount() const override { return int(voices_.size()); }

private:
    using Key = std::pair<const AudioClip*, int>;
    // The weak pointer lets a clip be released while its conversion is still sounding, and tells a
    // reused address from the same clip.
    struct Entry {
        std::weak_ptr<const AudioClip> clip;
        std::vector<Uint8> pcm;  // owned here: Mix_QuickLoad_RAW does not copy
        Mix_Chunk* chunk = nullptr;
    };
    struct Voice {
        int channel;
        Key chunk;
    };

    explicit MixerBackend(bool ownsSubsystem) : ownsSubsystem_(ownsSubsystem) {}

    // A volume of 0.5 becomes 64, as MIX_MAX_VOLUME is 128.
    static int ToMixer(float volume) { return std::clamp(int(std::lround(volume * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }
    // Pitch is keyed in hundredths, so 1.5 gives 150 and pitches that round alike share one
    // conversion.
    static Key ChunkKey(const AudioClip* clip, float pitch) { return {clip, int(std::lround(pitch * 100.0f))}; }

    // Returns the next iterator, so loops can erase while they walk. The channel must already be
    // halted or finished.
    std::unordered_map<VoiceId, Voice>::iterator Forget(std::unordered_map<VoiceId, Voice>::iterator it) {
        channelVoice_.erase(it->second.channel);
        return voices_.erase(it);
    }

    bool ChunkInUse(const Key& key) const {
        for (auto& [id, v] : voices_)
            if (v.chunk == key) return true;
        return false;
    }

    // Returns the cached conversion if it still belongs to this very clip, otherwise makes a new
    // one. When converting or loading fails it returns null and caches nothing.
    Mix_Chunk* ChunkFor(const AudioClipPtr& clip, float pitch) {
        Key key = ChunkKey(clip.get(), pitch);
        auto found = chunks_.find(key);
        if (found != chunks_.end()) {
            if (found->second.clip.lock() == clip) return found->second.chunk;
            // Another clip now lives at that address; its old conversion must not play.
            if (ChunkInUse(key)) {
                // These voices still read the old samples, so they are cut off before the chunk is
                // freed.
                for (auto it = voices_.begin(); it != voices_.end();) {
                    if (it->second.chunk == key) {
                        Mix_HaltChannel(it->second.channel);
                        it = Forget(it);
                    } else {
                        ++it;
                    }
                }
            }
            Mix_FreeChunk(found->second.chunk);
            chunks_.erase(found);
        }
        // A higher pitch is the same samples read faster: claim a higher source rate.
        int sourceRate = std::max(1, int(std::lround(clip->sampleRate * double(key.second) / 100.0)));
        // At pitch 1.5 a 44100 Hz clip is declared as 66150 Hz, so it plays in two thirds of the
        // time.
        SDL_AudioCVT cvt;
        if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, Uint8(clip->channels), sourceRate, format_, Uint8(channels_),
                              frequency_) < 0) {
            Log::Warning("sound '{}' cannot be converted: {}", clip->name, SDL_GetError());
            return nullptr;
        }
        const size_t bytes = clip->samples.size() * sizeof(int16_t);
        Entry entry;
        entry.clip = clip;
        // SDL converts in place, so the buffer needs room for the largest stage: with a len_mult
        // of 2, 88200 bytes of input need 176400.
        entry.pcm.resize(bytes * size_t(std::max(1, cvt.len_mult)));
        std::memcpy(entry.pcm.data(), clip->samples.data(), bytes);
        size_t length = bytes;
        if (cvt.needed) {
            cvt.len = int(bytes);
            cvt.buf = entry.pcm.data();
            if (SDL_ConvertAudio(&cvt) != 0) {
                Log::Warning("sound '{}' cannot be converted: {}", clip->name, SDL_GetError());
                return nullptr;
            }
            length = size_t(cvt.len_cvt);
        }
        // The conversion needed room to grow in; the chunk keeps only what it plays.
        entry.pcm.resize(length);
        // Shrinking may move the samples, so it has to come before the chunk takes their address.
        entry.pcm.shrink_to_fit();
        entry.chunk = Mix_QuickLoad_RAW(entry.pcm.data(), Uint32(length));
        if (!entry.chunk) {
            Log::Warning("sound '{}' cannot be loaded: {}", clip->name, Mix_GetError());
            return nullptr;
        }
        Mix_Chunk* chunk = entry.chunk;
        // Moving the entry keeps the vector's storage, so the chunk's pointer into pcm stays
        // valid.
        chunks_.emplace(key, std::move(entry));
        return chunk;
    }

    // A channel is free only when it has finished and its voice has been forgotten; reused
    // earlier, it would make the old id answer for the new sound. When none is free the count
    // doubles, up to 256, and the first new channel is taken: growing from 16 to 32 returns 16.
    // Gives -1 when no channel can be added.
    int FreeChannel() {
        for (int ch = 0; ch < allocated_; ++ch)
            if (!channelVoice_.count(ch) && Mix_Playing(ch) == 0) return ch;
        if (allocated_ >= kMaxChannels) return -1;
        int first = allocated_;
        allocated_ = Mix_AllocateChannels(std::min(kMaxChannels, allocated_ * 2));
        return allocated_ > first ? first : -1;
    }

    bool ownsSubsystem_;
    int frequency_ = 44100;
    Uint16 format_ = AUDIO_S16SYS;
    int channels_ = 2;
    int allocated_ = 0;
    std::map<Key, Entry> chunks_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::map<int, VoiceId> channelVoice_;
};

}  // namespace

std::unique_ptr<Backend> MakeMixerBackend() { return MixerBackend::Open(); }

}  // namespace engine::audio
