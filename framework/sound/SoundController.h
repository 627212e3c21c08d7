#pragma once
// The game's sound: background music and sound effects played from a fixed set of named slots,
// and the player's three switches (music, sound effects, vibration), kept in the preference
// store under "IsMusicOn", "IsSoundOn" and "IsVibration" (1 on, 0 off; missing means on).
//
// SoundController is the scene component that owns the players; SoundExt is the facade every
// screen and the gameplay call. Each slot names its clip (engine::Art::Sound, the slot's own
// name unless resources/config/Sounds.json says otherwise) and a volume; a slot plays at half
// its volume. Music players are children named "bgSound" that loop; effect players are unnamed
// children that do not. Players are made on demand and kept for re-use.

#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "framework/singleton/Singleton.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

// One sound as a screen or the gameplay plays it. The clip is found by name on first use.
struct SoundInfo {
    std::string ClipName;  // engine::Art sound name; empty for no sound
    float Volume = 1.0f;

    SoundInfo() = default;
    SoundInfo(std::string clipName, float volume = 1.0f) : ClipName(std::move(clipName)), Volume(volume) {}
    explicit SoundInfo(engine::AudioClipPtr clip, float volume = 1.0f);

    // The clip, synthesised on the first call; null when there is none.
    const engine::AudioClipPtr& Clip() const;
    // What a player is set to: Volume x 0.5.
    float EffectiveVolume() const { return Volume * 0.5f; }

private:
    mutable engine::AudioClipPtr clip_;
    mutable bool resolved_ = false;
};

// The sound slots, in the controller's order.
enum class SoundSlot : int {
    menu, song1, song2, charging_Booster_max, item_rainbow_paint, common_fill, bubble_beam, bubble_bounce,
    bubble_fall, bubble_fire, bubble_ice, bubble_join, bubble_lightning, bubble_magic, bubble_pop1, bubble_shoot,
    bubble_switch, clear_bubbles1, clear_bubbles2, clear_bubbles3, clear_bubbles4, clear_bubbles5, clear_bubbles6,
    clear_gift, clear_highscore, clear_star1, clear_star2, clear_star3, common_button, common_getcoin, item_fire,
    item_firecracker, item_lightning, item_rainbow, play_10move, play_clear, play_fail, play_progress, play_ready,
    play_star1, play_star2, play_star3, popup_in, popup_out, popup_outofmoves, reward_get, reward_spin,
};
inline constexpr int kSoundSlotCount = 47;

std::string_view SoundSlotName(SoundSlot slot);
std::optional<SoundSlot> SoundSlotFromName(std::string_view name);

class SoundController : public SingletonMono<SoundController> {
public:
    static constexpr std::string_view ShortName() { return "SoundController"; }

    static constexpr std::string_view kMusicOnKey = "IsMusicOn";
    static constexpr std::string_view kSoundOnKey = "IsSoundOn";
    static constexpr std::string_view kVibrationKey = "IsVibration";
    static constexpr std::string_view kSlotsAssetPath = "config/Sounds";
    static constexpr std::string_view kMusicPlayerName = "bgSound";
    // Effects that may sound at once; a further one takes over the player that started first.
    static constexpr std::size_t kMaxEffectPlayers = 24;

    // The switches. Setting one stores it and writes its preference (1 or 0). Turning music on
    // restarts the current music from its start; turning it off stops all music; either way
    // OnBgmVolumeChanged follows. Turning sound effects off silences the effects already playing.
    static bool IsMusicOn() { return _isMusicOn; }
    static void SetIsMusicOn(bool on);
    static bool IsSoundOn() { return _isSoundOn; }
    static void SetIsSoundOn(bool on);
    static bool IsVibration() { return _isVibration; }
    static void SetIsVibration(bool on);

    static inline engine::Event<> OnBgmVolumeChanged;

    SoundInfo& Slot(SoundSlot slot) { return slots_[static_cast<std::size_t>(slot)]; }
    const SoundInfo& Slot(SoundSlot slot) const { return slots_[static_cast<std::size_t>(slot)]; }

    // The music player in use, or null before any music played.
    engine::AudioSource* currentBackgroundSource() const;

    // Plays sound as the looping music (null: the current music again, from its start). With
    // music off it plays at volume 0, so turning music on later restarts it audibly.
    void PlayBackgroundMusic(const SoundInfo* sound = nullptr);
    void StopBackgroundMusic();
    // Plays an effect on a free player when sound effects are on; effects overlap freely.
    void PlaySoundEffect(const SoundInfo& sound);
    // Stops every effect playing sound's clip.
    void StopSoundEffect(const SoundInfo& sound);
    void StopAllSoundEffect();

    // Plays sound unless the same sound played less than delay seconds of game time ago. The
    // time is recorded even while sound effects are off.
    void PlaySoundOne(const SoundInfo& sound, float delay);

    // Reads the slots (asset or built-in), then applies the three switches from the
    // preferences through their setters, so that a fresh install writes all three as 1.
    void Awake() override;
    void OnDestroy() override;

    std::size_t MusicPlayerCount() const { return backgroundSources_.size(); }
    std::size_t EffectPlayerCount() const { return audioSources_.size(); }
    const SoundInfo& CurrentBackgroundMusic() const { return curBackgroundMusic_; }

    // The built-in volume of a slot.
    static float DefaultVolume(SoundSlot slot);

private:
    void LoadSlots();
    engine::AudioSource* TakeMusicPlayer();
    engine::AudioSource* TakeEffectPlayer();
    engine::AudioSource* CreatePlayer(std::string name, bool loop);

    // The controller the switches apply to: the one that awoke last and still lives.
    static SoundController* Live();
    static inline engine::Handle<SoundController> self_;

    static inline bool _isSoundOn = true;
    static inline bool _isVibration = true;
    static inline bool _isMusicOn = true;

    std::vector<engine::Handle<engine::AudioSource>> backgroundSources_;
    engine::Handle<engine::AudioSource> currentBackgroundSource_;
    std::vector<engine::Handle<engine::AudioSource>> audioSources_;
    std::vector<std::uint64_t> effectStarted_;  // start order of each effect player
    std::uint64_t effectCounter_ = 0;
    SoundInfo curBackgroundMusic_;
    std::unordered_map<const SoundInfo*, double> playOneDict_;
    std::array<SoundInfo, kSoundSlotCount> slots_;
};

// The facade the screens and the gameplay play sounds through. Without a scene it does nothing.
class SoundExt {
public:
    static void PlaySound(SoundSlot slot);
    static void PlaySound(const SoundInfo& sound);
    static void PlaySoundOne(SoundSlot slot, float delay);
    static void PlaySoundOne(const SoundInfo& sound, float delay);
    static void StopSoundOne(SoundSlot slot);
    static void StopSoundOne(const SoundInfo& sound);
    static void PlayMusicLoop(SoundSlot slot);
    static void PlayMusicLoop(const SoundInfo& sound);
    // A haptic effect ("light", "medium", "failure"...) when the vibration switch is on.
    static void Vibrate(std::string_view type);
};

}  // namespace game
