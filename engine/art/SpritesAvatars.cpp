// Player pictures: friendly animal and character faces on pastel discs (the epic ones on gold),
// and the frames around them.

#include "engine/art/ArtStyle.h"
#include "engine/art/SpriteCatalogue.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace engine::art::detail {

using namespace style;

namespace {

// The faces use literal coordinates on this 160 by 160 grid. Changing the number alone resizes the
// canvas and the trim in AddAvatarSprites but moves no feature, and kC has to stay the middle of
// the grid.
constexpr int kSize = 160;
const Vec2 kC{80, 80};
const Color kInk = Rgb(0x2A2038);

// Bottom layer of the ordinary faces, so it has to be painted first. The gradient box starts at y
// 2 and is 156 tall, which matches the disc's edges at 80 - 78 and 80 + 78.
void Disc(Canvas& cv, uint32_t top, uint32_t bottom) {
    cv.Fill(Circle(kC, 78), Vertical({0, 2, 1, 156}, Rgb(top), Rgb(bottom)));
    cv.Fill(Circle(kC + Vec2{-20, -30}, 40), Rgb(0xFFFFFF, 0.18f), 20);
}

// For r = 8 the ink ellipse has radii 6.8 and 8, and the glint has radius 2.56, moved 2.4 right
// and 2.8 up. The offset is not mirrored between a pair of eyes, so both look lit from the same
// side.
void Eye(Canvas& cv, Vec2 c, float r) {
    cv.Fill(Ellipse(c, r * 0.85f, r), kInk);
    cv.Fill(Circle(c + Vec2{r * 0.3f, -r * 0.35f}, r * 0.32f), Rgb(0xFFFFFF));
}

// With y pointing down, 90 degrees is the bottom of the circle, so 25 to 155 traces its lower
// part. The mouth therefore hangs r below c: for c at y 100 and r = 10 it is lowest at y 110.
void Smile(Canvas& cv, Vec2 c, float r) { cv.Fill(Arc(c, r, 3.5f, 25, 155), kInk); }

// c is the midpoint between the cheeks, not a cheek itself; each one lies dx away from it. Pig and
// Sheep replace the default pink with their own colour.
void Cheeks(Canvas& cv, Vec2 c, float dx, float r, Color col = Rgb(0xFF7FA8, 0.45f)) {
    cv.Fill(Ellipse(c + Vec2{-dx, 0}, r, r * 0.6f), col, 4);
    cv.Fill(Ellipse(c + Vec2{dx, 0}, r, r * 0.6f), col, 4);
}

// Fixes the last argument of Object at 3.5 so that heads, ears and limbs match; beaks and the
// pig's snout call Object directly with 3. Each call outlines its own shape, so pieces that should
// read as one silhouette must be joined with Union first.
void Part(Canvas& cv, const Shape& s, Color top, Color bottom, Color outline) { Object(cv, s, top, bottom, outline, 3.5f); }

// Painted back to front, since each Fill covers what is already there. The head comes after the
// ears so that it hides their lower ends; the other way round, the ear outlines would run across
// the forehead.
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
    // Arcs of radius 6 around x 74 and 86 nearly touch at x 80, right under the nose, and form a
    // W-shaped mouth. Lion and Tiger build theirs the same way.
    cv.Fill(Arc({74, 107}, 6, 3, 20, 160), kInk);
    cv.Fill(Arc({86, 107}, 6, 3, 20, 160), kInk);
    // s is -1 for the left side and 1 for the right, so one body draws a mirrored pair. With s = 1
    // the upper whisker runs from x 110 to 132, with s = -1 from 50 to 28.
    for (float s : {-1.0f, 1.0f}) {
        cv.Fill(Segment({80 + s * 30, 102}, {80 + s * 52, 98}, 2.5f), Rgb(0x8A4210, 0.8f));
        cv.Fill(Segment({80 + s * 30, 108}, {80 + s * 52, 110}, 2.5f), Rgb(0x8A4210, 0.8f));
    }
}

void Dog(Canvas& cv) {
    Disc(cv, 0xFFE3A8, 0xFFC46E);
    Color fur = Rgb(0xE0B07A), furDark = Rgb(0xC08850), line = Rgb(0x6A4020);
    Part(cv, Ellipse({80, 84}, 46, 44), Lighten(fur, 0.15f), furDark, line);
    // These ears follow the head, so unlike the cat's they hang over its sides. Each turns about
    // its own centre, and the opposite angles keep the pair mirrored.
    Part(cv, Rotate(Ellipse({36, 82}, 14, 32), {36, 82}, 18), Rgb(0x8A5A34), Rgb(0x6A4020), line);
    Part(cv, Rotate(Ellipse({124, 82}, 14, 32), {124, 82}, -18), Rgb(0x8A5A34), Rgb(0x6A4020), line);
    cv.Fill(Ellipse({100, 70}, 16, 14), Rgb(0xA87248, 0.6f));
    cv.Fill(Ellipse({80, 106}, 24, 18), Rgb(0xFFF3E0));
    Eye(cv, {64, 80}, 8);
    Eye(cv, {96, 80}, 8);
    cv.Fill(Ellipse({80, 98}, 9, 6.5f), kInk);
    cv.Fill(Circle({77, 96}, 2.5f), Rgb(0xFFFFFF, 0.8f));
    // The tongue goes in before the mouth so that the mouth line, lowest at y 110, lies over the
    // tongue's top edge.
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
        // The outer ear and its pink lining share a pivot near the base and an angle, so the
        // lining stays centred however far the ear leans. Before turning, the ear reaches down to
        // y 68, below the head's top at 54, so the head painted next hides the join.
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
    // Eye is not used here because its ink ellipse would hardly show on these dark patches. Each
    // eye is a white circle with an ink pupil instead, and the pupils sit one pixel nearer the
    // nose than the whites: 61 to 62 on the left, 99 to 98 on the right.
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
    // Kept in a variable because the same outline is needed again to cut the light cheeks.
    Shape head = Polygon({{28, 72}, {50, 52}, {110, 52}, {132, 72}, {80, 132}}, 22);
    Part(cv, head, Lighten(fur, 0.1f), furDark, line);
    // Intersecting with the head lets the cheek polygon run loosely past the chin, down to y 140.
    // Its upper edge dips from (70, 96) to (80, 132) and climbs back to (90, 96), which leaves a
    // wedge of fur between the cheeks: at y 114 the wedge spans x 75 to 85.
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
    // The bumps lie behind the head, but the whites come after it and so stay whole: at x 54 the
    // head starts near y 60, while the white circle spans 43 to 69. Both pupils sit 2 pixels
    // inward and 2 down, and both glints keep the same offset from their pupil.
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


void Penguin(Canvas& cv) {
    Disc(cv, 0xD4F2FF, 0x8ED0F2);
    Color line = Rgb(0x141C30);
    Part(cv, Ellipse({80, 88}, 50, 47), Rgb(0x4A5C82), Rgb(0x26324E), line);
    // One union and one fill, so the gradient runs unbroken over both eye areas and the lower
    // face. Its box, y 68 to 130, encloses the shape's own 69 to 128.
    cv.Fill(Union({Circle({63, 90}, 21), Circle({97, 90}, 21), Ellipse({80, 108}, 32, 20)}), Vertical({0, 68, 1, 62}, Rgb(0xFFFFFF), Rgb(0xE4ECF8)));
    cv.Fill(Ellipse({64, 58}, 12, 6), Rgb(0xFFFFFF, 0.25f), 4);
    Eye(cv, {65, 88}, 7.5f);
    Eye(cv, {95, 88}, 7.5f);
    Object(cv, Polygon({{68, 100}, {92, 100}, {80, 114}}, 4), Rgb(0xFFB040), Rgb(0xF07A10), Rgb(0x9A4200), 3);
    Cheeks(cv, {80, 106}, 28, 8);
}

void Owl(Canvas& cv) {
    Disc(cv, 0xDDF4C8, 0xA4D88A);
    Color fur = Rgb(0xA8784E), furDark = Rgb(0x7E5232), line = Rgb(0x43260E);
    // Body and ear tufts are joined before painting, so a single outline goes round them all and
    // no line parts the tufts from the head, as happens with the cat's separate ears.
    Part(cv, Union({Ellipse({80, 92}, 52, 48), Polygon({{30, 70}, {36, 28}, {62, 52}}, 4), Polygon({{130, 70}, {124, 28}, {98, 52}}, 4)}),
         Lighten(fur, 0.15f), furDark, line);
    for (float dy : {0.0f, 10.0f}) cv.Fill(Arc({80, 120 + dy}, 8, 2.5f, 20, 160), Rgb(0x5A3418, 0.45f));
    for (float dx : {-22.0f, 22.0f}) {
        Vec2 e{80 + dx, 86};
        cv.Fill(Circle(e, 21), Rgb(0xF8A83A));
        cv.Fill(Circle(e, 17), Vertical({0, 69, 1, 34}, Rgb(0xFFFFFF), Rgb(0xF0F0F8)));
        // dx * 0.08 moves each pupil 1.76 away from the middle of the face. The glint below then
        // adds the same 3 right and 2 up for both eyes, so the light does not mirror.
        cv.Fill(Circle(e + Vec2{dx * 0.08f, 1}, 8.5f), kInk);
        cv.Fill(Circle(e + Vec2{dx * 0.08f + 3, -2}, 3), Rgb(0xFFFFFF));
    }
    Object(cv, Polygon({{72, 100}, {88, 100}, {80, 116}}, 3), Rgb(0xFFC040), Rgb(0xF08A10), Rgb(0x8A4A00), 3);
    cv.Fill(Polygon({{70, 50}, {80, 60}, {90, 50}, {80, 66}}, 2), Rgb(0xC8966A));
}

void Pig(Canvas& cv) {
    Disc(cv, 0xCCEEFF, 0x8CC8F0);
    Color skin = Rgb(0xFFB0CC), skinDark = Rgb(0xF07AA8), line = Rgb(0xA83A6E);
    Part(cv, Union(Polygon({{30, 62}, {36, 26}, {66, 46}}, 5), Polygon({{130, 62}, {124, 26}, {94, 46}}, 5)), skinDark, Shade(skinDark, 0.9f), line);
    Part(cv, Ellipse({80, 90}, 52, 46), Lighten(skin, 0.2f), skinDark, line);
    Eye(cv, {60, 80}, 7.5f);
    Eye(cv, {100, 80}, 7.5f);
    Object(cv, Ellipse({80, 104}, 20, 14), Rgb(0xFF94BE), Rgb(0xE8609A), line, 3);
    cv.Fill(Ellipse({73, 104}, 3.5f, 5), Rgb(0x8A2A55));
    cv.Fill(Ellipse({87, 104}, 3.5f, 5), Rgb(0x8A2A55));
    // The default blush is close to the lower shade of this skin, so a stronger pink is passed in.
    Cheeks(cv, {80, 100}, 36, 8, Rgb(0xFF5A90, 0.4f));
}

void Mouse(Canvas& cv) {
    Disc(cv, 0xFFDCEA, 0xF6A6C6);
    Color fur = Rgb(0xB8BCCC), furDark = Rgb(0x8A90A6), line = Rgb(0x444A60);
    for (float s : {-1.0f, 1.0f}) {
        Vec2 e{80 + s * 42, 46};
        // These ears reach beyond the disc: their centres are about 54 from kC and their radius is
        // 27, which makes 81. The trim in AddAvatarSprites cuts them off at 78.
        Part(cv, Circle(e, 27), fur, furDark, line);
        cv.Fill(Circle(e + Vec2{0, 2}, 17), Vertical({0, 31, 1, 34}, Rgb(0xFFC8DA), Rgb(0xFF98BA)));
    }
    Part(cv, Ellipse({80, 96}, 44, 40), Lighten(fur, 0.3f), furDark, line);
    Eye(cv, {64, 90}, 7.5f);
    Eye(cv, {96, 90}, 7.5f);
    // Tooth, then its dividing line, then nose and mouth. The mouth is lowest at y 113, just
    // inside the tooth's top edge at 112, so it has to be painted later to stay visible.
    cv.Fill(RoundRect({75, 112, 10, 9}, 2), Rgb(0xFFFFFF));
    cv.Fill(Segment({80, 112}, {80, 120}, 1.2f), Rgb(0xB8BCCC));
    cv.Fill(Circle({80, 105}, 6), Rgb(0xFF6F9A));
    cv.Fill(Circle({78, 103}, 2), Rgb(0xFFFFFF, 0.8f));
    Smile(cv, {80, 106}, 7);
    for (float s : {-1.0f, 1.0f}) {
        cv.Fill(Segment({80 + s * 24, 104}, {80 + s * 46, 100}, 2), Rgb(0x444A60, 0.7f));
        cv.Fill(Segment({80 + s * 24, 109}, {80 + s * 46, 112}, 2), Rgb(0x444A60, 0.7f));
    }
}

void Koala(Canvas& cv) {
    Disc(cv, 0xD4F6DC, 0x92DAAA);
    Color fur = Rgb(0xA8AEC0), furDark = Rgb(0x7C8298), line = Rgb(0x3E4458);
    for (float s : {-1.0f, 1.0f}) {
        Vec2 e{80 + s * 48, 58};
        Part(cv, Circle(e, 26), fur, furDark, line);
        // Multiplying by s moves the pale lining 3 pixels outward on both sides; a plain 3 would
        // shift both to the right.
        cv.Fill(Circle(e + Vec2{s * 3, 3}, 15), Rgb(0xF4F4FA));
    }
    Part(cv, Ellipse({80, 92}, 46, 44), Lighten(fur, 0.2f), furDark, line);
    Eye(cv, {62, 84}, 7);
    Eye(cv, {98, 84}, 7);
    cv.Fill(Ellipse({80, 102}, 13, 17), Vertical({0, 85, 1, 34}, Rgb(0x4A4A5E), Rgb(0x26263A)));
    cv.Fill(Ellipse({76, 94}, 4, 6), Rgb(0xFFFFFF, 0.4f), 2);
    Cheeks(cv, {80, 106}, 32, 8);
}

void Monkey(Canvas& cv) {
    Disc(cv, 0xFFE6BC, 0xFFC474);
    Color fur = Rgb(0xA86A3A), furDark = Rgb(0x7E4620), line = Rgb(0x44220C);
    Color face = Rgb(0xF8D4A8);
    for (float s : {-1.0f, 1.0f}) {
        Vec2 e{80 + s * 50, 86};
        Part(cv, Circle(e, 17), fur, furDark, line);
        cv.Fill(Circle(e, 10), face);
    }
    Part(cv, Circle({80, 86}, 46), Lighten(fur, 0.12f), furDark, line);
    // The two eye circles and the muzzle are filled as one shape, so the gradient shows no seams
    // where they overlap.
    cv.Fill(Union({Circle({66, 82}, 17), Circle({94, 82}, 17), Ellipse({80, 106}, 30, 20)}), Vertical({0, 65, 1, 62}, Lighten(face, 0.3f), face));
    Eye(cv, {67, 82}, 7);
    Eye(cv, {93, 82}, 7);
    cv.Fill(Circle({76, 98}, 2.5f), Rgb(0x6A3A1A));
    cv.Fill(Circle({84, 98}, 2.5f), Rgb(0x6A3A1A));
    cv.Fill(Arc({80, 100}, 14, 3.5f, 25, 155), kInk);
    cv.Fill(Arc({84, 44}, 6, 4, 150, 330), Rgb(0x6A3A1A));
}

void Sheep(Canvas& cv) {
    Disc(cv, 0xD0DCFF, 0x98A8F0);
    Color line = Rgb(0x6A6A8C);
    std::vector<Shape> puffs;
    // Nine wool puffs on an arc from -100 to 100 degrees around (80, 90), with 0 straight up.
    // Neighbours are about 17 apart and have radius 19, so they overlap well and the union below
    // becomes one cloud with one outline. The gap at the bottom is where the face goes.
    for (int i = 0; i < 9; ++i) puffs.push_back(Circle(kC + Vec2::Rotate({0, -40}, -100.0f + 25.0f * float(i)) + Vec2{0, 10}, 19));
    Part(cv, Union(puffs), Rgb(0xFFFFFF), Rgb(0xE6E8F4), line);
    for (float s : {-1.0f, 1.0f})
        Part(cv, Rotate(Ellipse({80 + s * 44, 88}, 16, 8), {80 + s * 44, 88}, s * 25), Rgb(0x6A5A70), Rgb(0x4A3C52), Rgb(0x2A2034));
    Part(cv, Ellipse({80, 96}, 32, 36), Rgb(0x7A6A80), Rgb(0x54465C), Rgb(0x2A2034));
    // The fringe has to follow the face, because it reaches down to y 74 while the face starts at
    // y 60.
    cv.Fill(Union({Circle({70, 62}, 12), Circle({90, 62}, 12), Circle({80, 56}, 12)}), Vertical({0, 44, 1, 30}, Rgb(0xFFFFFF), Rgb(0xE8EAF6)));
    Eye(cv, {68, 92}, 7);
    Eye(cv, {92, 92}, 7);
    cv.Fill(Arc({80, 106}, 7, 3, 25, 155), Rgb(0xFFFFFF, 0.85f));
    Cheeks(cv, {80, 106}, 22, 6, Rgb(0xFF8AB0, 0.5f));
}

// ---- the epic faces: a golden sparkle disc behind, and a richer finish ----

void Sparkle(Canvas& cv, Vec2 c, float r, float alpha = 1.0f) {
    // The halo ends in white with zero alpha, so only its opacity fades and not its hue. alpha
    // scales halo and star together: 0.9 gives the halo a centre of 0.63.
    cv.Fill(Circle(c, r * 1.3f), Radial(c, r * 1.3f, {{0.0f, Rgb(0xFFFFFF, 0.7f * alpha)}, {1.0f, Rgb(0xFFFFFF, 0.0f)}}));
    cv.Fill(Star(c, 4, r, r * 0.24f), Rgb(0xFFFFFF, alpha));
}

// Bottom layer of the epic faces, in place of Disc and with the same radius of 78, so one trim
// suits both. The stars added here belong to the background and can be covered by the face.
void GoldDisc(Canvas& cv) {
    cv.Fill(Circle(kC, 78), Radial(kC + Vec2{-16, -20}, 110, {{0.0f, Rgb(0xFFF8C8)}, {0.45f, Rgb(0xFFD64A)}, {1.0f, Rgb(0xE88400)}}));
    // Rays turning around the centre, painted in one pass by angle.
    cv.Fill(Circle(kC, 78), [](Vec2 p) {
        Vec2 q = p - kC;
        // Multiplying the angle by 6 gives six rays. The factor must be a whole number: atan2
        // jumps between -180 and 180 degrees on the left side, and only then does the cosine agree
        // on both sides of the jump.
        float a = std::atan2(q.y, q.x) * 6.0f;
        // Negative halves are cut to zero, which leaves a 30 degree gap between rays that are 30
        // degrees wide.
        float ray = std::max(0.0f, std::cos(a));
        // Squaring narrows each ray. The length term fades the rays in from the centre, where they
        // would otherwise meet in a hard point: at 15 pixels out they have half strength, from 30
        // on the full 0.22.
        return Rgb(0xFFFFFF, 0.22f * ray * ray * Clamp01(q.Length() / 30.0f));
    });
    cv.Fill(Ring(kC, 74, 3), Rgb(0xFFFFFF, 0.45f), 2);
    for (auto [p, r] : std::initializer_list<std::pair<Vec2, float>>{{{30, 36}, 9}, {{132, 30}, 7}, {{18, 96}, 6}, {{146, 104}, 8}, {{40, 138}, 7}, {{122, 142}, 6}, {{80, 12}, 5}})
        Sparkle(cv, p, r, 0.9f);
}

// Glints laid over the finished face.
void EpicFinish(Canvas& cv) {
    Sparkle(cv, {134, 30}, 11);
    Sparkle(cv, {24, 120}, 8);
}

void Lion(Canvas& cv) {
    GoldDisc(cv);
    Color line = Rgb(0x7A3208);
    // The mane is the rearmost part; ears and head cover its middle and leave just the rim
    // showing. The second, smaller rosette adds a darker inner layer around the same centre.
    Part(cv, Rosette({80, 86}, 62, 6, 14), Rgb(0xE87A24), Rgb(0xB44A10), line);
    cv.Fill(Rosette({80, 86}, 53, 4.5f, 14), Rgb(0xD86418, 0.6f));
    Color fur = Rgb(0xFFC44A), furDark = Rgb(0xF0962A);
    Part(cv, Union(Circle({50, 56}, 12), Circle({110, 56}, 12)), fur, furDark, line);
    Part(cv, Circle({80, 88}, 42), Lighten(fur, 0.2f), furDark, line);
    cv.Fill(Union(Circle({72, 106}, 12), Circle({88, 106}, 12)), Rgb(0xFFF3DA));
    Eye(cv, {64, 84}, 7.5f);
    Eye(cv, {96, 84}, 7.5f);
    cv.Fill(Polygon({{72, 96}, {88, 96}, {80, 104}}, 3), Rgb(0x7A3A20));
    cv.Fill(Arc({74, 104}, 6, 3, 20, 160), kInk);
    cv.Fill(Arc({86, 104}, 6, 3, 20, 160), kInk);
    Cheeks(cv, {80, 100}, 30, 7);
    EpicFinish(cv);
}

void Unicorn(Canvas& cv) {
    GoldDisc(cv);
    Color line = Rgb(0x7A5A9A);
    const uint32_t mane[] = {0xFF7AB0, 0xFFB45A, 0xFFE36B, 0x7ADB8A, 0x6AB8FF, 0xB48AF5, 0xFF8AD8};
    // The bound must match the seven mane colours. The puffs go from 10 degrees to -140 in steps
    // of 25 around (80, 90), so the mane starts near the top and falls down one side only.
    for (int i = 0; i < 7; ++i) {
        Vec2 p = Vec2{80, 90} + Vec2::Rotate({0, -50}, 10.0f - 25.0f * float(i));
        // Each puff is a part of its own, not a union, so every colour keeps its outline and each
        // puff overlaps the one before it.
        Part(cv, Circle(p, 17), Lighten(Rgb(mane[i]), 0.25f), Rgb(mane[i]), Shade(Rgb(mane[i]), 0.6f));
    }
    Part(cv, Union(Polygon({{50, 56}, {54, 24}, {74, 46}}, 4), Polygon({{110, 56}, {106, 24}, {86, 46}}, 4)), Rgb(0xFFFFFF), Rgb(0xECE4F8), line);
    cv.Fill(Polygon({{57, 48}, {58, 34}, {68, 44}}, 2), Rgb(0xFFB8D8));
    cv.Fill(Polygon({{103, 48}, {102, 34}, {92, 44}}, 2), Rgb(0xFFB8D8));
    Part(cv, Ellipse({80, 94}, 42, 44), Rgb(0xFFFFFF), Rgb(0xECE4F8), line);
    Shape horn = Polygon({{70, 52}, {90, 52}, {82, 8}}, 3);
    Object(cv, horn, kGoldLight, kGoldDark, kGoldOutline, 3);
    // Three slanted bands, the right end 6 pixels higher than the left. They get shorter towards
    // the tip because the right end moves in faster: at y 46 a band runs from x 72.3 to 89.04, at
    // y 22 from 73.5 to 85.2.
    for (float y : {22.0f, 34.0f, 46.0f}) cv.Fill(Segment({72 + (52 - y) * 0.05f, y + 4}, {90 - (52 - y) * 0.16f, y - 2}, 2.5f), kGoldOutline, 1.0f, Blend::Atop);
    cv.Fill(Ellipse({80, 118}, 22, 13), Rgb(0xFFE2EE));
    cv.Fill(Ellipse({73, 118}, 2, 3), Rgb(0xD890B0));
    cv.Fill(Ellipse({87, 118}, 2, 3), Rgb(0xD890B0));
    for (float s : {-1.0f, 1.0f}) {
        Vec2 e{80 + s * 18, 90};
        // 200 to 340 degrees is the upper part of the circle, the opposite of Smile, so the eyes
        // look closed. The segment adds a lash that points outward on each side.
        cv.Fill(Arc(e, 8, 3.5f, 200, 340), kInk);
        cv.Fill(Segment(e + Vec2{s * 7, -4}, e + Vec2{s * 12, -8}, 2.5f), kInk);
    }
    Cheeks(cv, {80, 102}, 30, 8);
    EpicFinish(cv);
}

void Dragon(Canvas& cv) {
    GoldDisc(cv);
    Color skin = Rgb(0x5ACB7A), skinDark = Rgb(0x2E9A5A), line = Rgb(0x145A30);
    Part(cv, Union(Polygon({{48, 58}, {40, 18}, {66, 46}}, 4), Polygon({{112, 58}, {120, 18}, {94, 46}}, 4)), Rgb(0xFFF0C0), Rgb(0xF0C878), Rgb(0x8A6020));
    // The inner corner lies 40 from the middle and the head is 44 wide on each side, so the head
    // painted next covers the root of each fin.
    for (float s : {-1.0f, 1.0f}) Part(cv, Polygon({{80 + s * 40, 80}, {80 + s * 62, 64}, {80 + s * 54, 96}}, 3), Rgb(0x3AB0C8), Rgb(0x2080A8), Rgb(0x104A6A));
    Part(cv, Ellipse({80, 86}, 44, 42), Lighten(skin, 0.15f), skinDark, line);
    for (auto [p, r] : std::initializer_list<std::pair<Vec2, float>>{{{70, 54}, 4}, {{80, 50}, 5}, {{90, 54}, 4}}) cv.Fill(Circle(p, r), Rgb(0x9AE8A8));
    cv.Fill(Ellipse({80, 110}, 28, 18), Vertical({0, 92, 1, 36}, Rgb(0xB8F0B0), Rgb(0x8AD890)));
    cv.Fill(Ellipse({72, 106}, 3, 2.5f), Rgb(0x145A30));
    cv.Fill(Ellipse({88, 106}, 3, 2.5f), Rgb(0x145A30));
    Eye(cv, {64, 82}, 8);
    Eye(cv, {96, 82}, 8);
    cv.Fill(Arc({80, 110}, 12, 3, 30, 150), kInk);
    cv.Fill(Polygon({{86, 120}, {92, 120}, {89, 126}}, 0.5f), Rgb(0xFFFFFF));
    Cheeks(cv, {80, 98}, 32, 7);
    EpicFinish(cv);
}

void Tiger(Canvas& cv) {
    GoldDisc(cv);
    Color fur = Rgb(0xFF9A2E), furDark = Rgb(0xE86A10), line = Rgb(0x6A2A04), stripe = Rgb(0x3A1E10);
    Part(cv, Union(Circle({44, 50}, 16), Circle({116, 50}, 16)), fur, furDark, line);
    cv.Fill(Circle({44, 50}, 8), Rgb(0xFFF0DC));
    cv.Fill(Circle({116, 50}, 8), Rgb(0xFFF0DC));
    Shape head = Ellipse({80, 90}, 52, 46);
    Part(cv, head, Lighten(fur, 0.15f), furDark, line);
    // All stripes are gathered in one shape so that a single cut can trim them to the head. The
    // side stripes start at x 27 and 133, slightly outside the head's edges at 28 and 132.
    Shape stripes = Union({Polygon({{72, 45}, {88, 45}, {80, 62}}, 2), Polygon({{62, 48}, {68, 46}, {70, 58}}, 1), Polygon({{98, 48}, {92, 46}, {90, 58}}, 1),
                           Polygon({{27, 84}, {48, 88}, {28, 94}}, 2), Polygon({{133, 84}, {112, 88}, {132, 94}}, 2),
                           Polygon({{30, 102}, {46, 100}, {33, 110}}, 2), Polygon({{130, 102}, {114, 100}, {127, 110}}, 2)});
    // Has to follow the head, which would cover the stripes, and precede the eyes and muzzle,
    // which lie over them.
    cv.Fill(Intersect(stripes, head), stripe);
    cv.Fill(Union(Circle({70, 108}, 15), Circle({90, 108}, 15)), Rgb(0xFFF6EA));
    Eye(cv, {62, 84}, 7.5f);
    Eye(cv, {98, 84}, 7.5f);
    cv.Fill(Polygon({{72, 98}, {88, 98}, {80, 106}}, 3), Rgb(0xFF6F8F));
    cv.Fill(Arc({74, 106}, 6, 3, 20, 160), kInk);
    cv.Fill(Arc({86, 106}, 6, 3, 20, 160), kInk);
    EpicFinish(cv);
}

void Robot(Canvas& cv) {
    GoldDisc(cv);
    Color line = Rgb(0x3A4258);
    // The mast ends at y 42, 2 pixels below the head's top edge, so the head painted later hides
    // its foot.
    cv.Fill(Segment({80, 42}, {80, 20}, 5), line);
    Shape bulb = Circle({80, 18}, 9);
    // A grown copy in a darker colour under the real shape leaves an even rim, here 3 wide. The
    // visor below and the alien's stalks get their edges the same way.
    cv.Fill(Grow(bulb, 3), Rgb(0x7A1020));
    cv.Fill(bulb, Radial({77, 15}, 11, {{0.0f, Rgb(0xFFB0B0)}, {1.0f, Rgb(0xE8283C)}}));
    // Each side piece tucks 3 pixels under the head: the right one spans x 125 to 143 and the head
    // ends at 128.
    for (float s : {-1.0f, 1.0f}) Part(cv, RoundRect({80 + s * 54 - 9, 70, 18, 36}, 6), Rgb(0xC8D0DE), Rgb(0x8A94A8), line);
    Shape head = RoundRect({32, 40, 96, 90}, 24);
    Part(cv, head, Rgb(0xF4F7FC), Rgb(0xAEB8CA), line);
    cv.Fill(RoundRect({44, 46, 50, 10}, 5), Rgb(0xFFFFFF, 0.7f));
    Shape visor = RoundRect({42, 62, 76, 38}, 16);
    cv.Fill(Grow(visor, 2.5f), line);
    // Taking the gradient box from the shape's own bounds keeps the shading fitted if the visor is
    // moved or resized.
    cv.Fill(visor, Vertical(visor.bounds, Rgb(0x2A3452), Rgb(0x1A2038)));
    for (float s : {-1.0f, 1.0f}) {
        Vec2 e{80 + s * 18, 81};
        cv.Fill(Circle(e, 11), Rgb(0x3FE0FF, 0.35f), 6);
        cv.Fill(Circle(e, 7), Rgb(0x8AF4FF));
        cv.Fill(Circle(e + Vec2{2, -2}, 2.5f), Rgb(0xFFFFFF));
    }
    cv.Fill(RoundRect({60, 108, 40, 12}, 6), line);
    // Four bars, 5 wide and 8 apart, leave gaps of 3 and run from x 65.5 to 94.5, inside the
    // mouth's 60 to 100.
    for (float x : {68.0f, 76.0f, 84.0f, 92.0f}) cv.Fill(RoundRect({x - 2.5f, 110, 5, 8}, 2), Rgb(0x8AF4FF));
    EpicFinish(cv);
}

void Alien(Canvas& cv) {
    GoldDisc(cv);
    Color skin = Rgb(0x9AE86A), skinDark = Rgb(0x52B83A), line = Rgb(0x245A14);
    for (float s : {-1.0f, 1.0f}) {
        // The stalks start at y 50, inside the head's outline, so the head has to be painted after
        // this loop to cover their lower ends.
        Shape stalk = Polyline({{80 + s * 18, 50}, {80 + s * 28, 32}, {80 + s * 36, 24}}, 5);
        cv.Fill(Grow(stalk, 2.5f), line);
        cv.Fill(stalk, skinDark);
        Part(cv, Circle({80 + s * 38, 22}, 9), Rgb(0xFF9ADC), Rgb(0xE85AB8), Rgb(0x8A1A64));
    }
    Shape head = Union(Ellipse({80, 84}, 50, 40), Ellipse({80, 100}, 36, 34));
    Part(cv, head, Lighten(skin, 0.2f), skinDark, line);
    for (float s : {-1.0f, 1.0f}) {
        Vec2 e{80 + s * 22, 86};
        // s * 20 tilts the two eyes in opposite directions. The highlights below use fixed offsets
        // instead, so they fall on the same side in both eyes.
        Shape eye = Rotate(Ellipse(e, 15, 11), e, s * 20);
        cv.Fill(eye, Vertical(eye.bounds, Rgb(0x30264A), Rgb(0x120C20)));
        cv.Fill(Circle(e + Vec2{-4, -4}, 4), Rgb(0xFFFFFF));
        cv.Fill(Circle(e + Vec2{5, 3}, 2), Rgb(0xFFFFFF, 0.8f));
    }
    Smile(cv, {80, 106}, 9);
    Cheeks(cv, {80, 106}, 30, 7);
    EpicFinish(cv);
}

void Octopus(Canvas& cv) {
    GoldDisc(cv);
    Color skin = Rgb(0xC08AF5), skinDark = Rgb(0x8A52D8), line = Rgb(0x3E1A78);
    std::vector<Shape> arms;
    for (int i = 0; i < 5; ++i) {
        // The arms stand 20 apart and lean by -10, -5, 0, 5 and 10, so the outer ones spread. The
        // round tips are shifted right for even i and left for odd i, which makes the arms curl in
        // turn.
        float x = 40 + 20 * float(i), lean = (float(i) - 2) * 5;
        arms.push_back(Union(Segment({x, 100}, {x + lean, 130}, 16), Circle({x + lean + (i % 2 ? -5.0f : 5.0f), 134}, 7)));
    }
    // Joined first, so that the arms share one outline.
    Part(cv, Union(arms), skin, skinDark, line);
    for (int i = 0; i < 5; ++i) {
        // x and lean must repeat the formulas of the first loop, or the suckers leave their arms.
        // t is the position along the arm: for i = 4 and t = 0.8 the spot is at (128, 124).
        float x = 40 + 20 * float(i), lean = (float(i) - 2) * 5;
        for (float t : {0.55f, 0.8f}) cv.Fill(Circle({x + lean * t, 100 + 30 * t}, 2.5f), Rgb(0xF0DCFF));
    }
    // Coming after the suckers, the head also hides some of them: on the middle arm the upper one,
    // at y 116.5, lies above the head's lower edge at 120.
    Part(cv, Ellipse({80, 76}, 48, 44), Lighten(skin, 0.2f), skinDark, line);
    for (auto [p, r] : std::initializer_list<std::pair<Vec2, float>>{{{60, 50}, 5}, {{98, 44}, 4}, {{108, 60}, 3}}) cv.Fill(Circle(p, r), Rgb(0xE8D0FF));
    Eye(cv, {64, 82}, 8);
    Eye(cv, {96, 82}, 8);
    Smile(cv, {80, 92}, 9);
    Cheeks(cv, {80, 96}, 30, 8);
    EpicFinish(cv);
}

void Yeti(Canvas& cv) {
    GoldDisc(cv);
    Color line = Rgb(0x5A6A9A);
    std::vector<Shape> tufts{Circle({80, 90}, 44)};
    // Twelve tufts, one every 30 degrees, at distance 48 from the middle. Neighbours are about
    // 24.8 apart with radius 13, so they just overlap; fewer or smaller tufts would open gaps in
    // the fringe. The circle of radius 44 fills the inside.
    for (int i = 0; i < 12; ++i) tufts.push_back(Circle(Vec2{80, 90} + Vec2::Rotate({0, -48}, 30.0f * float(i)), 13));
    Part(cv, Union({Polygon({{46, 54}, {34, 26}, {62, 44}}, 4), Polygon({{114, 54}, {126, 26}, {98, 44}}, 4)}), Rgb(0xB8D4FF), Rgb(0x7A9AE0), Rgb(0x2E4A8A));
    Part(cv, Union(tufts), Rgb(0xFFFFFF), Rgb(0xE0E8F8), line);
    Shape face = Union({Circle({66, 88}, 18), Circle({94, 88}, 18), Ellipse({80, 104}, 28, 20)});
    cv.Fill(face, Vertical(face.bounds, Rgb(0xA8D8FF), Rgb(0x7ABCF0)));
    Eye(cv, {67, 88}, 7.5f);
    Eye(cv, {93, 88}, 7.5f);
    cv.Fill(Ellipse({80, 100}, 7, 5), Rgb(0x2A3A6A));
    cv.Fill(RoundRect({72, 106, 16, 12}, 6), Rgb(0x2A3A6A));
    cv.Fill(Polygon({{74, 106}, {79, 106}, {76.5f, 112}}, 0.5f), Rgb(0xFFFFFF));
    cv.Fill(Polygon({{81, 106}, {86, 106}, {83.5f, 112}}, 0.5f), Rgb(0xFFFFFF));
    Cheeks(cv, {80, 104}, 26, 7);
    EpicFinish(cv);
}

void Ghost(Canvas& cv) {
    GoldDisc(cv);
    Color line = Rgb(0x6A5AA8);
    // A round top and a square-cornered block of the same width, x 36 to 124, so the sides run
    // straight down from the circle's widest point.
    std::vector<Shape> parts{Circle({80, 76}, 44), RoundRect({36, 76, 88, 44}, 0)};
    Shape body = Union(parts);
    // Four bumps of radius 11, at x 47, 69, 91 and 113, fill the 88 pixel hem exactly. A change to
    // the body's width needs new bump positions.
    for (int i = 0; i < 4; ++i) body = Union(body, Circle({47 + 22 * float(i), 120}, 11));
    // The cuts sit below the points where the bumps meet, x 58, 80 and 102, and deepen the waves.
    // They have to come after the unions, which would otherwise fill them in again.
    body = Subtract(body, Union({Circle({58, 132}, 11), Circle({80, 132}, 11), Circle({102, 132}, 11)}));
    // Painted before the body so that the shadow falls on the gold disc and not on the ghost.
    cv.Shadow(body, {0, 5}, 8, Rgb(0x6A3A00, 0.35f));
    Part(cv, body, Rgb(0xFFFFFF), Rgb(0xE4E0FA), line);
    cv.Fill(Ellipse({62, 52}, 12, 7), Rgb(0xFFFFFF), 4);
    Eye(cv, {66, 80}, 8);
    Eye(cv, {94, 80}, 8);
    cv.Fill(Ellipse({80, 100}, 8, 10), Vertical({0, 90, 1, 20}, Rgb(0x4A2A5A), Rgb(0x2A1A3A)));
    cv.Fill(Ellipse({80, 106}, 5, 3), Rgb(0xFF7AA0));
    Cheeks(cv, {80, 94}, 28, 8);
    EpicFinish(cv);
}

void Phoenix(Canvas& cv) {
    GoldDisc(cv);
    Color line = Rgb(0x8A1A10);
    const std::pair<Vec2, float> flames[] = {{{54, 44}, -28}, {{80, 32}, 0}, {{106, 44}, 28}};
    for (const auto& [p, tilt] : flames) {
        // A flame is a round base with a pointed top, turned about the centre of that base. The
        // light core below uses the same pivot and tilt, so it stays inside its flame. The body
        // painted after the loop covers the lower ends: the middle flame reaches y 57 and the body
        // starts at 48.
        Shape flame = Rotate(Union(Circle(p + Vec2{0, 12}, 13), Polygon({p + Vec2{-13, 10}, p + Vec2{0, -26}, p + Vec2{13, 10}}, 2)), p + Vec2{0, 12}, tilt);
        Part(cv, flame, Rgb(0xFFE36B), Rgb(0xFF7A1A), line);
        cv.Fill(Rotate(Ellipse(p + Vec2{0, 10}, 5, 10), p + Vec2{0, 12}, tilt), Rgb(0xFFF8C8, 0.8f));
    }
    Part(cv, Circle({80, 92}, 44), Rgb(0xFF7A4A), Rgb(0xE0302A), line);
    cv.Fill(Union(Circle({64, 90}, 17), Circle({96, 90}, 17)), Rgb(0xFFD0A0));
    Eye(cv, {65, 90}, 7.5f);
    Eye(cv, {95, 90}, 7.5f);
    Object(cv, Polygon({{68, 102}, {92, 102}, {80, 122}}, 4), kGoldLight, kGoldDark, kGoldOutline, 3);
    cv.Fill(Segment({70, 103}, {90, 103}, 2), Rgb(0x9A5600, 0.7f));
    Cheeks(cv, {80, 110}, 30, 7);
    EpicFinish(cv);
}


// A heavier gold ring set with gems: rubies at the cardinal points, emeralds between, pearls
// along the rest.
void Gem(Canvas& cv, Vec2 p, float r, uint32_t colour) {
    // The layers shrink from here on, each leaving a rim of the one beneath: for r = 8 the radii
    // are 12, 10.5, 8 and 6.8. The setting therefore takes 4 pixels beyond r, which matters when
    // spacing gems.
    cv.Fill(Circle(p, r + 4), kGoldOutline);
    cv.Fill(Circle(p, r + 2.5f), Vertical({p.x, p.y - r - 3, 1, 2 * r + 6}, kGoldLight, kGoldDark));
    Color c = Rgb(colour);
    cv.Fill(Circle(p, r), Shade(c, 0.55f));
    // The bright spot of the gradient lies up and to the left of the stone's centre, in line with
    // the white highlight added last, so both suggest one light.
    cv.Fill(Circle(p, r - 1.2f), Radial(p + Vec2{-r * 0.3f, -r * 0.35f}, r * 1.5f, {{0.0f, Lighten(c, 0.7f)}, {0.45f, c}, {1.0f, Shade(c, 0.7f)}}));
    cv.Fill(Star(p, 4, r * 0.55f, r * 0.3f, 0, 45), Rgb(0xFFFFFF, 0.25f));
    cv.Fill(Circle(p + Vec2{-r * 0.35f, -r * 0.4f}, r * 0.28f), Rgb(0xFFFFFF, 0.9f), 1.2f);
}

// Works on a 176 by 176 canvas with its centre at 88, not on the faces' kC. The wide dark ring
// comes first and the narrower gold one on the same radius, which leaves dark edges; the gems and
// pearls then sit on the band at that radius, 79.
void EpicFrame(Canvas& cv) {
    Vec2 c{88, 88};
    cv.Shadow(Ring(c, 79, 18), {0, 4}, 8, Rgb(0x000000, 0.35f));
    cv.Fill(Ring(c, 79, 20), kGoldOutline);
    cv.Fill(Ring(c, 79, 15), Linear(c - Vec2{0, 86}, c + Vec2{0, 86}, {{0.0f, Rgb(0xFFF4A0)}, {0.5f, kGold}, {1.0f, kGoldDark}}));
    cv.Fill(Ring(c, 79, 4), Rgb(0xB86A00, 0.55f));
    cv.Fill(Ring(c, 86, 1.5f), Rgb(0xFFF8D0, 0.7f));
    cv.Fill(Arc(c, 81, 4, 195, 305), Rgb(0xFFFFFF, 0.65f), 2);
    for (int i = 0; i < 16; ++i) {
        // Even steps are multiples of 45 degrees, exactly where the gems go, so pearls are placed
        // only at the eight odd steps: 22.5, 67.5 and so on.
        if (i % 2 == 0) continue;
        Vec2 p = c + Vec2::Rotate({79, 0}, 22.5f * float(i));
        cv.Fill(Circle(p, 4), kGoldOutline);
        cv.Fill(Circle(p, 3), Radial(p + Vec2{-1, -1}, 4, {{0.0f, Rgb(0xFFFFFF)}, {1.0f, Rgb(0xE8DCC8)}}));
    }
    for (int i = 0; i < 4; ++i) {
        Gem(cv, c + Vec2::Rotate({79, 0}, 45.0f + 90.0f * float(i)), 6, 0x2FD07A);
        // Only i = 3, at 270 degrees, gets the red stone; the other three of these larger gems are
        // blue.
        Gem(cv, c + Vec2::Rotate({79, 0}, 90.0f * float(i)), 8, i == 3 ? 0xFF2A4A : 0x3A8CFF);
    }
    // Repeats the halo and star of Sparkle at full alpha, so a change to the look there has to be
    // made here as well.
    for (auto [p, r] : std::initializer_list<std::pair<Vec2, float>>{{{30, 28}, 9}, {{150, 150}, 8}, {{160, 46}, 6}}) {
        cv.Fill(Circle(p, r * 1.3f), Radial(p, r * 1.3f, {{0.0f, Rgb(0xFFFFFF, 0.7f)}, {1.0f, Rgb(0xFFFFFF, 0.0f)}}));
        cv.Fill(Star(p, 4, r, r * 0.24f), Rgb(0xFFFFFF));
    }
}

}  // namespace

// Only appends to out: first the numbered faces, then the plain frame, then the epic one. Nothing
// is painted yet, as each recipe just stores a function to be called later.
void AddAvatarSprites(std::vector<SpriteRecipe>& out) {
    // 15 to 24 are the epic faces.
    const std::vector<void (*)(Canvas&)> faces{Cat,   Dog,     Bear,   Bunny, Panda,   Fox,   Frog,  Chick,  Penguin,
                                               Owl,   Pig,     Mouse,  Koala, Monkey,  Lion,  Unicorn, Dragon, Tiger,
                                               Robot, Alien,   Octopus, Yeti, Ghost,   Phoenix, Sheep};
    for (size_t i = 0; i < faces.size(); ++i) {
        SpriteRecipe s;
        // Numbers start at 1 and follow the order of the list: Cat is avatar_1, Lion avatar_15,
        // Phoenix avatar_24 and Sheep avatar_25. Inserting or moving a face renames those after
        // it, so new ones belong at the end.
        s.name = "avatar_" + std::to_string(i + 1);
        s.width = s.height = kSize;
        auto face = faces[i];
        // face is captured by value because the recipe outlives this loop; a reference would point
        // to a variable that is gone when the drawing runs.
        s.draw = [face](Canvas& cv) {
            face(cv);
            // Keep the picture inside its disc.
            cv.Fill(Subtract(RoundRect({0, 0, float(kSize), float(kSize)}, 0), Circle(kC, 78)), Color::White(), 1.0f, Blend::Erase);
        };
        out.push_back(std::move(s));
    }
    SpriteRecipe frame;
    frame.name = "avatar_frame";
    // The frame is 16 larger than a face, 8 on each side, so its centre is 88 and its ring of
    // radius 80 runs along the rim of the 78 pixel disc when the two are centred on each other.
    frame.width = frame.height = 176;
    frame.draw = [](Canvas& cv) {
        Vec2 c{88, 88};
        cv.Shadow(Ring(c, 80, 14), {0, 4}, 8, Rgb(0x000000, 0.3f));
        cv.Fill(Ring(c, 80, 18), kGoldOutline);
        cv.Fill(Ring(c, 80, 13), Linear(c - Vec2{0, 86}, c + Vec2{0, 86}, {{0.0f, kGoldLight}, {0.5f, kGold}, {1.0f, kGoldDark}}));
        cv.Fill(Arc(c, 80, 4, 200, 300), Rgb(0xFFFFFF, 0.6f), 2);
        // The studs stand at 45, 135, 225 and 315 degrees, on the diagonals of the ring.
        for (int i = 0; i < 4; ++i) {
            Vec2 p = c + Vec2::Rotate({80, 0}, 45.0f + 90.0f * float(i));
            cv.Fill(Circle(p, 7), kGoldOutline);
            cv.Fill(Circle(p, 5), Rgb(0xFFF3B0));
        }
    };
    out.push_back(std::move(frame));

    SpriteRecipe epic;
    epic.name = "avatar_frame_epic";
    epic.width = epic.height = 176;
    epic.draw = EpicFrame;
    out.push_back(std::move(epic));
}

}  // namespace engine::art::detail
