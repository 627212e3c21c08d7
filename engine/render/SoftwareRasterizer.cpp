#include "engine/render/SoftwareRasterizer.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {
namespace {

// Pixels are handled as little-endian 32-bit words: r in bits 0-7, g 8-15, b 16-23, a 24-31,
// which is the byte order of engine::Pixel.
static_assert(sizeof(Pixel) == 4);

constexpr uint32_t kLaneMask = 0x00FF00FFu;

// x / 255 rounded, exact for 0 <= x <= 65535.
inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// The same for two 16-bit lanes of one word (bits 0-15 and 16-31), each up to 65025.
inline uint32_t Div255Lanes(uint32_t x) {
    x += 0x00800080u;
    return ((x + ((x >> 8) & kLaneMask)) >> 8) & kLaneMask;
}

inline uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) { return r | (g << 8) | (b << 16) | (a << 24); }

inline uint32_t ToByte(float v) {
    if (!(v > 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return uint32_t(v * 255.0f + 0.5f);
}

// A vertex colour as a premultiplied multiplier, 0..255 per channel.
struct Tint {
    uint32_t r = 255, g = 255, b = 255, a = 255;
    bool white = true;
    uint32_t Packed() const { return Pack(r, g, b, a); }
};

Tint MakeTint(const Color& c) {
    Tint t;
    t.a = ToByte(c.a);
    t.r = Div255(ToByte(c.r) * t.a);
    t.g = Div255(ToByte(c.g) * t.a);
    t.b = Div255(ToByte(c.b) * t.a);
    t.white = t.r == 255 && t.g == 255 && t.b == 255 && t.a == 255;
    return t;
}

inline uint32_t ApplyTint(uint32_t s, const Tint& t) {
    return Pack(Div255((s & 255u) * t.r), Div255(((s >> 8) & 255u) * t.g), Div255(((s >> 16) & 255u) * t.b),
                Div255((s >> 24) * t.a));
}

// Premultiplied source over destination. The shortcuts give the same result as the arithmetic.
inline uint32_t Over(uint32_t d, uint32_t s) {
    uint32_t sa = s >> 24;
    if (sa == 0) return d;
    if (sa == 255) return s;
    uint32_t inv = 255 - sa;
    uint32_t rb = Div255Lanes((d & kLaneMask) * inv);
    uint32_t ga = Div255Lanes(((d >> 8) & kLaneMask) * inv);
    return s + (rb | (ga << 8));
}

// Bilinear blend of four premultiplied texels; weights are 0..255 out of 256.
inline uint32_t LerpTexel(uint32_t a, uint32_t b, uint32_t f) {
    uint32_t g = 256 - f;
    uint32_t rb = (((a & kLaneMask) * g + (b & kLaneMask) * f) >> 8) & kLaneMask;
    uint32_t ga = ((((a >> 8) & kLaneMask) * g + ((b >> 8) & kLaneMask) * f) >> 8) & kLaneMask;
    return rb | (ga << 8);
}

// Vertical first, then horizontal: the order the row filter below uses, so both give the same bits.
inline uint32_t Bilerp(uint32_t t00, uint32_t t10, uint32_t t01, uint32_t t11, uint32_t fx, uint32_t fy) {
    return LerpTexel(LerpTexel(t00, t01, fy), LerpTexel(t10, t11, fy), fx);
}

#if defined(__SSE2__)
inline __m128i Div255x8(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i Tint4(__m128i s, __m128i tint16) {
    const __m128i zero = _mm_setzero_si128();
    __m128i lo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), tint16));
    __m128i hi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), tint16));
    return _mm_packus_epi16(lo, hi);
}

inline __m128i Over4(__m128i d, __m128i s) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i c255 = _mm_set1_epi16(255);
    __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
    __m128i alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(slo, 0xFF), 0xFF);
    __m128i ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(shi, 0xFF), 0xFF);
    __m128i dlo = Div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(c255, alo)));
    __m128i dhi = Div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(c255, ahi)));
    return _mm_add_epi8(s, _mm_packus_epi16(dlo, dhi));
}
#endif

// One texel per pixel along a row; step is +1, or -1 for a mirrored image.
void RowNearest(uint32_t* d, const uint32_t* s, int n, int step, const Tint& t) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i amask = _mm_set1_epi32(int(0xFF000000u));
    const __m128i tint16 = _mm_set_epi16(short(t.a), short(t.b), short(t.g), short(t.r), short(t.a), short(t.b),
                                         short(t.g), short(t.r));
    for (; i + 4 <= n; i += 4) {
        __m128i sv = step > 0 ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i))
                              : _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s - i - 3)),
                                                  _MM_SHUFFLE(0, 1, 2, 3));
        __m128i alpha = _mm_and_si128(sv, amask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xFFFF) continue;
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        bool opaque = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, amask)) == 0xFFFF;
        if (!t.white) sv = Tint4(sv, tint16);
        if (opaque && t.a == 255)
            _mm_storeu_si128(dp, sv);
        else
            _mm_storeu_si128(dp, Over4(_mm_loadu_si128(dp), sv));
    }
#endif
    for (; i < n; ++i) {
        uint32_t sv = s[ptrdiff_t(i) * step];
        if (!t.white) sv = ApplyTint(sv, t);
        d[i] = Over(d[i], sv);
    }
}

void RowSolid(uint32_t* d, int n, uint32_t s) {
    if ((s >> 24) == 255) {
        std::fill_n(d, n, s);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i sv = _mm_set1_epi32(int(s));
    for (; i + 4 <= n; i += 4) {
        __m128i* dp = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(dp, Over4(_mm_loadu_si128(dp), sv));
    }
#endif
    for (; i < n; ++i) d[i] = Over(d[i], s);
}

// Filter weight of the second texel, 0..255 out of 256, from the fractional position.
inline uint32_t Weight(float frac) {
    float w = frac * 256.0f;
    if (!(w > 0.0f)) return 0;  // also NaN
    if (w >= 255.0f) return 255;
    return uint32_t(w);
}

inline int FloorInt(float v) {
    float f = std::floor(v);
    if (!(f > -1e9f)) return -1000000000;  // also NaN
    if (f > 1e9f) return 1000000000;
    return int(f);
}

struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    PixelBox Intersect(const PixelBox& o) const {
        return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
    }
};

// First pixel whose centre is at or after the edge, kept within [lo, hi].
inline int CoverStart(float edge, int lo, int hi) {
    float v = std::ceil(edge - 0.5f);
    if (!(v > float(lo))) return lo;  // also NaN
    if (v > float(hi)) return hi;
    return int(v);
}

// Far enough outside any target to map a rectangle that mostly lies off it.
constexpr int kFar = 1 << 24;

// A texture ready to sample, with the texel range a draw may read (its uv bounds), so that
// filtering never pulls in a neighbour from the same atlas.
struct Sampler {
    const uint32_t* texels = nullptr;
    int width = 0, height = 0;
    int loX = 0, hiX = 0, loY = 0, hiY = 0;

    // Bounds from texel coordinates of the edges.
    void SetBounds(float u0, float u1, float v0, float v1) {
        auto range = [](float a, float b, int size, int& lo, int& hi) {
            lo = std::clamp(FloorInt(std::min(a, b) + 1e-3f), 0, size - 1);
            hi = std::clamp(FloorInt(std::ceil(std::max(a, b) - 1e-3f) - 1.0f), 0, size - 1);
            if (hi < lo) hi = lo;
        };
        range(u0, u1, width, loX, hiX);
        range(v0, v1, height, loY, hiY);
    }
    int ClampX(int x) const { return x < loX ? loX : (x > hiX ? hiX : x); }
    int ClampY(int y) const { return y < loY ? loY : (y > hiY ? hiY : y); }
    const uint32_t* Row(int y) const { return texels + size_t(y) * size_t(width); }
    uint32_t At(int x, int y) const { return Row(y)[x]; }

    uint32_t Nearest(float u, float v) const { return At(ClampX(FloorInt(u)), ClampY(FloorInt(v))); }
    // u, v in texels; texel centres are at +0.5.
    uint32_t Linear(float u, float v) const {
        float tu = u - 0.5f, tv = v - 0.5f;
        int x = FloorInt(tu), y = FloorInt(tv);
        uint32_t fx = Weight(tu - std::floor(tu)), fy = Weight(tv - std::floor(tv));
        int x0 = ClampX(x), x1 = ClampX(x + 1), y0 = ClampY(y), y1 = ClampY(y + 1);
        return Bilerp(At(x0, y0), At(x1, y0), At(x0, y1), At(x1, y1), fx, fy);
    }
};

inline bool NearOne(float v) { return std::fabs(std::fabs(v) - 1.0f) < 1e-3f; }
inline bool NearZero(float v) { return std::fabs(v) < 1e-4f; }
inline bool Finite(Vec2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Horizontal filter taps for a run of pixels: for each, the two texel columns (relative to the
// first one read) and the weight of the second. Pixel k of the rectangle has its centre at
// texel u0 + (k + 0.5) * du; the run starts at the rectangle's pixel kFirst.
struct FilterColumns {
    std::vector<int> x0, x1;
    std::vector<uint32_t> f;
    std::vector<uint64_t> f4;  // the weight in four 16-bit lanes, for the vector path
    int first = 0, last = 0;
    std::vector<uint32_t> row;  // the two source rows blended vertically, columns first..last

    void Build(int n, int kFirst, float u0, float du, const Sampler& sm) {
        x0.resize(size_t(n));
        x1.resize(size_t(n));
        f.resize(size_t(n));
        f4.resize(size_t(n));
        for (int k = 0; k < n; ++k) {
            float tu = u0 + (float(kFirst + k) + 0.5f) * du - 0.5f;
            int x = FloorInt(tu);
            uint32_t w = Weight(tu - std::floor(tu));
            x0[size_t(k)] = sm.ClampX(x);
            x1[size_t(k)] = sm.ClampX(x + 1);
            f[size_t(k)] = w;
            f4[size_t(k)] = uint64_t(w) * 0x0001000100010001ull;
        }
        first = std::min(x0.front(), x0.back());
        last = std::max(x1.front(), x1.back());
        for (int k = 0; k < n; ++k) {
            x0[size_t(k)] -= first;
            x1[size_t(k)] -= first;
        }
    }
};

// The row a rectangle's pixel row j samples: texel rows and weight.
inline void FilterRow(const Sampler& sm, float v0, float dv, int j, const uint32_t*& r0, const uint32_t*& r1,
                      uint32_t& fy) {
    float tv = v0 + (float(j) + 0.5f) * dv - 0.5f;
    int ty = FloorInt(tv);
    fy = Weight(tv - std::floor(tv));
    r0 = sm.Row(sm.ClampY(ty));
    r1 = sm.Row(sm.ClampY(ty + 1));
}

// Filtered premultiplied samples for one row: vertical blend of the two rows, then horizontal.
void SampleRow(uint32_t* out, int n, const uint32_t* r0, const uint32_t* r1, uint32_t fy, FilterColumns& fc) {
    const int m = fc.last - fc.first + 1;
    fc.row.resize(size_t(m));
    uint32_t* tmp = fc.row.data();
    r0 += fc.first;
    r1 += fc.first;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i fyv = _mm_set1_epi16(short(fy)), gyv = _mm_set1_epi16(short(256 - fy));
    for (; i + 4 <= m; i += 4) {
        __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + i));
        __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + i));
        __m128i lo = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), gyv), _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), fyv)), 8);
        __m128i hi = _mm_srli_epi16(
            _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), gyv), _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), fyv)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(tmp + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < m; ++i) tmp[i] = LerpTexel(r0[i], r1[i], fy);

    const int* x0 = fc.x0.data();
    const int* x1 = fc.x1.data();
    int k = 0;
#if defined(__SSE2__)
    const __m128i c256 = _mm_set1_epi16(256);
    for (; k + 4 <= n; k += 4) {
        __m128i a = _mm_set_epi32(int(tmp[x0[k + 3]]), int(tmp[x0[k + 2]]), int(tmp[x0[k + 1]]), int(tmp[x0[k]]));
        __m128i b = _mm_set_epi32(int(tmp[x1[k + 3]]), int(tmp[x1[k + 2]]), int(tmp[x1[k + 1]]), int(tmp[x1[k]]));
        __m128i wlo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fc.f4.data() + k));
        __m128i whi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(fc.f4.data() + k + 2));
        __m128i lo = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), _mm_sub_epi16(c256, wlo)),
                                                  _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), wlo)),
                                    8);
        __m128i hi = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), _mm_sub_epi16(c256, whi)),
                                                  _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), whi)),
                                    8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; k < n; ++k) out[k] = LerpTexel(tmp[x0[k]], tmp[x1[k]], fc.f[size_t(k)]);
}

// How an axis-aligned rectangle maps onto pixels: it is stretched over the whole pixels whose
// centres it covers, so the same rectangle always gives the same pixels wherever it is clipped.
struct RectMap {
    PixelBox full;                                  // covered pixels before clipping
    float uLeft = 0, vTop = 0, uRight = 0, vBottom = 0;  // texel coordinates at the box's edges
    float dudx = 0, dvdy = 0;                       // texels per pixel
    bool nearest = false;
    Sampler sm;
};

// a: one corner; b: along x from a; d: along y from a. False when nothing can be drawn.
bool MapRect(const DrawVertex& a, const DrawVertex& b, const DrawVertex& d, const SoftwareRasterizer::Prepared* tex,
             RectMap& m) {
    if (!Finite(a.position) || !Finite(b.position) || !Finite(d.position)) return false;
    float xmin = std::min(a.position.x, b.position.x), xmax = std::max(a.position.x, b.position.x);
    float ymin = std::min(a.position.y, d.position.y), ymax = std::max(a.position.y, d.position.y);
    m.full = {CoverStart(xmin, -kFar, kFar), CoverStart(ymin, -kFar, kFar), CoverStart(xmax, -kFar, kFar),
              CoverStart(ymax, -kFar, kFar)};
    if (m.full.Empty()) return false;
    if (!tex) return true;
    if (!Finite(a.uv) || !Finite(b.uv) || !Finite(d.uv)) return false;
    m.sm.texels = tex->data;
    m.sm.width = tex->width;
    m.sm.height = tex->height;
    float w = float(tex->width), h = float(tex->height);
    bool aLeft = a.position.x <= b.position.x, aTop = a.position.y <= d.position.y;
    m.uLeft = (aLeft ? a.uv.x : b.uv.x) * w;
    m.uRight = (aLeft ? b.uv.x : a.uv.x) * w;
    m.vTop = (aTop ? a.uv.y : d.uv.y) * h;
    m.vBottom = (aTop ? d.uv.y : a.uv.y) * h;
    m.dudx = (m.uRight - m.uLeft) / float(m.full.x1 - m.full.x0);
    m.dvdy = (m.vBottom - m.vTop) / float(m.full.y1 - m.full.y0);
    m.nearest = NearOne(m.dudx) && NearOne(m.dvdy);
    return true;
}

struct Context {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    PixelBox clip;
    const SoftwareRasterizer::Prepared* texture = nullptr;

    uint32_t* Row(int y) const { return pixels + size_t(y) * size_t(pitch); }
};

void DrawRect(const Context& cx, const RectMap& m, const Color& color, const SoftwareRasterizer::Resampled* cached) {
    PixelBox box = m.full.Intersect(cx.clip);
    if (box.Empty()) return;
    Tint tint = MakeTint(color);
    if (tint.a == 0) return;
    const int n = box.x1 - box.x0;

    if (!cx.texture) {
        uint32_t s = tint.Packed();
        for (int y = box.y0; y < box.y1; ++y) RowSolid(cx.Row(y) + box.x0, n, s);
        return;
    }
    if (cached) {
        for (int y = box.y0; y < box.y1; ++y) {
            const uint32_t* src = cached->texels.data() + size_t(y - m.full.y0) * size_t(cached->width) + size_t(box.x0 - m.full.x0);
            RowNearest(cx.Row(y) + box.x0, src, n, 1, tint);
        }
        return;
    }

    const Sampler& sm = m.sm;
    if (m.nearest) {
        int step = m.dudx > 0 ? 1 : -1;
        // Counted from the rectangle's own first pixel, so a clip (or a redrawn part) never
        // shifts which texel a pixel shows.
        int tx0 = FloorInt(m.uLeft + 0.5f * m.dudx) + (box.x0 - m.full.x0) * step;
        // The run of pixels whose texel is inside the bounds; the few outside are clamped.
        int kStart, kEnd;
        if (step > 0) {
            kStart = std::clamp(sm.loX - tx0, 0, n);
            kEnd = std::clamp(sm.hiX - tx0 + 1, kStart, n);
        } else {
            kStart = std::clamp(tx0 - sm.hiX, 0, n);
            kEnd = std::clamp(tx0 - sm.loX + 1, kStart, n);
        }
        for (int y = box.y0; y < box.y1; ++y) {
            int ty = sm.ClampY(FloorInt(m.vTop + (float(y - m.full.y0) + 0.5f) * m.dvdy));
            const uint32_t* srcRow = sm.Row(ty);
            uint32_t* dst = cx.Row(y) + box.x0;
            for (int k = 0; k < kStart; ++k) {
                uint32_t s = srcRow[sm.ClampX(tx0 + k * step)];
                dst[k] = Over(dst[k], tint.white ? s : ApplyTint(s, tint));
            }
            if (kEnd > kStart) RowNearest(dst + kStart, srcRow + (tx0 + kStart * step), kEnd - kStart, step, tint);
            for (int k = kEnd; k < n; ++k) {
                uint32_t s = srcRow[sm.ClampX(tx0 + k * step)];
                dst[k] = Over(dst[k], tint.white ? s : ApplyTint(s, tint));
            }
        }
        return;
    }

    // Scaled: filter each row, then blend it like a copied one.
    thread_local FilterColumns fc;
    thread_local std::vector<uint32_t> samples;
    fc.Build(n, box.x0 - m.full.x0, m.uLeft, m.dudx, sm);
    samples.resize(size_t(n));
    for (int y = box.y0; y < box.y1; ++y) {
        const uint32_t *r0, *r1;
        uint32_t fy;
        FilterRow(sm, m.vTop, m.dvdy, y - m.full.y0, r0, r1, fy);
        SampleRow(samples.data(), n, r0, r1, fy, fc);
        RowNearest(cx.Row(y) + box.x0, samples.data(), n, 1, tint);
    }
}

void DrawTriangle(const Context& cx, const DrawVertex& v0, const DrawVertex& v1, const DrawVertex& v2) {
    const Vec2 p0 = v0.position, p1 = v1.position, p2 = v2.position;
    if (!Finite(p0) || !Finite(p1) || !Finite(p2)) return;
    float area = Vec2::Cross(p1 - p0, p2 - p0);
    if (std::fabs(area) < 1e-6f) return;

    float ymin = std::min({p0.y, p1.y, p2.y}), ymax = std::max({p0.y, p1.y, p2.y});
    int row0 = CoverStart(ymin, cx.clip.y0, cx.clip.y1), row1 = CoverStart(ymax, cx.clip.y0, cx.clip.y1);
    if (row0 >= row1) return;

    // Attribute planes: f(x, y) = f0 + dfdx (x - x0) + dfdy (y - y0).
    const float e1x = p1.x - p0.x, e1y = p1.y - p0.y, e2x = p2.x - p0.x, e2y = p2.y - p0.y;
    auto grad = [&](float f0, float f1, float f2, float& dx, float& dy) {
        dx = ((f1 - f0) * e2y - (f2 - f0) * e1y) / area;
        dy = ((f2 - f0) * e1x - (f1 - f0) * e2x) / area;
    };

    Sampler sm;
    bool textured = cx.texture != nullptr;
    float u0 = 0, v0t = 0, dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;
    bool nearest = false;
    if (textured) {
        if (!Finite(v0.uv) || !Finite(v1.uv) || !Finite(v2.uv)) return;
        sm.texels = cx.texture->data;
        sm.width = cx.texture->width;
        sm.height = cx.texture->height;
        float w = float(sm.width), h = float(sm.height);
        sm.SetBounds(std::min({v0.uv.x, v1.uv.x, v2.uv.x}) * w, std::max({v0.uv.x, v1.uv.x, v2.uv.x}) * w,
                     std::min({v0.uv.y, v1.uv.y, v2.uv.y}) * h, std::max({v0.uv.y, v1.uv.y, v2.uv.y}) * h);
        u0 = v0.uv.x * w;
        v0t = v0.uv.y * h;
        grad(u0, v1.uv.x * w, v2.uv.x * w, dudx, dudy);
        grad(v0t, v1.uv.y * h, v2.uv.y * h, dvdx, dvdy);
        nearest = NearOne(dudx) && NearZero(dudy) && NearZero(dvdx) && NearOne(dvdy);
    }

    bool constantColor = v0.color == v1.color && v1.color == v2.color;
    Tint tint = MakeTint(v0.color);
    if (constantColor && tint.a == 0) return;
    float c0[4] = {v0.color.r, v0.color.g, v0.color.b, v0.color.a};
    float cdx[4] = {}, cdy[4] = {};
    if (!constantColor) {
        const float c1[4] = {v1.color.r, v1.color.g, v1.color.b, v1.color.a};
        const float c2[4] = {v2.color.r, v2.color.g, v2.color.b, v2.color.a};
        for (int i = 0; i < 4; ++i) grad(c0[i], c1[i], c2[i], cdx[i], cdy[i]);
    }

    // Edges ordered top to bottom, so that an edge two triangles share gives both the same x.
    struct Edge {
        Vec2 a, b;
    };
    Edge edges[3];
    int edgeCount = 0;
    for (auto [a, b] : {std::pair{p0, p1}, std::pair{p1, p2}, std::pair{p2, p0}}) {
        if (a.y == b.y) continue;
        if (a.y > b.y) std::swap(a, b);
        edges[edgeCount++] = {a, b};
    }

    for (int y = row0; y < row1; ++y) {
        float yc = float(y) + 0.5f;
        float xs[3];
        int hits = 0;
        for (int e = 0; e < edgeCount; ++e) {
            const Edge& ed = edges[e];
            if (yc < ed.a.y || yc >= ed.b.y) continue;
            xs[hits++] = ed.a.x + (yc - ed.a.y) * (ed.b.x - ed.a.x) / (ed.b.y - ed.a.y);
        }
        if (hits < 2) continue;
        float xl = std::min(xs[0], xs[1]), xr = std::max(xs[0], xs[1]);
        int x0 = CoverStart(xl, cx.clip.x0, cx.clip.x1), x1 = CoverStart(xr, cx.clip.x0, cx.clip.x1);
        if (x0 >= x1) continue;

        // Attributes are evaluated at each pixel from the row's start value, never stepped, so
        // a pixel gets the same value whatever part of the row a clip leaves.
        const float fy = yc - p0.y;
        const float uRow = u0 + dudy * fy, vRow = v0t + dvdy * fy;
        float cRow[4];
        for (int i = 0; i < 4; ++i) cRow[i] = c0[i] + cdy[i] * fy;
        uint32_t* dst = cx.Row(y);
        for (int x = x0; x < x1; ++x) {
            const float fx = float(x) + 0.5f - p0.x;
            uint32_t s = 0xFFFFFFFFu;
            if (textured) {
                float u = uRow + dudx * fx, v = vRow + dvdx * fx;
                s = nearest ? sm.Nearest(u, v) : sm.Linear(u, v);
            }
            if (constantColor) {
                if (!tint.white) s = ApplyTint(s, tint);
            } else {
                Color c{cRow[0] + cdx[0] * fx, cRow[1] + cdx[1] * fx, cRow[2] + cdx[2] * fx, cRow[3] + cdx[3] * fx};
                s = ApplyTint(s, MakeTint(c));
            }
            dst[x] = Over(dst[x], s);
        }
    }
}

// Two triangles as DrawList::AddQuad makes them (a b c, a c d) forming an axis-aligned rectangle
// with one colour and an axis-aligned texture mapping.
bool IsAxisAlignedQuad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d) {
    return a.position.y == b.position.y && d.position.y == c.position.y && a.position.x == d.position.x &&
           b.position.x == c.position.x && a.position.x != b.position.x && a.position.y != d.position.y &&
           a.color == b.color && a.color == c.color && a.color == d.color && a.uv.y == b.uv.y &&
           d.uv.y == c.uv.y && a.uv.x == d.uv.x && b.uv.x == c.uv.x;
}

// One thing to draw, found by the first pass over the list, with the pixels it may touch.
// Every place in the list that could draw something has one, drawing or not (an empty box), so
// that the primitives of two frames built alike line up one for one.
struct Primitive {
    uint32_t batch = 0;
    uint32_t first = 0;    // where in the index list it starts
    bool rect = false;
    bool pair = false;     // its indices are laid out as a quad's two triangles
    int v[3] = {0, 0, 0};  // triangle vertices, or the rectangle's corner for its colour
    PixelBox box;          // clipped to its batch's clip and the target; empty: draws nothing
    uint64_t signature = 0;
    RectMap map;
    // Work left for when the primitive is first drawn: the sampler's bounds, and the lookup of a
    // filtered copy (resample) under key.
    uint64_t readyFor = 0;  // the collection it was made ready for
    bool resample = false;
    SoftwareRasterizer::ResampleKey key;
    const SoftwareRasterizer::Resampled* cached = nullptr;
};

// What decides a primitive's pixels: its texture and version, its clip and its vertices.
struct Signature {
    uint64_t h = 0x84222325CBF29CE4ull;
    void Add(uint64_t v) {
        h ^= v + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
        h *= 0xFF51AFD7ED558CCDull;
    }
    void Add(float a, float b) {
        uint32_t x, y;
        std::memcpy(&x, &a, 4);
        std::memcpy(&y, &b, 4);
        Add(uint64_t(x) | (uint64_t(y) << 32));
    }
    void Add(const DrawVertex& v) {
        Add(v.position.x, v.position.y);
        Add(v.uv.x, v.uv.y);
        Add(v.color.r, v.color.g);
        Add(v.color.b, v.color.a);
    }
    void Add(const PixelBox& b) {
        Add(uint64_t(uint32_t(b.x0)) | (uint64_t(uint32_t(b.y0)) << 32));
        Add(uint64_t(uint32_t(b.x1)) | (uint64_t(uint32_t(b.y1)) << 32));
    }
};

PixelRect ToRect(const PixelBox& b) { return {b.x0, b.y0, b.x1, b.y1}; }
PixelBox ToBox(const PixelRect& r) { return {r.x0, r.y0, r.x1, r.y1}; }
PixelRect Union(const PixelRect& a, const PixelRect& b) {
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
bool Touch(const PixelRect& a, const PixelRect& b) { return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1; }

constexpr int64_t kMaxResamplePixels = 2048 * 2048;

// Worker threads that draw bands of one Draw call beside the calling thread. A call returns only
// when every band is drawn and every worker has let go of it.
class BandPool {
public:
    static BandPool& I() {
        static BandPool pool;
        return pool;
    }
    ~BandPool() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (auto& t : workers_) t.join();
    }

    void Run(int bands, int threads, const std::function<void(int)>& draw) {
        std::lock_guard one(runMutex_);  // one Draw at a time uses the workers
        threads = std::min(threads, bands);
        if (threads <= 1) {
            for (int b = 0; b < bands; ++b) draw(b);
            return;
        }
        {
            std::lock_guard lock(mutex_);
            while (int(workers_.size()) < threads - 1) workers_.emplace_back([this] { Work(); });
            job_ = &draw;
            total_ = bands;
            wanted_ = threads - 1;
            next_ = 0;
            done_ = 0;
            ++generation_;
        }
        wake_.notify_all();
        Drain(draw, bands);
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return done_.load() == total_ && busy_ == 0; });
        job_ = nullptr;
        wanted_ = 0;
    }

private:
    void Drain(const std::function<void(int)>& draw, int total) {
        for (;;) {
            int b = next_.fetch_add(1);
            if (b >= total) return;
            draw(b);
            if (done_.fetch_add(1) + 1 == total) {
                std::lock_guard lock(mutex_);
                finished_.notify_all();
            }
        }
    }

    void Work() {
        uint64_t seen = 0;
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stop_ || (generation_ != seen && wanted_ > 0); });
            if (stop_) return;
            seen = generation_;
            --wanted_;
            ++busy_;
            const auto* draw = job_;
            int total = total_;
            lock.unlock();
            Drain(*draw, total);
            lock.lock();
            --busy_;
            finished_.notify_all();
        }
    }

    std::mutex runMutex_;
    std::mutex mutex_;
    std::condition_variable wake_, finished_;
    std::vector<std::thread> workers_;
    const std::function<void(int)>* job_ = nullptr;
    int total_ = 0;
    int wanted_ = 0;
    int busy_ = 0;
    uint64_t generation_ = 0;
    bool stop_ = false;
    std::atomic<int> next_{0};
    std::atomic<int> done_{0};
};

int DefaultThreads() {
    // Asked once: the library reads it from the system's files on every call.
    static const int threads = int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
    return threads;
}
std::atomic<int> threadCount{0};

}  // namespace

struct SoftwareRasterizer::Frame {
    struct Batch {
        PixelBox clip;
        const Prepared* texture = nullptr;
        const uint32_t* data = nullptr;  // the texture's texels and version when collected
        uint64_t version = 0;
        uint64_t common = 0;  // the signature of what every primitive of the batch shares
        bool drawn = false;   // false: its clip is empty or its texture draws nothing
    };
    std::vector<Batch> batches;
    std::vector<Primitive> prims;
    // The primitives' boxes side by side, so that finding what touches a rectangle reads little.
    std::vector<PixelBox> boxes;
    // The primitives that read each vertex: those of vertex k are users[userStart[k] ..
    // userStart[k + 1]). A pair of triangles reads the second one's last vertex as well: it
    // may line up as a rectangle.
    std::vector<uint32_t> userStart, users;
    uint64_t serial = 0;  // counts collections
    // The list as collected, for comparing the next one with.
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    std::vector<DrawBatch> listBatches;
    int width = 0, height = 0;
};

SoftwareRasterizer::SoftwareRasterizer() : collected_(std::make_unique<Frame>()) {}
SoftwareRasterizer::~SoftwareRasterizer() = default;

void SoftwareRasterizer::SetThreadCount(int threads) { threadCount = threads <= 0 ? 0 : std::min(threads, 16); }

int SoftwareRasterizer::ThreadCount() {
    int n = threadCount.load();
    return n > 0 ? n : DefaultThreads();
}

size_t SoftwareRasterizer::ResampleKeyHash::operator()(const ResampleKey& k) const {
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return uint64_t(u);
    };
    uint64_t h = k.texture * 0x9E3779B97F4A7C15ull;
    for (uint64_t v : {k.version, bits(k.u0), bits(k.v0), bits(k.u1), bits(k.v1), uint64_t(uint32_t(k.width)),
                       uint64_t(uint32_t(k.height))})
        h = (h ^ v) * 0x100000001B3ull + (h >> 29);
    return size_t(h);
}

void SoftwareRasterizer::Clear(const RasterTarget& target, Color color) {
    if (!target.pixels || target.width <= 0 || target.height <= 0) return;
    uint32_t value = Pack(ToByte(color.r), ToByte(color.g), ToByte(color.b), 255);
    auto* base = reinterpret_cast<uint32_t*>(target.pixels);
    for (int y = 0; y < target.height; ++y) std::fill_n(base + size_t(y) * size_t(target.pitch), target.width, value);
}

void SoftwareRasterizer::ClearCache() {
    // The tracked frame points into the caches: it goes with them.
    collected_->prims.clear();
    collected_->boxes.clear();
    collected_->batches.clear();
    lastSignatures_.clear();
    damage_.clear();
    tracked_ = false;
    fullDamage_ = true;
    cache_.clear();
    lastPrepared_ = nullptr;
    lastTexture_ = nullptr;
    resampled_.clear();
    seen_.clear();
    seenBefore_.clear();
    resampledBytes_ = 0;
}

const SoftwareRasterizer::Prepared* SoftwareRasterizer::Prepare(const Texture* texture) {
    // Most batches of a frame draw from the same few textures, one after another.
    if (lastPrepared_ && lastTexture_ == texture && lastPrepared_->id == texture->Id() &&
        lastPrepared_->version == texture->Version()) {
        lastPrepared_->lastUsed = frame_;
        return lastPrepared_;
    }
    lastPrepared_ = const_cast<Prepared*>(PrepareLookup(texture));
    lastTexture_ = lastPrepared_ ? texture : nullptr;
    return lastPrepared_;
}

const SoftwareRasterizer::Prepared* SoftwareRasterizer::PrepareLookup(const Texture* texture) {
    auto it = cache_.find(texture);
    if (it != cache_.end() && it->second.id == texture->Id() && it->second.version == texture->Version()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    int w = texture->Width(), h = texture->Height();
    const auto& src = texture->Pixels();
    if (w <= 0 || h <= 0 || src.size() < size_t(w) * size_t(h)) {
        if (it != cache_.end()) {
            if (&it->second == lastPrepared_) lastPrepared_ = nullptr;
            cache_.erase(it);
        }
        return nullptr;
    }
    Prepared& p = cache_[texture];
    p.id = texture->Id();
    p.version = texture->Version();
    p.width = w;
    p.height = h;
    p.lastUsed = frame_;
    if (texture->IsPremultiplied()) {
        if (auto owner = texture->weak_from_this().lock()) {
            p.held = std::move(owner);
            p.texels = {};
            p.data = reinterpret_cast<const uint32_t*>(src.data());
            return &p;
        }
    }
    p.held.reset();
    p.texels.resize(size_t(w) * size_t(h));
    const bool premultiplied = texture->IsPremultiplied();
    for (size_t i = 0; i < p.texels.size(); ++i) {
        const Pixel px = premultiplied ? src[i] : Premultiplied(src[i]);
        p.texels[i] = Pack(px.r, px.g, px.b, px.a);
    }
    p.data = p.texels.data();
    ++conversions_;
    return &p;
}

const SoftwareRasterizer::Resampled* SoftwareRasterizer::FindResampled(const ResampleKey& key, bool& make) {
    make = false;
    auto it = resampled_.find(key);
    if (it != resampled_.end()) {
        it->second.lastUsed = frame_;
        return &it->second;
    }
    // Filtered copies are made for sizes seen before (this frame or the last), so that a size
    // that changes every frame, as in a scale animation, is simply drawn filtered.
    if (!seen_.contains(key) && !seenBefore_.contains(key)) {
        seen_.insert(key);
        return nullptr;
    }
    make = true;
    return nullptr;
}

const SoftwareRasterizer::Resampled* SoftwareRasterizer::Resample(const ResampleKey& key, const Prepared& texture) {
    if (auto it = resampled_.find(key); it != resampled_.end()) return &it->second;
    size_t bytes = size_t(key.width) * size_t(key.height) * sizeof(uint32_t);
    if (resampledBytes_ + bytes > kResampleBudgetBytes) return nullptr;

    Sampler sm;
    sm.texels = texture.data;
    sm.width = texture.width;
    sm.height = texture.height;
    sm.SetBounds(key.u0, key.u1, key.v0, key.v1);
    float du = (key.u1 - key.u0) / float(key.width), dv = (key.v1 - key.v0) / float(key.height);
    Resampled r;
    r.width = key.width;
    r.height = key.height;
    r.lastUsed = frame_;
    r.texels.resize(size_t(key.width) * size_t(key.height));
    thread_local FilterColumns fc;
    fc.Build(key.width, 0, key.u0, du, sm);
    for (int j = 0; j < key.height; ++j) {
        const uint32_t *r0, *r1;
        uint32_t fy;
        FilterRow(sm, key.v0, dv, j, r0, r1, fy);
        SampleRow(r.texels.data() + size_t(j) * size_t(key.width), key.width, r0, r1, fy, fc);
    }
    resampledBytes_ += bytes;
    return &resampled_.emplace(key, std::move(r)).first->second;
}

namespace {

// Works out the primitive at index position i of a batch into p, a default one; returns how many
// indices it takes.
size_t CollectAt(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices, size_t i, size_t end,
                 uint32_t batch, const PixelBox& clip, const SoftwareRasterizer::Prepared* texture, uint64_t common,
                 Primitive& p) {
    const int vertexCount = int(vertices.size());
    auto valid = [&](int k) { return k >= 0 && k < vertexCount; };
    p.batch = batch;
    p.first = uint32_t(i);
    const int i0 = indices[i], i1 = indices[i + 1], i2 = indices[i + 2];
    p.pair = i + 6 <= end && indices[i + 3] == i0 && indices[i + 4] == i2 && valid(i0) && valid(i1) && valid(i2) &&
             valid(indices[i + 5]);
    if (p.pair) {
        const auto &va = vertices[size_t(i0)], &vb = vertices[size_t(i1)], &vc = vertices[size_t(i2)],
                   &vd = vertices[size_t(indices[i + 5])];
        if (IsAxisAlignedQuad(va, vb, vc, vd)) {
            p.rect = true;
            p.v[0] = i0;
            if (!MapRect(va, vb, vd, texture, p.map)) return 6;
            p.box = p.map.full.Intersect(clip);
            if (p.box.Empty() || MakeTint(va.color).a == 0) {
                p.box = {};
                return 6;
            }
            int64_t area = int64_t(p.map.full.x1 - p.map.full.x0) * int64_t(p.map.full.y1 - p.map.full.y0);
            if (texture && !p.map.nearest && area <= kMaxResamplePixels) {
                p.resample = true;
                p.key = {texture->id, texture->version, p.map.uLeft, p.map.vTop, p.map.uRight,
                         p.map.vBottom, p.map.full.x1 - p.map.full.x0, p.map.full.y1 - p.map.full.y0};
            }
            Signature sig;
            sig.h = common;
            for (const DrawVertex* v : {&va, &vb, &vc, &vd}) sig.Add(*v);
            sig.Add(p.box);
            p.signature = sig.h;
            return 6;
        }
    }
    p.v[0] = i0;
    p.v[1] = i1;
    p.v[2] = i2;
    if (!valid(i0) || !valid(i1) || !valid(i2)) return 3;
    const Vec2 &a = vertices[size_t(i0)].position, &bb = vertices[size_t(i1)].position,
               &c = vertices[size_t(i2)].position;
    if (!Finite(a) || !Finite(bb) || !Finite(c)) return 3;
    // A pixel further in than the bounding box's own cover range is never touched; one pixel
    // more on each side keeps the box safe from rounding at the edges.
    p.box.y0 = CoverStart(std::min({a.y, bb.y, c.y}), clip.y0, clip.y1);
    p.box.y1 = CoverStart(std::max({a.y, bb.y, c.y}), clip.y0, clip.y1);
    p.box.x0 = std::max(clip.x0, CoverStart(std::min({a.x, bb.x, c.x}), clip.x0, clip.x1) - 1);
    p.box.x1 = std::min(clip.x1, CoverStart(std::max({a.x, bb.x, c.x}), clip.x0, clip.x1) + 1);
    if (p.box.Empty()) {
        p.box = {};
        return 3;
    }
    Signature sig;
    sig.h = common;
    for (int k : p.v) sig.Add(vertices[size_t(k)]);
    sig.Add(p.box);
    p.signature = sig.h;
    return 3;
}

// Whether a primitive worked out again from changed vertices would take the same place in the
// list: a quad that turns or a pair of triangles that lines up changes how the list divides.
bool SameKind(const std::vector<DrawVertex>& vertices, const std::vector<int>& indices, const Primitive& p) {
    if (!p.pair) return true;
    const size_t i = p.first;
    return p.rect == IsAxisAlignedQuad(vertices[size_t(indices[i])], vertices[size_t(indices[i + 1])],
                                       vertices[size_t(indices[i + 2])], vertices[size_t(indices[i + 5])]);
}

}  // namespace

void SoftwareRasterizer::Collect(int width, int height, const DrawList& list) {
    Frame& f = *collected_;
    f.vertices = list.Vertices();
    const auto& vertices = f.vertices;
    const auto& indices = list.Indices();
    const auto& batches = list.Batches();
    const PixelBox whole{0, 0, width, height};
    f.indices = indices;
    f.listBatches = batches;
    f.batches.assign(batches.size(), {});
    f.prims.clear();
    f.width = width;
    f.height = height;
    ++f.serial;

    for (size_t b = 0; b < batches.size(); ++b) {
        const DrawBatch& batch = batches[b];
        Frame::Batch& st = f.batches[b];
        st.clip = whole;
        if (batch.clip) {
            const Rect& r = *batch.clip;
            st.clip = {CoverStart(r.x, 0, width), CoverStart(r.y, 0, height), CoverStart(r.x + r.w, 0, width),
                       CoverStart(r.y + r.h, 0, height)};
        }
        if (st.clip.Empty()) continue;
        if (batch.texture) {
            st.texture = Prepare(batch.texture);
            if (!st.texture) continue;  // an empty or damaged texture draws nothing
            st.data = st.texture->data;
            st.version = st.texture->version;
        }
        Signature common;
        if (st.texture) {
            common.Add(st.texture->id);
            common.Add(st.texture->version);
        }
        common.Add(st.clip);
        st.common = common.h;
        st.drawn = true;
        size_t first = std::min(batch.firstIndex, indices.size());
        size_t end = std::min(first + batch.indexCount, indices.size());
        // Filled in place: a primitive is large.
        for (size_t i = first; i + 3 <= end;)
            i += CollectAt(vertices, indices, i, end, uint32_t(b), st.clip, st.texture, st.common, f.prims.emplace_back());
    }
    f.boxes.resize(f.prims.size());
    for (size_t n = 0; n < f.prims.size(); ++n) f.boxes[n] = f.prims[n].box;
    // Each primitive reads up to four distinct vertices (a rectangle's corners, a triangle's
    // three, a pair's fourth); counted first, then placed.
    const int vertexCount = int(vertices.size());
    auto forEachRead = [&](const Primitive& p, auto&& fn) {
        const size_t i = p.first;
        int read[4] = {indices[i], indices[i + 1], indices[i + 2], p.pair ? indices[i + 5] : -1};
        for (int r = 0; r < 4; ++r) {
            const int k = read[r];
            if (k < 0 || k >= vertexCount) continue;
            bool again = false;
            for (int q = 0; q < r; ++q) again = again || read[q] == k;
            if (!again) fn(size_t(k));
        }
    };
    f.userStart.assign(vertices.size() + 1, 0);
    for (const Primitive& p : f.prims) forEachRead(p, [&](size_t k) { ++f.userStart[k + 1]; });
    for (size_t k = 0; k < vertices.size(); ++k) f.userStart[k + 1] += f.userStart[k];
    f.users.resize(f.userStart.back());
    thread_local std::vector<uint32_t> fill;
    fill.assign(f.userStart.begin(), f.userStart.end() - 1);
    for (size_t n = 0; n < f.prims.size(); ++n) forEachRead(f.prims[n], [&](size_t k) { f.users[fill[k]++] = uint32_t(n); });
}

bool SoftwareRasterizer::CollectChanges(int width, int height, const DrawList& list, std::vector<uint32_t>& changed) {
    Frame& f = *collected_;
    changed.clear();
    const auto& vertices = list.Vertices();
    const auto& indices = list.Indices();
    const auto& batches = list.Batches();
    // Only a list laid out as the last one was can be compared vertex by vertex.
    if (width != f.width || height != f.height || vertices.size() != f.vertices.size() ||
        indices.size() != f.indices.size() || batches.size() != f.listBatches.size() ||
        f.batches.size() != batches.size())
        return false;
    for (size_t b = 0; b < batches.size(); ++b) {
        const DrawBatch &now = batches[b], &was = f.listBatches[b];
        if (now.texture != was.texture || now.clip != was.clip || now.firstIndex != was.firstIndex ||
            now.indexCount != was.indexCount)
            return false;
        const Frame::Batch& st = f.batches[b];
        if (!st.drawn) {
            // A texture that could not be drawn may be drawable now.
            if (now.texture && !st.clip.Empty() && Prepare(now.texture)) return false;
            continue;
        }
        if (!now.texture) continue;
        // A texture drawn again keeps its place in the cache; one changed since starts afresh.
        const Prepared* texture = Prepare(now.texture);
        if (texture != st.texture || !texture || texture->data != st.data || texture->version != st.version)
            return false;
    }
    if (!indices.empty() && std::memcmp(indices.data(), f.indices.data(), indices.size() * sizeof(int)) != 0)
        return false;
    // Whatever is drawn next looks its filtered copies up again, so none is held past its life.
    ++f.serial;
    // The vertices that changed, found a block at a time and copied over the kept ones, and the
    // primitives that read them.
    constexpr size_t kBlock = 64;
    thread_local std::vector<uint32_t> hits;
    hits.clear();
    for (size_t at = 0; at < vertices.size(); at += kBlock) {
        const size_t n = std::min(kBlock, vertices.size() - at);
        if (std::memcmp(&vertices[at], &f.vertices[at], n * sizeof(DrawVertex)) == 0) continue;
        for (size_t k = at; k < at + n; ++k)
            if (std::memcmp(&vertices[k], &f.vertices[k], sizeof(DrawVertex)) != 0) {
                f.vertices[k] = vertices[k];
                hits.insert(hits.end(), f.users.begin() + f.userStart[k], f.users.begin() + f.userStart[k + 1]);
            }
    }
    if (hits.empty()) return true;
    std::sort(hits.begin(), hits.end());
    hits.erase(std::unique(hits.begin(), hits.end()), hits.end());
    for (uint32_t n : hits) {
        Primitive& p = f.prims[n];
        const size_t i = p.first;
        if (!SameKind(f.vertices, indices, p)) return false;
        const Frame::Batch& st = f.batches[p.batch];
        const DrawBatch& batch = batches[p.batch];
        const size_t end = std::min(std::min(batch.firstIndex, indices.size()) + batch.indexCount, indices.size());
        const uint32_t batchIndex = p.batch;
        p = Primitive{};
        CollectAt(f.vertices, indices, i, end, batchIndex, st.clip, st.texture, st.common, p);
        f.boxes[n] = p.box;
        changed.push_back(uint32_t(n));
    }
    return true;
}

void SoftwareRasterizer::Rasterize(const RasterTarget& target, const std::vector<PixelRect>& rects,
                                   std::optional<Color> fillColor) {
    lastDrawnPixels_ = 0;
    const PixelBox whole{0, 0, target.width, target.height};
    thread_local std::vector<PixelBox> boxes;
    boxes.clear();
    for (const PixelRect& r : rects) {
        PixelBox b = ToBox(r).Intersect(whole);
        if (b.Empty()) continue;
        boxes.push_back(b);
        lastDrawnPixels_ += ToRect(b).Area();
    }
    if (boxes.empty()) return;

    // In horizontal bands small enough to stay in the processor's cache; each band draws, for
    // each rectangle crossing it, every primitive that touches that part, in order.
    constexpr int kBandRows = 32;
    thread_local std::vector<int> bands;
    bands.clear();
    for (int band = 0, count = (target.height + kBandRows - 1) / kBandRows; band < count; ++band) {
        const int y0 = band * kBandRows, y1 = y0 + kBandRows;
        for (const PixelBox& b : boxes)
            if (b.y0 < y1 && b.y1 > y0) {
                bands.push_back(band);
                break;
            }
    }
    Frame& f = *collected_;
    // What only drawing needs is done here, for the primitives drawn, not by tracking alone.
    seenBefore_ = std::move(seen_);
    seen_.clear();
    for (size_t n = 0; n < f.prims.size(); ++n) {
        bool touched = false;
        for (const PixelBox& b : boxes) touched = touched || !f.boxes[n].Intersect(b).Empty();
        if (!touched) continue;
        Primitive& p = f.prims[n];
        if (p.readyFor == f.serial) continue;
        p.readyFor = f.serial;
        p.cached = nullptr;
        if (!p.rect || !f.batches[p.batch].texture) continue;
        p.map.sm.SetBounds(p.map.uLeft, p.map.uRight, p.map.vTop, p.map.vBottom);
        if (!p.resample) continue;
        bool make = false;
        p.cached = FindResampled(p.key, make);
        if (make) p.cached = Resample(p.key, *f.batches[p.batch].texture);
    }
    const std::vector<PixelBox>& parts = boxes;
    const std::vector<int>& bandList = bands;
    const uint32_t fill =
        fillColor ? Pack(ToByte(fillColor->r), ToByte(fillColor->g), ToByte(fillColor->b), 255) : 0;
    const std::function<void(int)> drawBand = [&](int index) {
        const int bandY = bandList[size_t(index)] * kBandRows, bandEnd = std::min(target.height, bandY + kBandRows);
        Context cx;
        cx.pixels = reinterpret_cast<uint32_t*>(target.pixels);
        cx.pitch = target.pitch;
        for (const PixelBox& part : parts) {
            const PixelBox area = part.Intersect({part.x0, bandY, part.x1, bandEnd});
            if (area.Empty()) continue;
            if (fillColor)
                for (int y = area.y0; y < area.y1; ++y) std::fill_n(cx.Row(y) + area.x0, area.x1 - area.x0, fill);
            for (size_t n = 0; n < f.boxes.size(); ++n) {
                const PixelBox& box = f.boxes[n];
                if (box.y1 <= area.y0 || box.y0 >= area.y1 || box.x1 <= area.x0 || box.x0 >= area.x1) continue;
                const Primitive& p = f.prims[n];
                const Frame::Batch& st = f.batches[p.batch];
                cx.clip = st.clip.Intersect(area);
                cx.texture = st.texture;
                if (p.rect)
                    DrawRect(cx, p.map, f.vertices[size_t(p.v[0])].color, p.cached);
                else
                    DrawTriangle(cx, f.vertices[size_t(p.v[0])], f.vertices[size_t(p.v[1])], f.vertices[size_t(p.v[2])]);
            }
        }
    };
    // A light job is not worth waking the workers for.
    int threads = f.prims.size() < 32 && lastDrawnPixels_ < 128 * 128 ? 1 : ThreadCount();
    if (lastDrawnPixels_ < 64 * 64) threads = 1;
    BandPool::I().Run(int(bands.size()), threads, drawBand);
}

void SoftwareRasterizer::Draw(const RasterTarget& target, const DrawList& list, std::optional<Color> clearFirst) {
    if (!target.pixels || target.width <= 0 || target.height <= 0) return;
    Collect(target.width, target.height, list);
    collectedTracked_ = false;
    Rasterize(target, {{0, 0, target.width, target.height}}, clearFirst);
    // What the target holds now is not what tracking last drew.
    Invalidate();
}

void SoftwareRasterizer::Invalidate() { fullDamage_ = true; }

void SoftwareRasterizer::AddDamage(PixelRect r) {
    if (r.Empty() || fullDamage_) return;
    // Rectangles that touch become one, so the list stays short and nothing is drawn twice.
    for (size_t i = 0; i < damage_.size();) {
        if (Touch(damage_[i], r)) {
            r = Union(r, damage_[i]);
            damage_.erase(damage_.begin() + ptrdiff_t(i));
            i = 0;
        } else {
            ++i;
        }
    }
    damage_.push_back(r);
    while (damage_.size() > kMaxDamageRects) {
        // Merge the pair whose union adds the fewest pixels.
        size_t bi = 0, bj = 1;
        int64_t best = INT64_MAX;
        for (size_t i = 0; i < damage_.size(); ++i)
            for (size_t j = i + 1; j < damage_.size(); ++j) {
                int64_t grow = Union(damage_[i], damage_[j]).Area() - damage_[i].Area() - damage_[j].Area();
                if (grow < best) {
                    best = grow;
                    bi = i;
                    bj = j;
                }
            }
        PixelRect m = Union(damage_[bi], damage_[bj]);
        damage_.erase(damage_.begin() + ptrdiff_t(bj));
        damage_.erase(damage_.begin() + ptrdiff_t(bi));
        AddDamage(m);
    }
}

void SoftwareRasterizer::TrackFrame(int width, int height, const DrawList& list, Color background) {
    if (width <= 0 || height <= 0) return;
    if (!tracked_ || width != trackedWidth_ || height != trackedHeight_ || !(background == trackedBackground_))
        fullDamage_ = true;
    trackedFrame_ = frame_;
    tracked_ = true;
    trackedWidth_ = width;
    trackedHeight_ = height;
    trackedBackground_ = background;
    const auto& prims = collected_->prims;

    // A frame laid out as the last one (the usual case: the same things drawn, some of them
    // moved or recoloured) is compared vertex by vertex, and only the primitives whose vertices
    // changed are worked out again; each one that now differs damages where it was and is.
    thread_local std::vector<uint32_t> changed;
    if (!fullDamage_ && collectedTracked_ && lastSignatures_.size() == prims.size() &&
        CollectChanges(width, height, list, changed)) {
        for (uint32_t n : changed) {
            const Primitive& p = prims[n];
            auto& last = lastSignatures_[n];
            const PixelRect box = ToRect(p.box);
            if (p.signature == last.first && box == last.second) continue;
            AddDamage(last.second);
            AddDamage(box);
            last = {p.signature, box};
        }
        return;
    }
    Collect(width, height, list);
    collectedTracked_ = true;

    // Primitives of this frame are matched, in order, to equal ones of the last: a pixel that no
    // unmatched primitive touches is covered by the same primitives in the same order in both
    // frames, so it keeps its value. Everything unmatched is damage.
    if (!fullDamage_) {
        const size_t n = prims.size(), m = lastSignatures_.size();
        auto same = [&](size_t i, size_t j) {
            return prims[i].signature == lastSignatures_[j].first && ToRect(prims[i].box) == lastSignatures_[j].second;
        };
        // Most of a frame is usually what the last one drew, in the same order: the common start
        // and end are matched at once, and only what lies between is looked up.
        size_t head = 0;
        while (head < n && head < m && same(head, head)) ++head;
        size_t tail = 0;
        while (tail < n - head && tail < m - head && same(n - 1 - tail, m - 1 - tail)) ++tail;
        const size_t newEnd = n - tail, oldEnd = m - tail;
        if (head < newEnd || head < oldEnd) {
            thread_local std::unordered_map<uint64_t, std::vector<uint32_t>> byKey;
            thread_local std::unordered_map<uint64_t, size_t> cursor;
            thread_local std::vector<char> oldMatched;
            byKey.clear();
            cursor.clear();
            for (size_t j = head; j < oldEnd; ++j) byKey[lastSignatures_[j].first].push_back(uint32_t(j));
            oldMatched.assign(m, 0);
            int64_t lastMatched = int64_t(head) - 1;
            for (size_t i = head; i < newEnd; ++i) {
                const Primitive& p = prims[i];
                bool matched = false;
                auto it = byKey.find(p.signature);
                if (it != byKey.end()) {
                    size_t& c = cursor[p.signature];
                    const auto& candidates = it->second;
                    while (c < candidates.size() && int64_t(candidates[c]) <= lastMatched) ++c;
                    if (c < candidates.size() && same(i, candidates[c])) {
                        lastMatched = candidates[c];
                        oldMatched[size_t(lastMatched)] = 1;
                        ++c;
                        matched = true;
                    }
                }
                if (!matched) AddDamage(ToRect(p.box));
            }
            for (size_t j = head; j < oldEnd; ++j)
                if (!oldMatched[j]) AddDamage(lastSignatures_[j].second);
        }
    }
    lastSignatures_.clear();
    for (const Primitive& p : prims) lastSignatures_.emplace_back(p.signature, ToRect(p.box));
}

const std::vector<PixelRect>& SoftwareRasterizer::DrawDamage(const RasterTarget& target) {
    drawn_.clear();
    lastDrawnPixels_ = 0;
    if (!tracked_ || !target.pixels || target.width != trackedWidth_ || target.height != trackedHeight_) return drawn_;
    int64_t area = 0;
    for (const PixelRect& r : damage_) area += r.Area();
    // Past about half the target, one pass over the whole of it is cheaper than many parts.
    if (fullDamage_ || area * 2 > int64_t(target.width) * target.height)
        drawn_.push_back({0, 0, target.width, target.height});
    else
        drawn_ = damage_;
    damage_.clear();
    fullDamage_ = false;
    if (!drawn_.empty()) Rasterize(target, drawn_, trackedBackground_);
    return drawn_;
}

void SoftwareRasterizer::EndFrame() {
    ++frame_;
    // What a tracked frame still to be drawn uses stays.
    const int64_t keepFrom = HasDamage() ? trackedFrame_ : INT64_MAX;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (frame_ - it->second.lastUsed > kEvictAfterFrames && it->second.lastUsed < keepFrom) {
            if (&it->second == lastPrepared_) lastPrepared_ = nullptr;
            it = cache_.erase(it);
        }
        else
            ++it;
    }
    for (auto it = resampled_.begin(); it != resampled_.end();) {
        if (frame_ - it->second.lastUsed > kResampleEvictAfterFrames && it->second.lastUsed < keepFrom) {
            resampledBytes_ -= it->second.texels.size() * sizeof(uint32_t);
            it = resampled_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
