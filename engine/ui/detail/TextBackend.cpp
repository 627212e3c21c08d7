/*
 * Implements the text backend on top of the shared text renderer. Each call converts the
 * interface's style into the renderer's and passes the work on. Prepare keeps a laid-out block
 * with its glyph pages, StillValid tells whether that block still matches the current fonts and
 * language, and Draw needs only the block and a tint.
 */
#include "engine/ui/detail/TextBackend.h"

#include <algorithm>

namespace engine::ui::detail {

namespace {
engine::TextStyle ToRenderer(const TextStyle& s) {
    engine::TextStyle t;
    t.fontSize = s.size;
    t.color = s.color;
    // Alignments outside 0 to 2 are pulled to the nearest end before the cast, so 5 becomes 2.
    t.align = static_cast<TextAlign>(std::clamp(s.hAlign, 0, 2));
    t.verticalAlign = static_cast<TextVerticalAlign>(std::clamp(s.vAlign, 0, 2));
    t.lineSpacing = s.lineSpacing;
    t.wrap = s.wrapWidth > 0;
    t.truncate = false;
    t.richText = s.richText;
    return t;
}

// The first atlas page stands for the whole set: reloading the fonts drops every page, and the
// prepared blocks keep theirs alive, so a new first page never reuses an old one's address.
const void* FontsToken() {
    const auto& pages = TextRenderer::I().AtlasPages();
    return pages.empty() ? nullptr : pages.front().get();
}

class RendererText final : public TextBackend {
public:
    Vec2 Measure(std::string_view text, const TextStyle& style) override {
        return TextRenderer::I().Measure(text, ToRenderer(style), style.wrapWidth);
    }

    void Prepare(std::string_view text, const TextStyle& style, Rect rect, PreparedText& out) override {
        auto& renderer = TextRenderer::I();
        out.layout = renderer.Layout(text, ToRenderer(style), rect);
        out.pages.clear();
        const auto& pages = renderer.AtlasPages();
        for (const auto& g : out.layout.glyphs) {
            // Glyphs refer to their page by plain address, so the block must hold the owning
            // pointer of each page it uses, once per page.
            if (!g.texture) continue;
            bool held = std::any_of(out.pages.begin(), out.pages.end(), [&](auto& p) { return p.get() == g.texture; });
            if (held) continue;
            for (const auto& p : pages)
                if (p.get() == g.texture) out.pages.push_back(p);
        }
        out.fontsToken = FontsToken();
        // The first page is held even when no glyph uses it: its address is the token, and once
        // freed that address could turn up again for a different page.
        if (!pages.empty() && std::none_of(out.pages.begin(), out.pages.end(), [&](auto& p) { return p == pages.front(); }))
            out.pages.push_back(pages.front());
        out.language = renderer.GetLanguage();
    }

    bool StillValid(const PreparedText& prepared) override {
        return prepared.fontsToken == FontsToken() && prepared.language == TextRenderer::I().GetLanguage();
    }

    void Draw(DrawList& list, const PreparedText& prepared, Color tint) override {
        TextRenderer::I().Draw(list, prepared.layout, tint);
    }

    Rect CaretAtEnd(std::string_view text, const TextStyle& style, Rect rect) override {
        // Size 40 gives a caret 2.8 pixels wide; size 20 would give 1.4 and is raised to 2.
        float width = std::max(2.0f, style.size * 0.07f);
        TextLayout layout = TextRenderer::I().Layout(text, ToRenderer(style), rect);
        if (!layout.glyphs.empty()) {
            const TextGlyph& g = layout.glyphs.back();
            if (g.line >= 0 && static_cast<size_t>(g.line) < layout.lines.size()) {
                const TextLine& line = layout.lines[static_cast<size_t>(g.line)];
                return {g.x + g.advance, line.top, width, line.height};
            }
        }
        // No characters: where the first one would go.
        float h = TextRenderer::I().Measure("|", ToRenderer(style)).y;
        if (h <= 0) h = style.size * 1.2f;
        // Centred in a rectangle at x 10 and 200 wide, the caret starts at 110; right-aligned, at
        // 210.
        float x = rect.x + (style.hAlign == 1 ? rect.w * 0.5f : style.hAlign == 2 ? rect.w : 0.0f);
        float y = rect.y + (style.vAlign == 1 ? (rect.h - h) * 0.5f : style.vAlign == 2 ? rect.h - h : 0.0f);
        return {x, y, width, h};
    }
};
}  // namespace

TextBackend& TextEngine() {
    static RendererText engine;
    return engine;
}

}  // namespace engine::ui::detail
