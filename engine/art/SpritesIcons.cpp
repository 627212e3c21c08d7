// White interface symbols with a navy outline: they read on every button colour.

#include "engine/art/ArtStyle.h"
#include "engine/art/SpriteCatalogue.h"

#include <cmath>

namespace engine::art::detail {

using namespace style;

namespace {

// Side in pixels of the square canvas each icon here gets. The shapes are laid out in literal
// coordinates around its centre (48, 48) and are not derived from this value, so a new size needs
// new coordinates too.
constexpr int kSize = 96;

// Stores the shape function instead of a finished shape, so the geometry is built each time draw
// runs. The function is moved into the lambda, which makes the recipe its owner.
SpriteRecipe GlyphRecipe(std::string name, std::function<Shape()> shape) {
    SpriteRecipe s;
    s.name = std::move(name);
    s.width = s.height = kSize;
    s.draw = [shape = std::move(shape)](Canvas& cv) { Glyph(cv, shape(), float(kSize)); };
    return s;
}

Shape Gear() {
    Vec2 c{48, 48};
    std::vector<Shape> parts{Circle(c, 26)};
    // Before it is turned, a tooth spans y 12 to 32 while the top of the disc is at y 22: 10
    // pixels stick out and 10 overlap, so the union has no gaps.
    for (int i = 0; i < 8; ++i) parts.push_back(Rotate(RoundRect({c.x - 7, c.y - 36, 14, 20}, 3), c, 45.0f * float(i)));
    return Subtract(Union(parts), Circle(c, 11));
}

Shape Speaker() { return Polygon({{14, 38}, {28, 38}, {48, 20}, {48, 76}, {28, 58}, {14, 58}}, 3); }

Shape Note() {
    Shape heads = Union(Rotate(Ellipse({31, 70}, 11, 8), {31, 70}, -20), Rotate(Ellipse({67, 62}, 11, 8), {67, 62}, -20));
    // The second head and stem are the first pair shifted by (36, -8). The stem tops, at y 26 and
    // 18, end inside the slanted beam.
    Shape stems = Union(Segment({40, 68}, {40, 26}, 6.5f), Segment({76, 60}, {76, 18}, 6.5f));
    Shape beam = Polygon({{37, 22}, {79, 12}, {79, 27}, {37, 37}}, 2);
    return Union({heads, stems, beam});
}

// A symbol struck through: the stroke cuts a gap into the symbol so both read.
Shape StruckThrough(Shape s) {
    Shape slash = Segment({16, 16}, {80, 80}, 9);
    // The cut uses the slash grown by 6 and has to come before the union; the other way round it
    // would remove the slash as well.
    return Union(Subtract(std::move(s), Grow(slash, 6)), slash);
}

}  // namespace

void AddIconSprites(std::vector<SpriteRecipe>& out) {
    out.push_back(GlyphRecipe("icon_plus", [] {
        return Union(Segment({48, 20}, {48, 76}, 17), Segment({20, 48}, {76, 48}, 17));
    }));
    out.push_back(GlyphRecipe("icon_check", [] { return Polyline({{22, 50}, {40, 68}, {74, 28}}, 16); }));
    out.push_back(GlyphRecipe("icon_close", [] {
        return Union(Segment({26, 26}, {70, 70}, 16), Segment({70, 26}, {26, 70}, 16));
    }));
    out.push_back(GlyphRecipe("icon_back", [] {
        return Union(Polyline({{46, 22}, {22, 48}, {46, 74}}, 15), Segment({26, 48}, {74, 48}, 15));
    }));
    out.push_back(GlyphRecipe("icon_settings", Gear));
    out.push_back(GlyphRecipe("icon_home", [] {
        Shape house = Polygon({{48, 14}, {84, 46}, {74, 46}, {74, 80}, {22, 80}, {22, 46}, {12, 46}}, 4);
        // The door reaches y 84, past the wall's foot at 80, so its rounded lower corners fall
        // outside the house and the opening meets the ground squarely.
        return Subtract(house, RoundRect({40, 56, 16, 28}, 4));
    }));
    out.push_back(GlyphRecipe("icon_pause", [] {
        return Union(RoundRect({24, 20, 17, 56}, 5), RoundRect({55, 20, 17, 56}, 5));
    }));
    out.push_back(GlyphRecipe("icon_play", [] { return Polygon({{28, 18}, {78, 48}, {28, 78}}, 6); }));
    out.push_back(GlyphRecipe("icon_sound_on", [] {
        return Union({Speaker(), Arc({48, 48}, 14, 7, -50, 50), Arc({48, 48}, 27, 7, -50, 50)});
    }));
    out.push_back(GlyphRecipe("icon_sound_off", [] {
        return Union({Speaker(), Segment({58, 36}, {80, 60}, 8), Segment({80, 36}, {58, 60}, 8)});
    }));
    out.push_back(GlyphRecipe("icon_music_on", Note));
    out.push_back(GlyphRecipe("icon_music_off", [] { return StruckThrough(Note()); }));
    out.push_back(GlyphRecipe("icon_vibration", [] {
        Shape phone = Subtract(RoundRect({32, 16, 32, 64}, 7), RoundRect({37, 24, 22, 44}, 3));
        Shape left = Polyline({{21, 30}, {14, 38}, {21, 46}, {14, 54}, {21, 62}}, 5);
        // Mirrors the left zigzag about x 48: 21 becomes 75 and 14 becomes 82.
        Shape right = Polyline({{75, 30}, {82, 38}, {75, 46}, {82, 54}, {75, 62}}, 5);
        return Union({phone, left, right, Circle({48, 73}, 2.5f)});
    }));
    out.push_back(GlyphRecipe("icon_shop", [] {
        Shape basket = Polygon({{24, 28}, {82, 28}, {74, 58}, {33, 58}}, 4);
        Shape handle = Polyline({{10, 20}, {20, 20}, {32, 64}, {74, 64}}, 7);
        return Union({basket, handle, Circle({36, 77}, 7.5f), Circle({70, 77}, 7.5f)});
    }));
    out.push_back(GlyphRecipe("icon_video", [] {
        // The wedge starts at x 58 and the body runs to x 64, so the overlap joins them under one
        // outline.
        return Union(RoundRect({12, 28, 52, 40}, 9), Polygon({{58, 44}, {86, 30}, {86, 66}, {58, 52}}, 3));
    }));
    out.push_back(GlyphRecipe("icon_info", [] {
        return Union(Circle({48, 24}, 8), RoundRect({40, 38, 16, 40}, 6));
    }));
}

}  // namespace engine::art::detail
