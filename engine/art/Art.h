#pragma once
// The game's pictures and sounds, made by the program itself and looked up by name.
//
// Sprites are painted once (on Init, or on the first look-up) and packed into shared atlas
// textures, so most of them draw in one batch; the large backgrounds keep a texture each. The
// textures hold premultiplied pixels (Texture::StraightAt reads them back straight). Sounds
// are synthesised on their first look-up and kept for the rest of the run.
//
// Sprite sizes are in reference-canvas pixels (1080 x 1920); pixelsPerUnit is 100 except for the
// balls and their overlays, which are 128 px at 128 px per unit so that a ball is one world unit
// wide. Panels, buttons, bars, tabs, badge and tooltip carry nine-slice borders.

#include "engine/audio/AudioClip.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Art {
public:
    // Paints every sprite now; otherwise the first Sprite() call does it.
    static void Init();

    // The sprite of that name. An unknown name logs a warning (once per name) and gives the
    // placeholder, a loud magenta checker; the result is never null.
    static SpritePtr Sprite(std::string_view name);
    static bool HasSprite(std::string_view name);
    static SpritePtr Placeholder();
    // Every sprite name, in catalogue order.
    static const std::vector<std::string>& Names();

    // Ball colour ids 0..6 in words ("red", "green", "blue", "orange", "pink", "sky", "yellow"),
    // as used in "ball_<colour>" and "half_ball_<colour>_left/_right"; empty outside that range.
    static std::string BallColourName(int colourId);

    // The sound of that name (a sound-slot name such as "bubble_pop1", or a music loop such as
    // "menu"). An unknown name logs a warning (once per name) and gives null, which plays nothing.
    static AudioClipPtr Sound(std::string_view name);
    static bool HasSound(std::string_view name);
    static const std::vector<std::string>& SoundNames();
    // Names of the looping music clips.
    static const std::vector<std::string>& MusicNames();

    // The textures the sprites live in (atlas pages, then the textures of their own).
    static std::vector<std::shared_ptr<const Texture>> Textures();

    // Forgets everything made so far; the next look-up makes it again.
    static void Reset();
};

}  // namespace engine
