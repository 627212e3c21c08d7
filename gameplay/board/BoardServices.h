#pragma once
// What the board asks of the rest of the game, as small interfaces: the in-level display, the
// popups, the weekend quest, adverts, tracking, remote values and the level flow around the shot
// loop. Every method has a do-nothing default, so a subsystem that is not there yet (or a test
// that does not care) leaves it out, and a test fake overrides only what it records.

#include "engine/core/Math.h"

#include <any>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class LevelManager;
enum class PlayingMode : int;
enum class BoosterType : int;

// The heads-up display and the in-level effects the board triggers.
class IBoardHud {
public:
    virtual ~IBoardHud() = default;
    virtual void SetMoves(int /*moves*/) {}
    // The pause button takes touches only once the board is ready.
    virtual void SetPauseInteractable(bool /*on*/) {}
    // The top panel hides while the player aims ("Hide") and comes back on release ("Show").
    virtual void ShowTopPanel(bool /*show*/) {}
    // "Combo\nx{count}" on the combo banner.
    virtual void ShowComboBanner(int /*count*/) {}
    // Booster buttons by catalogue index (0 Bomb ... 3 Laser).
    virtual bool IsBoosterUnlocked(int /*index*/) const { return false; }
    virtual bool IsBoosterFree(int /*index*/) const { return false; }
    virtual void AddBoosterCharge(int /*index*/, int /*units*/) {}
    virtual void ResetBoosterMeter(int /*index*/) {}
    // A dropped ball flies to the bomb button (which the effect charges on arrival).
    virtual void CollectToBomb(engine::Vec2 /*world*/, const std::string& /*sprite*/) {}
    virtual void ShowThreeMovesButton() {}
    // Every level load starts without the three-moves offer (the display is reused).
    virtual void HideThreeMovesButton() {}
    // Floating labels: a score, a move change ("+2", "-2") and the drop compliment.
    virtual void ShowScore(engine::Vec2 /*world*/, int /*score*/) {}
    virtual void ShowMoveChange(engine::Vec2 /*world*/, int /*amount*/, bool /*atLauncher*/) {}
    virtual void ShowDropCompliment(engine::Vec2 /*world*/, int /*index*/, int /*score*/) {}
    // The burst of a popping ball in its colour.
    virtual void ShowPopBurst(engine::Vec2 /*world*/, engine::Color /*colour*/) {}
};

class IBoardPopups {
public:
    virtual ~IBoardPopups() = default;
    virtual void Push(std::string_view /*id*/) {}
    // With a parameter list (an empty list is not the same as none). False when it did not open;
    // by default it is told as a plain Push and reported open.
    virtual bool PushWith(std::string_view id, std::vector<std::any> /*params*/) {
        Push(id);
        return true;
    }
};

class IBoardQuest {
public:
    virtual ~IBoardQuest() = default;
    // Refreshes the weekend quest for the level being loaded.
    virtual void RefreshForLevel() {}
    virtual void Collect(int /*kindT*/, int /*colourC*/) {}
};

class IBoardAds {
public:
    virtual ~IBoardAds() = default;
    // A level starts (true): the banner shows unless the advert layer's own switches say no.
    virtual void ShowBanner(bool /*show*/) {}
};

class IBoardTracking {
public:
    virtual ~IBoardTracking() = default;
    virtual void LevelStart(int /*stage*/, PlayingMode /*mode*/) {}
    virtual void LevelLoaded(int /*moveLeft*/, int /*totalBalls*/) {}
    virtual void MoveUsed(int /*moveLeft*/) {}
    virtual void PlayTime(float /*seconds*/) {}
    // A booster was fired with this many balls on the board.
    virtual void BoosterUsed(BoosterType /*type*/, int /*ballsLeft*/) {}
    // A booster's meter filled: its free use is ready, with this many balls on the board.
    virtual void BoosterCharged(BoosterType /*type*/, int /*ballsLeft*/) {}
    // The launcher balls are in place; the first one's kind name.
    virtual void LauncherReady(const std::string& /*firstKindName*/) {}
};

class IBoardRemote {
public:
    virtual ~IBoardRemote() = default;
    // Extra moves given to a level in normal play.
    virtual int MoveLeftPlus(int /*levelIndex*/) const { return 0; }
    // Levels come from "LevelsNew/" (falling back to "Levels/").
    virtual bool UseNewLevel() const { return false; }
    // The highest level played, for the background picture.
    virtual int MaxLevelPlayed() const { return 0; }
    // Vibration for a shot that clears (1) or not (3), when the player's switch is on.
    virtual void UseVibration(int /*kind*/) {}
};

// The level around the shot loop: start of play, out of moves, level complete. The default
// (LevelFlowDefault in LevelManager.cpp) starts play, and ends the level on either outcome.
class ILevelFlow {
public:
    virtual ~ILevelFlow() = default;
    // Inside the start of play, after the 1.8 s lock and before input opens (offers, saves).
    virtual void OnPlayStarting(LevelManager& /*board*/) {}
    // After input opens (tutorials).
    virtual void OnPlayStarted(LevelManager& /*board*/) {}
    virtual void OnOutOfMoves(LevelManager& board);
    virtual void OnLevelComplete(LevelManager& board);
};

struct BoardServices {
    IBoardHud* hud = nullptr;
    IBoardPopups* popups = nullptr;
    IBoardQuest* quest = nullptr;
    IBoardAds* ads = nullptr;
    IBoardTracking* tracking = nullptr;
    IBoardRemote* remote = nullptr;
    ILevelFlow* flow = nullptr;
};

}  // namespace game
