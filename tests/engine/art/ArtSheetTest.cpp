// Lays every sprite on one labelled sheet and writes it as a PNG, so the art can be looked at as a
// whole. Set ZEP_ART_SHEET=/path/sheet.png to keep the picture; otherwise it goes to a temporary
// folder and is only checked for being readable.

#include "engine/art/Art.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "tests/support/TempDir.h"

using namespace engine;

namespace {

// Lays s over the pixel already there and leaves the result opaque. Points outside dst are
// skipped, so callers need not clip. With an opaque s and alpha 0.5, 200 over 100 gives 150.
void BlendPixel(Texture& dst, int x, int y, Pixel s, float alpha = 1.0f) {
    if (x < 0 || y < 0 || x >= dst.Width() || y >= dst.Height()) return;
    Pixel& d = dst.At(x, y);
    float a = s.a / 255.0f * alpha;
    auto mix = [a](uint8_t under, uint8_t over) { return uint8_t(std::lround(under + (over - under) * a)); };
    d = {mix(d.r, s.r), mix(d.g, s.g), mix(d.b, s.b), 255};
}

// Bilinear sample of a texture in texel coordinates.
Pixel Sample(const Texture& t, float u, float v) {
    // Texel centres lie at half coordinates, so u = 0.5 is exactly texel 0 and u = 2.0 is halfway
    // between texels 1 and 2. The clamp repeats the edge texels.
    u = std::clamp(u - 0.5f, 0.0f, float(t.Width() - 1));
    v = std::clamp(v - 0.5f, 0.0f, float(t.Height() - 1));
    int x0 = int(u), y0 = int(v);
    int x1 = std::min(x0 + 1, t.Width() - 1), y1 = std::min(y0 + 1, t.Height() - 1);
    float fx = u - x0, fy = v - y0;
    auto lerp = [](float a, float b, float k) { return a + (b - a) * k; };
    Pixel p00 = t.At(x0, y0), p10 = t.At(x1, y0), p01 = t.At(x0, y1), p11 = t.At(x1, y1);
    // Colours are weighted by alpha so that the hidden colour of a transparent texel does not tint
    // the edge. Halfway between red 200 at alpha 255 and a clear texel, the sum is 25500 and the
    // alpha 127.5, which divides back to 200.
    auto ch = [&](auto get) {
        // Premultiplied filtering, as a renderer would do it.
        float a00 = p00.a, a10 = p10.a, a01 = p01.a, a11 = p11.a;
        float top = lerp(get(p00) * a00, get(p10) * a10, fx), bottom = lerp(get(p01) * a01, get(p11) * a11, fx);
        return lerp(top, bottom, fy);
    };
    float a = lerp(lerp(p00.a, p10.a, fx), lerp(p01.a, p11.a, fx), fy);
    // Also keeps the division below from dividing by zero.
    if (a <= 0.0f) return {};
    auto un = [a](float v) { return uint8_t(std::clamp(std::lround(v / a), 0L, 255L)); };
    return {un(ch([](Pixel p) { return float(p.r); })), un(ch([](Pixel p) { return float(p.g); })),
            un(ch([](Pixel p) { return float(p.b); })), uint8_t(std::lround(a))};
}

// Draws a sprite into dst at (x, y) with size (w, h), nine-sliced when it has borders.
void DrawSprite(Texture& dst, const engine::Sprite& s, float x, float y, float w, float h) {
    const Rect r = s.rect;
    float bl = s.borderLeft, br = s.borderRight, bt = s.borderTop, bb = s.borderBottom;
    if (!s.HasBorder()) bl = br = bt = bb = 0;
    // Columns and rows of destination -> source, in three bands each.
    auto map = [](float d, float dSize, float b0, float b1, float sSize) {
        // Borders keep their source size and only the middle stretches. With borders of 10, a
        // source of 40 and a target of 100, d = 5 maps to 5, d = 95 to 35 and d = 50 to 20.
        // Without borders on this axis the whole length stretches.
        if (b0 + b1 <= 0) return d / dSize * sSize;
        if (d < b0) return d;
        if (d >= dSize - b1) return sSize - (dSize - d);
        float mid = dSize - b0 - b1, srcMid = sSize - b0 - b1;
        return b0 + (d - b0) / std::max(mid, 1.0f) * srcMid;
    };
    for (int dy = 0; dy < int(h); ++dy) {
        // The half samples at the centre of the target pixel, matching the convention in Sample.
        float sy = map(dy + 0.5f, h, bt, bb, r.h);
        for (int dx = 0; dx < int(w); ++dx) {
            float sx = map(dx + 0.5f, w, bl, br, r.w);
            BlendPixel(dst, int(x) + dx, int(y) + dy, Sample(*s.texture, r.x + sx, r.y + sy));
        }
    }
}

void DrawLabel(Texture& dst, TTF_Font* font, const std::string& text, int x, int y) {
    // Without a font the sheet is still drawn, just unlabelled.
    if (!font) return;
    SDL_Surface* surf = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{40, 40, 60, 255});
    if (!surf) return;
    // RGBA32 fixes the byte order as r, g, b, a on any platform, which the byte reads below rely
    // on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surf);
    if (!rgba) return;
    auto* px = static_cast<uint8_t*>(rgba->pixels);
    for (int j = 0; j < rgba->h; ++j) {
        for (int i = 0; i < rgba->w; ++i) {
            // Rows are stepped by pitch, since a surface may pad them beyond 4 bytes a pixel.
            uint8_t* p = px + j * rgba->pitch + i * 4;
            BlendPixel(dst, x + i, y + j, Pixel{p[0], p[1], p[2], p[3]});
        }
    }
    SDL_FreeSurface(rgba);
}

bool SavePng(const Texture& t, const std::string& path) {
    // The surface borrows the texture's pixels without copying them, so t must outlive it; freeing
    // the surface leaves them alone.
    SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Pixel*>(t.Pixels().data()), t.Width(), t.Height(), 32,
                                                           t.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surf) return false;
    bool ok = IMG_SavePNG(surf, path.c_str()) == 0;
    SDL_FreeSurface(surf);
    return ok;
}

Texture BuildSheet() {
    const int width = 1800, gap = 14, label = 16;
    TTF_Init();
    TTF_Font* font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11);

    struct Item {
        SpritePtr sprite;
        float w, h;
        std::string label;
    };
    std::vector<Item> items;
    for (const auto& name : Art::Names()) {
        auto s = Art::Sprite(name);
        // A sprite with a side over 300 is drawn at half size: 400 by 200 becomes 200 by 100.
        float k = std::max(s->rect.w, s->rect.h) > 300 ? 0.5f : 1.0f;
        items.push_back({s, s->rect.w * k, s->rect.h * k, name});
    }
    // Stretched nine-slice sprites show whether their borders hold.
    for (const char* n : {"panel", "panel_dark", "button_green", "button_orange", "bar_bg", "bar_fill", "panel_header", "tab",
                          "tooltip", "badge"}) {
        auto s = Art::Sprite(n);
        // Names starting with button or bar, and panel_header and badge, are only widened; the
        // others also grow to 1.6 times their height.
        float w = s->rect.w * 2.2f, h = std::string(n).rfind("button", 0) == 0 || std::string(n) == "panel_header" ||
                                                std::string(n) == "badge" || std::string(n).rfind("bar", 0) == 0
                                            ? s->rect.h
                                            : s->rect.h * 1.6f;
        items.push_back({s, w, h, std::string(n) + " (stretched)"});
    }

    // Shelf layout.
    std::vector<std::pair<int, int>> at;
    int x = gap, y = gap, shelf = 0;
    for (const auto& it : items) {
        int w = std::max(int(it.w), 90), h = int(it.h) + label;
        // Starts a new shelf below the tallest item of the current one. With items 500 wide, x
        // runs 14, 528, 1042; a fourth at 1556 would pass 1800 and wraps.
        if (x + w + gap > width) {
            x = gap;
            y += shelf + gap;
            shelf = 0;
        }
        at.emplace_back(x, y);
        x += w + gap;
        shelf = std::max(shelf, h);
    }
    // The height is known only once everything is placed, so positions are kept in at, index for
    // index with items, and drawn afterwards.
    Texture sheet(width, y + shelf + gap);
    for (int j = 0; j < sheet.Height(); ++j)
        for (int i = 0; i < sheet.Width(); ++i) {
            // A checkerboard of 16-pixel squares makes transparent areas visible.
            bool dark = ((i / 16) + (j / 16)) % 2 == 0;
            sheet.At(i, j) = dark ? Pixel{214, 220, 232, 255} : Pixel{236, 240, 247, 255};
        }
    for (size_t i = 0; i < items.size(); ++i) {
        DrawSprite(sheet, *items[i].sprite, float(at[i].first), float(at[i].second), items[i].w, items[i].h);
        DrawLabel(sheet, font, items[i].label, at[i].first, at[i].second + int(items[i].h) + 1);
    }
    // The font has to be closed before TTF_Quit shuts the library down.
    if (font) TTF_CloseFont(font);
    TTF_Quit();
    return sheet;
}

TEST(ArtSheet, WritesEverySpriteToOnePng) {
    Texture sheet = BuildSheet();
    testsupport::TempDir dir;
    const char* keep = std::getenv("ZEP_ART_SHEET");
    // An empty variable counts as unset. dir lives until the test ends, so the file is still there
    // to read back.
    std::string path = keep && *keep ? std::string(keep) : (dir / "sheet.png").string();
    ASSERT_TRUE(SavePng(sheet, path)) << IMG_GetError();
    SDL_Surface* back = IMG_Load(path.c_str());
    // Stops the test here, because the size checks would read through a null pointer.
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, sheet.Width());
    EXPECT_EQ(back->h, sheet.Height());
    SDL_FreeSurface(back);
}

}  // namespace
