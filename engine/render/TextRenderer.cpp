/*
 * Turns UTF-8 text with simple tags into positioned glyph quads. Parse splits the text into styled
 * characters, Layout finds a glyph for each, breaks lines and places them in a box, and Draw adds
 * the quads to a DrawList. Glyphs are rendered by SDL_ttf on first use, packed into shared atlas
 * pages and cached by face, size and character. Fonts load lazily through EnsureFonts and FaceAt,
 * so the first request that needs a face reads its file. Layouts point into the atlas pages, which
 * CloseFonts drops together with the caches.
 */
#include "engine/render/TextRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

namespace engine {

namespace {

constexpr const char* kDefaultLatin = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kDefaultLatinBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
constexpr const char* kDefaultJapanese = "/usr/share/fonts/truetype/vlgothic/VL-PGothic-Regular.ttf";
// A larger file is not read and is reported like a missing one. The limit also keeps the byte
// count within the int that SDL_RWFromConstMem takes.
constexpr size_t kMaxFontFileBytes = 64u << 20;

// One code point from UTF-8 at i; an invalid byte gives U+FFFD and advances by one.
char32_t DecodeAt(std::string_view s, size_t& i) {
    // Goes through unsigned char because a plain char may be negative, which would break the
    // comparisons and shifts below.
    auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i);
    if (c < 0x80) {
        ++i;
        return c;
    }
    int len = 0;
    char32_t cp = 0, min = 0;
    if ((c & 0xE0) == 0xC0) {
        len = 2;
        cp = c & 0x1F;
        // The smallest code point that needs this length; the check after the loop uses it to
        // refuse overlong forms.
        min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3;
        cp = c & 0x0F;
        min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4;
        cp = c & 0x07;
        min = 0x10000;
    } else {
        ++i;
        return 0xFFFD;
    }
    // A sequence cut off by the end of the text is refused before its missing bytes are read.
    if (i + size_t(len) > s.size()) {
        ++i;
        return 0xFFFD;
    }
    for (int k = 1; k < len; ++k) {
        unsigned char cc = byte(i + size_t(k));
        if ((cc & 0xC0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        // Each continuation byte adds six bits: E3 81 82 goes from 3 to 0xC1 to 0x3042.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses overlong forms, values past the Unicode range and surrogates. C0 80 decodes to 0,
    // below its minimum of 0x80, so it gives U+FFFD, and the 80 left over gives another.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++i;
        return 0xFFFD;
    }
    i += size_t(len);
    return cp;
}

// Tells Layout where a line may break without a space: next to a character in one of these blocks.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters a line must not start with (closing marks, small kana, the prolonged sound mark).
bool NoLineStart(char32_t c) {
    static constexpr std::u32string_view kSet =
        U"、。，．・：；？！ー…‥）」』】〕〉》〙〗｝］｠｡｣､ぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ!?,.:;)]}%";
    return kSet.find(c) != std::u32string_view::npos;
}

// Characters a line must not end with (opening brackets).
bool NoLineEnd(char32_t c) {
    static constexpr std::u32string_view kSet = U"（「『【〔〈《〘〖｛［｟｢([{";
    return kSet.find(c) != std::u32string_view::npos;
}

// A no-break space (U+00A0) is not among these, so it neither allows a break nor is left out of a
// line's width.
bool IsBreakingSpace(char32_t c) { return c == ' ' || c == 0x3000 || c == '\t'; }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes # with six digits, or eight when alpha is included. Digits are shifted in from the left,
// so #FF8000 gives 0xFF8000; any other length or character gives nullopt, and Parse then shows the
// tag as text.
std::optional<Color> ParseHexColor(std::string_view v) {
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    uint32_t value = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        int d = HexDigit(v[i]);
        if (d < 0) return std::nullopt;
        value = (value << 4) | uint32_t(d);
    }
    return Color::Hex(value, v.size() == 9);
}

// Reads a plain decimal by hand, with no sign, exponent or second dot: 12.5 gives whole 12 and
// frac 0.5. A lone dot, zero and sizes above the maximum are refused.
std::optional<float> ParseSize(std::string_view v) {
    if (v.empty() || v.size() > 8) return std::nullopt;
    float whole = 0, frac = 0, scale = 1;
    bool dot = false, digits = false;
    for (char c : v) {
        if (c == '.' && !dot) {
            dot = true;
        } else if (c >= '0' && c <= '9') {
            digits = true;
            if (dot) {
                scale *= 0.1f;
                frac += float(c - '0') * scale;
            } else {
                whole = whole * 10 + float(c - '0');
            }
        } else {
            return std::nullopt;
        }
    }
    float size = whole + frac;
    if (!digits || size <= 0 || size > float(TextRenderer::kMaxPixelSize)) return std::nullopt;
    return size;
}

int PixelSize(float size) {
    // Written as a negation so that NaN ends up here too, not only zero and negative sizes.
    if (!(size > 0)) return 1;
    return std::clamp(int(std::lround(size)), 1, TextRenderer::kMaxPixelSize);
}

}  // namespace

// One font file and the fonts opened from it. The fonts read from bytes for as long as they are
// open, so bytes must not change or go before they are closed.
struct TextRenderer::FaceData {
    Face face;
    std::string path;
    std::vector<char> bytes;
    // Set on the first attempt, whatever its result, so a bad file is read and reported once;
    // loaded tells whether it worked.
    bool tried = false;
    bool loaded = false;
    // A null entry records a size that failed to open, so it is not tried again.
    std::map<std::pair<int, bool>, TTF_Font*> fonts;  // by pixel size and synthetic bold
    std::map<int, Metrics> metrics;
};

// Where a rendered character lies in the atlas and how it sits on the line. A glyph without ink
// still has its advance and moves the pen.
struct TextRenderer::Glyph {
    Face face;
    int page = -1;  // -1: no ink
    Rect atlas;     // texel rect in the page
    float offsetX = 0, offsetY = 0;  // ink top-left from the pen position and the baseline
    float advance = 0;
    int pixelSize = 0;
    bool syntheticBold = false;
};

TextRenderer& TextRenderer::I() {
    static TextRenderer renderer;
    return renderer;
}

TextRenderer::~TextRenderer() {
    // Fonts have to be closed before TTF_Quit, which is called only if this object started the
    // library.
    CloseFonts();
    if (ttfStarted_) TTF_Quit();
}

// Closes the fonts first, since they read from the bytes that faces_ owns, then drops the caches
// and pages. resolved_ points into glyphs_, so both must go together. Layouts made earlier hold
// plain pointers to the pages and must not be drawn afterwards.
void TextRenderer::CloseFonts() {
    for (auto& f : faces_)
        for (auto& [key, font] : f->fonts)
            if (font) TTF_CloseFont(font);
    faces_.clear();
    glyphs_.clear();
    resolved_.clear();
    pages_.clear();
    shelfX_ = shelfY_ = shelfH_ = 0;
    pagesFullReported_ = false;
    fontsReady_ = false;
}

// Opens nothing itself: the next request runs EnsureFonts, which asks the settings for the paths
// again.
void TextRenderer::ReloadFonts() {
    CloseFonts();
    ++generation_;
}

std::string TextRenderer::FontPath(Face face) const {
    auto& s = Settings::I();
    switch (face) {
        case Face::Latin: return s.GetString("font_latin", kDefaultLatin);
        case Face::LatinBold: return s.GetString("font_latin_bold", kDefaultLatinBold);
        case Face::Japanese: return s.GetString("font_japanese", kDefaultJapanese);
    }
    return {};
}

void TextRenderer::EnsureFonts() {
    if (fontsReady_) return;
    // Set before the work, so a failed start is logged once and leaves faces_ empty until
    // CloseFonts resets the flag. Callers therefore check faces_ before using FaceAt.
    fontsReady_ = true;
    // If other code has already started SDL_ttf, ttfStarted_ stays false and the destructor leaves
    // the library running.
    if (!ttfStarted_ && !TTF_WasInit()) {
        if (TTF_Init() != 0) {
            Log::Error("text: font engine failed to start ({})", TTF_GetError());
            return;
        }
        ttfStarted_ = true;
    }
    // The order must match the values of Face, because FaceAt uses the value as an index. Only the
    // paths are set here; files are read when a face is first asked for.
    for (Face f : {Face::Latin, Face::LatinBold, Face::Japanese}) {
        auto data = std::make_unique<FaceData>();
        data->face = f;
        data->path = FontPath(f);
        faces_.push_back(std::move(data));
    }
}

// Returns the entry for a face, loading its file on the first call. faces_ must be filled; a face
// that could not be loaded is still returned, with loaded false.
TextRenderer::FaceData& TextRenderer::FaceAt(Face f) {
    FaceData& d = *faces_[size_t(f)];
    if (!d.tried) {
        d.tried = true;
        std::ifstream in(d.path, std::ios::binary);
        if (in) {
            in.seekg(0, std::ios::end);
            auto size = in.tellg();
            in.seekg(0, std::ios::beg);
            if (size > 0 && size_t(size) <= kMaxFontFileBytes) {
                d.bytes.resize(size_t(size));
                in.read(d.bytes.data(), size);
                // A short read counts as no file at all, so half a font is never opened.
                if (!in) d.bytes.clear();
            }
        }
        if (d.bytes.empty()) {
            Log::Error("text: font file '{}' is missing or unreadable", d.path);
        } else {
            // Opening one size tells a font file from anything else.
            SDL_RWops* rw = SDL_RWFromConstMem(d.bytes.data(), int(d.bytes.size()));
            // The 1 hands rw to the font, which frees it on closing; the bytes behind it stay with
            // the face.
            TTF_Font* probe = rw ? TTF_OpenFontRW(rw, 1, 16) : nullptr;
            if (!probe) {
                Log::Error("text: '{}' is not a usable font ({})", d.path, TTF_GetError());
                d.bytes.clear();
            } else {
                // The probe is kept as the regular 16 px font, so CloseFonts closes it with the
                // others and FontFor can hand it out.
                d.fonts[{16, false}] = probe;
                d.loaded = true;
            }
        }
    }
    return d;
}

// Opens a face at a size once and returns the same font afterwards, or null if the face or size
// cannot be opened. The emboldened font is a separate one because the style is set on the font
// itself, and sharing it would make regular text bold.
void* TextRenderer::FontFor(Face f, int pixelSize, bool syntheticBold) {
    FaceData& d = FaceAt(f);
    if (!d.loaded) return nullptr;
    auto key = std::make_pair(pixelSize, syntheticBold);
    auto it = d.fonts.find(key);
    if (it != d.fonts.end()) return it->second;
    SDL_RWops* rw = SDL_RWFromConstMem(d.bytes.data(), int(d.bytes.size()));
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) {
        Log::Error("text: '{}' at {} px: {}", d.path, pixelSize, TTF_GetError());
    } else if (syntheticBold) {
        TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    d.fonts[key] = font;
    return font;
}

// Lists the loaded faces in the order they are searched for a character, at most two. With
// Japanese as the language that face comes first, so characters found in both files are taken from
// it. Bold falls back to the regular Latin face when the bold file did not load. count is 0 when
// there is nothing to draw with.
void TextRenderer::FaceChain(bool bold, Face out[2], int& count) {
    EnsureFonts();
    count = 0;
    Face latin = Face::Latin;
    if (bold && !faces_.empty() && FaceAt(Face::LatinBold).loaded) latin = Face::LatinBold;
    Face order[2] = {latin, Face::Japanese};
    if (language_ == Language::Japanese) std::swap(order[0], order[1]);
    for (Face f : order)
        if (!faces_.empty() && FaceAt(f).loaded) out[count++] = f;
}

// Asks for the regular chain, so a loaded bold file alone does not count as having fonts.
bool TextRenderer::HasFonts() {
    Face chain[2];
    int n = 0;
    FaceChain(false, chain, n);
    return n > 0;
}

// Goes through the glyph cache, so asking also renders the character at 32 px and may take atlas
// room. A character that no face provides gives the first face of the chain; nullopt means that no
// face is loaded.
std::optional<TextRenderer::Face> TextRenderer::FaceFor(char32_t cp, bool bold) {
    const Glyph* g = GlyphFor(cp, bold, 32);
    if (!g) return std::nullopt;
    return g->face;
}

// Metrics come from the first face of the chain, even for characters drawn from the other one, so
// a line's height does not depend on which characters it holds.
TextRenderer::Metrics TextRenderer::LineMetrics(bool bold, int pixelSize) {
    Face chain[2];
    int n = 0;
    FaceChain(bold, chain, n);
    if (n == 0) return {};
    FaceData& d = FaceAt(chain[0]);
    auto it = d.metrics.find(pixelSize);
    if (it != d.metrics.end()) return it->second;
    Metrics m;
    if (auto* font = static_cast<TTF_Font*>(FontFor(chain[0], pixelSize, false))) {
        m.ascent = float(TTF_FontAscent(font));
        // SDL_ttf reports the descent as a negative number; here it is a positive distance below
        // the baseline.
        m.descent = float(-TTF_FontDescent(font));
        m.lineSkip = float(std::max(TTF_FontLineSkip(font), TTF_FontHeight(font)));
    }
    d.metrics[pixelSize] = m;
    return m;
}

const TextRenderer::Glyph* TextRenderer::GlyphFor(char32_t cp, bool bold, int pixelSize) {
    // Packs the request into one number: code point in bits 0 to 23, size from bit 24, bold in bit
    // 39, language in bit 40. A regular A at 32 px, language not Japanese, is 0x20000041. The size
    // must stay below 32768 or it would run into the bold bit. With the language in the key, a
    // change of language needs no clearing, though the chain order differs.
    uint64_t key = (uint64_t(language_ == Language::Japanese) << 40) | (uint64_t(bold) << 39) |
                   (uint64_t(pixelSize) << 24) | uint64_t(cp & 0xFFFFFF);
    auto it = resolved_.find(key);
    if (it != resolved_.end()) return it->second;

    Face chain[2];
    int n = 0;
    FaceChain(bold, chain, n);
    const Glyph* result = nullptr;
    if (n > 0) {
        // If no face provides the character, the first one draws whatever it has for a missing
        // character.
        Face chosen = chain[0];
        for (int i = 0; i < n; ++i) {
            auto* font = static_cast<TTF_Font*>(FontFor(chain[i], pixelSize, false));
            if (font && TTF_GlyphIsProvided32(font, uint32_t(cp))) {
                chosen = chain[i];
                break;
            }
        }
        // Bold without a bold file of its own is drawn emboldened.
        bool synthetic = bold && chosen != Face::LatinBold;
        result = Rasterise(chosen, synthetic, pixelSize, cp);
    }
    resolved_[key] = result;
    return result;
}

// Packs rectangles into the last page in rows, left to right, each row as high as its tallest
// entry. A 10x12 and then an 8x20 rectangle on a new page go to x 0 and x 10, and the next row
// starts at y 20. Earlier pages are not searched again. Returns false if the rectangle exceeds a
// page or no more pages are allowed.
bool TextRenderer::Allocate(int w, int h, int& page, int& x, int& y) {
    if (w > kPageSize || h > kPageSize) return false;
    if (!pages_.empty()) {
        if (shelfX_ + w > kPageSize) {
            shelfY_ += shelfH_;
            shelfX_ = 0;
            shelfH_ = 0;
        }
        if (shelfY_ + h <= kPageSize) {
            page = int(pages_.size()) - 1;
            x = shelfX_;
            y = shelfY_;
            shelfX_ += w;
            shelfH_ = std::max(shelfH_, h);
            return true;
        }
    }
    if (pages_.size() >= kMaxPages) {
        if (!pagesFullReported_) {
            pagesFullReported_ = true;
            Log::Warning("text: glyph atlas is full ({} pages); new characters are not drawn", kMaxPages);
        }
        return false;
    }
    auto tex = std::make_shared<Texture>(kPageSize, kPageSize);
    tex->name = "glyphs-" + std::to_string(pages_.size());
    // White glyphs held premultiplied (the coverage in every channel) are drawn where they are:
    // no renderer keeps a converted copy of a page, or converts it again as glyphs are added.
    tex->SetPremultiplied(true);
    pages_.push_back(std::move(tex));
    page = int(pages_.size()) - 1;
    x = 0;
    y = 0;
    // The rectangle that opened the page takes its top-left corner, so the first row continues
    // after it.
    shelfX_ = w;
    shelfY_ = 0;
    shelfH_ = h;
    return true;
}

// Renders a character of one face into the atlas, once. Requests that reach the same face by
// different routes, such as under another language, share the entry. Failures are cached as well:
// a glyph that found no atlas room keeps page -1 and stays invisible, but still advances, until
// CloseFonts.
const TextRenderer::Glyph* TextRenderer::Rasterise(Face f, bool syntheticBold, int pixelSize, char32_t cp) {
    uint64_t key = (uint64_t(f) << 42) | (uint64_t(syntheticBold) << 41) | (uint64_t(pixelSize) << 24) |
                   uint64_t(cp & 0xFFFFFF);
    auto it = glyphs_.find(key);
    if (it != glyphs_.end()) return it->second.get();

    auto g = std::make_unique<Glyph>();
    g->face = f;
    g->pixelSize = pixelSize;
    g->syntheticBold = syntheticBold;
    auto* font = static_cast<TTF_Font*>(FontFor(f, pixelSize, syntheticBold));
    if (font) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, uint32_t(cp), &minx, &maxx, &miny, &maxy, &advance) == 0) g->advance = float(advance);
        // Spaces are not rendered and take no atlas room; their advance was set above.
        SDL_Surface* rendered = IsBreakingSpace(cp) ? nullptr : TTF_RenderGlyph32_Blended(font, uint32_t(cp), SDL_Color{255, 255, 255, 255});
        SDL_Surface* s = rendered;
        if (rendered && rendered->format->format != SDL_PIXELFORMAT_ARGB8888) {
            // This format puts alpha in the top byte of each 32-bit pixel, which alphaAt relies
            // on.
            s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(rendered);
        }
        if (s) {
            auto alphaAt = [&](int x, int y) {
                const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch));
                return uint8_t(row[x] >> 24);
            };
            // The bounds start inside out, so an image without any visible pixel leaves r below l
            // and takes no atlas room.
            int l = s->w, r = -1, t = s->h, b = -1;
            for (int y = 0; y < s->h; ++y)
                for (int x = 0; x < s->w; ++x)
                    if (alphaAt(x, y)) {
                        l = std::min(l, x);
                        r = std::max(r, x);
                        t = std::min(t, y);
                        b = std::max(b, y);
                    }
            int page = 0, ax = 0, ay = 0;
            // Asks for one texel more than the ink on each axis: columns 3 to 9 are 7 wide and
            // reserve 8. The empty texel keeps the next glyph from bleeding in when the quad is
            // filtered.
            if (r >= l && Allocate(r - l + 2, b - t + 2, page, ax, ay)) {
                Texture& tex = *pages_[size_t(page)];
                for (int y = t; y <= b; ++y)
                    for (int x = l; x <= r; ++x) {
                        const uint8_t a = alphaAt(x, y);
                        tex.At(ax + x - l, ay + y - t) = Pixel{a, a, a, a};
                    }
                tex.MarkChanged();
                g->page = page;
                g->atlas = {float(ax), float(ay), float(r - l + 1), float(b - t + 1)};
                // The rendered image starts at the line's top (ascent above the baseline) and
                // leaves room on the left for a glyph reaching behind the pen.
                g->offsetX = float(l - std::max(0, -minx));
                // Negative above the baseline: ink starting at row 6 with an ascent of 20 gives
                // -14.
                g->offsetY = float(t - TTF_FontAscent(font));
            }
            SDL_FreeSurface(s);
        }
    }
    // Taken before the move. The map holds the glyph by pointer, so its address stays valid while
    // more are added.
    const Glyph* out = g.get();
    glyphs_[key] = std::move(g);
    return out;
}

// Walks the text once, applying tags and emitting one StyledChar per code point. Bold, colours and
// sizes are tracked separately, so tags of different kinds may overlap without nesting. A tag that
// is unknown, malformed or closes nothing is kept as text. With rich text on, <b>Hi</b> gives two
// bold characters with byte offsets 3 and 4.
std::vector<StyledChar> TextRenderer::Parse(std::string_view text, const TextStyle& style) {
    std::vector<StyledChar> out;
    out.reserve(text.size());
    std::vector<Color> colors;
    std::vector<float> sizes;
    int boldDepth = 0;
    auto current = [&](char32_t cp, size_t at) {
        StyledChar c;
        c.codePoint = cp;
        c.byteOffset = at;
        c.color = style.color;
        // A tag replaces the colour, but the style's alpha still applies: alpha 1 in the tag and
        // 0.5 in the style give 0.5, so faded text fades as a whole.
        if (!colors.empty()) c.color = colors.back().WithAlpha(colors.back().a * style.color.a);
        c.bold = style.bold || boldDepth > 0;
        c.size = sizes.empty() ? style.fontSize : sizes.back();
        return c;
    };
    size_t i = 0;
    while (i < text.size()) {
        if (style.richText && text[i] == '<') {
            // Tags are short; looking no further keeps a text full of '<' linear.
            size_t close = text.substr(0, std::min(text.size(), i + 33)).find('>', i + 1);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool taken = true;
                if (tag == "b") {
                    ++boldDepth;
                } else if (tag == "/b" && boldDepth > 0) {
                    --boldDepth;
                } else if (tag == "/color" && !colors.empty()) {
                    colors.pop_back();
                } else if (tag == "/size" && !sizes.empty()) {
                    sizes.pop_back();
                } else if (tag.starts_with("color=")) {
                    if (auto c = ParseHexColor(tag.substr(6)))
                        colors.push_back(*c);
                    else
                        taken = false;
                } else if (tag.starts_with("size=")) {
                    if (auto s = ParseSize(tag.substr(5)))
                        sizes.push_back(*s);
                    else
                        taken = false;
                } else {
                    taken = false;
                }
                // When the tag is not taken, control falls through and only the < is emitted; what
                // follows it is then read as ordinary text.
                if (taken) {
                    i = close + 1;
                    continue;
                }
            }
        }
        size_t at = i;
        char32_t cp = DecodeAt(text, i);
        out.push_back(current(cp, at));
    }
    return out;
}

// Works in passes: characters become items with glyphs, items get kerning and break points, lines
// are cut as ranges of items, each line is measured from the origin, and the result is truncated
// and moved into the box. Without a font the layout comes back empty.
TextLayout TextRenderer::Layout(std::string_view text, const TextStyle& style, Rect box) {
    TextLayout layout;
    std::vector<StyledChar> chars = Parse(text, style);
    Face chain[2];
    int chainCount = 0;
    FaceChain(style.bold, chain, chainCount);
    if (chainCount == 0) return layout;  // no font: reported when the files were tried

    struct Item {
        StyledChar c;
        const Glyph* glyph = nullptr;
        int pixelSize = 0;
        float advance = 0;
        float kern = 0;  // before this character, from the one before it
        bool space = false;
        bool newline = false;
        bool breakBefore = false;
    };
    std::vector<Item> items;
    items.reserve(chars.size());
    for (const auto& c : chars) {
        Item it;
        it.c = c;
        it.pixelSize = PixelSize(c.size);
        if (c.codePoint == '\n') {
            it.newline = true;
        } else if (c.codePoint == '\r' || (c.codePoint < 0x20 && c.codePoint != '\t') || c.codePoint == 0x7F) {
            // Dropping the carriage return makes a CR LF pair a single line break.
            continue;  // other control characters are not drawn
        } else {
            char32_t cp = c.codePoint == '\t' ? U' ' : c.codePoint;
            it.c.codePoint = cp;
            it.glyph = GlyphFor(cp, c.bold, it.pixelSize);
            it.advance = it.glyph ? it.glyph->advance : 0;
            it.space = IsBreakingSpace(cp);
        }
        items.push_back(it);
    }
    for (size_t i = 1; i < items.size(); ++i) {
        Item& it = items[i];
        const Item& prev = items[i - 1];
        if (it.newline || prev.newline) continue;
        // Kerning belongs to one font, so it applies only between neighbours of the same face,
        // size and emboldening.
        if (it.glyph && prev.glyph && it.glyph->face == prev.glyph->face && it.pixelSize == prev.pixelSize &&
            it.glyph->syntheticBold == prev.glyph->syntheticBold) {
            auto* font = static_cast<TTF_Font*>(FontFor(it.glyph->face, it.pixelSize, it.glyph->syntheticBold));
            if (font) it.kern = float(TTF_GetFontKerningSizeGlyphs32(font, uint32_t(prev.c.codePoint), uint32_t(it.c.codePoint)));
        }
        bool cjk = IsCjk(it.c.codePoint) || IsCjk(prev.c.codePoint);
        // A line may break at the first character after spaces, or beside a CJK character unless
        // the punctuation rules forbid it. Spaces therefore stay at the end of the line they
        // follow.
        it.breakBefore = (prev.space && !it.space) ||
                         (cjk && !it.space && !prev.space && !NoLineStart(it.c.codePoint) && !NoLineEnd(prev.c.codePoint));
    }

    // Greedy line breaking over [start, end) ranges of items.
    const bool wrap = style.wrap && box.w > 0;
    struct Range {
        size_t start, end;
    };
    std::vector<Range> ranges;
    size_t start = 0;
    float width = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& it = items[i];
        if (it.newline) {
            // The newline item belongs to no range, so an empty line becomes an empty range: a,
            // two newlines and b give [0,1), [2,2) and [3,4).
            ranges.push_back({start, i});
            start = i + 1;
            width = 0;
            continue;
        }
        float adv = (i > start ? it.kern : 0) + it.advance;
        // Spaces may hang past the edge without causing a break. Requiring i > start leaves at
        // least one item on each line, so a box narrower than a character still makes progress.
        // With advances of 10 and a box of 50, "aaa bbb" overflows at the second b, goes back to
        // the first b and cuts [0,4).
        if (wrap && i > start && !it.space && width + adv > box.w + 0.01f) {
            size_t brk = i;
            while (brk > start && !items[brk].breakBefore) --brk;
            if (brk == start) brk = i;  // one word wider than the box: break inside it
            ranges.push_back({start, brk});
            start = brk;
            while (start < i && items[start].space) ++start;
            // Items already passed move to the new line, so its width is summed again without the
            // kerning of its first item.
            width = 0;
            for (size_t k = start; k < i; ++k) width += (k > start ? items[k].kern : 0) + items[k].advance;
            adv = (i > start ? it.kern : 0) + it.advance;
        }
        width += adv;
    }
    // The last range is added even when empty, so empty text has one line and a closing newline
    // adds one.
    ranges.push_back({start, items.size()});

    // Lines: metrics, widths and positions relative to the text's top-left.
    float y = 0;
    std::vector<float> lineAdvance;
    for (const Range& r : ranges) {
        TextLine line;
        Metrics m{};
        bool any = false;
        for (size_t k = r.start; k < r.end; ++k) {
            Metrics mk = LineMetrics(items[k].c.bold, items[k].pixelSize);
            // The tallest item sets the line, and all share one baseline: ascents of 20 and 30 put
            // it 30 below the top.
            m.ascent = std::max(m.ascent, mk.ascent);
            m.descent = std::max(m.descent, mk.descent);
            m.lineSkip = std::max(m.lineSkip, mk.lineSkip);
            any = true;
        }
        if (!any) m = LineMetrics(style.bold, PixelSize(style.fontSize));
        line.height = m.lineSkip;
        line.top = y;
        line.baseline = y + m.ascent;
        line.firstGlyph = layout.glyphs.size();
        float pen = 0, inkEnd = 0;
        for (size_t k = r.start; k < r.end; ++k) {
            const Item& it = items[k];
            if (k > r.start) pen += it.kern;
            TextGlyph g;
            g.codePoint = it.c.codePoint;
            g.byteOffset = it.c.byteOffset;
            g.color = it.c.color;
            g.x = pen;
            g.advance = it.advance;
            g.line = int(layout.lines.size());
            if (it.glyph && it.glyph->page >= 0) {
                const Texture* page = pages_[size_t(it.glyph->page)].get();
                g.texture = page;
                g.rect = {pen + it.glyph->offsetX, line.baseline + it.glyph->offsetY, it.glyph->atlas.w, it.glyph->atlas.h};
                g.uv = {it.glyph->atlas.x / float(page->Width()), it.glyph->atlas.y / float(page->Height()),
                        it.glyph->atlas.w / float(page->Width()), it.glyph->atlas.h / float(page->Height())};
            }
            pen += it.advance;
            // Trailing spaces do not count, so centred and right-aligned lines are placed by their
            // visible part.
            if (!it.space) inkEnd = pen;
            layout.glyphs.push_back(g);
        }
        line.width = inkEnd;
        line.glyphCount = layout.glyphs.size() - line.firstGlyph;
        layout.lines.push_back(line);
        lineAdvance.push_back(m.lineSkip * style.lineSpacing);
        // Spacing scales the step between lines, not the height of a line: two lines of 20 at
        // spacing 1.5 have tops 0 and 30 and a total height of 50.
        y += m.lineSkip * style.lineSpacing;
    }

    // Vertical room: truncation keeps the lines that fit whole.
    size_t kept = layout.lines.size();
    if (style.truncate) {
        kept = 0;
        while (kept < layout.lines.size() && layout.lines[kept].top + layout.lines[kept].height <= box.h + 0.01f) ++kept;
        if (kept < layout.lines.size()) {
            layout.truncated = true;
            // Glyphs are stored line by line, so cutting the array after the last kept line
            // removes exactly those of the dropped ones. If not even the first line fits, nothing
            // is left.
            layout.glyphs.resize(kept ? layout.lines[kept - 1].firstGlyph + layout.lines[kept - 1].glyphCount : 0);
            layout.lines.resize(kept);
        }
    }
    float height = 0, widest = 0;
    if (!layout.lines.empty()) {
        const TextLine& last = layout.lines.back();
        height = last.top + last.height;
    }
    for (const auto& l : layout.lines) widest = std::max(widest, l.width);
    layout.size = {widest, height};

    // Placement in the box, on whole pixels so that glyphs land on texel centres.
    float oy = box.y;
    if (style.verticalAlign == TextVerticalAlign::Middle) oy = box.y + (box.h - height) * 0.5f;
    if (style.verticalAlign == TextVerticalAlign::Bottom) oy = box.y + box.h - height;
    // A box at y 10 with height 40 and text of height 25 gives 17.5, rounded to 18. Text taller
    // than the box starts above it when centred or aligned to the bottom.
    oy = std::round(oy);
    for (auto& line : layout.lines) {
        float ox = box.x;
        if (style.align == TextAlign::Center) ox = box.x + (box.w - line.width) * 0.5f;
        if (style.align == TextAlign::Right) ox = box.x + box.w - line.width;
        ox = std::round(ox);
        line.x = ox;
        line.top += oy;
        line.baseline += oy;
        // Until here glyph positions were relative to the text's top-left; x and rect must move
        // together with their line.
        for (size_t k = line.firstGlyph; k < line.firstGlyph + line.glyphCount; ++k) {
            TextGlyph& g = layout.glyphs[k];
            g.x += ox;
            g.rect.x += ox;
            g.rect.y += oy;
        }
    }
    return layout;
}

Vec2 TextRenderer::Measure(std::string_view text, const TextStyle& style, float wrapWidth) {
    TextStyle s = style;
    // The box below has no height, so truncation would drop the lines being measured.
    s.truncate = false;
    s.align = TextAlign::Left;
    s.verticalAlign = TextVerticalAlign::Top;
    if (wrapWidth <= 0) s.wrap = false;
    return Layout(text, s, Rect{0, 0, wrapWidth > 0 ? wrapWidth : 0, 0}).size;
}

void TextRenderer::Draw(DrawList& out, const TextLayout& layout, Color tint) {
    for (const auto& g : layout.glyphs) {
        // Spaces and glyphs without atlas room have no texture and are skipped.
        if (!g.texture || g.rect.w <= 0) continue;
        Color c = g.color * tint;
        if (c.a <= 0) continue;
        out.AddRect(g.texture, g.rect, g.uv, c);
    }
}

// Lays the text out again on each call; the overload above takes a finished layout and avoids
// that. Empty text returns before any font is loaded.
void TextRenderer::Draw(DrawList& out, std::string_view text, const TextStyle& style, Rect box, Color tint) {
    if (text.empty()) return;
    Draw(out, Layout(text, style, box), tint);
}

}  // namespace engine
