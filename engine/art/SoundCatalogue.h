#pragma once
// The names of the game's sounds and how each one is synthesised.

#include "engine/audio/AudioClip.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine::art {

// Every name Art::Sound answers: the sound slots, then the music loops and their aliases.
const std::vector<std::string>& SoundCatalogueNames();
// The looping clips among them.
const std::vector<std::string>& MusicCatalogueNames();
// The name a clip is made under ("music_menu" is "menu"); empty for an unknown name.
std::string CanonicalSoundName(std::string_view name);
// Makes the clip of a canonical name; null for an unknown one.
AudioClipPtr SynthesiseSound(const std::string& canonicalName);

namespace detail {
// Music loops: "menu", "song1", "song2". Null for another name.
AudioClipPtr SynthesiseMusic(const std::string& name);
}  // namespace detail

}  // namespace engine::art
