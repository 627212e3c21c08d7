#pragma once
// The text engine behind Text: measures, lays out and draws blocks of text in render-target
// pixels. A laid-out block can be kept and drawn again while nothing about it changes.

#include "engine/core/Math.h"
#include "engine/render/TextRenderer.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {
class DrawList;
}

namespace engine::ui::detail {

struct TextStyle {
    float size = 32;         // pixels
    float lineSpacing = 1;   // times the font's line height
    float wrapWidth = 0;     // pixels; 0 or less: no wrapping
    bool richText = true;
    int hAlign = 0;          // 0 left, 1 centre, 2 right
    int vAlign = 0;          // 0 top, 1 middle, 2 bottom
    Color color;
    bool operator==(const TextStyle&) const = default;
};

// A block laid out once, with the glyph pages it draws from held alive.
struct PreparedText {
    TextLayout layout;
    std::vector<std::shared_ptr<const Texture>> pages;
    const void* fontsToken = nullptr;  // changes when the fonts are reloaded
    Language language = Language::English;
};

class TextBackend {
public:
    virtual ~TextBackend() = default;
    // The laid-out block's size in pixels.
    virtual Vec2 Measure(std::string_view text, const TextStyle& style) = 0;
    // Lays the block out aligned inside the rectangle (pixels, y down).
    virtual void Prepare(std::string_view text, const TextStyle& style, Rect rect, PreparedText& out) = 0;
    // False once the fonts or the language changed since the block was prepared.
    virtual bool StillValid(const PreparedText& prepared) = 0;
    virtual void Draw(DrawList& list, const PreparedText& prepared, Color tint) = 0;
    // Where a caret after the last character goes: its top and its height, in pixels.
    virtual Rect CaretAtEnd(std::string_view text, const TextStyle& style, Rect rect) = 0;
};

TextBackend& TextEngine();

}  // namespace engine::ui::detail
