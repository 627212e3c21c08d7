#pragma once
// Text in the world: a short label (a score, a word) drawn centred on its object's position
// through the camera, in front of or behind sprites by the usual sorting. Its size is in world
// units and it follows the transform's scale and rotation, so tweens drive it through the
// object's scale and through `color` (alpha included). An outline ring of its own colour keeps
// it readable over busy boards; the outline fades with the text.
//
// The glyphs are laid out once at the size the camera gives fontSize, from the shared glyph
// atlas of TextRenderer, and the quads are stretched by the transform: a scale tween does not
// rasterise a new font size every frame.

#include "engine/core/Math.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/WorldRenderer.h"

#include <string>
#include <string_view>

namespace engine {

class WorldText : public WorldRenderer {
public:
    float fontSize = 0.5f;  // world units (the font's pixel size at scale 1)
    bool bold = true;
    Color color = Color::White();
    Color outlineColor = Color::Black();
    float outlineWidth = 0.05f;  // world units; 0 turns the outline off

    const std::string& Text() const { return text_; }
    // Shown, never interpreted: invalid UTF-8 becomes U+FFFD and tags show as written.
    void SetText(std::string_view text);

    // The laid-out size in world units at scale 1 (zero without text or fonts).
    Vec2 LocalSize(const Camera& camera);

    void Draw(DrawList& out, const Camera& camera) override;

private:
    bool EnsureLayout(const Camera& camera);

    std::string text_;
    TextLayout layout_;
    // What the cached layout was made from.
    std::string layoutText_;
    float layoutPixels_ = 0;
    bool layoutBold_ = false;
    Language layoutLanguage_ = Language::English;
    uint64_t layoutGeneration_ = 0;
    bool hasLayout_ = false;
};

}  // namespace engine
