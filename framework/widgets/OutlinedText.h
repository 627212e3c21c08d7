#pragma once
// Display text for titles and button labels: bold by default, filled with a top-to-bottom colour
// gradient, ringed by an outline and lifted by a soft drop shadow, the way a casual game letters
// its ribbons and buttons. Drawn through the engine's text renderer, upright, in the rectangle.
//
// Sizes are canvas units. A line too wide for the rectangle shrinks until it fits (shrinkToFit),
// so a longer translation never spills over its button. Rich text is off by default: labels show
// exactly what they are given.

#include "engine/render/DrawList.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Graphic.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class OutlinedText : public engine::ui::Graphic {
public:
    OutlinedText();

    const std::string& GetText() const { return text_; }
    void SetText(std::string_view text);

    float FontSize() const { return fontSize_; }
    void SetFontSize(float size) { fontSize_ = size > 1 ? size : 1; }
    bool Bold() const { return bold_; }
    void SetBold(bool v) { bold_ = v; }
    engine::TextAlign Align() const { return align_; }
    void SetAlign(engine::TextAlign a) { align_ = a; }
    engine::TextVerticalAlign VerticalAlign() const { return valign_; }
    void SetVerticalAlign(engine::TextVerticalAlign a) { valign_ = a; }
    bool Wrap() const { return wrap_; }
    void SetWrap(bool v) { wrap_ = v; }
    bool RichText() const { return richText_; }
    void SetRichText(bool v) { richText_ = v; }
    bool ShrinkToFit() const { return shrinkToFit_; }
    void SetShrinkToFit(bool v) { shrinkToFit_ = v; }

    // The colour (Graphic::SetColor) fills the top of the letters, this one their bottom.
    engine::Color GradientBottom() const { return bottom_; }
    void SetGradientBottom(engine::Color c) { bottom_ = c; }
    void SetFill(engine::Color top, engine::Color bottom) {
        SetColor(top);
        bottom_ = bottom;
    }
    // Width in canvas units (0 turns the outline off).
    engine::Color OutlineColor() const { return outline_; }
    float OutlineWidth() const { return outlineWidth_; }
    void SetOutline(engine::Color c, float width) {
        outline_ = c;
        outlineWidth_ = width < 0 ? 0 : width;
    }
    // Offset in canvas units (y up, so a negative y drops it below); a clear colour turns it off.
    engine::Color ShadowColor() const { return shadow_; }
    engine::Vec2 ShadowOffset() const { return shadowOffset_; }
    void SetShadow(engine::Color c, engine::Vec2 offset) {
        shadow_ = c;
        shadowOffset_ = offset;
    }

    // The size drawn at the last layout (after shrinking), canvas units.
    float UsedFontSize() const { return usedSize_; }

    void Populate(const engine::ui::GraphicDrawContext& context) override;

    // The glyph quads of the last draw: a texture each, four vertices each.
    struct Quads {
        std::vector<const engine::Texture*> textures;
        std::vector<engine::DrawVertex> vertices;
    };

private:
    // Everything the quads depend on besides the layout's own key.
    struct DrawKey {
        uint64_t layout = 0;
        float x = 0, y = 0, ppu = 0, fade = 0;
        bool grey = false;
        engine::Color color, tint, bottom, outline;
        float outlineWidth = 0;
        engine::Color shadow;
        engine::Vec2 shadowOffset;
        bool operator==(const DrawKey&) const = default;
    };
    void MakeQuads(engine::Vec2 origin, float ppu, float fade, bool grey);
    void MakeQuadList(engine::Vec2 origin, float ppu, float fade, bool grey);
    void Compose();
    // Past this, a label is drawn as its quads rather than held as a picture.
    static constexpr int64_t kMaxComposedPixels = 1024 * 1024;
    struct Bounds {
        float x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    };

    struct CacheKey {
        std::string text;
        float pixelSize = 0, width = 0, height = 0;
        bool bold = false, wrap = false, rich = false, shrink = false;
        int align = 0, valign = 0;
        engine::Language language = engine::Language::English;
        uint64_t fonts = 0;
        bool operator==(const CacheKey&) const = default;
    };

    std::string text_;
    float fontSize_ = 64;
    bool bold_ = true;
    engine::TextAlign align_ = engine::TextAlign::Center;
    engine::TextVerticalAlign valign_ = engine::TextVerticalAlign::Middle;
    bool wrap_ = false;
    bool richText_ = false;
    bool shrinkToFit_ = true;
    engine::Color bottom_ = engine::Color::White();
    engine::Color outline_{0.18f, 0.23f, 0.40f, 1};
    float outlineWidth_ = 0;
    engine::Color shadow_ = engine::Color::Clear();
    engine::Vec2 shadowOffset_{0, -6};

    CacheKey key_;
    bool cached_ = false;
    engine::TextLayout layout_;  // laid out in a box at the origin
    float usedSize_ = 0;
    uint64_t layoutSerial_ = 0;
    DrawKey drawKey_;
    bool quadsMade_ = false;
    Quads quads_;
    Bounds bounds_;  // of the quads' vertices, in pixels
    std::shared_ptr<engine::Texture> composite_;
    bool composed_ = false;  // composite_ shows the quads as they are
    engine::Rect compositeRect_;
};

}  // namespace game
