#pragma once
// A small anti-aliased CPU painter for the procedural art.
//
// Shapes are signed distance functions in canvas pixels (negative inside, origin top-left, y down,
// pixel centres at +0.5). A fill turns the distance into coverage over a one-pixel edge, or over a
// wider band for soft shapes (shadows, glows), so every edge is smooth without supersampling.
// The canvas keeps premultiplied float colour so that layers composite without fringes; it is
// converted to straight RGBA8 only once, when a sprite is finished.

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine::art {

// ---- colours -------------------------------------------------------------------------------

Color Rgb(uint32_t hex, float alpha = 1.0f);
Color Shade(Color c, float factor);      // rgb * factor (darker below 1)
Color Lighten(Color c, float amount);    // towards white by amount (0..1)
Color Mix(Color a, Color b, float t);

// ---- shapes --------------------------------------------------------------------------------

struct Shape {
    std::function<float(Vec2)> sdf;
    Rect bounds;  // where the distance can be negative, in canvas pixels
    float operator()(Vec2 p) const { return sdf(p); }
};

Shape Circle(Vec2 centre, float radius);
Shape Ellipse(Vec2 centre, float rx, float ry);
Shape RoundRect(Rect rect, float radius);
Shape Ring(Vec2 centre, float radius, float width);
// A line with round caps.
Shape Segment(Vec2 a, Vec2 b, float width);
Shape Polyline(std::vector<Vec2> points, float width);
// Closed polygon, optionally with rounded corners (the outline stays where the points put it).
Shape Polygon(std::vector<Vec2> points, float cornerRadius = 0);
// Stroke of a circle between two angles with round caps. Degrees, 0 = right, 90 = down.
Shape Arc(Vec2 centre, float radius, float width, float fromDeg, float toDeg);
// A pie wedge between two angles (same convention).
Shape Wedge(Vec2 centre, float radius, float fromDeg, float toDeg);
std::vector<Vec2> StarPoints(Vec2 centre, int points, float outer, float inner, float rotationDeg = 0);
Shape Star(Vec2 centre, int points, float outer, float inner, float roundness = 0, float rotationDeg = 0);
Shape Heart(Vec2 centre, float size);
// A disc whose rim waves in and out by amplitude, lobes times around (medal rims, manes). Much
// cheaper than a star with as many points.
Shape Rosette(Vec2 centre, float radius, float amplitude, int lobes, float rotationDeg = 0);

Shape Union(Shape a, Shape b);
Shape Union(std::vector<Shape> shapes);
Shape Intersect(Shape a, Shape b);
Shape Subtract(Shape a, Shape b);
Shape Grow(Shape s, float amount);  // negative shrinks
Shape Translate(Shape s, Vec2 offset);
Shape Rotate(Shape s, Vec2 pivot, float degrees);
Shape Scale(Shape s, Vec2 pivot, float factor);
// The band of a shape's edge: inside within width of the outline.
Shape Outline(Shape s, float width);

// ---- paints --------------------------------------------------------------------------------

using Paint = std::function<Color(Vec2)>;
using Stops = std::vector<std::pair<float, Color>>;

Paint Solid(Color c);
Paint Linear(Vec2 from, Vec2 to, Stops stops);
Paint Radial(Vec2 centre, float radius, Stops stops);
// Vertical gradient from the top of a rect to its bottom.
Paint Vertical(const Rect& r, Color top, Color bottom);
Color SampleStops(const Stops& stops, float t);

// ---- canvas --------------------------------------------------------------------------------

enum class Blend {
    Over,   // normal painting
    Atop,   // paints only where the canvas already has colour, keeping its alpha
    Erase,  // removes coverage
};

class Canvas {
public:
    Canvas(int width, int height);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Vec2 Centre() const { return {width_ * 0.5f, height_ * 0.5f}; }

    // softness is the width of the edge in pixels: 1 for crisp anti-aliased edges, more to blur.
    void Fill(const Shape& shape, const Paint& paint, float softness = 1.0f, Blend blend = Blend::Over,
              float opacity = 1.0f);
    void Fill(const Shape& shape, Color color, float softness = 1.0f, Blend blend = Blend::Over,
              float opacity = 1.0f) {
        Fill(shape, Solid(color), softness, blend, opacity);
    }
    // A blurred copy of the shape underneath, offset.
    void Shadow(const Shape& shape, Vec2 offset, float blur, Color color);
    // Fills with an outline of the given width around it (the outline grows outwards).
    void FillOutlined(const Shape& shape, const Paint& fill, Color outline, float outlineWidth);

    // Straight-alpha colour of one pixel (for tests and the sheet).
    Color At(int x, int y) const;

    // Writes the pixels into a texture at (dx, dy), straight alpha. Fully transparent pixels take
    // the colour of their painted neighbours so that filtering never pulls in dark fringes.
    void CopyTo(Texture& texture, int dx, int dy) const;

private:
    struct Px {
        float r = 0, g = 0, b = 0, a = 0;  // premultiplied
    };
    int width_, height_;
    std::vector<Px> px_;
};

}  // namespace engine::art
