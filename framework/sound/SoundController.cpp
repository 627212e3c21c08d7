/*
 * Turns sound slots into clips with volumes and plays them through two pools of reusable sources,
 * one looping for music and one for effects. Awake loads the slot table and then applies the
 * stored music, sound and vibration switches. Calls from the game come in through SoundExt, which
 * finds the controller and hands it a slot's SoundInfo or the caller's own. The switches can be
 * changed while no controller lives: the value is still kept and stored, and only the effect on
 * the players is skipped.
 */
#include "framework/sound/SoundController.h"

#include "engine/art/Art.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Haptics.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/PreferenceStore.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Indexed by the value of SoundSlot, so the order must match the enumeration exactly. A name out
// of place would give one slot another slot's sound.
constexpr std::array<std::string_view, kSoundSlotCount> kSlotNames = {
    "menu", "song1", "song2", "charging_Booster_max", "item_rainbow_paint", "common_fill", "bubble_beam",
    "bubble_bounce", "bubble_fall", "bubble_fire", "bubble_ice", "bubble_join", "bubble_lightning", "bubble_magic",
    "bubble_pop1", "bubble_shoot", "bubble_switch", "clear_bubbles1", "clear_bubbles2", "clear_bubbles3",
    "clear_bubbles4", "clear_bubbles5", "clear_bubbles6", "clear_gift", "clear_highscore", "clear_star1",
    "clear_star2", "clear_star3", "common_button", "common_getcoin", "item_fire", "item_firecracker",
    "item_lightning", "item_rainbow", "play_10move", "play_clear", "play_fail", "play_progress", "play_ready",
    "play_star1", "play_star2", "play_star3", "popup_in", "popup_out", "popup_outofmoves", "reward_get",
    "reward_spin",
};
// Ties the count to the last slot. A slot inserted earlier forces the count up, and the table then
// ends in an empty name until its entry is added; the order of the names is not checked.
static_assert(static_cast<int>(SoundSlot::reward_spin) + 1 == kSoundSlotCount);

// The asset form of the slots: {"Slots":[{"Slot":"menu","Clip":"menu","Volume":0.8},...]}.
struct SoundSlotEntry {
    std::string Slot;
    std::string Clip;
    float Volume = 1.0f;
};
ZEP_RECORD(SoundSlotEntry, Slot, Clip, Volume)

struct SoundSlotsAsset {
    std::vector<SoundSlotEntry> Slots;
};
ZEP_RECORD(SoundSlotsAsset, Slots)

void WriteSwitch(std::string_view key, bool on) { engine::PreferenceStore::Main().SetInt(key, on ? 1 : 0); }

// A key that was never stored reads as 1, so a switch starts on. A stored value other than 1
// counts as off.
bool ReadSwitch(std::string_view key) { return engine::PreferenceStore::Main().GetInt(key, 1) == 1; }

}  // namespace

// ---- SoundInfo ---------------------------------------------------------------------------------

SoundInfo::SoundInfo(engine::AudioClipPtr clip, float volume)
    : ClipName(clip ? clip->name : std::string()), Volume(volume), clip_(std::move(clip)), resolved_(true) {}

// Looks the clip up on first use, so filling the slot table loads no audio. The flag is set before
// the lookup, which means a name that finds nothing is tried once and then stays null. A SoundInfo
// built from a clip is already resolved and never searches.
const engine::AudioClipPtr& SoundInfo::Clip() const {
    if (!resolved_) {
        resolved_ = true;
        if (!ClipName.empty()) clip_ = engine::Art::Sound(ClipName);
    }
    return clip_;
}

std::string_view SoundSlotName(SoundSlot slot) {
    // A negative value turns into a huge unsigned index, so the single upper bound catches it too.
    const auto index = static_cast<std::size_t>(slot);
    return index < kSlotNames.size() ? kSlotNames[index] : std::string_view();
}

// The match is exact, including case: "menu" finds its slot and "Menu" does not.
std::optional<SoundSlot> SoundSlotFromName(std::string_view name) {
    for (std::size_t i = 0; i < kSlotNames.size(); ++i)
        if (kSlotNames[i] == name) return static_cast<SoundSlot>(i);
    return std::nullopt;
}

// ---- switches ----------------------------------------------------------------------------------

SoundController* SoundController::Live() { return self_.Get(); }

void SoundController::SetIsMusicOn(bool on) {
    // Set before the music is started, because PlayBackgroundMusic reads it to choose between the
    // real volume and silence.
    _isMusicOn = on;
    if (SoundController* controller = Live()) {
        if (on) controller->PlayBackgroundMusic();
        else controller->StopBackgroundMusic();
    }
    WriteSwitch(kMusicOnKey, on);
    OnBgmVolumeChanged.Invoke();
}

void SoundController::SetIsSoundOn(bool on) {
    _isSoundOn = on;
    // The switch takes effect at once: nothing keeps sounding after it is turned off.
    if (!on)
        if (SoundController* controller = Live()) controller->StopAllSoundEffect();
    WriteSwitch(kSoundOnKey, on);
}

void SoundController::SetIsVibration(bool on) {
    _isVibration = on;
    WriteSwitch(kVibrationKey, on);
}

// ---- set-up ------------------------------------------------------------------------------------

float SoundController::DefaultVolume(SoundSlot slot) {
    // These volumes stand for each slot that the asset leaves out or gives an invalid volume, and
    // for the whole table when the asset cannot be read.
    switch (slot) {
        case SoundSlot::menu:
        case SoundSlot::song1:
        case SoundSlot::song2:
        case SoundSlot::common_fill:
        case SoundSlot::bubble_shoot:
        case SoundSlot::bubble_switch:
        case SoundSlot::common_button:
        case SoundSlot::play_progress:
        case SoundSlot::popup_in:
        case SoundSlot::popup_out:
            return 0.8f;
        // The sounds heard many times a second in a busy shot sit lower.
        case SoundSlot::bubble_bounce:
        case SoundSlot::bubble_fall:
            return 0.6f;
        case SoundSlot::bubble_join:
        case SoundSlot::bubble_pop1:
            return 0.7f;
        case SoundSlot::charging_Booster_max:
        case SoundSlot::clear_bubbles1:
        case SoundSlot::clear_bubbles2:
        case SoundSlot::clear_bubbles3:
        case SoundSlot::clear_bubbles4:
        case SoundSlot::clear_bubbles5:
        case SoundSlot::clear_bubbles6:
        case SoundSlot::common_getcoin:
            return 0.9f;
        default:
            return 1.0f;
    }
}

void SoundController::LoadSlots() {
    // The whole table is filled with built-in values first. The asset may then cover only some
    // slots, and the early return below still leaves each slot usable.
    for (int i = 0; i < kSoundSlotCount; ++i) {
        const auto slot = static_cast<SoundSlot>(i);
        slots_[static_cast<std::size_t>(i)] = SoundInfo(std::string(SoundSlotName(slot)), DefaultVolume(slot));
    }
    auto json = engine::Resources::LoadJsonShared(kSlotsAssetPath);
    SoundSlotsAsset asset;
    if (!json || !engine::FromJsonValue(*json, asset)) {
        engine::Log::Error("Config {}: the asset is missing or unreadable; using the built-in sound slots",
                           kSlotsAssetPath);
        return;
    }
    // Entries are applied in order, so if a slot is listed twice the last valid entry wins.
    for (const SoundSlotEntry& entry : asset.Slots) {
        const auto slot = SoundSlotFromName(entry.Slot);
        if (!slot) {
            engine::Log::Warning("Config {}: no sound slot named '{}'", kSlotsAssetPath, entry.Slot);
            continue;
        }
        // NaN compares false with both bounds, so it needs the separate finite test. A bad volume
        // rejects the entire entry: with 1.2 for song1, its clip name is ignored as well.
        if (!std::isfinite(entry.Volume) || entry.Volume < 0.0f || entry.Volume > 1.0f) {
            engine::Log::Warning("Config {}: slot {} has volume {}; keeping {}", kSlotsAssetPath, entry.Slot,
                                 entry.Volume, DefaultVolume(*slot));
            continue;
        }
        // An entry without a clip name keeps the slot's own sound.
        Slot(*slot) = SoundInfo(entry.Clip.empty() ? entry.Slot : entry.Clip, entry.Volume);
    }
}

void SoundController::Awake() {
    // Must come before the setters below, which reach the players through Live().
    self_.Reset(this);
    LoadSlots();
    // Through the setters, so that the preferences are written back (a fresh install stores
    // all three as 1) and the music switch already applies to the music.
    SetIsMusicOn(ReadSwitch(kMusicOnKey));
    SetIsSoundOn(ReadSwitch(kSoundOnKey));
    SetIsVibration(ReadSwitch(kVibrationKey));
}

void SoundController::OnDestroy() {
    // Leaves the registration alone if another controller has taken it over.
    if (self_.Get() == this) self_.Reset();
}

// ---- players -----------------------------------------------------------------------------------

engine::AudioSource* SoundController::CreatePlayer(std::string name, bool loop) {
    engine::GameObject* object = scene().CreateObject(std::move(name), gameObject());
    auto* source = object->AddComponent<engine::AudioSource>();
    source->SetLoop(loop);
    return source;
}

engine::AudioSource* SoundController::currentBackgroundSource() const { return currentBackgroundSource_.Get(); }

// PlayBackgroundMusic stops the current source before calling this, so that source is normally
// found idle and reused. Handles whose source was destroyed are passed over.
engine::AudioSource* SoundController::TakeMusicPlayer() {
    for (auto& handle : backgroundSources_)
        if (handle && !handle->IsPlaying()) return handle.Get();
    engine::AudioSource* created = CreatePlayer(std::string(kMusicPlayerName), true);
    backgroundSources_.emplace_back(created);
    return created;
}

engine::AudioSource* SoundController::TakeEffectPlayer() {
    // The two lists run in parallel: effectStarted_[i] holds the start stamp of audioSources_[i],
    // so both must grow together. Stamps come from a rising counter, and the smallest one marks
    // the effect that started longest ago. With all players busy and stamps 5, 3, 4, the second
    // player is taken over and restamped 6.
    for (std::size_t i = 0; i < audioSources_.size(); ++i) {
        if (audioSources_[i] && !audioSources_[i]->IsPlaying()) {
            effectStarted_[i] = ++effectCounter_;
            return audioSources_[i].Get();
        }
    }
    if (audioSources_.size() >= kMaxEffectPlayers) {
        // A storm of pops must not grow the players without bound: the oldest gives way.
        const auto oldest = static_cast<std::size_t>(
            std::min_element(effectStarted_.begin(), effectStarted_.end()) - effectStarted_.begin());
        if (audioSources_[oldest]) {
            effectStarted_[oldest] = ++effectCounter_;
            return audioSources_[oldest].Get();
        }
    }
    engine::AudioSource* created = CreatePlayer(std::string(), false);
    audioSources_.emplace_back(created);
    effectStarted_.push_back(++effectCounter_);
    return created;
}

// Starts the given track, or restarts the remembered one when called with null, as the music
// switch does.
void SoundController::PlayBackgroundMusic(const SoundInfo* sound) {
    // Kept as a copy, so the caller's SoundInfo need not outlive the call.
    if (sound) curBackgroundMusic_ = *sound;
    if (engine::AudioSource* current = currentBackgroundSource_.Get()) current->Stop();
    // Nothing to play yet (the switches are applied before any music was chosen).
    if (!curBackgroundMusic_.Clip()) return;

    engine::AudioSource* player = TakeMusicPlayer();
    currentBackgroundSource_.Reset(player);
    player->SetClip(curBackgroundMusic_.Clip());
    if (!_isMusicOn) {
        // Keeps playing silently, so that turning music on has a track to restart.
        player->SetVolume(0.0f);
        player->Play();
        return;
    }
    player->SetVolume(curBackgroundMusic_.EffectiveVolume());
    player->Play();
}

// Covers the whole pool and not just the current source. The remembered track stays, which lets a
// later call without a sound start it again.
void SoundController::StopBackgroundMusic() {
    for (auto& handle : backgroundSources_)
        if (handle) handle->Stop();
}

void SoundController::PlaySoundEffect(const SoundInfo& sound) {
    // Tested before the clip is fetched, so nothing is loaded for a sound that will not be heard.
    if (!_isSoundOn) return;
    const engine::AudioClipPtr& clip = sound.Clip();
    // A missing clip must leave before a player is taken, or it could cut off the oldest effect
    // for nothing.
    if (!clip) return;
    engine::AudioSource* player = TakeEffectPlayer();
    player->SetClip(clip);
    player->SetVolume(sound.EffectiveVolume());
    player->Play();
}

void SoundController::StopSoundEffect(const SoundInfo& sound) {
    const engine::AudioClipPtr& clip = sound.Clip();
    if (!clip) return;
    // Matches by clip, so it stops each player holding that clip, even one started from a
    // different SoundInfo.
    for (auto& handle : audioSources_)
        if (handle && handle->Clip() == clip) handle->Stop();
}

void SoundController::StopAllSoundEffect() {
    for (auto& handle : audioSources_)
        if (handle) handle->Stop();
}

// Plays the sound unless it was last let through less than delay seconds ago. The address of the
// SoundInfo is the key, so two objects with the same clip are timed separately, and a caller has
// to pass the same object each time for the delay to apply.
void SoundController::PlaySoundOne(const SoundInfo& sound, float delay) {
    const double now = engine::Time::TimeSinceStart();
    auto it = playOneDict_.find(&sound);
    // Compared in float, the precision delays are given in, so that a call exactly delay
    // seconds later plays.
    if (it != playOneDict_.end() && delay > static_cast<float>(now - it->second)) return;
    // Only calls that get through move the time forward, so refused ones do not lengthen the wait.
    // With a delay of 0.1, calls at 0, 0.06 and 0.12 s play, skip and play. The time is recorded
    // even while sound is switched off.
    playOneDict_[&sound] = now;
    PlaySoundEffect(sound);
}

// ---- facade ------------------------------------------------------------------------------------

void SoundExt::PlaySound(SoundSlot slot) {
    if (SoundController* controller = SoundController::I()) controller->PlaySoundEffect(controller->Slot(slot));
}

void SoundExt::PlaySound(const SoundInfo& sound) {
    if (SoundController* controller = SoundController::I()) controller->PlaySoundEffect(sound);
}

void SoundExt::PlaySoundOne(SoundSlot slot, float delay) {
    // Slot returns a reference to the stored entry and not a copy, which gives PlaySoundOne the
    // steady address it uses as key.
    if (SoundController* controller = SoundController::I()) controller->PlaySoundOne(controller->Slot(slot), delay);
}

void SoundExt::PlaySoundOne(const SoundInfo& sound, float delay) {
    if (SoundController* controller = SoundController::I()) controller->PlaySoundOne(sound, delay);
}

void SoundExt::StopSoundOne(SoundSlot slot) {
    if (SoundController* controller = SoundController::I()) controller->StopSoundEffect(controller->Slot(slot));
}

void SoundExt::StopSoundOne(const SoundInfo& sound) {
    if (SoundController* controller = SoundController::I()) controller->StopSoundEffect(sound);
}

void SoundExt::PlayMusicLoop(SoundSlot slot) {
    // The slot entry is copied by PlayBackgroundMusic, so changing the slot later does not alter
    // the music already chosen.
    if (SoundController* controller = SoundController::I()) controller->PlayBackgroundMusic(&controller->Slot(slot));
}

void SoundExt::PlayMusicLoop(const SoundInfo& sound) {
    if (SoundController* controller = SoundController::I()) controller->PlayBackgroundMusic(&sound);
}

void SoundExt::Vibrate(std::string_view type) {
    // Reads the static switch alone, so unlike the calls above it neither looks for a controller
    // nor creates one.
    if (SoundController::IsVibration()) engine::Haptics::Play(std::string(type));
}

}  // namespace game
