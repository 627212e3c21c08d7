// Player pictures: friendly animal faces on pastel discs, and the frame around them.

#include "engine/art/ArtStyle.h"
#include "engine/art/SpriteCatalogue.h"

#include <cmath>

namespace engine::art::detail {

using namespace style;

namespace {

constexpr int kSize = 160;
const Vec2 kC{80, 80};
const Color kInk = Rgb(0x2A2038);

void Disc(Canvas& cv, uint32_t top, uint32_t bottom) {
    cv.Fill(Circle(kC, 78), Vertical({0, 2, 1, 156}, Rgb(top), Rgb(bottom)));
    cv.Fill(Circle(kC + Vec2{-20, -30}, 40), Rgb(0xFFFFFF, 0.18f), 20);
}

void Eye(Canvas& cv, Vec2 c, float r) {
    cv.Fill(Ellipse(c, r * 0.85f, r), kInk);
    cv.Fill(Circle(c + Vec2{r * 0.3f, -r * 0.35f}, r * 0.32f), Rgb(0xFFFFFF));
}

void Smile(Canvas& cv, Vec2 c, float r) { cv.Fill(Arc(c, r, 3.5f, 25, 155), kInk); }

void Cheeks(Canvas& cv, Vec2 c, float dx, float r, Color col = Rgb(0xFF7FA8, 0.45f)) {
    cv.Fill(Ellipse(c + Vec2{-dx, 0}, r, r * 0.6f), col, 4);
    cv.Fill(Ellipse(c + Vec2{dx, 0}, r, r * 0.6f), col, 4);
}

void Part(Canvas& cv, const Shape& s, Color top, Color bottom, Color outline) { Object(cv, s, top, bottom, outline, 3.5f); }

void Cat(Canvas& cv) {
    Disc(cv, 0xB8E6FF, 0x7CC4F0);
    Color fur = Rgb(0xFFA54A), furDark = Rgb(0xE87A20), line = Rgb(0x8A4210);
    Part(cv, Union(Polygon({{38, 62}, {42, 22}, {72, 46}}, 5), Polygon({{122, 62}, {118, 22}, {88, 46}}, 5)), fur, furDark, line);
    cv.Fill(Polygon({{46, 54}, {48, 34}, {64, 47}}, 3), Rgb(0xFFB8C8));
    cv.Fill(Polygon({{114, 54}, {112, 34}, {96, 47}}, 3), Rgb(0xFFB8C8));
    Part(cv, Ellipse({80, 90}, 50, 44), Lighten(fur, 0.15f), furDark, line);
    cv.Fill(Ellipse({80, 108}, 26, 18), Rgb(0xFFF3E0));
    for (float dx : {-30.0f, 30.0f}) cv.Fill(RoundRect({80 + dx - 3, 52, 6, 16}, 3), Rgb(0xD8661A, 0.6f));
    Eye(cv, {62, 86}, 8);
    Eye(cv, {98, 86}, 8);
    cv.Fill(Polygon({{74, 100}, {86, 100}, {80, 107}}, 2), Rgb(0xFF6F8F));
    cv.Fill(Arc({74, 107}, 6, 3, 20, 160), kInk);
    cv.Fill(Arc({86, 107}, 6, 3, 20, 160), kInk);
    for (float s : {-1.0f, 1.0f}) {
        cv.Fill(Segment({80 + s * 30, 102}, {80 + s * 52, 98}, 2.5f), Rgb(0x8A4210, 0.8f));
        cv.Fill(Segment({80 + s * 30, 108}, {80 + s * 52, 110}, 2.5f), Rgb(0x8A4210, 0.8f));
    }
}

void Dog(Canvas& cv) {
    Disc(cv, 0xFFE3A8, 0xFFC46E);
    Color fur = Rgb(0xE0B07A), furDark = Rgb(0xC08850), line = Rgb(0x6A4020);
    Part(cv, Ellipse({80, 84}, 46, 44), Lighten(fur, 0.15f), furDark, line);
    Part(cv, Rotate(Ellipse({36, 82}, 14, 32), {36, 82}, 18), Rgb(0x8A5A34), Rgb(0x6A4020), line);
    Part(cv, Rotate(Ellipse({124, 82}, 14, 32), {124, 82}, -18), Rgb(0x8A5A34), Rgb(0x6A4020), line);
    cv.Fill(Ellipse({100, 70}, 16, 14), Rgb(0xA87248, 0.6f));
    cv.Fill(Ellipse({80, 106}, 24, 18), Rgb(0xFFF3E0));
    Eye(cv, {64, 80}, 8);
    Eye(cv, {96, 80}, 8);
    cv.Fill(Ellipse({80, 98}, 9, 6.5f), kInk);
    cv.Fill(Circle({77, 96}, 2.5f), Rgb(0xFFFFFF, 0.8f));
    cv.Fill(RoundRect({74, 110, 12, 14}, 6), Rgb(0xFF6F8F));
    Smile(cv, {80, 100}, 10);
}

void Bear(Canvas& cv) {
    Disc(cv, 0xC8F0C0, 0x8ED88A);
    Color fur = Rgb(0xB07848), furDark = Rgb(0x8A5630), line = Rgb(0x4A2A14);
    Part(cv, Union(Circle({42, 46}, 18), Circle({118, 46}, 18)), fur, furDark, line);
    cv.Fill(Circle({42, 46}, 9), Rgb(0xF0B8A0));
    cv.Fill(Circle({118, 46}, 9), Rgb(0xF0B8A0));
    Part(cv, Ellipse({80, 88}, 50, 46), Lighten(fur, 0.15f), furDark, line);
    cv.Fill(Ellipse({80, 106}, 24, 19), Rgb(0xF4D8B8));
    Eye(cv, {62, 82}, 7.5f);
    Eye(cv, {98, 82}, 7.5f);
    cv.Fill(Ellipse({80, 99}, 9, 6.5f), kInk);
    Smile(cv, {80, 102}, 9);
    Cheeks(cv, {80, 100}, 34, 8);
}

void Bunny(Canvas& cv) {
    Disc(cv, 0xF4D0FF, 0xD8A0F0);
    Color fur = Rgb(0xFFFFFF), furDark = Rgb(0xE4E0F0), line = Rgb(0x6A6088);
    for (float s : {-1.0f, 1.0f}) {
        Vec2 e{80 + s * 20, 36};
        Part(cv, Rotate(Ellipse(e, 12, 32), {80 + s * 20, 62}, s * 10), fur, furDark, line);
        cv.Fill(Rotate(Ellipse(e, 6, 24), {80 + s * 20, 62}, s * 10), Rgb(0xFFB8D0));
    }
    Part(cv, Ellipse({80, 96}, 46, 42), fur, furDark, line);
    Eye(cv, {64, 92}, 7.5f);
    Eye(cv, {96, 92}, 7.5f);
    cv.Fill(Polygon({{74, 104}, {86, 104}, {80, 110}}, 2), Rgb(0xFF6F8F));
    cv.Fill(Arc({75, 111}, 5, 3, 20, 160), kInk);
    cv.Fill(Arc({85, 111}, 5, 3, 20, 160), kInk);
    Cheeks(cv, {80, 106}, 30, 9);
}

void Panda(Canvas& cv) {
    Disc(cv, 0xC0F0E8, 0x7AD8C8);
    Color line = Rgb(0x2A2A38);
    Part(cv, Union(Circle({40, 48}, 17), Circle({120, 48}, 17)), Rgb(0x4A4A5A), Rgb(0x2A2A38), line);
    Part(cv, Ellipse({80, 88}, 50, 46), Rgb(0xFFFFFF), Rgb(0xE6E8F0), Rgb(0x5A5A70));
    cv.Fill(Rotate(Ellipse({60, 84}, 12, 16), {60, 84}, 35), Rgb(0x3A3A4A));
    cv.Fill(Rotate(Ellipse({100, 84}, 12, 16), {100, 84}, -35), Rgb(0x3A3A4A));
    cv.Fill(Circle({61, 83}, 5), Rgb(0xFFFFFF));
    cv.Fill(Circle({99, 83}, 5), Rgb(0xFFFFFF));
    cv.Fill(Circle({62, 83}, 3), kInk);
    cv.Fill(Circle({98, 83}, 3), kInk);
    cv.Fill(Ellipse({80, 102}, 8, 5.5f), kInk);
    Smile(cv, {80, 104}, 8);
    Cheeks(cv, {80, 104}, 32, 8);
}

void Fox(Canvas& cv) {
    Disc(cv, 0xFFD0C0, 0xFF9E8A);
    Color fur = Rgb(0xFF8A3A), furDark = Rgb(0xE05A18), line = Rgb(0x7A2A08);
    Part(cv, Union(Polygon({{34, 70}, {40, 20}, {72, 50}}, 5), Polygon({{126, 70}, {120, 20}, {88, 50}}, 5)), fur, furDark, line);
    cv.Fill(Polygon({{44, 58}, {46, 34}, {62, 50}}, 3), Rgb(0x5A2A18));
    cv.Fill(Polygon({{116, 58}, {114, 34}, {98, 50}}, 3), Rgb(0x5A2A18));
    Shape head = Polygon({{28, 72}, {50, 52}, {110, 52}, {132, 72}, {80, 132}}, 22);
    Part(cv, head, Lighten(fur, 0.1f), furDark, line);
    cv.Fill(Intersect(head, Polygon({{28, 86}, {70, 96}, {80, 132}, {90, 96}, {132, 86}, {132, 140}, {28, 140}})), Rgb(0xFFF6EC));
    Eye(cv, {62, 82}, 7.5f);
    Eye(cv, {98, 82}, 7.5f);
    cv.Fill(Ellipse({80, 116}, 8, 6), kInk);
}

void Frog(Canvas& cv) {
    Disc(cv, 0xFFF0A8, 0xFFD860);
    Color skin = Rgb(0x7ADB5A), skinDark = Rgb(0x45B03A), line = Rgb(0x1E5A1A);
    Part(cv, Union(Circle({54, 56}, 20), Circle({106, 56}, 20)), skin, skinDark, line);
    Part(cv, Ellipse({80, 96}, 58, 40), Lighten(skin, 0.1f), skinDark, line);
    cv.Fill(Circle({54, 56}, 13), Rgb(0xFFFFFF));
    cv.Fill(Circle({106, 56}, 13), Rgb(0xFFFFFF));
    cv.Fill(Circle({56, 58}, 7), kInk);
    cv.Fill(Circle({104, 58}, 7), kInk);
    cv.Fill(Circle({58, 55}, 2.5f), Rgb(0xFFFFFF));
    cv.Fill(Circle({106, 55}, 2.5f), Rgb(0xFFFFFF));
    cv.Fill(Arc({80, 86}, 30, 4, 30, 150), Rgb(0x1E5A1A));
    Cheeks(cv, {80, 100}, 40, 9);
}

void Chick(Canvas& cv) {
    Disc(cv, 0xC8DCFF, 0x90B0F8);
    Color fluff = Rgb(0xFFE45A), fluffDark = Rgb(0xFFBE1A), line = Rgb(0x9A6A00);
    Part(cv, Union(Ellipse({72, 34}, 8, 14), Ellipse({86, 32}, 7, 12)), fluff, fluffDark, line);
    Part(cv, Circle({80, 90}, 52), Lighten(fluff, 0.2f), fluffDark, line);
    Eye(cv, {62, 84}, 8);
    Eye(cv, {98, 84}, 8);
    Shape beak = Polygon({{66, 98}, {94, 98}, {80, 116}}, 4);
    Object(cv, beak, Rgb(0xFFA040), Rgb(0xF07A10), Rgb(0x9A4200), 3);
    cv.Fill(Segment({68, 99}, {92, 99}, 2), Rgb(0x9A4200, 0.7f));
    Cheeks(cv, {80, 102}, 34, 9);
}

}  // namespace

void AddAvatarSprites(std::vector<SpriteRecipe>& out) {
    const std::vector<void (*)(Canvas&)> faces{Cat, Dog, Bear, Bunny, Panda, Fox, Frog, Chick};
    for (size_t i = 0; i < faces.size(); ++i) {
        SpriteRecipe s;
        s.name = "avatar_" + std::to_string(i + 1);
        s.width = s.height = kSize;
        auto face = faces[i];
        s.draw = [face](Canvas& cv) {
            face(cv);
            // Keep the picture inside its disc.
            cv.Fill(Subtract(RoundRect({0, 0, float(kSize), float(kSize)}, 0), Circle(kC, 78)), Color::White(), 1.0f, Blend::Erase);
        };
        out.push_back(std::move(s));
    }
    SpriteRecipe frame;
    frame.name = "avatar_frame";
    frame.width = frame.height = 176;
    frame.draw = [](Canvas& cv) {
        Vec2 c{88, 88};
        cv.Shadow(Ring(c, 80, 14), {0, 4}, 8, Rgb(0x000000, 0.3f));
        cv.Fill(Ring(c, 80, 18), kGoldOutline);
        cv.Fill(Ring(c, 80, 13), Linear(c - Vec2{0, 86}, c + Vec2{0, 86}, {{0.0f, kGoldLight}, {0.5f, kGold}, {1.0f, kGoldDark}}));
        cv.Fill(Arc(c, 80, 4, 200, 300), Rgb(0xFFFFFF, 0.6f), 2);
        for (int i = 0; i < 4; ++i) {
            Vec2 p = c + Vec2::Rotate({80, 0}, 45.0f + 90.0f * float(i));
            cv.Fill(Circle(p, 7), kGoldOutline);
            cv.Fill(Circle(p, 5), Rgb(0xFFF3B0));
        }
    };
    out.push_back(std::move(frame));
}

}  // namespace engine::art::detail
