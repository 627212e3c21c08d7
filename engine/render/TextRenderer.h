#pragma once
// Text: SDL_ttf fonts rasterised once per glyph into shared atlas textures, laid out in a box and
// drawn as textured quads into a DrawList.
//
// Fonts: a Latin face (regular and bold) and a Japanese face, found by path; the settings
// "font_latin", "font_latin_bold" and "font_japanese" override the paths. The current language
// picks the primary face; a character the primary face lacks is drawn from the other one. A face
// whose file is missing is reported once and skipped; with no face at all nothing is drawn.
//
// Layout: sizes are in render-target pixels. Lines break at '\n', and when wrapping at the box
// width: after spaces, or between CJK characters (never before closing punctuation such as 。 or
// 」 nor after opening brackets); a word wider than the box breaks between characters. Rich text,
// when on, understands <color=#RRGGBB>, <color=#RRGGBBAA>, <b> and <size=N> with their closing
// tags; anything else, and every tag when rich text is off, shows as written. A tag colour
// replaces the style colour but keeps the style's alpha multiplied in.

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/text/Localization.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVerticalAlign { Top, Middle, Bottom };

struct TextStyle {
    float fontSize = 32;  // pixels
    bool bold = false;
    Color color = Color::White();
    TextAlign align = TextAlign::Left;
    TextVerticalAlign verticalAlign = TextVerticalAlign::Top;
    float lineSpacing = 1.0f;  // multiple of the font's line height
    bool wrap = true;          // break at the box width; off lets lines run past it
    bool truncate = false;     // drop the lines that do not fit the box height; off lets them overflow
    bool richText = true;      // off for text from players or servers: tags show as written
};

struct TextGlyph {
    Rect rect;  // target pixels; empty (w = 0) for spaces and glyphs without ink
    Rect uv;
    const Texture* texture = nullptr;
    Color color;
    char32_t codePoint = 0;
    size_t byteOffset = 0;  // of the character in the source text
    float x = 0;            // pen position at the character, target pixels
    float advance = 0;
    int line = 0;
};

struct TextLine {
    float x = 0;         // left end after alignment
    float top = 0;
    float baseline = 0;  // y of the baseline
    float width = 0;     // without trailing spaces
    float height = 0;
    size_t firstGlyph = 0;
    size_t glyphCount = 0;
};

struct TextLayout {
    std::vector<TextGlyph> glyphs;
    std::vector<TextLine> lines;
    Vec2 size;  // widest line, and the height of all lines kept
    bool truncated = false;
};

// One character after rich-text parsing, with its own style.
struct StyledChar {
    char32_t codePoint = 0;
    size_t byteOffset = 0;
    Color color;
    bool bold = false;
    float size = 0;
};

class TextRenderer {
public:
    enum class Face { Latin, LatinBold, Japanese };

    static TextRenderer& I();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    void SetLanguage(Language language) { language_ = language; }
    Language GetLanguage() const { return language_; }

    // The preferred size: the widest line and the total height, wrapping at wrapWidth when it is
    // positive and the style wraps.
    Vec2 Measure(std::string_view text, const TextStyle& style, float wrapWidth = 0);
    TextLayout Layout(std::string_view text, const TextStyle& style, Rect box);
    void Draw(DrawList& out, std::string_view text, const TextStyle& style, Rect box, Color tint = Color::White());
    void Draw(DrawList& out, const TextLayout& layout, Color tint = Color::White());

    // Characters with their styles; tags are parsed only when richText is set. Invalid UTF-8
    // bytes become U+FFFD.
    static std::vector<StyledChar> Parse(std::string_view text, const TextStyle& style);

    // The face that draws a character in the current language; nullopt when no font loads.
    std::optional<Face> FaceFor(char32_t codePoint, bool bold = false);
    bool HasFonts();
    std::string FontPath(Face face) const;
    // Forgets fonts and glyphs and reads the settings again on next use. Layouts made before hold
    // atlas pointers that are then stale; FontGeneration tells them apart.
    void ReloadFonts();
    uint64_t FontGeneration() const { return generation_; }

    const std::vector<std::shared_ptr<Texture>>& AtlasPages() const { return pages_; }
    size_t CachedGlyphCount() const { return glyphs_.size(); }

    static constexpr int kMaxPixelSize = 256;
    static constexpr int kPageSize = 512;
    static constexpr size_t kMaxPages = 48;

private:
    TextRenderer() = default;

    struct FaceData;
    struct Glyph;
    struct Metrics {
        float ascent = 0, descent = 0, lineSkip = 0;
    };

    void EnsureFonts();
    FaceData& FaceAt(Face f);
    void* FontFor(Face f, int pixelSize, bool syntheticBold);  // TTF_Font*
    const Glyph* GlyphFor(char32_t cp, bool bold, int pixelSize);
    const Glyph* Rasterise(Face f, bool syntheticBold, int pixelSize, char32_t cp);
    bool Allocate(int w, int h, int& page, int& x, int& y);
    Metrics LineMetrics(bool bold, int pixelSize);
    void FaceChain(bool bold, Face out[2], int& count);
    void CloseFonts();

    Language language_ = Language::English;
    bool fontsReady_ = false;
    bool ttfStarted_ = false;
    std::vector<std::unique_ptr<FaceData>> faces_;
    std::unordered_map<uint64_t, std::unique_ptr<Glyph>> glyphs_;    // by face, size, style, code point
    std::unordered_map<uint64_t, const Glyph*> resolved_;            // by language, bold, size, code point
    std::vector<std::shared_ptr<Texture>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    bool pagesFullReported_ = false;
    uint64_t generation_ = 1;
};

}  // namespace engine
