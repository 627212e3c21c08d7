/*
 * Checks the painted sprites by looking them up in Art by name and reading their pixels back. The
 * first tests sweep the whole catalogue for size, content and borders; later ones measure families
 * such as balls, avatars, flags and ranking boxes, then the atlas layout and the handling of
 * unknown names and resets. Pixel reads mostly go through At, which works in sprite coordinates
 * with y running downwards, and colour checks build on Hue, HueDistance and MeasureDisc. Many
 * sample points and loop bounds are fixed numbers, so repainting a sprite at another size means
 * revisiting its test.
 */
#include "engine/art/Art.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace engine;

namespace {

// Every name the game's configuration may refer to.
const std::vector<std::string>& RequiredNames() {
    // The lambda is called on the spot to fill the static list, so the names are put together
    // once, on the first call, and later calls return the same vector.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const char* c : {"red", "green", "blue", "orange", "pink", "sky", "yellow"}) {
            n.push_back(std::string("ball_") + c);
            n.push_back(std::string("half_ball_") + c + "_left");
            n.push_back(std::string("half_ball_") + c + "_right");
        }
        for (const char* s :
             {"overlay_chain", "ball_chain", "ball_morph", "ball_black_hole", "overlay_black_hole", "ball_ghost", "overlay_ghost",
              "ball_wood_0", "ball_wood_1", "ball_wood_2", "ball_wood_3", "overlay_wood_1", "overlay_wood_2", "overlay_wood_3",
              "ball_paint", "ball_cloud", "ball_question", "overlay_question", "ball_move_plus2", "ball_move_minus2",
              "overlay_move_plus2", "overlay_move_minus2", "ball_bomb", "ball_laser", "ball_rainbow", "ball_thunder",
              "booster_ring", "icon_bomb", "icon_rainbow", "icon_thunder", "icon_laser", "icon_swap", "star_full", "star_empty",
              "star_small", "coin", "coin_stack", "chest_closed", "chest_open", "chest_star", "gift", "piggy_bank", "heart",
              "trophy", "crown", "icon_lock", "icon_plus", "icon_check", "icon_close", "icon_back", "icon_settings", "icon_home",
              "icon_pause", "icon_play", "icon_sound_on", "icon_sound_off", "icon_music_on", "icon_music_off", "icon_vibration",
              "icon_shop", "icon_calendar", "icon_quest", "icon_video", "icon_info", "spin_wheel", "spin_wheel_pointer",
              "avatar_frame", "avatar_1", "avatar_2", "avatar_3", "avatar_4", "avatar_5", "avatar_6", "avatar_7", "avatar_8",
              "panel", "panel_dark", "panel_inset", "panel_header", "button_green", "button_blue", "button_orange", "button_red",
              "button_grey", "button_close", "badge", "bar_bg", "bar_fill", "tab", "tab_selected", "tooltip", "white", "circle",
              "glow", "shadow", "aim_dot", "landing_mark", "sparkle", "confetti", "spotlight", "hand", "arrow",
              "background_board", "background_menu", "map_node", "map_node_green", "map_node_orange", "map_node_purple",
              "map_node_teal", "map_node_red", "map_node_current", "map_node_grey", "map_node_locked", "map_path_dot"})
            n.push_back(s);
        // Carries on from avatar_1 to avatar_8, which are spelled out in the list above.
        for (int i = 9; i <= 25; ++i) n.push_back("avatar_" + std::to_string(i));
        for (int i = 1; i <= 7; ++i) n.push_back("team_flag_" + std::to_string(i));
        for (int i = 1; i <= 4; ++i) n.push_back("team_emblem_" + std::to_string(i));
        for (const char* metal : {"gold", "silver", "bronze", "wood"}) {
            n.push_back(std::string("ranking_box_") + metal);
            n.push_back(std::string("ranking_box_") + metal + "_lid");
        }
        for (const char* s : {"avatar_frame_epic", "league_bronze", "league_silver", "league_gold", "league_diamond", "rank_badge_gold",
                              "rank_badge_silver", "rank_badge_bronze", "dot_on", "dot_off", "booster_ring_locked", "ball_metal",
                              "ball_frozen", "overlay_frozen"})
            n.push_back(s);
        return n;
    }();
    return names;
}

// The sprites that must have a stretch border. The border test compares in both directions, so a
// name left out, such as button_close, must have none.
const std::set<std::string> kNineSlice{"panel", "panel_dark", "panel_inset", "panel_header", "button_green", "button_blue",
                                       "button_orange", "button_red", "button_grey", "badge", "bar_bg", "bar_fill",
                                       "tab", "tab_selected", "tooltip"};

// Reads a pixel by its position within the sprite, adding the offset of its rectangle in the
// texture. Nothing checks x and y against that rectangle: a value past the edge reads the padding
// or a neighbouring sprite.
Pixel At(const engine::Sprite& s, int x, int y) {
    return s.texture->StraightAt(int(s.rect.x) + x, int(s.rect.y) + y);
}

// Hue in degrees from 0 up to 360. The largest channel picks the sector: pure blue gives 0 + 4,
// times 60, so 240. A reddish pink such as (255, 0, 128) comes out near -30 and is turned into
// about 330. Greys have no hue and return 0, the same as red, so callers that may meet grey need
// to weigh it out as MeasureDisc does.
float Hue(Pixel p) {
    float r = p.r / 255.0f, g = p.g / 255.0f, b = p.b / 255.0f;
    float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    if (d <= 0) return 0.0f;
    float h = mx == r ? std::fmod((g - b) / d, 6.0f) : mx == g ? (b - r) / d + 2 : (r - g) / d + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}

// Takes the shorter way round the colour wheel: 350 and 10 differ by 340 directly but by 20 across
// zero. Both inputs must already lie between 0 and 360.
float HueDistance(float a, float b) {
    float d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

TEST(ArtSprites, EveryRequiredNameIsInTheCatalogue) {
    // Copying the names into a set drops repeats, so a smaller set than list means a duplicate.
    // The catalogue may hold more names than the required ones; only a missing name fails.
    std::set<std::string> names(Art::Names().begin(), Art::Names().end());
    EXPECT_EQ(names.size(), Art::Names().size()) << "a name is listed twice";
    for (const auto& n : RequiredNames()) {
        EXPECT_TRUE(names.count(n)) << n;
        EXPECT_TRUE(Art::HasSprite(n)) << n;
    }
}

TEST(ArtSprites, EverySpriteHasSensibleSizeAndRealContent) {
    // Capture starts before any look-up, so a warning or error raised while a sprite is being
    // fetched is counted at the end.
    LogCapture log;
    auto placeholder = Art::Placeholder();
    for (const auto& name : Art::Names()) {
        SCOPED_TRACE(name);
        auto s = Art::Sprite(name);
        ASSERT_NE(s, nullptr);
        // A failed look-up returns the placeholder and not null, so the null check alone would let
        // a missing sprite through.
        ASSERT_NE(s, placeholder);
        EXPECT_EQ(s->name, name);
        ASSERT_NE(s->texture, nullptr);
        EXPECT_GE(s->rect.w, 8);
        EXPECT_GE(s->rect.h, 8);
        EXPECT_LE(s->rect.w, 1024);
        EXPECT_LE(s->rect.h, 1024);
        EXPECT_GE(s->rect.x, 0);
        EXPECT_GE(s->rect.y, 0);
        // XMax and YMax may equal the texture size, because the last pixel of the rectangle lies
        // one before them.
        EXPECT_LE(s->rect.XMax(), s->texture->Width());
        EXPECT_LE(s->rect.YMax(), s->texture->Height());
        EXPECT_GT(s->pixelsPerUnit, 0);

        int visible = 0;
        std::set<uint32_t> colours;
        for (int y = 0; y < int(s->rect.h); ++y) {
            for (int x = 0; x < int(s->rect.w); ++x) {
                Pixel p = At(*s, x, y);
                if (p.a > 8) ++visible;
                // Packs the pixel into one number so the set can count distinct values. Alpha is
                // part of it, so one tint at several strengths counts as several colours. Fully
                // transparent pixels are skipped, as their colour is never seen.
                if (p.a > 0) colours.insert(uint32_t(p.r) << 24 | uint32_t(p.g) << 16 | uint32_t(p.b) << 8 | p.a);
            }
        }
        int area = int(s->rect.w * s->rect.h);
        // Two percent of the rectangle must be painted, a floor low enough for thin shapes with
        // much empty space around them.
        EXPECT_GT(visible, area / 50) << "next to nothing is drawn";
        if (name == "white") {
            EXPECT_EQ(visible, area);
            EXPECT_EQ(colours.size(), 1u);
        } else {
            EXPECT_GT(colours.size(), 2u) << "a single flat colour";
        }
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST(ArtSprites, NineSliceBordersLieInsideTheirSprite) {
    for (const auto& name : Art::Names()) {
        SCOPED_TRACE(name);
        auto s = Art::Sprite(name);
        EXPECT_EQ(s->HasBorder(), kNineSlice.count(name) == 1);
        if (!s->HasBorder()) continue;
        EXPECT_GE(s->borderLeft, 0);
        EXPECT_GE(s->borderRight, 0);
        EXPECT_GE(s->borderTop, 0);
        EXPECT_GE(s->borderBottom, 0);
        EXPECT_GT(s->borderLeft + s->borderRight, 0);
        // The comparison is strict because the part between the borders is what gets stretched;
        // borders that met would leave nothing to stretch.
        EXPECT_LT(s->borderLeft + s->borderRight, s->rect.w) << "no middle column left";
        EXPECT_LT(s->borderTop + s->borderBottom, s->rect.h) << "no middle row left";
    }
}

TEST(ArtSprites, BallsAreOneUnitWideAndRound) {
    std::vector<std::string> balls;
    for (int id = 0; id < 7; ++id) balls.push_back("ball_" + Art::BallColourName(id));
    balls.insert(balls.end(), {"ball_metal", "ball_frozen"});
    for (const auto& name : balls) {
        SCOPED_TRACE(name);
        auto s = Art::Sprite(name);
        EXPECT_FLOAT_EQ(s->WorldSize().x, 1.0f);
        EXPECT_FLOAT_EQ(s->WorldSize().y, 1.0f);
        EXPECT_EQ(s->pivot, (Vec2{0.5f, 0.5f}));
        int w = int(s->rect.w), h = int(s->rect.h);
        // The four corners alone would also be clear on a square with rounded corners. On a 128 px
        // ball the point (12, 12) is about 73 px from the centre, outside a radius of 64, so it is
        // clear only if the outline really curves.
        for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {12, 12}, {w - 13, h - 13}})
            EXPECT_EQ(At(*s, x, y).a, 0) << x << "," << y;
        EXPECT_EQ(At(*s, w / 2, h / 2).a, 255);
        // Opaque all the way across the middle, so it is a disc and not a ring.
        for (int x = 6; x < w - 6; ++x) EXPECT_EQ(At(*s, x, h / 2).a, 255) << x;
        // Symmetric silhouette: coverage on the left and right, top and bottom agree.
        for (int k = 0; k < w / 2; ++k) {
            // Pixel k is paired with its mirror image, so on a 128 px row 0 goes with 127 and 63
            // with 64. A difference of 3 in alpha is allowed for rounding along the edge.
            EXPECT_NEAR(At(*s, k, h / 2).a, At(*s, w - 1 - k, h / 2).a, 3);
            EXPECT_NEAR(At(*s, w / 2, k).a, At(*s, w / 2, h - 1 - k).a, 3);
        }
    }
    // Ids outside 0 to 6 give an empty name, so the loops over ball colours in these tests have to
    // stop at 7.
    EXPECT_EQ(Art::BallColourName(-1), "");
    EXPECT_EQ(Art::BallColourName(7), "");
    EXPECT_EQ(Art::BallColourName(5), "sky");
}

TEST(ArtSprites, BallColoursAreDistinctHues) {
    // Players match balls by colour alone, so neighbouring hues must stay apart.
    std::vector<float> hues;
    // Each hue comes from one fixed pixel, a little right of and below the centre. It stands for
    // the whole ball only while that spot shows the body colour and not a highlight or a mark.
    for (int id = 0; id < 7; ++id) hues.push_back(Hue(At(*Art::Sprite("ball_" + Art::BallColourName(id)), 84, 76)));
    for (size_t i = 0; i < hues.size(); ++i) {
        // Starting j after i visits each pair once, 21 in all for seven colours, so balls far
        // apart in the list are compared as well.
        for (size_t j = i + 1; j < hues.size(); ++j)
            EXPECT_GT(HueDistance(hues[i], hues[j]), 18.0f) << Art::BallColourName(int(i)) << " vs " << Art::BallColourName(int(j));
    }
}

// What MeasureDisc finds. The two luminance limits start at the wrong ends, 1 for the minimum and
// 0 for the maximum, so the first pixel measured replaces both.
struct DiscStats {
    float saturation = 0, hue = 0, luminance = 0, alpha = 0, minLuminance = 1, maxLuminance = 0;
};

// Averages over the inner disc of a 128 px ball, where the outline does not reach.
DiscStats MeasureDisc(const engine::Sprite& s) {
    DiscStats d;
    float hx = 0, hy = 0;
    int n = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            // Distances are taken from pixel centres, hence the half: columns 63 and 64 lie 0.5
            // either side of the middle, which keeps the disc symmetric.
            float dx = x + 0.5f - 64, dy = y + 0.5f - 64;
            if (dx * dx + dy * dy > 52 * 52) continue;
            Pixel p = At(s, x, y);
            float r = p.r / 255.0f, g = p.g / 255.0f, b = p.b / 255.0f;
            float mx = std::max({r, g, b}), mn = std::min({r, g, b});
            float lum = 0.3f * r + 0.59f * g + 0.11f * b;
            // Saturation is the spread of the channels relative to the largest. Black would divide
            // by zero, so it counts as 0.
            d.saturation += mx > 0 ? (mx - mn) / mx : 0;
            d.luminance += lum;
            d.alpha += p.a / 255.0f;
            d.minLuminance = std::min(d.minLuminance, lum);
            d.maxLuminance = std::max(d.maxLuminance, lum);
            float h = Hue(p) * float(M_PI) / 180.0f, w = mx - mn;
            hx += std::cos(h) * w;
            hy += std::sin(h) * w;
            ++n;
        }
    }
    d.saturation /= float(n);
    d.luminance /= float(n);
    d.alpha /= float(n);
    d.hue = std::atan2(hy, hx) * 180.0f / float(M_PI);
    // atan2 answers between -180 and 180, while HueDistance expects 0 to 360.
    if (d.hue < 0) d.hue += 360;
    return d;
}

TEST(ArtSprites, SteelAndIceBallsReadAsTheirMaterial) {
    // Steel must not pass for a colour ball: grey throughout, with polished highs and deep lows.
    DiscStats metal = MeasureDisc(*Art::Sprite("ball_metal"));
    // Low saturation alone would also accept a flat grey disc. The two luminance checks that
    // follow demand both near-white and dark areas, which gives the polished look.
    EXPECT_LT(metal.saturation, 0.15f);
    EXPECT_GT(metal.maxLuminance, 0.92f);
    EXPECT_LT(metal.minLuminance, 0.32f);
    // Ice is pale cyan, far lighter than the sky ball it sits next to in hue.
    DiscStats ice = MeasureDisc(*Art::Sprite("ball_frozen"));
    DiscStats sky = MeasureDisc(*Art::Sprite("ball_sky"));
    EXPECT_LT(HueDistance(ice.hue, 195), 20) << ice.hue;
    EXPECT_GT(ice.saturation, 0.1f);
    EXPECT_GT(ice.luminance, sky.luminance + 0.1f);
    // The frozen ball is solid over the whole disc, unlike overlay_frozen, which has to let a ball
    // show through.
    EXPECT_FLOAT_EQ(ice.alpha, 1.0f);
}

TEST(ArtSprites, FrozenOverlayIsATranslucentShellThatKeepsTheBallsColour) {
    auto shell = Art::Sprite("overlay_frozen");
    EXPECT_FLOAT_EQ(shell->WorldSize().x, 1.0f);
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {127, 0}, {0, 127}, {127, 127}, {12, 12}})
        EXPECT_EQ(At(*shell, x, y).a, 0) << x << "," << y;
    // Only the mean alpha is used from this measurement. The other averages count every pixel
    // alike however transparent it is, so they say little about a see-through shell.
    DiscStats d = MeasureDisc(*shell);
    EXPECT_GT(d.alpha, 0.2f) << "the ice is hardly there";
    EXPECT_LT(d.alpha, 0.75f) << "the ice hides the ball";
    // A firm rim, so the shell reads against the board.
    int rim = 0;
    // Takes the strongest alpha in the ten leftmost pixels of the middle row, so the rim may sit
    // anywhere in that strip.
    for (int x = 0; x < 10; ++x) rim = std::max(rim, int(At(*shell, x, 64).a));
    EXPECT_GT(rim, 220);
    // Over each colour ball, the middle keeps that ball's hue.
    for (int id = 0; id < 7; ++id) {
        auto ball = Art::Sprite("ball_" + Art::BallColourName(id));
        SCOPED_TRACE(ball->name);
        for (auto [x, y] : std::vector<std::pair<int, int>>{{84, 76}, {64, 90}, {90, 60}}) {
            Pixel b = At(*ball, x, y), o = At(*shell, x, y);
            float a = o.a / 255.0f;
            // Lays the shell over the ball as ordinary alpha blending does. With an overlay alpha
            // of 51, a is 0.2, so 200 under 250 gives 210. The subtraction is done in int, so an
            // overlay darker than the ball gives a proper negative step.
            auto mix = [a](uint8_t under, uint8_t over) { return uint8_t(std::lround(under + (over - under) * a)); };
            Pixel seen{mix(b.r, o.r), mix(b.g, o.g), mix(b.b, o.b), 255};
            EXPECT_LT(HueDistance(Hue(seen), Hue(b)), 30) << x << "," << y;
        }
    }
}

TEST(ArtSprites, HalfBallsCoverOnlyTheirHalf) {
    for (int id = 0; id < 7; ++id) {
        std::string c = Art::BallColourName(id);
        auto left = Art::Sprite("half_ball_" + c + "_left");
        auto right = Art::Sprite("half_ball_" + c + "_right");
        // Each half keeps the full 128 px width with its other side empty, so two halves drawn at
        // one position line up as a whole ball. The points at 30 and 98 lie 34 px either side of
        // the middle.
        EXPECT_EQ(left->rect.w, 128);
        EXPECT_EQ(At(*left, 30, 64).a, 255);
        EXPECT_EQ(At(*left, 98, 64).a, 0);
        EXPECT_EQ(At(*right, 30, 64).a, 0);
        EXPECT_EQ(At(*right, 98, 64).a, 255);
    }
}

TEST(ArtSprites, WoodBallsCrackMoreAsTheirHitsRunOut) {
    auto darkPixels = [](const std::string& name) {
        auto s = Art::Sprite(name);
        int n = 0;
        for (int y = 0; y < int(s->rect.h); ++y)
            for (int x = 0; x < int(s->rect.w); ++x) {
                Pixel p = At(*s, x, y);
                // Counts nearly opaque dark pixels as cracks. Blue is not tested, so a bluish dark
                // tone would count too.
                if (p.a > 200 && p.r < 80 && p.g < 50) ++n;
            }
        return n;
    };
    // The number in the name runs down as damage goes up: ball_wood_3 is untouched and ball_wood_0
    // the most cracked. Each stage must be strictly darker than the one before.
    int intact = darkPixels("ball_wood_3");
    int one = darkPixels("ball_wood_2"), two = darkPixels("ball_wood_1"), three = darkPixels("ball_wood_0");
    EXPECT_LT(intact, one);
    EXPECT_LT(one, two);
    EXPECT_LT(two, three);
}

TEST(ArtSprites, AtlasSpritesShareTexturesWithoutOverlapping) {
    // Groups rectangles by texture address, because positions can only clash within one texture.
    // The keys are plain pointers that own nothing, so Art must not be reset while this map is in
    // use.
    std::map<const Texture*, std::vector<std::pair<std::string, Rect>>> byTexture;
    for (const auto& name : Art::Names()) {
        auto s = Art::Sprite(name);
        byTexture[s->texture.get()].push_back({name, s->rect});
    }
    // The board's balls draw from one texture, so they batch.
    const Texture* balls = Art::Sprite("ball_red")->texture.get();
    for (const char* n : {"ball_blue", "ball_chain", "overlay_chain", "ball_bomb", "aim_dot", "half_ball_sky_right"})
        EXPECT_EQ(Art::Sprite(n)->texture.get(), balls) << n;
    EXPECT_NE(Art::Sprite("background_board")->texture.get(), balls);
    for (const auto& [texture, list] : byTexture) {
        for (size_t i = 0; i < list.size(); ++i) {
            for (size_t j = i + 1; j < list.size(); ++j) {
                Rect a = list[i].second, b = list[j].second;
                // Two pixels of padding around each.
                Rect pa{a.x - 2, a.y - 2, a.w + 4, a.h + 4};
                // Only one rectangle of the pair is grown, which asks for two clear pixels between
                // them: if one ends at x = 10, a neighbour starting at 11 fails.
                EXPECT_FALSE(pa.Overlaps(b)) << list[i].first << " and " << list[j].first;
            }
        }
    }
    // Every texture a sprite draws from must also appear in this list. A listed texture that no
    // sprite uses would pass.
    auto textures = Art::Textures();
    for (const auto& [texture, list] : byTexture) {
        bool listed = false;
        for (const auto& t : textures) listed |= t.get() == texture;
        EXPECT_TRUE(listed) << list.front().first;
    }
}

TEST(ArtSprites, PaddingRepeatsTheEdgeSoStretchedSpritesStayClean) {
    auto s = Art::Sprite("white");
    int x0 = int(s->rect.x), y0 = int(s->rect.y);
    for (int k = 1; k <= 2; ++k) {
        EXPECT_EQ(s->texture->At(x0 - k, y0 + 3), (Pixel{255, 255, 255, 255}));
        // For a sprite 8 px wide the last column is x0 + 7, so k = 1 and 2 read the two columns
        // beyond it. Smooth filtering blends in such neighbours when a sprite is stretched, and
        // any other colour there would show as a fringe.
        EXPECT_EQ(s->texture->At(x0 + 7 + k, y0 + 3), (Pixel{255, 255, 255, 255}));
        EXPECT_EQ(s->texture->At(x0 + 3, y0 - k), (Pixel{255, 255, 255, 255}));
    }
}

TEST(ArtSprites, AvatarsAreDistinctDiscsAndOnlyTheEpicOnesAreGolden) {
    std::set<uint64_t> pictures;
    for (int id = 1; id <= 25; ++id) {
        std::string name = "avatar_" + std::to_string(id);
        SCOPED_TRACE(name);
        auto s = Art::Sprite(name);
        // The loops below run to a fixed 160, so a different size stops the test before it reads
        // outside the sprite.
        ASSERT_EQ(s->rect.w, 160);
        ASSERT_EQ(s->rect.h, 160);
        for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {159, 0}, {0, 159}, {159, 159}, {10, 10}, {149, 149}})
            EXPECT_EQ(At(*s, x, y).a, 0) << x << "," << y;
        EXPECT_EQ(At(*s, 80, 80).a, 255);
        // The band just inside the rim is background on every face: gold there marks an epic one.
        int band = 0, gold = 0;
        uint64_t hash = 1469598103934665603ull;
        for (int y = 0; y < 160; ++y) {
            for (int x = 0; x < 160; ++x) {
                Pixel p = At(*s, x, y);
                // Folds each pixel into a running hash whose multiplication is meant to wrap at 64
                // bits. Pixel order matters, and identical pictures always give the same hash, so
                // the set needs one number per face instead of 25600 pixels.
                hash = (hash ^ (uint64_t(p.r) << 24 | uint64_t(p.g) << 16 | uint64_t(p.b) << 8 | p.a)) * 1099511628211ull;
                // Distance from the centre of a 160 px face, whose edge is at 80. Only the ring
                // from 68 to 75 is examined, so gold within the portrait itself does not count.
                float d = std::hypot(x + 0.5f - 80, y + 0.5f - 80);
                if (d < 68 || d > 75) continue;
                ++band;
                if (p.r > 200 && p.g > 110 && p.g < 205 && p.b < 70) ++gold;
            }
        }
        // The epic faces are 15 to 24; 25 is an ordinary one again. They need gold on more than a
        // tenth of the ring and the others less than a fiftieth, so a borderline face fails either
        // way.
        bool epic = id >= 15 && id <= 24;
        if (epic) EXPECT_GT(gold, band / 10);
        else EXPECT_LT(gold, band / 50);
        // insert reports false when the hash is already in the set, which is how a repeated face
        // is found.
        EXPECT_TRUE(pictures.insert(hash).second) << "the same face as another avatar";
    }
    for (const char* frame : {"avatar_frame", "avatar_frame_epic"}) {
        auto s = Art::Sprite(frame);
        EXPECT_EQ(s->rect.w, 176) << frame;
        EXPECT_EQ(At(*s, 88, 88).a, 0) << frame << ": the face must show through";
        // Row 9 lies near the top of the 176 px frame, where the ring itself must be solid.
        EXPECT_EQ(At(*s, 88, 88 - 79).a, 255) << frame;
    }
}

TEST(ArtSprites, TeamFlagsComeInSevenColoursAndEmblemsAreWhiteWithAnOutline) {
    std::vector<float> hues;
    for (int i = 1; i <= 7; ++i) {
        auto s = Art::Sprite("team_flag_" + std::to_string(i));
        Pixel p = At(*s, 50, 80);  // on the cloth, where the emblem is not
        EXPECT_EQ(p.a, 255) << i;
        hues.push_back(Hue(p));
    }
    for (size_t i = 0; i < hues.size(); ++i)
        for (size_t j = i + 1; j < hues.size(); ++j) EXPECT_GT(HueDistance(hues[i], hues[j]), 15.0f) << "flags " << i + 1 << " and " << j + 1;
    for (int i = 1; i <= 4; ++i) {
        SCOPED_TRACE(i);
        auto s = Art::Sprite("team_emblem_" + std::to_string(i));
        int opaque = 0, light = 0, dark = 0, coloured = 0;
        for (int y = 0; y < int(s->rect.h); ++y) {
            for (int x = 0; x < int(s->rect.w); ++x) {
                Pixel p = At(*s, x, y);
                // Soft edge pixels are left out, so the shares below describe the solid parts of
                // the emblem only.
                if (p.a < 250) continue;
                ++opaque;
                if (p.r > 190 && p.g > 200 && p.b > 220) ++light;
                if (p.r < 70 && p.g < 80 && p.b < 120) ++dark;
                // The spread between the strongest and weakest channel tells a real colour from a
                // tinted white or navy: (60, 70, 110) spreads by 50 and passes, while a strong red
                // would not.
                if (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 110) ++coloured;
            }
        }
        // Mostly white so the banner's colour does not fight it, with a dark rim to read on any banner.
        EXPECT_GT(light, opaque / 2);
        EXPECT_GT(dark, opaque / 10);
        EXPECT_EQ(coloured, 0);
    }
}

TEST(ArtSprites, RankingBoxLidsCloseTheirBoxesWhenDrawnInTheSamePlace) {
    for (const char* metal : {"gold", "silver", "bronze", "wood"}) {
        SCOPED_TRACE(metal);
        auto box = Art::Sprite(std::string("ranking_box_") + metal);
        auto lid = Art::Sprite(std::string("ranking_box_") + metal + "_lid");
        // Both sprites are read with the same x and y and the box's bounds, so sizes must agree
        // first. The equal pivots then make them line up when drawn at one position.
        ASSERT_EQ(box->rect.w, lid->rect.w);
        ASSERT_EQ(box->rect.h, lid->rect.h);
        EXPECT_EQ(box->pivot, lid->pivot);
        int w = int(box->rect.w), h = int(box->rect.h);
        int mouthOpen = 0, mouthCovered = 0, lidBelow = 0, boxAbove = 0;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                Pixel b = At(*box, x, y), l = At(*lid, x, y);
                // The open top of the box: painted, and fully hidden by the lid.
                if (y >= 58 && y < 74 && x >= 48 && x < 144) {
                    // The area is 96 by 16, so 1536 pixels when the box spans it. Each must be
                    // opaque in both sprites, or the two counts differ.
                    ++mouthOpen;
                    if (b.a == 255 && l.a == 255) ++mouthCovered;
                }
                // The lid must leave the bottom 49 rows empty, and the box the top 40.
                if (y > h - 50 && l.a > 0) ++lidBelow;
                if (y < 40 && b.a > 0) ++boxAbove;
            }
        }
        EXPECT_EQ(mouthCovered, mouthOpen);
        EXPECT_EQ(lidBelow, 0) << "the lid hangs over the front of the box";
        EXPECT_EQ(boxAbove, 0) << "the box pokes out above its lid";
    }
}

TEST(ArtSprites, PageDotsAndTheLockedBoosterRingReadAsTheirState) {
    auto weight = [](const std::string& name) {
        auto s = Art::Sprite(name);
        double sum = 0;
        for (int y = 0; y < int(s->rect.h); ++y)
            for (int x = 0; x < int(s->rect.w); ++x) {
                Pixel p = At(*s, x, y);
                // Adds up brightness times coverage, so a solid white pixel counts 1, a solid (51,
                // 51, 51) counts 0.2 and a transparent one nothing. The sum reflects both the size
                // and the strength of a dot.
                sum += (p.r + p.g + p.b) / 765.0 * p.a / 255.0;
            }
        return sum;
    };
    EXPECT_GT(weight("dot_on"), 2 * weight("dot_off"));
    // Equal widths keep a row of dots from shifting when the current page changes.
    EXPECT_EQ(Art::Sprite("dot_on")->rect.w, Art::Sprite("dot_off")->rect.w);

    auto ring = Art::Sprite("booster_ring"), locked = Art::Sprite("booster_ring_locked");
    EXPECT_EQ(locked->rect.w, ring->rect.w);
    // The same pixel width and the same scale give both rings one size in the world, so one can
    // replace the other in place.
    EXPECT_FLOAT_EQ(locked->pixelsPerUnit, ring->pixelsPerUnit);
    // The rim at the top is grey, and somewhere on the ring sits a gold lock.
    Pixel top = At(*locked, 64, 6);
    EXPECT_GT(top.a, 100);
    // A small spread between the channels means grey, whatever the brightness. The alpha check
    // before it makes sure that something is painted there at all.
    EXPECT_LT(std::max({top.r, top.g, top.b}) - std::min({top.r, top.g, top.b}), 24);
    int gold = 0;
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            Pixel p = At(*locked, x, y);
            if (p.a == 255 && p.r > 200 && p.g > 130 && p.b < 90) ++gold;
        }
    EXPECT_GT(gold, 100);
}

TEST(ArtSprites, PivotsPointAtTheTipsOfPointers) {
    // Pivot y runs from 0 at the bottom to 1 at the top, the opposite direction to the pixel rows
    // read through At.
    auto hand = Art::Sprite("hand");
    EXPECT_GT(hand->pivot.y, 0.9f);  // the fingertip is at the top
    auto arrow = Art::Sprite("arrow");
    EXPECT_LT(arrow->pivot.y, 0.1f);  // it points down
}

TEST(ArtSprites, UnknownNameGivesThePlaceholderAndWarnsOnce) {
    LogCapture log;
    auto a = Art::Sprite("no_such_sprite");
    auto b = Art::Sprite("no_such_sprite");
    ASSERT_NE(a, nullptr);
    // Every unknown name shares the one placeholder, so callers always get something to draw. The
    // warning is given once for each name, which is why another missing name raises the count to
    // 2.
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, Art::Placeholder());
    EXPECT_FALSE(Art::HasSprite("no_such_sprite"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no_such_sprite"));
    Art::Sprite("another_missing_one");
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
    // Loud magenta, so it is noticed on screen.
    Pixel p = a->texture->At(int(a->rect.x) + 4, int(a->rect.y) + 4);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 255);
    EXPECT_FALSE(Art::Sprite("").get() == nullptr);
}

TEST(ArtSprites, ResetPaintsAgainOnTheNextLookUp) {
    auto before = Art::Sprite("coin");
    Art::Reset();
    auto after = Art::Sprite("coin");
    ASSERT_NE(after, nullptr);
    // Holding the old sprite across the reset keeps its address taken, so a different pointer
    // really means a newly made sprite.
    EXPECT_NE(before, after);
    EXPECT_EQ(before->rect.w, after->rect.w);
    // The old sprite keeps its own texture alive.
    EXPECT_GT(before->texture->Width(), 0);
}

}  // namespace
