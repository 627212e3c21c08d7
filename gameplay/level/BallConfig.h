#pragma once
// The ball catalogue: every ball kind of the game, keyed by the pair (colour code C, kind code T)
// of a level cell. Stored in the data asset "config/BallCatalogue" as {"Balls":[...]}; a
// look-up takes the first item in list order that matches, so each pair occurs once.
//
// Layout the game relies on:
//   position 0       the yellow plain ball (6, 0)
//   positions 1..6   the plain balls of colours 0..5, which the win sequence launches by position
//   then             the other kinds. For every colour id the first item with that C is its plain
//                    ball, because a launcher ball of colour c is "the first item with C = c".
//
// Codes (C, T), template and flags (M matched, S broken by a shot landing beside it,
// B destroyed by the thunder and laser boosters, K shakes when a shot lands beside it):
//
//   kind              C        T       template        M S B K  notes
//   plain             0..6     0       Ball            x . x x
//   metal             0        1       Ball            . . . .  PlaySprite ball_metal; only falls
//   morph             0        2       BallDiamond     . . x x
//   black hole        0        3       BallBlackHold   . . x .
//   question          0..6     4       BallQuestion    x . x x  overlay_question
//   thunder booster   0        5       BallBooster     . . . .
//   frozen            0        6       Ball            . x x .  PlaySprite ball_frozen
//   bomb booster      0        7       BallBooster     . . . .
//   rainbow booster   0        8       BallBooster     . . . .
//   cloud             0        9       Ball            . x x .  anchor
//   wood              0..3     10      BallWood        . x x .  C = hits left; breaks on hit C+1
//   random two-colour 99       11      BallDouble      x . x x
//   laser booster     0        12      BallBooster     . . . .
//   chain             0..6,99  13      BallChain       x . x x
//   paint             0        14      BallPaint       . x x x  repaints its plain neighbours
//   ghost             0..6     20, 21  BallGhost       x . x x  shown / hidden at the start
//   ghost black hole  0        30, 31  BallBlackHold   . . x .  a black hole while hidden
//   +2 moves          0..6     60      BallMovePlus    x . x x  overlay_move_plus2
//   -2 moves          0..6     61      BallMoveMinus   x . x x  overlay_move_minus2
//   plain, no grow-in 0..6     62      Ball            x . x x
//   random plain      99       0, 62   Ball            x . x x  becomes (palette colour, T)
//
// Template names the board registers: Ball, BallQuestion, BallGhost, BallMovePlus, BallMoveMinus
// (the plain ball class with an overlay), BallDouble, BallChain, BallDiamond (morph),
// BallBlackHold, BallWood, BallPaint and BallBooster. Colours are "#RRGGBB" or "#RRGGBBAA" texts;
// an empty text is all zero.

#include "gameplay/level/LevelConfig.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/io/JsonRecord.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct BallConfigItem {
    std::string Name;
    int C = 0;
    int T = 0;
    std::string Template;
    std::string PlaySprite;
    std::string HalfSprite;
    std::string Color;  // second colour of the aim dots; tint of the pop effect
    std::string ExplosiveEffect;
    int Score = 10;
    int DropScore = 20;
    std::string MainColor;  // main colour of the aim dots
    bool CanDestroyByBooster = false;
    bool IsMatchedBall = false;
    bool IsShootCanDestroy = false;
    bool CanShakeOnShot = true;

    // Color and MainColor as colours; filled by ResolveColours (all zero for an unreadable text).
    engine::Color ColorValue{0, 0, 0, 0};
    engine::Color MainColorValue{0, 0, 0, 0};
};
ZEP_RECORD(BallConfigItem, Name, C, T, Template, PlaySprite, HalfSprite, Color, ExplosiveEffect, Score, DropScore,
           MainColor, CanDestroyByBooster, IsMatchedBall, IsShootCanDestroy, CanShakeOnShot)

struct BallConfig {
    std::vector<BallConfigItem> Balls;

    // The first item with C == id and T == type, or null.
    const BallConfigItem* GetBall(int type, int id) const;
    // The first item with C == c (the item a launcher ball of colour c takes), or null.
    const BallConfigItem* FirstWithC(int c) const;
    // The first item of kind `type` in a colour drawn by level.GetRandomColor(-1), or null.
    const BallConfigItem* GetRandomBall(int type, const LevelConfig& level, engine::RandomStream& rng) const;
    // Fills every item's ColorValue and MainColorValue; false when a text is not a colour.
    bool ResolveColours();
};
ZEP_RECORD(BallConfig, Balls)

inline constexpr std::string_view kBallCataloguePath = "config/BallCatalogue";

// "#RRGGBB" or "#RRGGBBAA" (the '#' optional); "" is all zero. nullopt for anything else.
std::optional<engine::Color> ParseHexColour(std::string_view text);
// "#RRGGBBAA".
std::string HexColour(const engine::Color& colour);

// Reads a catalogue from parsed JSON / text; false (logged, out untouched) when it is not a
// catalogue object or a colour text is unreadable.
bool ReadBallConfig(const nlohmann::ordered_json& json, std::string_view name, BallConfig& out);
// Loads the catalogue asset; nullopt (logged) when missing or broken.
std::optional<BallConfig> LoadBallConfig(std::string_view resourcePath = kBallCataloguePath);

// The catalogue the game ships, built in code (the tool writes it to the asset).
BallConfig MakeDefaultBallConfig();

}  // namespace game
