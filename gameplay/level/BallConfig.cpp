/*
 * Provides the ball catalogue by two routes, from a JSON asset or from tables in code, and answers
 * look-ups on it. LoadBallConfig fetches the JSON and ReadBallConfig turns it into records, while
 * MakeDefaultBallConfig appends the same kind of records through Item and Coloured. Both routes
 * finish with ResolveColours, which turns the colour texts into the numeric values kept beside
 * them. The look-ups scan Balls from the front, so list order is part of the data: reordering
 * entries changes what FirstWithC returns.
 */
#include "gameplay/level/BallConfig.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cmath>

namespace game {

namespace {

// Gives -1 for a character that is not a hex digit, so callers must test the sign before using the
// value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Clamping first keeps the result in 0..255, which the two-digit format in HexColour needs. Rounds
// to nearest: 0.5 gives 127.5, which becomes 128.
int ToByte(float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Plain colours in colour-id order: the ball colour, and a lighter tone for the second dot
// colour and the pop tint.
struct ColourTone {
    // Starts the item's Name; Coloured adds the kind's suffix, as in "Red" + " Chain".
    const char* name;
    const char* sprite;  // "ball_<sprite>", "half_ball_<sprite>_right"
    const char* main;
    const char* second;
};
// Indexed directly by colour id, so a row's position is its C value: row 3 is Orange and must stay
// there.
constexpr std::array<ColourTone, kPlainColourCount> kTones{{
    {"Red", "red", "#F23B3B", "#FFB3B3"},
    {"Green", "green", "#45C43F", "#B8F0B0"},
    {"Blue", "blue", "#2F66E6", "#A9C2FF"},
    {"Orange", "orange", "#FF7A18", "#FFD0A8"},
    {"Pink", "pink", "#F05BC6", "#FFC2EE"},
    {"Sky", "sky", "#2FCBF0", "#B5F1FF"},
    {"Yellow", "yellow", "#FFD42E", "#FFF1B0"},
}};

constexpr const char* kPop = "PopEffect";

// The two colour texts arrive second first, then main, and swapping them still compiles. The four
// flags come in the order booster, matched, shot breaks, shakes, which is not the column order of
// the header's table.
BallConfigItem Item(std::string name, int c, int t, std::string templ, std::string sprite, std::string half,
                    std::string second, std::string main, int score, int drop, bool booster, bool matched,
                    bool shotBreaks, bool shakes) {
    BallConfigItem item;
    item.Name = std::move(name);
    item.C = c;
    item.T = t;
    item.Template = std::move(templ);
    item.PlaySprite = std::move(sprite);
    item.HalfSprite = std::move(half);
    item.Color = std::move(second);
    item.ExplosiveEffect = kPop;
    item.Score = score;
    item.DropScore = drop;
    item.MainColor = std::move(main);
    item.CanDestroyByBooster = booster;
    item.IsMatchedBall = matched;
    item.IsShootCanDestroy = shotBreaks;
    item.CanShakeOnShot = shakes;
    return item;
}

// A coloured kind: matched, destroyable by boosters, shaken by shots.
BallConfigItem Coloured(const std::string& suffix, int colour, int t, const char* templ, int score = 10, int drop = 20) {
    // No range check here: colour must be a valid row of kTones, so kRandomColourCode cannot go
    // through this helper.
    const ColourTone& tone = kTones[static_cast<std::size_t>(colour)];
    return Item(std::string(tone.name) + suffix, colour, t, templ, fmt::format("ball_{}", tone.sprite),
                fmt::format("half_ball_{}_right", tone.sprite), tone.second, tone.main, score, drop, true, true, false,
                true);
}

}  // namespace

// The arguments are kind first, colour second, the reverse of the (C, T) pair in the catalogue
// notes. The pointer refers into Balls and goes stale when the list is resized or replaced.
const BallConfigItem* BallConfig::GetBall(int type, int id) const {
    for (const auto& item : Balls)
        if (item.C == id && item.T == type) return &item;
    return nullptr;
}

// Ignores T, so C = 0 matches red balls, colourless kinds and "Wood Ball 0" alike. The red plain
// ball wins only because it stands before them.
const BallConfigItem* BallConfig::FirstWithC(int c) const {
    for (const auto& item : Balls)
        if (item.C == c) return &item;
    return nullptr;
}

// The result is null when the drawn colour has no item of this kind, so callers must check it.
const BallConfigItem* BallConfig::GetRandomBall(int type, const LevelConfig& level, engine::RandomStream& rng) const {
    return GetBall(type, level.GetRandomColor(-1, rng));
}

bool BallConfig::ResolveColours() {
    bool ok = true;
    // Carries on past a bad text, so the remaining items still get their values even when the
    // result is false.
    for (auto& item : Balls) {
        auto second = ParseHexColour(item.Color);
        auto main = ParseHexColour(item.MainColor);
        if (!second || !main) ok = false;
        item.ColorValue = second.value_or(engine::Color{0, 0, 0, 0});
        item.MainColorValue = main.value_or(engine::Color{0, 0, 0, 0});
    }
    return ok;
}

std::optional<engine::Color> ParseHexColour(std::string_view text) {
    // Only a truly empty text means all zero; a lone "#" falls through to the length test and is
    // rejected.
    if (text.empty()) return engine::Color{0, 0, 0, 0};
    if (text.front() == '#') text.remove_prefix(1);
    // The even length also guarantees that text[i + 1] below stays in range.
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 255, so a six-digit text is opaque. "#FF7A18" gives 255, 122, 24, 255.
    int bytes[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = hi * 16 + lo;
    }
    return engine::Color{bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f};
}

// Always writes alpha, so "#FF7A18" read and written back becomes "#FF7A18FF".
std::string HexColour(const engine::Color& colour) {
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", ToByte(colour.r), ToByte(colour.g), ToByte(colour.b), ToByte(colour.a));
}

bool ReadBallConfig(const nlohmann::ordered_json& json, std::string_view name, BallConfig& out) {
    // The order of the tests matters: indexing a const JSON value is only valid once it is known
    // to be an object holding the key.
    if (!json.is_object() || !json.contains("Balls") || !json["Balls"].is_array()) {
        engine::Log::Error("Ball catalogue '{}' cannot be loaded: it has no \"Balls\" list", name);
        return false;
    }
    // Filled as a local and moved to out only after the last check, which keeps the caller's
    // catalogue intact on failure.
    BallConfig config;
    if (!engine::FromJsonValue(json, config)) {
        engine::Log::Error("Ball catalogue '{}' cannot be loaded: it is not a catalogue record", name);
        return false;
    }
    if (!config.ResolveColours()) {
        // ResolveColours reports only that something failed, so the texts are parsed again to log
        // every offending item by name.
        for (const auto& item : config.Balls)
            if (!ParseHexColour(item.Color) || !ParseHexColour(item.MainColor))
                engine::Log::Error("Ball catalogue '{}' cannot be loaded: item '{}' ({}, {}) has an unreadable colour",
                                   name, item.Name, item.C, item.T);
        return false;
    }
    out = std::move(config);
    return true;
}

std::optional<BallConfig> LoadBallConfig(std::string_view resourcePath) {
    auto json = engine::Resources::LoadJsonShared(resourcePath);
    if (!json) {
        engine::Log::Error("Ball catalogue '{}' cannot be loaded: the asset is missing or unreadable", resourcePath);
        return std::nullopt;
    }
    BallConfig config;
    if (!ReadBallConfig(*json, resourcePath, config)) return std::nullopt;
    return config;
}

BallConfig MakeDefaultBallConfig() {
    BallConfig config;
    auto& b = config.Balls;
    // Plain balls: yellow first, so that positions 1..6 are the six named colours.
    b.push_back(Coloured("", 6, BallKind::Plain, "Ball"));
    // Colour c lands at position c + 1, for example blue (2) at position 3.
    for (int c = 0; c < 6; ++c) b.push_back(Coloured("", c, BallKind::Plain, "Ball"));

    struct ColouredKind {
        const char* suffix;
        int t;
        const char* templ;
        int score;
        int drop;
    };
    const ColouredKind colouredKinds[] = {
        {" Question", BallKind::Question, "BallQuestion", 10, 20},
        {" Chain", BallKind::Chain, "BallChain", 15, 20},
        {" Ghost", BallKind::GhostShown, "BallGhost", 15, 20},
        {" Ghost Hidden", BallKind::GhostHidden, "BallGhost", 15, 20},
        {" Add Move", BallKind::PlusMoves, "BallMovePlus", 10, 20},
        {" Minus Move", BallKind::MinusMoves, "BallMoveMinus", 10, 20},
        {" Still", BallKind::RandomNoGrow, "Ball", 10, 20},
    };
    // Runs after the plain balls are in place, so these entries never come first for their C.
    for (const auto& kind : colouredKinds)
        for (int c = 0; c < kPlainColourCount; ++c) b.push_back(Coloured(kind.suffix, c, kind.t, kind.templ, kind.score, kind.drop));

    // Random colours: replaced at set-up by the item of the same T in a palette colour (the
    // two-colour one by two plain colours, the chain one by a plain ball with a chain).
    const char* white = "#FFFFFF";
    const char* grey = "#BFBFBF";
    b.push_back(Item("Random", kRandomColourCode, BallKind::Plain, "Ball", "ball_question", "", grey, white, 10, 20, true, true, false, true));
    b.push_back(Item("Random Duo Colour", kRandomColourCode, BallKind::RandomDouble, "BallDouble", "ball_question", "", grey, white, 10, 20, true, true, false, true));
    b.push_back(Item("Random Chain", kRandomColourCode, BallKind::Chain, "BallChain", "ball_chain", "", grey, white, 15, 20, true, true, false, true));
    b.push_back(Item("Random Still", kRandomColourCode, BallKind::RandomNoGrow, "Ball", "ball_question", "", grey, white, 10, 20, true, true, false, true));

    // Colourless obstacles and helpers.
    const int o = kColourlessCode;
    // With a Score of 0 and a DropScore of 40, metal carries points only for dropping.
    b.push_back(Item("MetalBubble", o, BallKind::Metal, "Ball", "ball_metal", "", "#E4E8F0", "#9AA3B5", 0, 40, false, false, false, false));
    b.push_back(Item("Morph Ball", o, BallKind::Morph, "BallDiamond", "ball_morph", "", "#FFFFFF", "#D8C8FF", 20, 30, true, false, false, true));
    b.push_back(Item("BlackHold", o, BallKind::BlackHole, "BallBlackHold", "ball_black_hole", "", "#B08CFF", "#3A2466", 30, 40, true, false, false, false));
    b.push_back(Item("Frozen", o, BallKind::Frozen, "Ball", "ball_frozen", "", "#E8FAFF", "#9ADFFF", 20, 20, true, false, true, false));
    b.push_back(Item("Cloud Ball", o, BallKind::Cloud, "Ball", "ball_cloud", "", "#FFFFFF", "#E6EEF8", 20, 20, true, false, true, false));
    // C holds hp here, not a colour, so these four share C values with red, green, blue and
    // orange.
    for (int hp = 0; hp <= 3; ++hp)
        b.push_back(Item(fmt::format("Wood Ball {}", hp), hp, BallKind::Wood, "BallWood", fmt::format("ball_wood_{}", hp), "",
                         "#F0D2A8", "#A8713A", 20, 30, true, false, true, false));
    b.push_back(Item("Paint Ball", o, BallKind::Paint, "BallPaint", "ball_paint", "", "#FFFFFF", "#FF8AD0", 20, 20, true, false, true, true));
    b.push_back(Item("BlackHold2", o, BallKind::GhostHoleShown, "BallBlackHold", "ball_black_hole", "", "#B08CFF", "#3A2466", 30, 40, true, false, false, false));
    b.push_back(Item("BlackHold2 Hidden", o, BallKind::GhostHoleHidden, "BallBlackHold", "ball_black_hole", "", "#B08CFF", "#3A2466", 30, 40, true, false, false, false));

    // Booster balls: colourless; the launcher takes them from the booster catalogue's templates.
    b.push_back(Item("Thunder", o, BallKind::ThunderBooster, "BallBooster", "ball_thunder", "", "#FFF2A0", "#FFD040", 0, 0, false, false, false, false));
    b.push_back(Item("Bomb", o, BallKind::BombBooster, "BallBooster", "ball_bomb", "", "#FFD0A0", "#FF6A2A", 0, 0, false, false, false, false));
    b.push_back(Item("Rainbow", o, BallKind::RainbowBooster, "BallBooster", "ball_rainbow", "", "#FFFFFF", "#FF5AD0", 0, 0, false, false, false, false));
    b.push_back(Item("Laser", o, BallKind::LaserBooster, "BallBooster", "ball_laser", "", "#E8FFFF", "#5FE6FF", 0, 0, false, false, false, false));
    // Needed because the items so far hold only texts; without it ColorValue and MainColorValue
    // would stay zero.
    config.ResolveColours();
    return config;
}

}  // namespace game
