/*
 * Turns a sprite or a plain colour into quads or triangles for the draw list. Populate first drops
 * images that are transparent or out of view, then finds the texture area, and then takes one
 * branch: nine-slice, whole quad, straight fill or radial fan. Shapes are worked out in local
 * space with y up, and the matrix maps them to pixels only as vertices are made. The size methods
 * use the same sprite-to-canvas scale as the nine-slice borders, so layout and drawing agree.
 */
#include "engine/ui/Image.h"

#include "engine/render/DrawList.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {
// A sprite's texture and its rectangle in normalised texture coordinates (y down).
struct Source {
    // Stays null when there is no sprite texture, and the quad is then drawn with the colour
    // alone.
    const Texture* texture = nullptr;
    Rect uv{0, 0, 1, 1};
};

// The part of the source between fractions (fx0, fy0) and (fx1, fy1) of the sprite, with fy
// counted upwards from the sprite's bottom edge as the local space does.
Rect SubUV(const Rect& uv, float fx0, float fy0, float fx1, float fy1) {
    // Local y runs up and texture y runs down, hence 1 - fy1: with a full uv, the bottom quarter
    // (fy 0 to 0.25) gives y 0.75 and height 0.25.
    return {uv.x + fx0 * uv.w, uv.y + (1 - fy1) * uv.h, (fx1 - fx0) * uv.w, (fy1 - fy0) * uv.h};
}

void AddLocalQuad(const GraphicDrawContext& ctx, const Texture* texture, const Rect& r, const Rect& uv, Color color) {
    // Nine-slice cells with no width or height end here, such as those of a missing border.
    if (r.w <= 0 || r.h <= 0) return;
    const Affine2D& m = ctx.toPixel;
    ctx.list.AddQuad(texture, {m.Apply({r.x, r.YMax()}), m.Apply({r.XMax(), r.YMax()}), m.Apply({r.XMax(), r.y}), m.Apply({r.x, r.y})},
                     uv, color);
}

// Shrinks one side to reach the aspect and shares the spare room by the pivot: 200 x 100 at aspect
// 1 becomes 100 wide, moved 50 right for pivot 0.5 and not at all for pivot 0.
Rect AspectFit(Rect r, float aspect, Vec2 pivot) {
    if (aspect <= 0 || r.w <= 0 || r.h <= 0) return r;
    if (r.w / r.h > aspect) {
        float w = r.h * aspect;
        r.x += (r.w - w) * pivot.x;
        r.w = w;
    } else {
        float h = r.w / aspect;
        r.y += (r.h - h) * pivot.y;
        r.h = h;
    }
    return r;
}
}  // namespace

// Canvas units per sprite pixel: a reference of 100 and a sprite of 50 pixels per unit give 2.
// Without a canvas or a usable sprite value, 100 stands in.
float Image::SpriteToCanvas(const Canvas* canvas) const {
    if (!canvas) {
        RectTransform* rt = GetRectTransform();
        canvas = rt ? rt->RootCanvas() : nullptr;
    }
    float reference = canvas ? canvas->ReferencePixelsPerUnit() : 100.0f;
    float ppu = sprite_ && sprite_->pixelsPerUnit > 0 ? sprite_->pixelsPerUnit : 100.0f;
    return reference / ppu;
}

Vec2 Image::NativeSize() const {
    if (!sprite_) return {0, 0};
    return sprite_->rect.Size() * SpriteToCanvas();
}

void Image::SetNativeSize() {
    if (!sprite_) return;
    if (RectTransform* rt = GetRectTransform()) {
        Vec2 s = NativeSize();
        // Joining the anchors first makes the size delta the full size rather than an addition to
        // a stretched one.
        rt->SetAnchorMax(rt->AnchorMin());
        rt->SetSizeDelta(s);
        rt->SyncTransform();
    }
}

float Image::PreferredSize(int axis) const {
    if (!sprite_) return 0;
    if (type_ == ImageType::Sliced) {
        // The borders alone are the smallest size at which the corners keep their full scale. The
        // setter keeps the multiplier at 0.01 or more, so the division holds.
        float k = SpriteToCanvas() / ppuMultiplier_;
        return axis == 0 ? (sprite_->borderLeft + sprite_->borderRight) * k : (sprite_->borderBottom + sprite_->borderTop) * k;
    }
    Vec2 n = NativeSize();
    return axis == 0 ? n.x : n.y;
}

void Image::Populate(const GraphicDrawContext& ctx) {
    Color color = DrawColor(ctx.alpha);
    if (color.a <= 0) return;
    // Every kind of image draws inside its rectangle: one out of view adds nothing.
    if (OutsideView(ctx.list, PixelBoundsOf(ctx.toPixel, ctx.rect))) return;
    Source src;
    if (sprite_ && sprite_->texture) {
        const auto& tex = sprite_->texture;
        // A grey colour times a coloured texture would still be coloured, so the texture needs a
        // grey copy too.
        src.texture = IsGrey() ? GreyTextureOf(tex) : tex.get();
        float tw = static_cast<float>(std::max(1, tex->Width())), th = static_cast<float>(std::max(1, tex->Height()));
        src.uv = {sprite_->rect.x / tw, sprite_->rect.y / th, sprite_->rect.w / tw, sprite_->rect.h / th};
    }
    Rect r = ctx.rect;
    RectTransform* rt = GetRectTransform();
    Vec2 pivot = rt ? rt->Pivot() : Vec2{0.5f, 0.5f};
    // Guards the divisions by the sprite's width and height below.
    bool hasSprite = sprite_ && sprite_->rect.w > 0 && sprite_->rect.h > 0;

    if (type_ == ImageType::Sliced && hasSprite && sprite_->HasBorder()) {
        const Sprite& s = *sprite_;
        float k = SpriteToCanvas(ctx.canvas) / ppuMultiplier_;
        float bl = s.borderLeft * k, br = s.borderRight * k, bb = s.borderBottom * k, bt = s.borderTop * k;
        // Borders shrink together when the rectangle is smaller than they are.
        if (bl + br > r.w && bl + br > 0) {
            // Borders of 30 and 10 in a width of 20 give f = 0.5, so they become 15 and 5 and the
            // middle column vanishes.
            float f = r.w / (bl + br);
            bl *= f;
            br *= f;
        }
        if (bb + bt > r.h && bb + bt > 0) {
            float f = r.h / (bb + bt);
            bb *= f;
            bt *= f;
        }
        float xs[4] = {r.x, r.x + bl, r.XMax() - br, r.XMax()};
        float ys[4] = {r.y, r.y + bb, r.YMax() - bt, r.YMax()};
        // Texture cuts come from the unscaled borders, so shrunken corners still show their whole
        // artwork. Each index pairs with the same one in xs or ys.
        float us[4] = {0, s.borderLeft / s.rect.w, 1 - s.borderRight / s.rect.w, 1};
        float vs[4] = {0, s.borderBottom / s.rect.h, 1 - s.borderTop / s.rect.h, 1};
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                AddLocalQuad(ctx, src.texture, {xs[x], ys[y], xs[x + 1] - xs[x], ys[y + 1] - ys[y]},
                             SubUV(src.uv, us[x], vs[y], us[x + 1], vs[y + 1]), color);
        return;
    }

    if (preserveAspect_ && hasSprite && type_ != ImageType::Sliced)
        r = AspectFit(r, sprite_->rect.w / sprite_->rect.h, pivot);

    // A full fill takes the plain quad too, and so does a sliced image whose sprite has no
    // borders.
    if (type_ != ImageType::Filled || fillAmount_ >= 1) {
        AddLocalQuad(ctx, src.texture, r, src.uv, color);
        return;
    }
    if (fillAmount_ <= 0) return;
    float f = fillAmount_;

    if (fillMethod_ == FillMethod::Horizontal) {
        bool fromRight = fillOrigin_ == static_cast<int>(HorizontalOrigin::Right);
        // The same fractions cut the rectangle and the texture, so the sprite is uncovered, not
        // squeezed: 0.25 from the right draws 0.75 to 1 of both.
        float x0 = fromRight ? 1 - f : 0, x1 = fromRight ? 1 : f;
        AddLocalQuad(ctx, src.texture, {r.x + x0 * r.w, r.y, (x1 - x0) * r.w, r.h}, SubUV(src.uv, x0, 0, x1, 1), color);
        return;
    }
    if (fillMethod_ == FillMethod::Vertical) {
        bool fromTop = fillOrigin_ == static_cast<int>(VerticalOrigin::Top);
        float y0 = fromTop ? 1 - f : 0, y1 = fromTop ? 1 : f;
        AddLocalQuad(ctx, src.texture, {r.x, r.y + y0 * r.h, r.w, (y1 - y0) * r.h}, SubUV(src.uv, 0, y0, 1, y1), color);
        return;
    }

    // Radial: a fan from the centre through the wedge's edge points and the corners it passes.
    if (r.w <= 0 || r.h <= 0) return;
    static constexpr float kStart[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    // The setter takes any integer, so the clamp keeps the index inside the table.
    float start = kStart[std::clamp(fillOrigin_, 0, 3)];
    // Angles grow counterclockwise because local y points up, so clockwise is negative.
    float dir = fillClockwise_ ? -1.0f : 1.0f;
    float sweep = f * 360.0f;
    Vec2 c = r.Center();
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    // Follows a ray from the centre to the nearer side. With half sizes 50 and 30, angle 0 goes 50
    // and angle 90 goes 30; 1e30 rules out a side the ray runs parallel to.
    auto edgePoint = [&](float t) {
        float a = (start + dir * t) * kDeg2Rad;
        float cs = std::cos(a), sn = std::sin(a);
        float k = std::min(std::fabs(cs) > 1e-6f ? hw / std::fabs(cs) : 1e30f, std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : 1e30f);
        return Vec2{c.x + cs * k, c.y + sn * k};
    };
    struct Stop {
        float t;
        Vec2 p;
    };
    std::vector<Stop> stops;
    stops.push_back({0, edgePoint(0)});
    const Vec2 corners[4] = {{r.XMax(), r.YMax()}, {r.x, r.YMax()}, {r.x, r.y}, {r.XMax(), r.y}};
    for (const Vec2& corner : corners) {
        float a = std::atan2(corner.y - c.y, corner.x - c.x) * kRad2Deg;
        // Degrees travelled from the start to this corner. Adding 720 keeps fmod's input positive:
        // from the top going clockwise, a square's top right corner (45 degrees) gives 765, so 45.
        float t = std::fmod(dir * (a - start) + 720.0f, 360.0f);
        if (t > 0 && t < sweep) stops.push_back({t, corner});
    }
    // The fan needs its edge points in sweep order. The start point stays first, and the end point
    // is added after the sort.
    std::sort(stops.begin() + 1, stops.end(), [](const Stop& a, const Stop& b) { return a.t < b.t; });
    stops.push_back({sweep, edgePoint(sweep)});

    auto vertex = [&](Vec2 p) {
        float fx = (p.x - r.x) / r.w, fy = (p.y - r.y) / r.h;
        return DrawVertex{ctx.toPixel.Apply(p), {src.uv.x + fx * src.uv.w, src.uv.y + (1 - fy) * src.uv.h}, color};
    };
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    vertices.reserve(stops.size() + 1);
    vertices.push_back(vertex(c));
    for (auto& s : stops) vertices.push_back(vertex(s.p));
    // Vertex 0 is the centre. Half a clockwise fill of a square from the top has four stops (0,
    // 45, 135, 180), so three triangles.
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    ctx.list.AddTriangles(src.texture, vertices, indices);
}

}  // namespace engine::ui
